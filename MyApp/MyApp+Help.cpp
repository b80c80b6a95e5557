#include <memory>
#include <string>

#include "Classes/shell/HelpController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/TopicTrees.h"
#include "Classes/shell/TopicsController.h"
#include "MyApp/MyApp.h"
#include "Platform/ui/NavigationController.h"

void MyApp::showHelpTopic(int topic) {
    if (!navController_) return;
    // Over whatever is presented already: help of a modal form comes over that form.
    ui::ViewController* host = navController_.get();
    while (host->presentedViewController() != nullptr) host = host->presentedViewController();
    host->presentViewController(std::make_shared<HelpController>(screenContext(), topic), true);
}

void MyApp::showProtein() {
    addViewController(std::make_shared<TopicsController>(screenContext(), TopicTrees::protein()));
}

void MyApp::showGlossary() {
    addViewController(std::make_shared<TopicsController>(screenContext(), TopicTrees::glossary()));
}

// The introduction movies and the manual are played and fetched by the exercise library's
// movie support; until it is built the requests are recorded.
void MyApp::playIntroMovie(int movie) {
    placeholders_.record("playIntroMovie", {std::to_string(movie)});
}

void MyApp::getManual() {
    placeholders_.record("getManual");
}
