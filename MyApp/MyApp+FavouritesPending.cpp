#include "MyApp/MyApp.h"

// What the favourites screens ask of the exercise library where that is not built yet: the
// call is recorded.

void MyApp::showExDetailsPopedUpOver(ui::ViewController& screen) {
    placeholders_.record("showExDetailsPopedUpOver");
}
