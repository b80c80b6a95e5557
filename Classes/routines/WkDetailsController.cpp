/*
 * Runs the routine screen: it shows a workout, switches it between viewing and editing, and turns
 * taps into copying, deleting, scheduling, logging or picking exercises. The constructor wires
 * helpers for the table, day headers, bar and top header around one shared logic_, and they report
 * taps back through callbacks. Slower steps go through later(), which shows the activity indicator
 * and runs the step from a timer. Alerts and sheets answer later by tag, so members such as
 * copyFiles_, fileDst_ and selectedSection_ hold what the question was about until then. The
 * keyboard and the shared picker are attached on appearing and released on disappearing.
 */
#include "Classes/routines/WkDetailsController.h"

#include <cmath>

#include <filesystem>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/MessageController.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationItem.h"
#include "Platform/ui/TableView.h"

namespace {

// otherFiles and guestCopyAction look at slots 0 to 49 and index the user list directly, so it
// must hold at least 50 entries.
constexpr int kFirstUserSlots = 50;

}  // namespace

// logic_ starts with no workout because the helpers need it first; the body then sets the real
// one. Members are initialised in the order the class declares them, not in the order of this
// list, so logic_, tableRules_, dayEditing_ and dayHeaders_ must stay declared ahead of the
// helpers that receive them.
WkDetailsController::WkDetailsController(const KVScreenContext& context, bool combined, int cmbInd,
                                         int cmbWkInd, bool modal)
    : KVScreen("TableViewPlain", context),
      logic_(context, nullptr, {.combined = combined, .modal = modal}),
      session_(context),
      tableRules_(context, logic_),
      cmbInd_(cmbInd),
      dayEditing_(context, logic_),
      exAdding_(context, logic_),
      fields_(context, logic_, dayEditing_),
      dayHeaders_(context, logic_, tableRules_, *this,
                  {.addDay = [this] { addDayAction(); },
                   .dayMenu = [this](int section) { dayMenuAction(section); },
                   .dayEditMore = [this](int section) { dayEditMoreAction(section); },
                   .dayNote = [this](int section) { dayNoteAction(section); }}),
      tableSource_(
          context, logic_, tableRules_, dayHeaders_, updatingGUI_,
          {.exInfo = [this](const ui::IndexPath& p) { exInfoAction(p); },
           .exSets = [this](const ui::IndexPath& p) { exSetsAction(p); },
           .supsetSettings = [this](const ui::IndexPath& p) { ssSettingsAction(p); },
           .selected = [this](const ui::IndexPath& p) { rowSelected(p); },
           .supsetSize = [this](const ui::IndexPath& p, int segment) { ssExsAction(p, segment); },
           .supsetPlace = [this](const ui::IndexPath& p, int segment) { ssPosAction(p, segment); },
           .addExercise = [this](int section) { addExAction(section); },
           .addSuperset = [this](int section) { addSSetsAction(section); }}),
      navBar_(context, logic_,
              {.fav = [this] { changeFav(); },
               .copyDelete = [this] { copyDeleteAction(); },
               .guestCopy = [this] { guestCopyAction(); },
               .editSave = [this] { editSaveAction(); }}),
      header_(context, logic_, updatingGUI_, *this,
              {.schedule = [this] { scheduleAction(); },
               .log = [this] { menuAction(); },
               .setsSettings = [this] { setsSettingsAction(); },
               .note = [this] { noteAction(); },
               .closeModal = [this] { closeModalAction(); },
               .modalMore =
                   [this] {
                       // The same button offers the day menu when a day can be logged and the
                       // email action otherwise.
                       if (logic_.canLogDay())
                           menuAction();
                       else
                           emailAction();
                   }}) {
    KVModel* kv = ctx_.data.kv();
    std::shared_ptr<Workout> wk;
    // A combined screen finds its workout by cmbWkInd and keeps it in wkCmb_ for later refreshes.
    // Any other screen shows the workout currently held in the routines state. Either may be null,
    // and the screen then has no workout.
    if (combined) {
        wkCmb_ = kv ? kv->routines().wkByIdn(cmbWkInd) : nullptr;
        wk = wkCmb_;
    } else {
        wk = ctx_.open.routines.state().workout;
    }
    logic_.setWorkout(wk);
    if (wk && kv) {
        // Takes the last-logged time from the stored header, so the workout object shows the same
        // time as the list. Times for the separate days are looked up only when there are two or
        // more.
        if (auto hdr = kv->routines().wkHdrByIdn(wk->idn)) wk->tmLast = hdr->tmLast;
        if (wk->days.size() >= 2) kv->routines().wkTmLastLoggedForCDays(wk->days);
    }
    logic_.loadMusclesIfNeeded();
    // A combined screen gets the exercise picker's bar and a plain one gets the routine bar. A
    // modal screen gets neither, because placeModalHeader gives it a header of its own.
    if (combined)
        ctx_.open.exlib.exPickNavigationItem(navigationItem(), cmbInd_, true);
    else if (!modal)
        createRightBarItem();
}

WkDetailsController::~WkDetailsController() {
    // A screen replaced without disappearing first must not hear the keyboard or the bar.
    detachFromKeyboard();
    KVPickers& pickers = ctx_.ui.pickers();
    // Another screen may have taken the picker since. untiePcr names no owner, so calling it
    // without this test could cut that screen off from its picker.
    if (pickers.pcrButtonsTarget() == this) {
        pickers.untiePcr();
        pickers.untiePcrButtonsFrom(this);
    }
}

void WkDetailsController::setShowOnlyDayNum(int dayNum) {
    logic_.setShowOnlyDayNum(dayNum);
}

std::vector<ui::Outlet> WkDetailsController::layoutOutlets() {
    return {ui::outlet("tbl", tbl)};
}

void WkDetailsController::viewDidLoad() {
    if (!tbl) return;
    tbl->setDataSource(&tableSource_);
    tbl->setDelegate(&tableSource_);
    header_.load(*tbl);
    if (logic_.mode().modal) placeModalHeader();
    // The blank footer, 200 high, leaves room to scroll the last rows up.
    tbl->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, view().frame().width, 200}));
}

// The header takes the table's old top, so that frame is read before the table is shifted. The
// table then gives up as much height as the header takes: a header 44.6 high is cut to h = 44, and
// a table 400 high becomes 356.
void WkDetailsController::placeModalHeader() {
    KVScreenUtils::addStatusBarBgndToView(view(), tbl.get(), {}, ui::Device::profile().isNotched);
    const auto& viewModalHdr = header_.modalView();
    if (!viewModalHdr) return;
    const double h = std::trunc(viewModalHdr->frame().height);
    viewModalHdr->setFrame({0, tbl->frame().y, view().frame().width, h});
    viewModalHdr->setAutoresizingMask(ui::FlexibleWidth);
    if (auto* hdr = dynamic_cast<TblGrpHdrView*>(viewModalHdr.get())) hdr->setHdrtype(7);
    view().addSubview(viewModalHdr);
    KVGeometry::viewMoveY(tbl.get(), h);
    KVGeometry::changeViewHeightBy(tbl.get(), -h);
}

void WkDetailsController::viewWillLayoutSubviews() {
    // Colours are applied again on every layout pass, so schemeDidChange has to stay cheap and
    // repeatable.
    schemeDidChange();
    if (!logic_.mode().modal) fixNavItemSize();
}

void WkDetailsController::schemeDidChange() {
    if (!tbl) return;
    tbl->setBackgroundColor(gfx::Color::clear());
    header_.applyScheme();
    if (logic_.mode().modal) view().setBackgroundColor(ctx_.ui.clrBgnd());
}

void WkDetailsController::viewWillAppear(bool /*animated*/) {
    // Counts only for the first appearance; coming back from another screen does not reopen
    // editing.
    if (!appeared_ && editingOnLoad_ && !logic_.editing()) setEditing(true, false);
    appeared_ = true;
    // rowSelected raises this flag before it opens something that may change what the rows show.
    // Without it, a return to this screen skips the reload.
    if (!shouldRefresh_) return;
    shouldRefresh_ = false;
    // During an edit the workout is kept, since fetching the stored one would drop changes not yet
    // saved. The table is still reloaded below.
    if (!logic_.editing()) {
        if (logic_.mode().combined) {
            // Fetches the workout again by its idn. Without a model the old object stays.
            if (KVModel* kv = ctx_.data.kv(); kv && wkCmb_)
                wkCmb_ = kv->routines().wkByIdn(wkCmb_->idn);
            logic_.setWorkout(wkCmb_);
        } else {
            ctx_.open.routines.reloadWkDaysIfNeeded();
            logic_.setWorkout(ctx_.open.routines.state().workout);
        }
    }
    dayHeaders_.forget();
    if (tbl) tbl->reloadData();
}

void WkDetailsController::viewDidAppear(bool /*animated*/) {
    // canAnimate_ is true only between appearing and disappearing, and btnPickerOKAction uses it
    // to decide whether the picker slides away.
    canAnimate_ = true;
    attachToKeyboardAndPcr();
    ctx_.ui.hideActIndMsg();
    if (alertPlnPerfOpt_) {
        // Cleared before the alert is shown, so a later appearance does not repeat the hint. Its
        // answer needs no handling: Dismiss is its only button.
        alertPlnPerfOpt_ = false;
        auto alert = QZAlertManage::alert(fnd::localized("wkSchedPerfSwS"),
                                          fnd::localized("wkSchedPerfAlertHdr"), this,
                                          fnd::localized("Dismiss"), {});
        alert->setTag(kTagPerfHint);
        alert->show();
    }
    screenDidAppear(!logic_.mode().combined);
}

// Undoes viewDidAppear. The picker and its buttons are hidden without animation because the screen
// is already on its way out, and hideKeyboard then drops the picked field so that no pointer to it
// is kept.
void WkDetailsController::viewWillDisappear(bool /*animated*/) {
    canAnimate_ = false;
    detachFromKeyboard();
    KVPickers& pickers = ctx_.ui.pickers();
    pickers.untiePcr();
    pickers.hidePickersAnimated(false);
    pickers.untiePcrButtonsFrom(this);
    pickers.hidePcrButtonsAnimated(false);
    hideKeyboard();
    screenWillDisappear();
}

// ---- Bar

void WkDetailsController::createRightBarItem() {
    setTitle(fnd::localized("Routine"));
    navBar_.build(navigationItem());
}

// ---- The edit cycle

void WkDetailsController::later(double seconds, void (WkDetailsController::*action)()) {
    // The timer gives the main loop a turn to draw the indicator before slow work blocks it.
    // Nothing here hides the indicator again: the action has to, as setEditing and
    // copyWkToDstTimerAction do at their end. The callback holds a bare this, so alive_ is passed
    // along to tie the timer to the screen's lifetime.
    ctx_.ui.showActIndWithOptions(1);
    fnd::mainLoop().scheduleTimer(
        seconds, false, [this, action](fnd::Timer&) { (this->*action)(); }, alive_);
}

// One button serves both directions: it starts an edit when viewing and saves when editing. Either
// way a question may come first, and the switch itself then waits for the answer.
void WkDetailsController::editSaveAction() {
    const auto& wk = logic_.workout();
    if (!wk) return;
    if (!logic_.editing()) {
        if (logic_.asksBeforeEditing()) {
            auto message = MessageController::initWithTitleTxtResource(
                ctx_, fnd::localized("wkEditSysWkMsgTtl"), "msgEditSysWk", kMsgEditSysWk);
            message->titleHidden = false;
            message->btnYesHidden = false;
            message->btnNoHidden = false;
            message->btnYesTitle = fnd::localized("Continue");
            message->btnNoTitle = fnd::localized("Cancel");
            message->switchHidden = false;
            message->btmMsgBorderHidden = false;
            message->setMessageDelegate(this);
            presentViewController(message, true);
            return;
        }
        later(0.01, &WkDetailsController::editSaveTimerAction);
        return;
    }
    // Cancel leaves the edit open. Continue comes back through alertView with kTagSaveWithoutPerf
    // and takes the same timer step as a save without a question.
    if (session_.mustAskBeforeSaving(*wk)) {
        auto alert = QZAlertManage::alert(
            fnd::localized("wkSchedPerfSw"), AppShared::trStrFromTxtRes("msgWkOptOn").value_or(""),
            this, fnd::localized("Cancel"), {fnd::localized("Continue")});
        alert->setTag(kTagSaveWithoutPerf);
        alert->show();
        return;
    }
    later(0.01, &WkDetailsController::editSaveTimerAction);
}

void WkDetailsController::editSaveTimerAction() {
    if (!logic_.editing()) {
        // A new edit starts from the stored routine, not from a copy left by an earlier one.
        if (KVModel* kv = ctx_.data.kv()) kv->routines().wkTmpDelete();
    }
    setEditing(!logic_.editing(), true);
}

// Entering begins a session on the workout and leaving commits it, so a call with false is a save.
// Code that must end editing without saving lowers the flag on logic_ directly, as the delete
// branch of alertView does.
void WkDetailsController::setEditing(bool editing, bool /*animated*/) {
    // Ends typing first, so a name still in its field can reach the workout before the commit.
    if (isViewLoaded()) view().endEditing();
    const auto& wk = logic_.workout();
    if (!wk) return;
    // The flag changes before the header, bar and table are rebuilt below, because they all work
    // from the same logic_.
    logic_.setEditing(editing);
    if (tbl) tbl->setEditing(editing);
    if (editing) {
        session_.begin(*wk);
    } else {
        session_.commit(*wk);
    }
    if (tbl) header_.load(*tbl);
    navBar_.show();
    dayHeaders_.forget();
    if (tbl) tbl->reloadData();
    ctx_.ui.hideActIndMsg();
}

// Leaving in the middle of an edit does not commit: the session is told to leave and the workout
// is dropped. The pop is allowed in every case.
bool WkDetailsController::navBeforePop() {
    if (logic_.editing()) {
        session_.leave(logic_.workout().get());
        logic_.setWorkout(nullptr);
    }
    return true;
}

// The button deletes during an edit and copies otherwise.
void WkDetailsController::copyDeleteAction() {
    const auto& wk = logic_.workout();
    if (!wk) return;
    if (logic_.editing()) {
        alertDelete();
        return;
    }
    // Only a custom routine is offered to the other files. With any other routine, or when no
    // other file is enabled, the copy is made in this file without asking.
    copyFiles_ = logic_.custom() ? otherFiles() : std::vector<int>{};
    if (copyFiles_.empty()) {
        later(0.01, &WkDetailsController::copyTimerAction);
        return;
    }
    std::vector<std::string> titles;
    for (int slot : copyFiles_) {
        const auto& user = ctx_.data.userInfosRef()[static_cast<size_t>(slot)];
        titles.push_back(WkDetailsLogic::copyToFileTitle(
            slot, user ? AppShared::getUsrName(*user, 20) : std::string()));
    }
    // Duplicating here is the destructive button and each title is one slot of copyFiles_, in the
    // same order. actionSheet relies on that order to map a button back to its slot.
    auto sheet = QZAlertManage::actionSheet(
        std::nullopt, this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        fnd::localized("editDuplicate"), titles);
    sheet->setTag(kTagCopyChoice);
    sheet->showInView(isViewLoaded() ? &view() : nullptr);
}

void WkDetailsController::copyTimerAction() {
    const auto& wk = logic_.workout();
    if (!wk) return;
    auto copy = session_.copy(*wk);
    copy->createSupsetHeaders();
    // The copy must be in place before setEditing, which begins its session on whatever workout
    // logic_ holds.
    logic_.setWorkout(copy);
    setEditing(true, true);
    if (tbl) tbl->setContentOffset({0, 0});
}

void WkDetailsController::guestCopyAction() {
    // Unlike otherFiles, this list includes the current file. The sheet has no destructive button
    // either, so here button numbers match indexes in copyFiles_ without a shift.
    copyFiles_.clear();
    const auto& users = ctx_.data.userInfosRef();
    for (int slot = 0; slot < kFirstUserSlots; ++slot)
        if (users[static_cast<size_t>(slot)] && users[static_cast<size_t>(slot)]->enabled)
            copyFiles_.push_back(slot);
    std::vector<std::string> titles;
    // With a single file there is nothing to tell apart, so the button carries the general title
    // instead of a name.
    if (copyFiles_.size() == 1) {
        titles.push_back(fnd::localized("srvCopyToMyFile"));
    } else {
        for (int slot : copyFiles_) {
            std::string name = AppShared::getUsrName(*users[static_cast<size_t>(slot)], 20);
            if (name.empty()) name = "(" + fnd::localized("noname") + ")";
            // Slots count from 0 but are shown from 1, so slot 2 with the name Home reads "3:
            // Home".
            titles.push_back(std::to_string(slot + 1) + ": " + name);
        }
    }
    auto sheet = QZAlertManage::actionSheet(
        fnd::localized("srvCopyToMyFile"), this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        std::nullopt, titles);
    sheet->setTag(kTagGuestCopy);
    sheet->showInView(isViewLoaded() ? &view() : nullptr);
}

void WkDetailsController::doGuestCopy(std::shared_ptr<const KVFileInfo> dst) {
    const auto& wk = logic_.workout();
    if (!wk || !dst) return;
    // Kept in a member because the copy runs later, after the timer and perhaps after an alert.
    fileDst_ = std::move(dst);
    // A name returned here means the file already has this routine. The copy then waits for Yes,
    // which arrives in alertView as kTagCopyToDst.
    if (auto name = session_.sameRoutineIn(*wk, fileDst_)) {
        auto alert =
            QZAlertManage::alert(fnd::localized("srvCopyToMyFile"),
                                 fnd::localized("srvCopyWkToMyFile") + "\n\n" +
                                     fnd::localized("srvCopyWkToMyFileDupl") + "\n• " + *name,
                                 this, fnd::localized("No"), {fnd::localized("Yes")});
        alert->setTag(kTagCopyToDst);
        alert->show();
        return;
    }
    later(0.01, &WkDetailsController::copyWkToDstTimerAction);
}

void WkDetailsController::copyWkToDstTimerAction() {
    session_.copyToFile(logic_.workout(), fileDst_);
    ctx_.ui.hideActIndMsg();
}

void WkDetailsController::alertDelete() {
    auto alert = QZAlertManage::alert(fnd::localized("wkDelMsgHdr"), fnd::localized("wkDelMsgTxt"),
                                      this, fnd::localized("No"), {fnd::localized("Yes")});
    alert->setTag(kTagDelete);
    alert->show();
}

void WkDetailsController::changeFav() {
    ctx_.open.routines.showWorkoutFavs();
}

void WkDetailsController::scheduleAction() {
    // A routine without days cannot be scheduled. The alert gets no delegate because Dismiss leads
    // nowhere.
    if (logic_.wkDaysCount() == 0) {
        QZAlertManage::alert("", fnd::localized("schEmptyWk"), nullptr, fnd::localized("Dismiss"),
                             {})
            ->show();
        return;
    }
    doSchedule();
}

void WkDetailsController::doSchedule() {
    // Ends typing before the schedule screen takes over, so an open name field is closed first.
    if (isViewLoaded()) view().endEditing();
    ctx_.open.routines.showNewSchedule();
}

void WkDetailsController::menuAction() {
    // The menu was opened from the header and not from a day, so the first section stands in for
    // the tapped one.
    selectedSection_ = 0;
    dayMenu();
}

void WkDetailsController::logDayInd(int dayInd) {
    const auto& wk = logic_.workout();
    // dayInd counts the workout's days, not table sections. An index out of range is ignored, and
    // so is a day without exercises, which would open an empty log.
    if (!wk || dayInd < 0 || dayInd >= static_cast<int>(wk->days.size())) return;
    const auto& day = wk->days[static_cast<size_t>(dayInd)];
    if (!day->moves || day->moves->empty()) return;
    // The log opens on the day's page, as from the home screen's schedule.
    ctx_.open.exlog.wkListExsForDayInd(dayInd);
    ctx_.open.exlib.exLoadListInd(-1, 0);
    ctx_.open.exlog.showExLogOptionsForSchDay(nullptr, 0, 0);
}

void WkDetailsController::closeModalAction() {
    ctx_.ui.dismissPresentedViewController(*this, true, nullptr);
}

// Lists enabled slots in rising order without the open file. With file 0 open and slots 0, 2 and 5
// enabled, the result is {2, 5}.
std::vector<int> WkDetailsController::otherFiles() const {
    std::vector<int> slots;
    const auto& users = ctx_.data.userInfosRef();
    const int current = ctx_.data.prefsRef().fileId;
    for (int slot = 0; slot < kFirstUserSlots; ++slot) {
        const auto& user = users[static_cast<size_t>(slot)];
        if (slot != current && user && user->enabled) slots.push_back(slot);
    }
    return slots;
}

// User files share one folder, so the folder of the open file serves as the root for any slot.
// Without an open file the result is null, and doGuestCopy then does nothing.
std::shared_ptr<const KVFileInfo> WkDetailsController::fileOfSlot(int slot) const {
    const KVModel* kv = ctx_.data.kv();
    if (!kv || !kv->fileInfo()) return nullptr;
    const auto root = std::filesystem::path(kv->fileInfo()->path()).parent_path();
    return std::make_shared<KVFileInfo>(slot, root.string());
}

void WkDetailsController::alertView(QZAlertManage& alert, std::int64_t button) {
    // Button 0 is No, Cancel or Dismiss, so every case below is a confirmed one.
    if (button < 1) return;
    switch (alert.tag()) {
        case kTagDelete: {
            if (isViewLoaded()) view().endEditing();
            // If the removal fails, the screen stays open with its workout and editing state
            // unchanged.
            if (const auto& wk = logic_.workout(); wk && session_.remove(*wk)) {
                // Lowered on logic_ itself, since the screen's setEditing(false) would commit the
                // routine just deleted. It also comes before going back, so that navBeforePop
                // finds no edit to leave.
                logic_.setEditing(false);
                logic_.setWorkout(nullptr);
                ctx_.nav.viewBackAction();
            }
            break;
        }
        case kTagCopyToDst:
            later(0.01, &WkDetailsController::copyWkToDstTimerAction);
            break;
        case kTagSaveWithoutPerf:
            later(0.01, &WkDetailsController::editSaveTimerAction);
            break;
        default:
            break;
    }
}

void WkDetailsController::actionSheet(QZAlertManage& sheet, std::int64_t button) {
    // A negative number means the sheet was closed without a choice.
    if (button < 0) return;
    if (sheet.tag() == kTagCopyChoice) {
        // The destructive button duplicates in this file; then one button per other file.
        if (button == 0) {
            later(0.01, &WkDetailsController::copyTimerAction);
        } else if (button - 1 < static_cast<std::int64_t>(copyFiles_.size())) {
            // The files start at button 1. With copyFiles_ {2, 5}, button 2 reads index 1 and
            // copies to slot 5.
            doGuestCopy(fileOfSlot(copyFiles_[static_cast<size_t>(button - 1)]));
        }
    } else if (sheet.tag() == kTagGuestCopy) {
        if (button < static_cast<std::int64_t>(copyFiles_.size()))
            doGuestCopy(fileOfSlot(copyFiles_[static_cast<size_t>(button)]));
    }
    // The two copy tags handled above match no case here and end in the default.
    switch (sheet.tag()) {
        case kTagDayMenu:
            // The choice behind a button number depends on whether the day can be logged, so
            // canLogDay() is passed along to decode it.
            dayChoice(WkDayEditing::viewMenuChoice(static_cast<int>(button), logic_.canLogDay()));
            break;
        case kTagDayEditMenu:
            dayChoice(WkDayEditing::editMenuChoice(static_cast<int>(button)));
            break;
        case kTagMoveSheet:
            moveSheetChoice(static_cast<int>(button));
            break;
        case kTagDayHistory:
            // Buttons stand for arLogDates_ in order, so the list must not change while the sheet
            // is open.
            if (button < static_cast<std::int64_t>(arLogDates_.size()))
                ctx_.open.history.showWkLogForDate(arLogDates_[static_cast<size_t>(button)]);
            break;
        default:
            break;
    }
}

// ---- Rows

void WkDetailsController::reloadSoon() {
    if (tbl) tableSource_.reloadSoon(*tbl);
}

// A combined screen hands the tapped exercise to the controller that asked for it. A screen
// showing one day opens the exercise's details, and the full routine screen offers a sheet of
// actions.
void WkDetailsController::rowSelected(const ui::IndexPath& path) {
    auto move = tableRules_.moveAt(path);
    // Stays null outside combined mode, and also when the waiting controller does not take
    // exercises. The branches below then do nothing.
    auto* asking = logic_.mode().combined
                       ? dynamic_cast<KVAddsEx*>(ctx_.open.exlib.addingExToController())
                       : nullptr;
    if (!move) {
        // Only the add-all row of a day does something: it hands over the day's exercises.
        if (!asking || !tableRules_.pickingMulti()) return;
        // Moves without an exercise are skipped. If none is left, no message appears and nothing
        // is added.
        std::vector<std::int32_t> ids;
        if (auto day = tableRules_.dayOfSection(path.section); day && day->moves)
            for (const auto& m : *day->moves)
                if (m->ex) ids.push_back(m->ex->getIdn());
        if (ids.empty()) return;
        hudMsg(fnd::localized("exAdded") + " (" + std::to_string(ids.size()) + ")", path);
        ctx_.open.exlib.addExsToController(ids, false);
        return;
    }
    if (logic_.mode().combined) {
        if (!asking || !move->ex) return;
        const bool multi = asking->addingExMulti();
        if (multi) {
            std::string hint = fnd::localized("exAdded");
            // A duplicate is only mentioned in the message; the exercise is still added.
            if (asking->isExIdnDuplicate(move->ex->getIdn()))
                hint += " (" + fnd::localized("wkDuplExMsgShort") + ")";
            hudMsg(hint, path);
        }
        ctx_.open.exlib.addExToController(move->ex->getIdn(), !multi);
        return;
    }
    // Whatever opens from here may change the routine, so the next viewWillAppear reloads.
    // Combined screens returned earlier and do not raise the flag.
    shouldRefresh_ = true;
    if (logic_.mode().showOnlyDayNum > 0) {
        if (!move->ex) return;
        ctx_.open.exlib.exLoadIdn(move->ex->getIdn(), 0);
        ctx_.open.exlib.showExDetailsPopedUpOver(*this);
        return;
    }
    // The sheet answers later without a path, so the tapped place is remembered for
    // moveSheetChoice.
    selectedSection_ = path.section;
    selectedRow_ = tableRules_.moveIndOf(path);
    // The optional button goes last, so exInfo stays button 0 and wkReminder button 1 whether or
    // not it is there.
    std::vector<std::string> buttons{fnd::localized("exInfo"), fnd::localized("wkReminder")};
    if (logic_.workout() && logic_.workout()->perfSchedType != 0)
        buttons.push_back(fnd::localized("wkSchedPerfSwS"));
    auto sheet = QZAlertManage::actionSheet(
        std::nullopt, this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        std::nullopt, buttons);
    sheet->setTag(kTagMoveSheet);
    sheet->showInView(isViewLoaded() ? &view() : nullptr);
}
