#include <string>

#include "Classes/shell/KVPlaceholderController.h"
#include "MyApp/MyApp.h"
#include "Platform/graphics/Image.h"

// What the favourites screens ask of the exercise library and the routines, where those are
// not built yet: each call is recorded, and those that open a screen push a stand-in.

void MyApp::showExerciseDetailsForListInd(std::int64_t ind) {
    addViewController(
        placeholder("showExerciseDetailsForListInd", {std::to_string(ind)}, "ExDetailsController"));
}

void MyApp::exLoadIdn(int exIdn, std::int64_t histDepth) {
    placeholders_.record("exLoadIdn", {std::to_string(exIdn), std::to_string(histDepth)});
}

void MyApp::invalidateExHeaders() {
    placeholders_.record("invalidateExHeaders");
}

bool MyApp::reloadExHeadersIfNeeded() {
    placeholders_.record("reloadExHeadersIfNeeded");
    return false;
}

void MyApp::showExDetailsPopedUpOver(ui::ViewController& screen) {
    placeholders_.record("showExDetailsPopedUpOver");
}

void MyApp::showExercisesForPicking(int cmbInd, bool cmbBack) {
    addViewController(placeholder("showExercisesForPicking",
                                  {std::to_string(cmbInd), std::to_string(cmbBack)},
                                  "ExercisesController"));
}

std::shared_ptr<gfx::Image> MyApp::imgSmallForEx(const KVEx& ex) {
    return nullptr;
}

void MyApp::invalidateWkHeaders() {
    placeholders_.record("invalidateWkHeaders");
}

bool MyApp::reloadWkHeadersIfNeeded() {
    placeholders_.record("reloadWkHeadersIfNeeded");
    return false;
}

void MyApp::showWorkoutsForPicking(int cmbInd, bool cmbBack) {
    addViewController(placeholder("showWorkoutsForPicking",
                                  {std::to_string(cmbInd), std::to_string(cmbBack)},
                                  "WorkoutsController"));
}

void MyApp::reopenWorkoutDetails() {
    switchToViewController(placeholder("reopenWorkoutDetails", {}, "WkDetailsController", 63));
}
