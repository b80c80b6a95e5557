/*
 * Hands workout loading to a WkLibrary made for each call over the shared routines state, so
 * whatever is to last between calls has to lie in that state.
 */
#include "Classes/context/RoutinesState.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/WkLibrary.h"
#include "MyApp/MyApp.h"

void MyApp::loadWorkoutIfNeeded(int wkIdn) {
    WkLibrary(routinesOpeners_->state(), kv_.get()).loadWorkoutIfNeeded(wkIdn);
}

bool MyApp::reloadWkDaysIfNeeded() {
    return WkLibrary(routinesOpeners_->state(), kv_.get()).reloadWkDaysIfNeeded();
}
