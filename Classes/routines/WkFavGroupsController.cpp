/*
 * Fills in the steps the shared groups screen leaves to the routine side: opening a group, opening
 * the picker's favourites, and going back after saving.
 */
#include "Classes/routines/WkFavGroupsController.h"

#include "Classes/context/RoutinesOpeners.h"
#include "Platform/ui/NavigationController.h"

void WkFavGroupsController::openGroup(std::int32_t groupIdn) {
    ctx_.open.routines.showFavWkGrp(groupIdn, false);
}

void WkFavGroupsController::openPickedGroup() {
    ctx_.open.routines.showWorkoutsForPicking(WkFavSide::kPickIndex, true);
}

void WkFavGroupsController::closeAfterSave() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}
