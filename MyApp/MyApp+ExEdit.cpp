#include <string>

#include "MyApp/MyApp.h"

// Operations of the favourites that the exercise editor calls: recorded until those screens are
// built.

void MyApp::invalidateFavExHeaders() {
    placeholders_.record("invalidateFavExHeaders");
}

void MyApp::addExerciseToFavGrp(int groupIdn) {
    placeholders_.record("addExerciseToFavGrp", {std::to_string(groupIdn)});
}

void MyApp::showExerciseFavs() {
    placeholders_.record("showExerciseFavs");
}
