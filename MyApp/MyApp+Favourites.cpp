/*
 * Opens the favourites screens of exercises and of routines, and passes the reading and changing
 * of favourites to a FavLibrary made anew for each call. ExFavSide or WkFavSide selects the side,
 * and the two halves mirror each other closely. The group shown is not passed to its screen but
 * left in state_ before the screen is made. Lists of groups are invalidated and reloaded before
 * their screen is built, both for browsing and for the exercise picker.
 */
#include "Classes/exlib/ExercisesController.h"
#include "Classes/routines/ExFavGroupsController.h"
#include "Classes/routines/ExFavSelectGrpController.h"
#include "Classes/routines/ExFavSide.h"
#include "Classes/routines/ExFavoritesController.h"
#include "Classes/routines/FavLibrary.h"
#include "Classes/routines/WkDetailsController.h"
#include "Classes/routines/WkFavGroupsController.h"
#include "Classes/routines/WkFavSelectGrpController.h"
#include "Classes/routines/WkFavSide.h"
#include "Classes/routines/WkFavoritesController.h"
#include "Classes/routines/WorkoutsController.h"
#include "MyApp/MyApp.h"
#include "Platform/ui/NavigationController.h"

// The favourites of exercises and of routines: the rules live in FavLibrary, one for each side;
// these operations open the screens and keep the application's names for them.

namespace {

// Shared by both halves, so that sameView means the same everywhere: true switches to the new
// screen, false adds it to those already open.
void showScreen(MyApp& app, std::shared_ptr<ui::ViewController> screen, bool sameView) {
    if (sameView)
        app.switchToViewController(std::move(screen));
    else
        app.addViewController(std::move(screen));
}

}  // namespace

// ---- Exercises

void MyApp::showFavoriteExercisesInSameView(bool sameView) {
    // FavLibrary decides whether the list of groups is skipped and group 0 opened directly.
    // Otherwise the groups are shown, not in editing mode.
    if (FavLibrary<ExFavSide>(*this).opensGroupZero())
        showFavExGrp(0, sameView);
    else
        showFavExGroupsForEdit(false, sameView);
}

void MyApp::showFavExGroupsForEdit(bool forEditing, bool sameView) {
    // The reload happens only if needed, so the lists must be invalidated first; without that,
    // lists already loaded could be shown as they were.
    invalidateFavExHeaders();
    reloadFavExHeadersIfNeeded();
    showScreen(*this, std::make_shared<ExFavGroupsController>(screenContext(), false, forEditing),
               sameView);
}

void MyApp::showFavExGrp(int groupIdn, bool sameView) {
    // Must be set before the screen is made: its constructor is given the context but no group.
    state_.exFavGrpIdn = groupIdn;
    showScreen(*this, std::make_shared<ExFavoritesController>(screenContext()), sameView);
}

void MyApp::invalidateFavExHeaders() {
    FavLibrary<ExFavSide>(*this).invalidate();
}

bool MyApp::reloadFavExHeadersIfNeeded() {
    return FavLibrary<ExFavSide>(*this).reloadIfNeeded();
}

void MyApp::countFavExs() {
    FavLibrary<ExFavSide>(*this).count();
}

void MyApp::listSelectedFavExHeaders() {
    FavLibrary<ExFavSide>(*this).listSelected();
}

// The groups come by reference and go on to FavLibrary as they are; nothing is checked or copied
// on the way.
void MyApp::applyExFavGroupsChanges(std::vector<std::shared_ptr<ExFavGrp>>& groups) {
    FavLibrary<ExFavSide>(*this).applyGroupsChanges(groups);
}

void MyApp::applyFavGrpExercisesChanges(std::vector<std::shared_ptr<ExerciseHdr>>* items) {
    FavLibrary<ExFavSide>(*this).applyGroupItemsChanges(items);
}

void MyApp::showExerciseFavs() {
    addViewController(std::make_shared<ExFavSelectGrpController>(screenContext()));
}

// The links are replaced before the chooser is left, so the screen that reappears can already show
// the new ones.
void MyApp::replaceExFavLinks(const std::vector<std::shared_ptr<ExFavGrp>>& chosen) {
    FavLibrary<ExFavSide>(*this).replaceLinks(chosen);
    viewBackAction();
}

void MyApp::addExerciseToFavGrp(int groupIdn) {
    FavLibrary<ExFavSide>(*this).addToGroup(groupIdn);
}

void MyApp::removeExerciseFromFavorites(int exIdn, int groupIdn) {
    FavLibrary<ExFavSide>(*this).removeFromGroup(exIdn, groupIdn);
}

// ---- Routines

void MyApp::showFavoriteWorkoutsInSameView(bool sameView) {
    // The same choice as for exercises, asked of the routines' side, so one side may open group 0
    // while the other shows its groups.
    if (FavLibrary<WkFavSide>(*this).opensGroupZero())
        showFavWkGrp(0, sameView);
    else
        showFavWkGroupsForEdit(false, sameView);
}

// Follows the same order as the exercise side: invalidate, reload, then build the screen.
void MyApp::showFavWkGroupsForEdit(bool forEditing, bool sameView) {
    invalidateFavWkHeaders();
    reloadFavWkHeadersIfNeeded();
    showScreen(*this, std::make_shared<WkFavGroupsController>(screenContext(), false, forEditing),
               sameView);
}

void MyApp::showFavWkGrp(int groupIdn, bool sameView) {
    // Kept apart from the exercise side's group number, so opening a routine group leaves the
    // chosen exercise group alone.
    state_.wkFavGrpIdn = groupIdn;
    showScreen(*this, std::make_shared<WkFavoritesController>(screenContext()), sameView);
}

void MyApp::invalidateFavWkHeaders() {
    FavLibrary<WkFavSide>(*this).invalidate();
}

bool MyApp::reloadFavWkHeadersIfNeeded() {
    return FavLibrary<WkFavSide>(*this).reloadIfNeeded();
}

void MyApp::countFavWks() {
    FavLibrary<WkFavSide>(*this).count();
}

void MyApp::listSelectedFavWkHeaders() {
    FavLibrary<WkFavSide>(*this).listSelected();
}

void MyApp::applyWkFavGroupsChanges(std::vector<std::shared_ptr<WkFavGrp>>& groups) {
    FavLibrary<WkFavSide>(*this).applyGroupsChanges(groups);
}

void MyApp::applyFavGrpWorkoutsChanges(std::vector<std::shared_ptr<Workout>>* items) {
    FavLibrary<WkFavSide>(*this).applyGroupItemsChanges(items);
}

void MyApp::showWorkoutFavs() {
    addViewController(std::make_shared<WkFavSelectGrpController>(screenContext()));
}

void MyApp::reopenWorkoutDetails() {
    // The routine's screen under the chooser is made again so that it shows the routine's
    // favourites; one that was editing goes on editing the same edit copy.
    auto* stack = activeStack();
    // Read before the switch, while the old screen is still on top. The chooser must be off the
    // stack by then: with it or another kind of screen there, or with no stack, the new screen
    // starts without editing.
    const auto* below =
        stack ? dynamic_cast<const WkDetailsController*>(stack->topViewController()) : nullptr;
    auto screen = std::make_shared<WkDetailsController>(screenContext(), false, 0, 0, false);
    // Set before the screen is shown, because the flag is meant for the moment its view loads.
    screen->setEditingOnLoad(below && below->isEditing());
    switchToViewController(std::move(screen));
}

// Unlike its exercise twin this does not go back, so leaving the chooser and showing the routine
// again are separate steps for the caller.
void MyApp::replaceWkFavLinks(const std::vector<std::shared_ptr<WkFavGrp>>& chosen) {
    FavLibrary<WkFavSide>(*this).replaceLinks(chosen);
}

void MyApp::addWorkoutToFavGrp(int groupIdn) {
    FavLibrary<WkFavSide>(*this).addToGroup(groupIdn);
}

void MyApp::removeWorkoutFromFavorites(int wkIdn, int groupIdn) {
    FavLibrary<WkFavSide>(*this).removeFromGroup(wkIdn, groupIdn);
}

// ---- The exercise picker

std::shared_ptr<ui::ViewController> MyApp::favGroupsForPicking(int searchType) {
    // Type 3 picks exercises by way of routines and gets their groups; any other type gets the
    // exercise groups. The first flag is true here and false when the favourites are merely
    // browsed.
    if (searchType == 3) {
        invalidateFavWkHeaders();
        reloadFavWkHeadersIfNeeded();
        return std::make_shared<WkFavGroupsController>(screenContext(), true, false);
    }
    invalidateFavExHeaders();
    reloadFavExHeadersIfNeeded();
    return std::make_shared<ExFavGroupsController>(screenContext(), true, false);
}

void MyApp::showExercisesForPicking(int cmbInd, bool cmbBack) {
    // Works only while a picker is open: without its stack the call does nothing, and it never
    // falls back to the main navigation stack.
    if (auto* stack = pickingStack())
        stack->pushViewController(
            std::make_shared<ExercisesController>(screenContext(), true, cmbInd, cmbBack, false),
            true);
}

void MyApp::showWorkoutsForPicking(int cmbInd, bool cmbBack) {
    // Routines too are pushed onto the picker's stack, so going back returns to the group they
    // were opened from.
    if (auto* stack = pickingStack())
        stack->pushViewController(
            std::make_shared<WorkoutsController>(screenContext(), true, cmbInd, cmbBack, false),
            true);
}
