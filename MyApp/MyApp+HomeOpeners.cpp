#include <string>

#include "Classes/shell/KVPlaceholderController.h"
#include "MyApp/MyApp.h"

// The screens the home screen leads to belong to subsystems that are not built yet: each
// opener is recorded and pushes a stand-in that carries the real screen's page id.

namespace {

void openPlaceholder(MyApp& app, const std::string& screen, int viewId = 0) {
    app.placeholders().record("show", {screen});
    app.addViewController(std::make_shared<KVPlaceholderController>(screen, viewId, ""));
}

}  // namespace

void MyApp::showHelpTopic(int topic) {
    placeholders_.record("showHelpTopic", {std::to_string(topic)});
}
