#include "Classes/exlog/ExLogMoveController.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVAppState.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/context/TimersOpeners.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlib/ExLogValsLogic.h"
#include "Classes/exlog/ExLogDbWriter.h"
#include "Classes/exlog/ExLogLive.h"
#include "Classes/exlog/ExLogPickerSource.h"
#include "Classes/exlog/ExLogSetDialogs.h"
#include "Classes/exlog/ExLogSetsTable.h"
#include "Classes/exlog/ExLogTableHeader.h"
#include "Classes/exlog/ExLogTimers.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/SetsHdrView.h"
#include "Classes/sensors/HrGpsPanel.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"

ExLogMoveController::ExLogMoveController(const KVScreenContext& context, double logDate,
                                         int64_t moveNum, bool isRoutineMoveNum, int32_t sdUid,
                                         const std::string& savedExs)
    : KVScreen("TableView", context) {
    std::unique_ptr<ExLogWriter> writer;
    if (KVModel* kv = ctx_.data.kv())
        writer = std::make_unique<ExLogDbWriter>(*kv, [ctx = ctx_] {
            // The health store follows every header written while the option asks for it.
            if (ctx.data.prefsRef().syncHKOft) ctx.web.hkSyncWorkouts();
        });
    session_ = std::make_unique<ExLogSession>(ctx_, std::move(writer));
    session_->openLogDate(logDate, moveNum, isRoutineMoveNum, sdUid, savedExs);
    session_->setGpsBufToGraph();
    commonSetUp();
    navBar_->buildNavigationItem();
    if (session_->inWorkout()) {
        // The watch follows the workout: its application opens, then gets the day.
        ctx_.sensors.awStartWatchAppForWorkout();
        fnd::mainLoop().performAfter(
            0.1, [ctx = ctx_] { ctx.sensors.awSendAppContextWithExtras(); }, life_.token());
    }
}

void ExLogMoveController::showSilentOver(ui::NavigationController& nav,
                                         const KVScreenContext& context, double logKey,
                                         int32_t sdUid) {
    if (nav.viewControllers().empty()) return;
    nav.setNavigationBarHidden(false);
    auto screen = std::make_shared<ExLogMoveController>(context, logKey, 1, true, sdUid, "");
    screen->setSilent(true);
    nav.setViewControllers({nav.viewControllers().front(), screen}, false);
}

ExLogMoveController::ExLogMoveController(const KVScreenContext& context, std::shared_ptr<CDay> day,
                                         int64_t moveInd, std::unique_ptr<ExLogWriter> writer)
    : KVScreen("WkMove", context) {
    session_ = std::make_unique<ExLogSession>(ctx_, std::move(writer));
    session_->openDay(std::move(day), moveInd);
    commonSetUp();
}

void ExLogMoveController::commonSetUp() {
    // The header files use the shared header strip and the column header.
    KVLayoutTypes::registerAll();
    SetsHdrView::registerLayoutType();
    session_->drafts().onDistUnitStored = [this](ExLogSetRow& draft) { rowDistUnitStored(draft); };
    header_ =
        std::make_unique<ExLogTableHeader>(ctx_, *session_, tableHeaderScreen(), updatingGUI_);
    session_->onCardioWritten = [this] { header_->showCardio(); };
    moveHistory_ = std::make_unique<ExLogHistory>(ctx_.data.kv(), ctx_.data.state());
    moveActions_ = std::make_unique<ExLogMoveActions>(ctx_, *session_);
    navBar_ = std::make_unique<ExLogNavBar>(ctx_, *session_, *header_, *moveActions_, updatingGUI_,
                                            navBarScreen());
    moveDialogs_ = std::make_unique<ExLogMoveDialogs>(
        ctx_, *session_, moveHistory(), *moveActions_,
        ExLogMoveDialogs::Screen{.owner = this,
                                 .dialogs = this,
                                 .name = [this] { return lblExName.get(); },
                                 .save = [this] { saveOrCancelAndUnscroll(); },
                                 .showMove = [this] { showMove(); },
                                 .insert = [this] { insertEx(); },
                                 .replace = [this] { replaceEx(); },
                                 .reminderSelected = [this] { return pane().reminderSelected(); },
                                 .notesChanged = [this] { pane().showNotesAgain(); },
                                 .updatesChanged = [this] { endPageButtons().refreshUpdate(); }});
    answers_ = std::make_unique<ExLogMoveAnswers>(
        ctx_, *session_, *header_, updatingGUI_,
        ExLogMoveAnswers::Screen{
            .owner = this,
            .name = [this] { return lblExName.get(); },
            .performedSwitch = [this] { return swPerformed.get(); },
            .cancelPicking =
                [this] {
                    if (picker_ && picker_->isActive()) pickerCancel();
                },
            .showMove = [this] { showMove(); },
            .reloadRows =
                [this] {
                    if (tbl) tbl->reloadData();
                },
            .showPerformed = [this](bool performed) { showPerformed(performed); },
            .prev = [this] { navBar_->prevAction(); },
            .leave =
                [this](bool stopTimers) {
                    if (stopTimers) stopTimersAndSave();
                    leaving_ = true;
                    ctx_.nav.viewBackAction();
                },
            .notesChanged = [this] { pane().showNotesAgain(); },
            .replaceIn = [this](std::int64_t moveInd) { replaseExInMoveInd(moveInd); },
            .timeStart = [this](std::int64_t b) { timeStartAnswer(b); },
            .perfSource = [this](std::int64_t b) { perfSourceAnswer(b); },
            .wkCalories = [this](std::int64_t b) { moveDialogs_->wkCaloriesAnswer(b); },
            .gpsConnect = [this] { gpsConnectAction(); }});
    pane_ = std::make_unique<ExLogMovePane>(
        ctx_, *session_, moveHistory(), updatingGUI_,
        ExLogMovePane::Screen{
            .owner = this,
            .answers = this,
            .dialogs = this,
            .ormLine = [this] { return lblPerformed.get(); },
            .switchShown = [this] { return swPerformed && !swPerformed->isHidden(); },
            .exInfo = [this](int32_t exIdn) { navBar_->infoForExIdn(exIdn); },
            .copyFromHistory = [this](std::int64_t index) { copyFromHistory(index); }});
    endButtons_ = std::make_unique<ExLogEndPageButtons>(
        ctx_, *session_, *header_,
        ExLogEndPageButtons::Screen{
            .owner = this, .answers = this, .dialogs = this, .insert = [this] { insertEx(); }});
    watch_ = std::make_unique<ExLogWatchBridge>(ctx_, *session_, *header_, watchScreen());
    setTitle(session_->title());
}

ExLogTableHeader::Screen ExLogMoveController::tableHeaderScreen() {
    ExLogTableHeader::Screen s;
    s.fields = this;
    s.switchSets = [this] { switchSetsAction(); };
    s.switchUnits = [this] { switchUnitsAction(); };
    s.supsetUnits = [this] { moveDialogs_->openSupsetUnits(); };
    s.wkTimeStartStop = [this] { navBar_->wkTimeStartStopAction(); };
    s.timeStartStop = [this] { timeStartStopAction(); };
    s.timeOpen = [this] { timeOpenAction(); };
    s.cardioTyped = [this](ui::TextField& f) { editCarDidChange(f); };
    s.titleTyped = [this](ui::TextField& f) { editStartDidChange(f); };
    s.layoutFor = [this](const WMove& m) { return layoutForMove(m); };
    s.belowDateHidden = [this](bool hidden) { navBar_->showCircuitButton(hidden); };
    s.timeButtons = [this](bool running, bool logsTime) { showTimeButtons(running, logsTime); };
    s.wkTotal = [this](const std::string& text, bool running) {
        navBar_->showWorkoutTime(text, running);
    };
    s.mapUnits = [this] { return live().mapUnits(); };
    s.picked = [this]() -> const ui::TextField* { return pickedField_.get(); };
    s.planned = [this] { return swPerformed && !swPerformed->isHidden() && !swPerformed->isOn(); };
    s.dropping = [this] {
        if (picker_ && picker_->isActive()) pickerCancel();
    };
    return s;
}

ExLogWatchBridge::Screen ExLogMoveController::watchScreen() {
    return {.owner = this,
            .table = [this] { return tbl.get(); },
            .showMove = [this] { showMove(); },
            .performWith = [this](const std::shared_ptr<WMove>& source) { performWith(source); },
            .startTimer =
                [this](int slot, double at, bool stopwatch, ExLogWgtSetCell* cell) {
                    return startTimerInd(slot, at, stopwatch, cell);
                },
            .showTimerLater = [this](int slot) { showTimerLater(slot); },
            .cancelPicking =
                [this] {
                    if (picker_ && picker_->isActive()) pickerCancel();
                },
            .unscroll = [this] { restoreOrigContentPos(); },
            .save = [this] { saveOrCancelAndUnscroll(); },
            .setsChanged =
                [this] {
                    pane().showOrm();
                    enableScrollingIfNeeded();
                }};
}

ExLogNavBar::Screen ExLogMoveController::navBarScreen() {
    return {.owner = this,
            .dialogs = this,
            .name = [this] { return lblExName.get(); },
            .ormLine = [this] { return lblPerformed.get(); },
            .performedSwitch = [this] { return swPerformed.get(); },
            .headerBar = [this] { return hasHeaderBar(); },
            .save = [this] { saveOrCancelAndUnscroll(); },
            .showMove = [this] { showMove(); },
            .relayout =
                [this] {
                    getExValLayouts();
                    if (tbl) tbl->reloadData();
                },
            .settings = [this] { moveDialogs_->openMoveSettings(); },
            .deleteMove = [this] { answers_->askDelete(); },
            .saveTyped =
                [this] {
                    if (pickedField_) session_->updateDbIfDirty();
                    saveOrCancelAndUnscroll();
                },
            .dayPageHtml = [this](int dtlLvl) { return dayPageHtml(dtlLvl); }};
}

ExLogMoveController::~ExLogMoveController() {
    removeTimerResponders();
    fnd::mainLoop().cancelPerforms(life_.token());
    session_->drafts().onDistUnitStored = nullptr;
    session_->onCardioWritten = nullptr;
    picker_.reset();
    unitPicker_.reset();
    sets_.reset();
}

std::vector<ui::Outlet> ExLogMoveController::layoutOutlets() {
    auto outlets = navBar_->outlets();
    outlets.insert(
        outlets.end(),
        {ui::outlet("tbl", tbl), ui::optionalOutlet("lblExName", lblExName),
         ui::optionalOutlet("lblPerformed", lblPerformed),
         ui::optionalOutlet("swPerformed", swPerformed), ui::optionalOutlet("barHeader", barHeader),
         ui::optionalOutlet("btnTimer", btnTimer)});
    return outlets;
}

void ExLogMoveController::viewDidLoad() {
    if (!tbl) return;
    registerTimerResponders();
    header_->attach(tbl, hasHeaderBar());
    makeSetsTable();
    if (swPerformed)
        swPerformed->addTarget(this, ui::ValueChanged, [this](ui::Control&) { performedAction(); });
    if (btnTimer) {
        ctx_.ui.controlFactory().initBtnBarRegGreen(*btnTimer);
        btnTimer->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { timerAction(); });
        showBtnTimer();
    }
    if (lblPerformed) lblPerformed->setText("✓");
    navBar_->wire();
    showMove();
    if (auto text = session_->takeOverLogMessage())
        QZAlertManage::alert(fnd::localized("exOverLogMsgHdr"), *text, this,
                             fnd::localized("Dismiss"), {})
            ->show();
}

void ExLogMoveController::viewWillAppear(bool /*animated*/) {
    showMove();
}

void ExLogMoveController::viewDidAppear(bool /*animated*/) {
    ctx_.ui.hideActIndMsg();
    session_->setLastWkNavData();
    // The place is written as soon as the log shows, in a workout or not: a program that is
    // killed comes back to it.
    screenDidAppear(!hasHeaderBar());
    askBasicStatsIfNeeded();
    session_->silent = false;
    if (sets_) sets_->observeKeyboard(true);
}

void ExLogMoveController::viewWillDisappear(bool /*animated*/) {
    screenWillDisappear();
    if (sets_) sets_->observeKeyboard(false);
    saveOrCancelAndUnscroll();
    picker_.reset();
    // What was logged moves the routines' last dates: the routine list reads them again.
    ctx_.data.state().wkHeaders.reset();
}

void ExLogMoveController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    keepRestingFrame();
    fixNavItemSize();
}

std::string ExLogMoveController::navData() const {
    return session_->navData().value_or("");
}

bool ExLogMoveController::navBeforeBack() {
    if (!leaving_ && answers_->askBeforeLeaving()) return false;
    stopTimersAndSave();
    return true;
}

bool ExLogMoveController::navBeforeHome() {
    stopTimersAndSave();
    return true;
}

void ExLogMoveController::stopTimersAndSave() {
    saveOrCancelAndUnscroll();
    ctx_.sensors.gpsDisconnect();
    session_->stopTimersOfThisDay();
    removeTimerResponders();
    session_->setGpsBufToGraph();
    // The screen is being left.
    session_->syncWorkoutsUnlessOften();
}

void ExLogMoveController::saveOrCancelAndUnscroll() {
    // A picked field keeps what the picker shows.
    if (picker_ && picker_->isActive()) pickerOK();
    if (unitPicker_ && unitPicker_->isActive()) endRowDistUnit(true);
    if (isViewLoaded()) view().endEditing();
    session_->saveTmpWkData();
    session_->saveOrCancel();
}

// Every dialog the log opens reports here once it has closed; each kind of dialog is asked in
// turn whether the dialog is its own. The tablet popover that showed it goes in any case.
void ExLogMoveController::kvMessageDidClose(KVMessageController& dialog) {
    // The workout time editor also reports a stopped clock while it stays open.
    if (wkTimeDidClose(dialog)) return;
    moveDialogs_->dropPopoverOf(dialog);
    if (moveDialogs_->didClose(dialog) || basicStatsDidClose(dialog) || dayPageDidClose(dialog))
        return;
    if (setDialogs_) setDialogs_->didClose(dialog);
}

// ---------------------------------------------------------------- moving

void ExLogMoveController::performedAction() {
    if (updatingGUI_ || !swPerformed) return;
    session_->viewWidth = view().bounds().width;
    if (swPerformed->isOn()) {
        switchPerformedOn();
        return;
    }
    if (session_->wmove() && session_->wmove()->num != 0) {
        // Taking a logged move out asks first; "No" turns the switch back on.
        if (session_->silent) {
            session_->doDeleteIfNotSaving([this] { showMove(); });
        } else {
            answers_->askDelete();
        }
        return;
    }
    showMove();
}

void ExLogMoveController::switchSetsAction() {
    auto* sgmSets = header_->hdr<ui::SegmentedControl>("sgmSets");
    if (updatingGUI_ || !sgmSets || !session_->wmove()) return;
    const int segment = sgmSets->selectedSegmentIndex();
    sgmSets->setEnabled(false);
    const auto n = static_cast<int64_t>(session_->wmove()->setCount());
    saveOrCancelAndUnscroll();
    if (segment == 0 && n >= 2) {
        session_->removeSetInd(n - 1);
        session_->onSetsListChange();
    } else if (segment == 2 && n < ExLogSession::kMaxSets && session_->addSetInd(n)) {
        session_->onSetsListChange();
    }
    sgmSets->setEnabled(true);
    showMove();
}

void ExLogMoveController::showMove() {
    if (!isViewLoaded()) return;
    const bool wasUpdating = updatingGUI_;
    updatingGUI_ = true;
    getExValLayouts();
    const auto& m = session_->wmove();
    if (swPerformed) swPerformed->setOn(m && m->num != 0);
    navBar_->show();
    header_->show();
    updatingGUI_ = wasUpdating;
    if (tbl) tbl->reloadData();
    showPane();
    enableScrollingIfNeeded();
}

// ---------------------------------------------------------------- the table of sets

void ExLogMoveController::makeSetsTable() {
    sets_ = std::make_unique<ExLogSetsTable>(
        ctx_, *session_, moveHistory(), tbl,
        ExLogSetsTable::Hooks{
            .rowsShown =
                [this] { return !swPerformed || swPerformed->isHidden() || swPerformed->isOn(); },
            .rowMade = [this](ExLogWgtSetCell& cell) { wireSetRow(cell); },
            .rowFilled = [this](ExLogWgtSetCell& cell,
                                const ui::IndexPath& path) { showRowTimerButtons(cell, path); },
            .editedRow = [this] { return pickedCell(); },
            .tableMoved = [this] { showBannerUnlessRaised(); }});
    setDialogs_ = std::make_unique<ExLogSetDialogs>(
        ctx_, *session_, moveHistory(), *sets_,
        ExLogSetDialogs::Hooks{
            .present = [this](const std::shared_ptr<KVMessageController>& dialog,
                              gfx::Size size) { presentMoveDialog(dialog, size); },
            .saveEdits = [this] { saveOrCancelAndUnscroll(); },
            .showMove = [this] { showMove(); },
            .screenWidth = [this] { return view().bounds().width; }});
}

void ExLogMoveController::wireSetRow(ExLogWgtSetCell& cell) {
    cell.onRestStart = [this](ExLogWgtSetCell& c) { restStart(c); };
    cell.onExTimerTapped = [this](ExLogWgtSetCell&) {
        showTimerInd(ExLogTimers::kExSlot, true, false);
    };
    cell.onRestTimerTapped = [this](ExLogWgtSetCell&) {
        showTimerInd(ExLogTimers::kRestSlot, true, false);
    };
    cell.onBeginEditing = [this](ExLogWgtSetCell& c, int32_t idn) {
        return rowFieldBeginEditing(c, idn);
    };
    cell.onEndEditing = [this](ExLogWgtSetCell& c, int32_t idn) {
        if (!rowFieldDidEndEditing(c, idn)) return;
        ExLogSession::WeightRun run;
        std::string typed;
        if (ExLogValsLogic::isWeightValue(idn) && c.field(idn)) {
            typed = c.field(idn)->text();
            run = session_->weightRunAfterTyping(c.row(), typed);
        }
        noteChangedField(c, idn);
        session_->updateDbIfDirty();
        pane().showOrmLater();
        if (run.count >= 2) offerWeightRun(run, typed);
    };
    cell.onSetNumTapped = [this](ExLogWgtSetCell& c) {
        if (auto p = tbl->indexPathForCell(&c)) setDialogs_->openSetDetails(*p);
    };
    cell.onPickDistUnit = [this](ExLogWgtSetCell& c) { pickRowDistUnit(c); };
    cell.onPickTime = [this](ExLogWgtSetCell& c) { pickRowTime(c); };
    cell.onTyped = [this](ExLogWgtSetCell&, int32_t) { showPcrBtnStartIfNeeded(); };
    cell.onBeginTyping = [this](ExLogWgtSetCell&) {
        if (unitPicker_ && unitPicker_->isActive()) endRowDistUnit(true);
    };
}

void ExLogMoveController::getExValLayouts() {
    const auto* window = view().window();
    if (sets_)
        sets_->layOutShownMoves(
            static_cast<int32_t>(window ? window->bounds().width : view().bounds().width));
}

const ExValLayout* ExLogMoveController::layoutForMove(const WMove& move) const {
    return sets_ ? sets_->layoutForMove(move) : nullptr;
}

void ExLogMoveController::keepRestingFrame() {
    if (!sets_ || sets_->hasRestingFrame() || !view().window()) return;
    gpsHrMakeBanner();
    sets_->keepRestingFrame();
}

void ExLogMoveController::scrollTblAboveKbd() {
    scrollRowAboveKbd(pickedCell());
}

void ExLogMoveController::scrollRowAboveKbd(ExLogWgtSetCell* cell) {
    if (sets_) sets_->scrollRowAboveKbd(cell);
}

void ExLogMoveController::restoreOrigContentPos() {
    if (sets_) sets_->restoreOrigContentPos();
}

void ExLogMoveController::enableScrollingIfNeeded() {
    if (!sets_) return;
    std::optional<double> noteBottom;
    if (auto* note = pane().footer() ? pane().footer()->noteButton() : nullptr)
        noteBottom = note->frame().y + note->frame().height;
    sets_->enableScrollingIfNeeded(barHeader != nullptr, swPerformed && swPerformed->isOn(),
                                   noteBottom);
}

void ExLogMoveController::showPane() {
    if (!tbl) return;
    pane().show(*tbl);
    endPageButtons().wire();
}

void ExLogMoveController::showPerformed(bool performed) {
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    header_->setBelowDateHidden(!performed);
    if (swPerformed && swPerformed->isOn() != performed) swPerformed->setOn(performed);
    const double h = std::trunc(header_->height());
    pane().dropPages();
    showPane();
    if (header_->view() && header_->view()->frame().height != h) {
        header_->setHeight(h);
        if (tbl) tbl->reloadData();
    }
    updatingGUI_ = was;
}
