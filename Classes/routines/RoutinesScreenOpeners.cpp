/*
 * Opens the screens for schedules, routines and favourites. An opener first puts what the screen
 * needs into the shared state_, such as the current routine or the shown group, and then builds
 * the controller, which mostly receives just the context and a few flags. That order matters
 * because the screen reads its subject from the state. Slower openings show the activity indicator
 * first and do the work from a short timer. The library objects are made per call around state_
 * and the currently open user file, so none of them holds on to a file that has since been closed.
 */
#include "Classes/routines/RoutinesScreenOpeners.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlib/ListNavBarParts.h"
#include "Classes/routines/ExFavGroupsController.h"
#include "Classes/routines/ExFavSelectGrpController.h"
#include "Classes/routines/ExFavSide.h"
#include "Classes/routines/ExFavoritesController.h"
#include "Classes/routines/FavLibrary.h"
#include "Classes/routines/SchEditController.h"
#include "Classes/routines/SchExport.h"
#include "Classes/routines/WkDetailsController.h"
#include "Classes/routines/WkDetailsLogic.h"
#include "Classes/routines/WkFavGroupsController.h"
#include "Classes/routines/WkFavSelectGrpController.h"
#include "Classes/routines/WkFavSide.h"
#include "Classes/routines/WkFavoritesController.h"
#include "Classes/routines/WkLibrary.h"
#include "Classes/routines/WkUpdateController.h"
#include "Classes/routines/WorkoutsController.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"

RoutinesScreenOpeners::RoutinesScreenOpeners(const KVScreenContext& context, KVOpenerHost& host)
    : ctx_(context), host_(host) {}

// With sameView the new screen takes the place of the current one; otherwise it is added on top
// and Back returns to the old one.
void RoutinesScreenOpeners::show(std::shared_ptr<ui::ViewController> screen, bool sameView) {
    if (sameView)
        ctx_.nav.switchToViewController(std::move(screen));
    else
        ctx_.nav.addViewController(std::move(screen));
}

// ---- The schedule and the current routine of the state

void RoutinesScreenOpeners::schLoadIfNeeded() {
    schLoader_.loadIfNeeded(state_, ctx_.data.kv(), host_.firstWeekday());
}

bool RoutinesScreenOpeners::schStale() const {
    return schLoader_.stale(ctx_.data.kv());
}

bool RoutinesScreenOpeners::schDatesStale() const {
    return schLoader_.datesStale(ctx_.data.kv());
}

void RoutinesScreenOpeners::forgetSchedule() {
    schLoader_.forget();
}

// Both halves have to go: the state's data and the loader's record of what it loaded, or the next
// loadIfNeeded could take the old schedule for current.
void RoutinesScreenOpeners::fileChanged() {
    state_.forgetFile();
    forgetSchedule();
}

// The library is a temporary; what it loads stays because it writes into state_.
void RoutinesScreenOpeners::loadWorkoutIfNeeded(int wkIdn) {
    WkLibrary(state_, ctx_.data.kv()).loadWorkoutIfNeeded(wkIdn);
}

bool RoutinesScreenOpeners::reloadWkDaysIfNeeded() {
    return WkLibrary(state_, ctx_.data.kv()).reloadWkDaysIfNeeded();
}

// True for less than an hour after the exit time: a difference of 3599 counts, 3600 no longer
// does. The absolute value limits an exit time in the future, as after the clock was set back, to
// the same hour.
bool RoutinesScreenOpeners::wkIsLogging() const {
    return !state_.lastWkNavData.empty() &&
           std::abs(fnd::clock().now() - state_.lastWkExitTime) < 3600;
}

// ---- Schedules

void RoutinesScreenOpeners::showNewSchedule() {
    ctx_.ui.showActIndWithOptions(0);
    // The short delay returns to the run loop so that the indicator can be drawn before the
    // loading blocks it. The token ties the timer to this object's lifetime, as the callback uses
    // this.
    fnd::mainLoop().scheduleTimer(
        0.01, false, [this](fnd::Timer&) { nowShowNewSchedule(); }, lifetime_.token());
}

void RoutinesScreenOpeners::nowShowNewSchedule() {
    schLoadIfNeeded();
    const RoutinesState& state = state_;
    std::shared_ptr<Schedule> sch;
    if (state.schedule) {
        // A copy, because the routine and the days added below must not appear in the state's
        // schedule before the user saves.
        sch = state.schedule->copy();
    } else {
        sch = std::make_shared<Schedule>();
        sch->idn = 1;
        sch->stype = 0;
        sch->setFirstWeekday(host_.firstWeekday());
    }
    const auto& wk = state.workout;
    bool manyRoutinesTip = false;
    // The current routine joins the list once: ids 3 and 7 with current routine 9 become 3, 7, 9
    // and the tip is requested; with current routine 7 nothing changes.
    if (wk && !sch->hasWkIdn(wk->idn)) {
        sch->wkIds.push_back(wk->idn);
        manyRoutinesTip = true;
    }
    if (sch->empty()) {
        // The routine's days one per weekday in order; a rest day of the routine (loaded and
        // without moves) stays a free weekday and the days after it still follow.
        sch->orderedDays.clear();
        for (size_t i = 0; i < 7; ++i) {
            auto day = std::make_shared<SchDay>();
            // For a routine of training day, rest day, training day, slots 0 and 2 get the uids
            // and slot 1 stays free, as do slots 3 to 6. Days past the seventh get no slot. A day
            // whose moves are not loaded counts as a training day.
            if (wk && i < wk->days.size()) {
                const auto& wkDay = wk->days[i];
                const bool restDay = wkDay->moves && wkDay->moves->empty();
                if (!restDay) day->wdUids()[0] = wkDay->uid;
            }
            sch->orderedDays.push_back(day);
        }
    }
    // Runs after the list is complete, so the routine just added is loaded for the editor too.
    if (KVModel* kv = ctx_.data.kv())
        kv->routines().wkLoadForIds(std::vector<int>(sch->wkIds.begin(), sch->wkIds.end()));
    ctx_.nav.addViewController(std::make_shared<SchEditController>(ctx_, *sch, manyRoutinesTip));
    ctx_.ui.hideActIndMsg();
}

// For a null schedule the editor starts from a new one of seven days with id 1.
void RoutinesScreenOpeners::showScheduleEditor(const std::shared_ptr<Schedule>& schedule) {
    Schedule fresh;
    fresh.idn = 1;
    fresh.setFirstWeekday(host_.firstWeekday());
    fresh.setLength(7);
    ctx_.nav.addViewController(
        std::make_shared<SchEditController>(ctx_, schedule ? *schedule : fresh, false));
}

bool RoutinesScreenOpeners::schExportFile(const Schedule& schedule, KVExportRequest& request) {
    return SchExport(ctx_).write(schedule, request);
}

// ---- The routine list and the routine's screen

void RoutinesScreenOpeners::showWorkoutsInSameView(bool sameView) {
    // The favourites opened from the routine list lie over it: their "My" and "All" go back
    // to that list rather than stacking a second one.
    auto* stack = host_.activeStack();
    if (sameView && stack && !ctx_.nav.restoringGUI()) {
        const auto screens = stack->viewControllers();
        // The search runs from the top of the stack down and leaves out the top screen itself; the
        // test for an empty stack keeps the iterator in range. With the routine list below the
        // favourites, the first screen tried is that list. Combined lists are passed over, and if
        // no list is found a new one is shown.
        for (auto it = screens.rbegin() + (screens.empty() ? 0 : 1); it != screens.rend(); ++it) {
            auto* list = dynamic_cast<WorkoutsController*>(it->get());
            if (list && !list->logic().combined()) {
                stack->popToViewController(list, true);
                return;
            }
        }
    }
    show(std::make_shared<WorkoutsController>(ctx_, false, 0, false, true), sameView);
}

void RoutinesScreenOpeners::showWorkoutDetailsForIdn(int wkIdn, bool resumeEditing,
                                                     bool alertPlnPerfOpt) {
    // While the screens are being restored the opening runs at once, so that the next one is
    // stacked after it and not before. The alert is left out as well.
    if (ctx_.nav.restoringGUI()) {
        nowShowWorkoutDetailsForIdn(wkIdn, resumeEditing, false);
        return;
    }
    ctx_.ui.showActIndWithOptions(1);
    fnd::mainLoop().scheduleTimer(
        0.05, false,
        [this, wkIdn, resumeEditing, alertPlnPerfOpt](fnd::Timer&) {
            nowShowWorkoutDetailsForIdn(wkIdn, resumeEditing, alertPlnPerfOpt);
        },
        lifetime_.token());
}

void RoutinesScreenOpeners::nowShowWorkoutDetailsForIdn(int wkIdn, bool resumeEditing,
                                                        bool alertPlnPerfOpt) {
    // The controller is not given the routine's id, so openRoutine must come before it is built.
    WkDetailsLogic::openRoutine(ctx_, wkIdn, resumeEditing);
    ctx_.ui.hideActIndMsg();
    auto screen = std::make_shared<WkDetailsController>(ctx_, false, 0, 0, false);
    // Both flags are set before the screen is handed to navigation, which may load its view.
    screen->setEditingOnLoad(resumeEditing);
    screen->setAlertPlnPerfOpt(alertPlnPerfOpt);
    ctx_.nav.addViewController(screen);
}

void RoutinesScreenOpeners::showWorkoutDayModal(int dayNum) {
    auto* stack = host_.mainStack();
    if (!stack || !state_.workout) return;
    auto screen = std::make_shared<WkDetailsController>(ctx_, false, 0, 0, true);
    screen->setShowOnlyDayNum(dayNum);
    ui::ViewController* presenter = stack;
    // Goes to the end of the chain of presented screens, since a screen that is already presenting
    // cannot present a second one.
    while (presenter->presentedViewController() != nullptr)
        presenter = presenter->presentedViewController();
    presenter->presentViewController(screen, true);
}

void RoutinesScreenOpeners::reopenWorkoutDetails() {
    // The routine's screen under the chooser is made again so that it shows the routine's
    // favourites; one that was editing goes on editing the same edit copy.
    auto* stack = host_.activeStack();
    // Looked up before the switch below changes the stack. Without a stack, or with another kind
    // of screen on top, the new screen opens without editing.
    const auto* below =
        stack ? dynamic_cast<const WkDetailsController*>(stack->topViewController()) : nullptr;
    auto screen = std::make_shared<WkDetailsController>(ctx_, false, 0, 0, false);
    screen->setEditingOnLoad(below && below->isEditing());
    ctx_.nav.switchToViewController(std::move(screen));
}

void RoutinesScreenOpeners::wkClearDays() {
    WkLibrary(state_, ctx_.data.kv()).wkClearDays();
}

void RoutinesScreenOpeners::presentWkUpdate(ui::ViewController& from, std::shared_ptr<CDay> wday,
                                            std::shared_ptr<ELDay> lday,
                                            std::vector<WkUpdateItem> items,
                                            KVDialogClosed closed) {
    auto screen = std::make_shared<WkUpdateController>(ctx_, std::move(wday), std::move(lday),
                                                       std::move(items));
    // The callback is in place before the dialog appears, so even an immediate close is reported.
    screen->setClosed(std::move(closed));
    from.presentViewController(screen, true, nullptr);
}

std::shared_ptr<NavBarTitleView> RoutinesScreenOpeners::wkSearchNavigationItem(
    ui::NavigationItem& item, int helpTopic, int index, const void* target,
    ui::Control::Action selectorSearch) {
    const bool friendFile = ctx_.data.prefsRef().fileId == KVPrefs::kFriendSlot;
    const double w = ListNavBarParts::segmentWidth();
    // The extra 52 is the add button: it starts 7 after the segments and is 45 wide. For the
    // friend's file there is no button and the view is just as wide as the segments.
    auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, friendFile ? w : w + 52, 40});
    auto segments = std::make_shared<ui::SegmentedControl>(gfx::Rect{0, 0, w, 30});
    segments->setTag(1);
    segments->setTintColor(ctx_.ui.theme().clrSegmentTintForNavBar);
    segments->insertSegment(KVImages::named("SPicWkFavs.png"), 0);
    segments->insertSegment(fnd::localized("wksMy"), 1);
    segments->insertSegment(fnd::localized("wksAll"), 2);
    // The selection is made before the target is attached, so this first setting cannot trigger
    // the search action.
    segments->setSelectedSegmentIndex(index);
    if (selectorSearch) segments->addTarget(target, ui::ValueChanged, std::move(selectorSearch));
    view->addSubview(segments);
    if (!friendFile) {
        const auto& factory = ctx_.ui.controlFactory();
        auto add = factory.buttonBarRegWithTitle("", w + 7, 45, this,
                                                 [this](ui::Control&) { addWkAction(); });
        factory.setBtnImgPlus(add.get());
        add->setTag(2);
        view->addSubview(add);
    }
    return ctx_.nav.navigationItem(item, fnd::localized("wkWks"), helpTopic, 2, view);
}

// Creates a routine with id 0 and one empty day, stores it as an edit copy and opens that copy.
void RoutinesScreenOpeners::addWkAction() {
    if (ctx_.data.prefsRef().fileId == KVPrefs::kFriendSlot) return;
    auto wk = std::make_shared<Workout>();
    wk->idn = 0;
    wk->name = fnd::localized("wkDefName");
    wk->split = 1;
    wk->ordno = 0;
    wk->equip = 0;
    wk->dif = 0;
    // The day gets a plain pointer to its routine, so the routine has to outlive it;
    // state_.workout keeps it alive below.
    auto day = std::make_shared<CDay>(wk.get());
    day->title = fnd::localized("Day") + " A";
    // Makes the list of moves present but empty, which differs from a list not loaded.
    // nowShowNewSchedule would treat such a day as a rest day.
    day->moves.emplace();
    day->moves->reserve(10);
    wk->days.push_back(day);
    state_.workout = wk;
    // Opening the routine resumes its edit copy: without one there is nothing to open.
    KVModel* kv = ctx_.data.kv();
    if (!kv || !kv->routines().wkTmpSave(*wk)) {
        QZAlertManage::alert(fnd::localized("Error"), fnd::localized("wkNewNotSaved"), nullptr,
                             fnd::localized("OK"), {})
            ->show();
        return;
    }
    // Id 0 is the one given above, and resuming makes the screen pick up the copy just stored.
    nowShowWorkoutDetailsForIdn(0, true, false);
}

// ---- Favourites of exercises

void RoutinesScreenOpeners::showFavoriteExercisesInSameView(bool sameView) {
    // When the library says so, the groups screen is skipped and group 0's items open directly.
    if (FavLibrary<ExFavSide>(ctx_).opensGroupZero())
        showFavExGrp(0, sameView);
    else
        showFavExGroupsForEdit(false, sameView);
}

void RoutinesScreenOpeners::showFavExGroupsForEdit(bool forEditing, bool sameView) {
    show(std::make_shared<ExFavGroupsController>(ctx_, false, forEditing), sameView);
}

void RoutinesScreenOpeners::showFavExGrp(int groupIdn, bool sameView) {
    // Set before the controller is made, which gets no group id of its own.
    state_.exFavGrpIdn = groupIdn;
    show(std::make_shared<ExFavoritesController>(ctx_), sameView);
}

void RoutinesScreenOpeners::showExerciseFavs() {
    ctx_.nav.addViewController(std::make_shared<ExFavSelectGrpController>(ctx_));
}

void RoutinesScreenOpeners::addExerciseToFavGrp(int groupIdn) {
    // The exercise is not passed: the library adds the state's current one.
    FavLibrary<ExFavSide>(ctx_).addToGroup(groupIdn);
}

// ---- Favourites of routines

void RoutinesScreenOpeners::showFavoriteWorkoutsInSameView(bool sameView) {
    if (FavLibrary<WkFavSide>(ctx_).opensGroupZero())
        showFavWkGrp(0, sameView);
    else
        showFavWkGroupsForEdit(false, sameView);
}

void RoutinesScreenOpeners::showFavWkGroupsForEdit(bool forEditing, bool sameView) {
    show(std::make_shared<WkFavGroupsController>(ctx_, false, forEditing), sameView);
}

void RoutinesScreenOpeners::showFavWkGrp(int groupIdn, bool sameView) {
    // Routines have their own field for the shown group, so opening one here leaves the exercise
    // side's group alone.
    state_.wkFavGrpIdn = groupIdn;
    show(std::make_shared<WkFavoritesController>(ctx_), sameView);
}

void RoutinesScreenOpeners::showWorkoutFavs() {
    ctx_.nav.addViewController(std::make_shared<WkFavSelectGrpController>(ctx_));
}

// ---- The exercise picker's favourites

std::shared_ptr<ui::ViewController> RoutinesScreenOpeners::favGroupsForPicking(int searchType) {
    // Type 3 picks among the routines' groups; any other value gives the exercises' groups. The
    // screen is returned and not shown, so the caller places it.
    if (searchType == 3) return std::make_shared<WkFavGroupsController>(ctx_, true, false);
    return std::make_shared<ExFavGroupsController>(ctx_, true, false);
}

void RoutinesScreenOpeners::showWorkoutsForPicking(int cmbInd, bool cmbBack) {
    // Goes onto the picker's own stack and not through the general navigation; without such a
    // stack nothing opens.
    if (auto* stack = host_.pickingStack())
        stack->pushViewController(
            std::make_shared<WorkoutsController>(ctx_, true, cmbInd, cmbBack, false), true);
}
