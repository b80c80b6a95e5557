#pragma once

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSubsystem.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/routines/SchLoader.h"
#include "Platform/foundation/Lifetime.h"

class KVOpenerHost;

// Opens the screens of routines, schedules and favourites for the other screens: the routine
// list and a routine's screen, the schedule editor, the favourites' groups and items and their
// choosers, and the routine list's bar; and holds what is current in them, loading the schedule
// and the current routine from the open file.
class RoutinesScreenOpeners final : public RoutinesOpeners, public KVSubsystem {
  public:
    // The context is the application's, kept by reference: it hands out this object too.
    RoutinesScreenOpeners(const KVScreenContext& context, KVOpenerHost& host);

    const RoutinesState& state() const override { return state_; }
    void schLoadIfNeeded() override;
    bool schStale() const override;
    void loadWorkoutIfNeeded(int wkIdn) override;
    bool reloadWkDaysIfNeeded() override;
    bool wkIsLogging() const override;
    // Logged data changed since the schedule's last dates were read.
    bool schDatesStale() const;
    // The schedule loads again when next asked for: a new day, locale or user file.
    void forgetSchedule();
    // Forgets what belongs to the user file being left: the current routine and schedule, the
    // filter's conditions and the entry to resume a session.
    void fileChanged() override;
    void showNewSchedule() override;
    void showScheduleEditor(const std::shared_ptr<Schedule>& schedule) override;
    void showWorkoutDayModal(int dayNum) override;
    void showFavoriteWorkoutsInSameView(bool sameView) override;
    void showWorkoutsInSameView(bool sameView) override;
    void showWorkoutDetailsForIdn(int wkIdn, bool resumeEditing, bool alertPlnPerfOpt) override;
    void showFavoriteExercisesInSameView(bool sameView) override;
    void showFavExGroupsForEdit(bool forEditing, bool sameView) override;
    void showFavExGrp(int groupIdn, bool sameView) override;
    void showFavWkGroupsForEdit(bool forEditing, bool sameView) override;
    void showFavWkGrp(int groupIdn, bool sameView) override;
    void showExerciseFavs() override;
    void showWorkoutFavs() override;
    std::shared_ptr<ui::ViewController> favGroupsForPicking(int searchType) override;
    void showWorkoutsForPicking(int cmbInd, bool cmbBack) override;
    void reopenWorkoutDetails() override;
    std::shared_ptr<NavBarTitleView> wkSearchNavigationItem(
        ui::NavigationItem& item, int helpTopic, int index, const void* target,
        ui::Control::Action selectorSearch) override;
    void wkClearDays() override;
    void addExerciseToFavGrp(int groupIdn) override;
    void presentWkUpdate(ui::ViewController& from, std::shared_ptr<CDay> wday,
                         std::shared_ptr<ELDay> lday, std::vector<WkUpdateItem> items,
                         KVDialogClosed closed) override;
    bool schExportFile(const Schedule& schedule, KVExportRequest& request) override;

    // The routine list bar's add button: outside the friend's file, a new routine of one day,
    // saved as the edit copy and opened for editing; an "Error" alert when the copy cannot be
    // saved.
    void addWkAction();

  private:
    RoutinesState& writableState() override { return state_; }
    // The routine's screen, once the indicator shows (the deferred half of
    // showWorkoutDetailsForIdn).
    void nowShowWorkoutDetailsForIdn(int wkIdn, bool resumeEditing, bool alertPlnPerfOpt);
    // The schedule editor on a new schedule made from the current one and routine.
    void nowShowNewSchedule();
    // Pushed, or in place of the top screen.
    void show(std::shared_ptr<ui::ViewController> screen, bool sameView);

    const KVScreenContext& ctx_;
    KVOpenerHost& host_;
    RoutinesState state_;
    SchLoader schLoader_;
    fnd::Lifetime lifetime_;
};
