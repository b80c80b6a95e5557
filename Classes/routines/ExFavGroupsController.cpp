#include "Classes/routines/ExFavGroupsController.h"

#include "Classes/shell/ExlibOpeners.h"
#include "Classes/shell/KVNavigation.h"
#include "Classes/shell/RoutinesOpeners.h"

void ExFavGroupsController::openGroup(std::int32_t groupIdn) {
    ctx_.open.routines.showFavExGrp(groupIdn, false);
}

void ExFavGroupsController::openPickedGroup() {
    ctx_.open.exlib.showExercisesForPicking(ExFavSide::kPickIndex, true);
}

void ExFavGroupsController::closeAfterSave() {
    ctx_.nav.viewBackAction();
}
