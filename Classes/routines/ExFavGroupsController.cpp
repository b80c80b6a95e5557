/*
 * Supplies the exercise side's navigation: opening a group, opening the picker's list at the
 * favourites segment, and going back after a save.
 */
#include "Classes/routines/ExFavGroupsController.h"

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/RoutinesOpeners.h"

void ExFavGroupsController::openGroup(std::int32_t groupIdn) {
    ctx_.open.routines.showFavExGrp(groupIdn, false);
}

void ExFavGroupsController::openPickedGroup() {
    ctx_.open.exlib.showExercisesForPicking(ExFavSide::kPickIndex, true);
}

void ExFavGroupsController::closeAfterSave() {
    ctx_.nav.viewBackAction();
}
