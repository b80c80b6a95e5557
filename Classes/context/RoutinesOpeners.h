#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVDialogClosed.h"
#include "Classes/entities/WkUpdateItem.h"

#include "Platform/ui/Control.h"

class CDay;
class ELDay;
class NavBarTitleView;
struct KVExportRequest;
struct RoutinesState;
class Schedule;
namespace ui {
struct NavigationItem;
class ViewController;
}  // namespace ui

// The screens of routines, schedules and favourites that other screens open.
class RoutinesOpeners {
  public:
    virtual ~RoutinesOpeners() = default;
    // The current routine, schedule and favourites groups, the routine filter and the resume
    // entry, which every screen shares. Other subsystems read them here and change them only
    // through the named calls below; the routines' own screens write them through
    // `routinesSelection` (Classes/routines/RoutinesSelection.h).
    virtual const RoutinesState& state() const = 0;

    // ---- What other subsystems change of the selections.
    // No routine is current: what opens next is not a routine's day.
    void forgetRoutine();
    // The routine list shows only the user's own routines, or every routine.
    void listMyRoutines(bool mine);
    // The home screen's entry to resume the session left at `exitTime` (seconds), and its end.
    void keepResumeEntry(std::string navData, double exitTime);
    void forgetResumeEntry();

    // ---- The schedule and the current routine of the state, read from the open file.
    // Loads the schedule when none is loaded or routines or schedules were written since (as
    // the open file announces), else refreshes only its last dates when logs were written since.
    virtual void schLoadIfNeeded() = 0;
    // The schedule must be reloaded before it is shown next.
    virtual bool schStale() const = 0;
    // Makes the routine of that id current, unless it already is.
    virtual void loadWorkoutIfNeeded(int wkIdn) = 0;
    // Reloads the current routine when its days were dropped; true when it did.
    virtual bool reloadWkDaysIfNeeded() = 0;
    // A logged session was left less than an hour ago and can be resumed (the resume entry).
    virtual bool wkIsLogging() const = 0;

    virtual void showNewSchedule() = 0;
    // The schedule editor over a copy of that schedule (a new one when null).
    virtual void showScheduleEditor(const std::shared_ptr<Schedule>& schedule) = 0;
    // The current routine's day `dayNum` (from 1) alone, presented modally.
    virtual void showWorkoutDayModal(int dayNum) = 0;

    virtual void showFavoriteWorkoutsInSameView(bool sameView) = 0;
    virtual void showWorkoutsInSameView(bool sameView) = 0;
    // The routine details of that id (0: the new routine in the edit copy); resuming opens the
    // edit copy in edit mode.
    virtual void showWorkoutDetailsForIdn(int wkIdn, bool resumeEditing, bool alertPlnPerfOpt) = 0;

    // ---- Favourites: the groups screen (straight into edit mode when asked) and a group's
    // items, pushed or in place of the top screen; the exercises' favourites open on group 0's
    // items when they have no groups of their own.
    virtual void showFavoriteExercisesInSameView(bool sameView) = 0;
    virtual void showFavExGroupsForEdit(bool forEditing, bool sameView) = 0;
    virtual void showFavExGrp(int groupIdn, bool sameView) = 0;
    virtual void showFavWkGroupsForEdit(bool forEditing, bool sameView) = 0;
    virtual void showFavWkGrp(int groupIdn, bool sameView) = 0;
    // The chooser of the favourites groups of the current exercise and of the current routine.
    virtual void showExerciseFavs() = 0;
    virtual void showWorkoutFavs() = 0;

    // ---- The routine list and the routine screen, as the favourites use them.
    // The routines of the favourites group shown on the picker's stack, with its source
    // segment and back button.
    virtual void showWorkoutsForPicking(int cmbInd, bool cmbBack) = 0;
    // A fresh screen of the current routine in place of the top one, in the mode that one was
    // in: a routine being edited comes back editing its edit copy.
    virtual void reopenWorkoutDetails() = 0;
    // The groups screen of the exercise picker: search type 3 the routine groups, else the
    // exercise groups.
    virtual std::shared_ptr<ui::ViewController> favGroupsForPicking(int searchType) = 0;

    // ---- The routine list's navigation bar: favourites, mine and all (tag 1) and, outside the
    // friend's file, an add button (tag 2) that starts a new routine.
    virtual std::shared_ptr<NavBarTitleView> wkSearchNavigationItem(
        ui::NavigationItem& item, int helpTopic, int index, const void* target,
        ui::Control::Action selectorSearch) = 0;

    // ---- Routines and favourites after an exercise changed.
    // Drops the routines' loaded days, so that they are read again with the exercise's values.
    virtual void wkClearDays() = 0;
    // Links the current exercise to the favourites group.
    virtual void addExerciseToFavGrp(int groupIdn) = 0;

    // ---- Updating a routine from a logged day: the review of the proposals (made by the log's
    // rules) presented over `from`; `closed` told when it closes (result 0 saved).
    virtual void presentWkUpdate(ui::ViewController& from, std::shared_ptr<CDay> wday,
                                 std::shared_ptr<ELDay> lday, std::vector<WkUpdateItem> items,
                                 KVDialogClosed closed) = 0;

    // ---- The schedule e-mailed from the home screen: writes its page (zipped when sent from
    // the device) and names it in the request; false when it cannot be written.
    virtual bool schExportFile(const Schedule& schedule, KVExportRequest& request) = 0;

  private:
    virtual RoutinesState& writableState() = 0;
    friend RoutinesState& routinesSelection(RoutinesOpeners& openers);
};
