/*
 * Changes the shared routine selections through writableState(), which the derived class supplies;
 * ending the resume entry stores an empty text and time 0 together.
 */
#include "Classes/context/RoutinesOpeners.h"

#include "Classes/context/RoutinesState.h"

void RoutinesOpeners::forgetRoutine() {
    writableState().workout.reset();
}

void RoutinesOpeners::listMyRoutines(bool mine) {
    writableState().wkFilter.allCustom = mine;
}

void RoutinesOpeners::keepResumeEntry(std::string navData, double exitTime) {
    RoutinesState& state = writableState();
    state.lastWkNavData = std::move(navData);
    state.lastWkExitTime = exitTime;
}

void RoutinesOpeners::forgetResumeEntry() {
    keepResumeEntry({}, 0);
}
