#include "Classes/exlog/ExLogMoveController.h"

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
#include "Classes/exlog/ExLogPickerSource.h"
#include "Classes/exlog/ExLogSetDialogs.h"
#include "Classes/exlog/ExLogSetsTable.h"
#include "Classes/exlog/ExLogTableHeader.h"
#include "Classes/exlog/ExLogTimers.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/SetsHdrView.h"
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
    buildNavigationBar();
    if (session_->inWorkout()) {
        // The watch follows the workout: its application opens, then gets the day.
        ctx_.sensors.awStartWatchAppForWorkout();
        fnd::mainLoop().performAfter(
            0.1, [ctx = ctx_] { ctx.sensors.awSendAppContextWithExtras(); }, life_.token());
    }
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
    timerBar_ = std::make_unique<ExLogTimerBar>(ctx_, *session_, *header_, timerBarScreen());
    basicStats_ = std::make_unique<ExLogBasicStatsPrompt>(
        ctx_, *session_,
        ExLogBasicStatsPrompt::Screen{
            .present =
                [this](const std::shared_ptr<KVMessageController>& dialog) {
                    presentMoveDialog(dialog);
                },
            .taken = [this] { pane().showOrm(); }});
    dayPage_ = std::make_unique<ExLogDayPage>(
        ctx_, *session_,
        ExLogDayPage::Screen{.editWkTime = [this] { editWkTimeLater(); },
                             .gotoMove =
                                 [this](int64_t i) {
                                     saveOrCancelAndUnscroll();
                                     session_->doGotoMove(i);
                                     showMove();
                                 }});
    live_ = std::make_unique<ExLogLivePanel>(
        ctx_, *session_, *header_, updatingGUI_,
        ExLogLivePanel::Screen{.owner = this,
                               .table = [this] { return tbl.get(); },
                               .headerBar = [this] { return barHeader.get(); },
                               .tableRaised = [this] { return sets_ && sets_->isRaised(); },
                               .endEditing =
                                   [this] {
                                       if (picker_ && picker_->isActive()) pickerOK();
                                       if (isViewLoaded()) view().endEditing();
                                   }});
    setTitle(session_->title());
}

ExLogTimerBar::Screen ExLogMoveController::timerBarScreen() {
    return {
        .owner = this,
        .dialogs = this,
        .responder = this,
        .table = [this] { return tbl.get(); },
        .save = [this] { saveOrCancelAndUnscroll(); },
        .endPicking =
            [this] {
                if (picker_) picker_->end();
            },
        .noteChanged = [this](ExLogWgtSetCell& row, int32_t bit) { noteChangedField(row, bit); },
        .wkTotal = [this](const std::string& text,
                          bool running) { showBtnWkTtlText(text, running); },
        .wkElapsed =
            [this](double elapsed) {
                dayPage_->showWkTime(timerBar_->presentedOverLog(), elapsed);
            },
        .gpsConnect = [this] { live_->gpsConnectAction(); }};
}

ExLogTableHeader::Screen ExLogMoveController::tableHeaderScreen() {
    ExLogTableHeader::Screen s;
    s.fields = this;
    s.switchSets = [this] { switchSetsAction(); };
    s.switchUnits = [this] { switchUnitsAction(); };
    s.supsetUnits = [this] { openSupsetUnits(); };
    s.wkTimeStartStop = [this] { wkTimeStartStopAction(); };
    s.timeStartStop = [this] { timerBar_->timeStartStopAction(); };
    s.timeOpen = [this] { timerBar_->timeOpenAction(); };
    s.cardioTyped = [this](ui::TextField& f) { editCarDidChange(f); };
    s.titleTyped = [this](ui::TextField& f) { editStartDidChange(f); };
    s.layoutFor = [this](const WMove& m) { return layoutForMove(m); };
    s.belowDateHidden = [this](bool hidden) { showCircuitButton(hidden); };
    s.timeButtons = [this](bool running, bool logsTime) {
        timerBar_->showTimeButtons(running, logsTime);
    };
    s.wkTotal = [this](const std::string& text, bool running) { showBtnWkTtlText(text, running); };
    s.mapUnits = [this] { return live_->mapUnits(); };
    s.picked = [this]() -> const ui::TextField* { return pickedField_.get(); };
    s.planned = [this] { return swPerformed && !swPerformed->isHidden() && !swPerformed->isOn(); };
    s.dropping = [this] {
        if (picker_ && picker_->isActive()) pickerCancel();
    };
    return s;
}

ExLogMoveController::~ExLogMoveController() {
    timerBar_->unfollow();
    fnd::mainLoop().cancelPerforms(life_.token());
    session_->drafts().onDistUnitStored = nullptr;
    session_->onCardioWritten = nullptr;
    picker_.reset();
    unitPicker_.reset();
    sets_.reset();
}

std::vector<ui::Outlet> ExLogMoveController::layoutOutlets() {
    return {ui::outlet("tbl", tbl),
            ui::optionalOutlet("vExNameBgnd", vExNameBgnd),
            ui::optionalOutlet("lblExName", lblExName),
            ui::optionalOutlet("lblPerformed", lblPerformed),
            ui::optionalOutlet("btnPrevEx", btnPrevEx),
            ui::optionalOutlet("btnNextEx", btnNextEx),
            ui::optionalOutlet("swPerformed", swPerformed),
            ui::optionalOutlet("barHeader", barHeader),
            ui::optionalOutlet("lblHeaderName", lblHeaderName),
            ui::optionalOutlet("lblPrevCount", lblPrevCount),
            ui::optionalOutlet("lblNextCount", lblNextCount),
            ui::optionalOutlet("lblNext", lblNext),
            ui::optionalOutlet("btnDone", btnDone),
            timerBar_->outlet(),
            ui::optionalOutlet("btnSettings", btnSettings),
            ui::optionalOutlet("btnCircuit", btnCircuit)};
}

void ExLogMoveController::viewDidLoad() {
    if (!tbl) return;
    timerBar_->follow();
    header_->attach(tbl, hasHeaderBar());
    makeSetsTable();
    if (btnPrevEx)
        btnPrevEx->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { btnPrevAction(); });
    if (btnNextEx)
        btnNextEx->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { btnNextAction(); });
    if (swPerformed)
        swPerformed->addTarget(this, ui::ValueChanged, [this](ui::Control&) { performedAction(); });
    if (btnDone) {
        btnDone->setTitle(fnd::localized("Done"), ui::StateNormal);
        btnDone->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { doneAction(); });
    }
    timerBar_->wire();
    if (lblPerformed) lblPerformed->setText("✓");
    setUpNameBarButtons();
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
    basicStats_->askIfNeeded();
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
    if (!leaving_ && session_->inWorkout() && session_->moveInd() >= 0 &&
        session_->moveInd() < session_->moveCount()) {
        const std::string home =
            fnd::localized(ctx_.nav.navPathCount() < 3 ? "hmHome" : "PrevPage");
        auto sheet = QZAlertManage::actionSheet(
            fnd::localized("tbBack"), this,
            ctx_.ui.devPad() ? std::nullopt
                             : std::optional<std::string>(fnd::localized("tbCancel")),
            "◁ " + home, {"◁ " + fnd::localized("PrevExercise")});
        sheet->setTag(kTagBack);
        sheet->showInView(isViewLoaded() ? &view() : nullptr);
        return false;
    }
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
    timerBar_->unfollow();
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

// ---------------------------------------------------------------- moving

void ExLogMoveController::btnPrevAction() {
    if (updatingGUI_) return;
    const int64_t i = session_->prevInd();
    // In a workout the page before the first move is the workout's start page.
    if (i < (session_->inWorkout() ? -1 : 0) || session_->moveInd() < 0) return;
    saveOrCancelAndUnscroll();
    session_->doGotoMove(i);
    showMove();
}

void ExLogMoveController::btnNextAction() {
    if (updatingGUI_) return;
    const int64_t i = session_->nextInd();
    const int64_t last = session_->inWorkout() ? session_->moveCount() : session_->moveCount() - 1;
    if (i > last) return;
    saveOrCancelAndUnscroll();
    session_->doGotoMove(i);
    showMove();
}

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
            alertDelete();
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
    if (btnInfo) btnInfo->setEnabled(m != nullptr);
    showNameBarButtons();
    layoutNameBar();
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
            .rowFilled =
                [this](ExLogWgtSetCell& cell, const ui::IndexPath& path) {
                    timerBar_->showRowTimerButtons(cell, path);
                },
            .editedRow = [this] { return pickedCell(); },
            .tableMoved = [this] { live_->showBannerUnlessRaised(); }});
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
    cell.onRestStart = [this](ExLogWgtSetCell& c) { timerBar_->restStart(c); };
    cell.onExTimerTapped = [this](ExLogWgtSetCell&) {
        timerBar_->showTimerInd(ExLogTimers::kExSlot, true, false);
    };
    cell.onRestTimerTapped = [this](ExLogWgtSetCell&) {
        timerBar_->showTimerInd(ExLogTimers::kRestSlot, true, false);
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
    live_->makeBanner();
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
