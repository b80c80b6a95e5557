#include "Classes/routines/WkLibrary.h"
#include "MyApp/MyApp.h"

void MyApp::loadWorkoutIfNeeded(int wkIdn) {
    WkLibrary(state_, kv_.get()).loadWorkoutIfNeeded(wkIdn);
}

bool MyApp::reloadWkDaysIfNeeded() {
    return WkLibrary(state_, kv_.get()).reloadWkDaysIfNeeded();
}
