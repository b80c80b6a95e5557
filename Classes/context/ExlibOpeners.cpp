/*
 * Updates the remembered choices of the exercise library in the ExlibState that writableState()
 * hands out.
 */
#include "Classes/context/ExlibOpeners.h"

#include "Classes/context/ExlibState.h"

void ExlibOpeners::forgetExercise() {
    ExlibState& state = writableState();
    // The history is dropped together with the exercise, so none is left without its exercise.
    state.exercise.reset();
    state.exHistory.reset();
}

void ExlibOpeners::forgetExHistory() {
    writableState().exHistory.reset();
}

void ExlibOpeners::keepListInd(std::int64_t ind) {
    writableState().exHeaderInd = ind;
}

void ExlibOpeners::selectRoutineDay(std::int64_t dayInd) {
    writableState().exerciseWkDayInd = dayInd;
}

bool ExlibOpeners::putBackFilters(const KVExFilter& weights, const KVExFilter& cardio,
                                  bool weightsInUse) {
    ExlibState& state = writableState();
    // exCurFilter points at one of the state's own filters, so comparing addresses tells which is
    // in use.
    const bool curIsWeights = state.exCurFilter == &state.exWgtFilter;
    if (curIsWeights == weightsInUse && state.exWgtFilter.equals(weights) &&
        state.exCarFilter.equals(cardio))
        return false;
    state.exWgtFilter.assign(weights);
    state.exCarFilter.assign(cardio);
    // Points into the state again, not at the arguments, which may not outlive the call.
    state.exCurFilter = weightsInUse ? &state.exWgtFilter : &state.exCarFilter;
    return true;
}
