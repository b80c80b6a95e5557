#include <string>

#include "Classes/shell/KVPlaceholderController.h"
#include "MyApp/MyApp.h"
#include "Platform/graphics/Image.h"

// What the favourites screens ask of the exercise library and the routines, where those are
// not built yet: each call is recorded, and those that open a screen push a stand-in.

void MyApp::showExercisesForPicking(int cmbInd, bool cmbBack) {
    addViewController(placeholder("showExercisesForPicking",
                                  {std::to_string(cmbInd), std::to_string(cmbBack)},
                                  "ExercisesController"));
}

void MyApp::showWorkoutsForPicking(int cmbInd, bool cmbBack) {
    addViewController(placeholder("showWorkoutsForPicking",
                                  {std::to_string(cmbInd), std::to_string(cmbBack)},
                                  "WorkoutsController"));
}

void MyApp::reopenWorkoutDetails() {
    switchToViewController(placeholder("reopenWorkoutDetails", {}, "WkDetailsController", 63));
}
