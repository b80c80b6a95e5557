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
#include "Classes/exlog/ExLogLive.h"
#include "Classes/exlog/ExLogPickerSource.h"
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
    setTitle(session_->title());
}

ExLogTableHeader::Screen ExLogMoveController::tableHeaderScreen() {
    ExLogTableHeader::Screen s;
    s.fields = this;
    s.switchSets = [this] { switchSetsAction(); };
    s.switchUnits = [this] { switchUnitsAction(); };
    s.supsetUnits = [this] { openSupsetUnits(); };
    s.wkTimeStartStop = [this] { wkTimeStartStopAction(); };
    s.timeStartStop = [this] { timeStartStopAction(); };
    s.timeOpen = [this] { timeOpenAction(); };
    s.cardioTyped = [this](ui::TextField& f) { editCarDidChange(f); };
    s.titleTyped = [this](ui::TextField& f) { editStartDidChange(f); };
    s.layoutFor = [this](const WMove& m) { return layoutForMove(m); };
    s.belowDateHidden = [this](bool hidden) { showCircuitButton(hidden); };
    s.timeButtons = [this](bool running, bool logsTime) { showTimeButtons(running, logsTime); };
    s.wkTotal = [this](const std::string& text, bool running) { showBtnWkTtlText(text, running); };
    s.mapUnits = [this] { return live().mapUnits(); };
    s.picked = [this]() -> const ui::TextField* { return pickedField_.get(); };
    s.planned = [this] { return swPerformed && !swPerformed->isHidden() && !swPerformed->isOn(); };
    s.dropping = [this] {
        if (picker_ && picker_->isActive()) pickerCancel();
    };
    return s;
}

ExLogMoveController::~ExLogMoveController() {
    removeTimerResponders();
    fnd::mainLoop().cancelPerforms(life_.token());
    session_->drafts().onDistUnitStored = nullptr;
    session_->onCardioWritten = nullptr;
    observeKeyboard(false);
    picker_.reset();
    unitPicker_.reset();
    if (tbl) {
        tbl->setDataSource(nullptr);
        tbl->setDelegate(nullptr);
    }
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
            ui::optionalOutlet("btnTimer", btnTimer),
            ui::optionalOutlet("btnSettings", btnSettings),
            ui::optionalOutlet("btnCircuit", btnCircuit)};
}

void ExLogMoveController::viewDidLoad() {
    if (!tbl) return;
    registerTimerResponders();
    header_->attach(tbl, hasHeaderBar());
    tbl->setDataSource(this);
    tbl->setDelegate(this);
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
    if (btnTimer) {
        ctx_.ui.controlFactory().initBtnBarRegGreen(*btnTimer);
        btnTimer->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { timerAction(); });
        showBtnTimer();
    }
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
    askBasicStatsIfNeeded();
    session_->silent = false;
    observeKeyboard(true);
}

void ExLogMoveController::viewWillDisappear(bool /*animated*/) {
    screenWillDisappear();
    observeKeyboard(false);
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

// ---------------------------------------------------------------- layouts and rows

std::string ExLogMoveController::exLayoutKeyForVals(int32_t mask) const {
    return ExValLayout::keyForVals(mask, session_->isSupset());
}

void ExLogMoveController::getExValLayouts() {
    std::vector<std::shared_ptr<WMove>> moves;
    if (session_->isSupset()) {
        const auto& st = session_->supsetStats();
        for (int32_t k = 0; k < st.movesCount; ++k) {
            const int64_t i = st.firstMoveInd + k;
            if (i >= 0 && i < session_->moveCount())
                moves.push_back((*session_->cday()->moves)[static_cast<size_t>(i)]);
        }
    } else if (session_->wmove()) {
        moves.push_back(session_->wmove());
    }
    const int32_t width = view().window() ? static_cast<int32_t>(view().window()->bounds().width)
                                          : static_cast<int32_t>(view().bounds().width);
    const bool logged = session_->elDay() != nullptr;
    for (const auto& m : moves) {
        if (m->actLogVals == 0) m->collectActLogVals();
        const std::string key = exLayoutKeyForVals(m->actLogVals);
        if (exValLayouts_.count(key)) continue;
        exValLayouts_[key].layoutVals(ExValLayout::maskToLayOut(m->actLogVals, logged), width,
                                      session_->isSupset());
    }
}

const ExValLayout* ExLogMoveController::layoutForMove(const WMove& move) const {
    auto it = exValLayouts_.find(exLayoutKeyForVals(move.actLogVals));
    return it == exValLayouts_.end() ? nullptr : &it->second;
}

int ExLogMoveController::numberOfSections(ui::TableView& /*table*/) {
    return static_cast<int>(session_->numberOfSections());
}

int ExLogMoveController::numberOfRows(ui::TableView& /*table*/, int section) {
    if (exValLayouts_.empty() || !session_->isSets()) return 0;
    // An unperformed move of a workout shows no rows.
    if (swPerformed && !swPerformed->isHidden() && !swPerformed->isOn()) return 0;
    return static_cast<int>(session_->numberOfRows(section));
}

std::optional<double> ExLogMoveController::heightForRow(ui::TableView& /*table*/,
                                                        const ui::IndexPath& path) {
    auto d = session_->tableRowDataForIndexPath(path);
    const ExValLayout* layout = d.move ? layoutForMove(*d.move) : nullptr;
    if (!layout) return 59.0;
    return double(layout->height) + (session_->isNameRow(d) ? 19 : 0);
}

std::optional<std::string> ExLogMoveController::titleForHeader(ui::TableView& /*table*/,
                                                               int section) {
    return session_->sectionTitle(section);
}

std::optional<double> ExLogMoveController::heightForHeader(ui::TableView& /*table*/, int section) {
    return session_->sectionTitle(section) ? 25.0 : 0.0;
}

std::shared_ptr<ui::TableViewCell> ExLogMoveController::cellForRow(ui::TableView& table,
                                                                   const ui::IndexPath& path) {
    auto d = session_->tableRowDataForIndexPath(path);
    const int32_t vals = d.move ? d.move->actLogVals : 0;
    // The identifier carries the layout key, so that a reused row has the right columns.
    const bool nameRow = session_->isNameRow(d);
    const std::string identifier = (nameRow ? "ss" : "s") + exLayoutKeyForVals(vals);
    std::shared_ptr<ExLogWgtSetCell> cell =
        std::dynamic_pointer_cast<ExLogWgtSetCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        cell = std::make_shared<ExLogWgtSetCell>(identifier);
        const double h = heightForRow(table, path).value_or(59);
        cell->setFrame({0, 0, table.bounds().width, h});
        cell->contentView().setFrame({0, 0, table.bounds().width, h});
        if (const ExValLayout* layout = d.move ? layoutForMove(*d.move) : nullptr)
            cell->createControls(*layout,
                                 nameRow ? ExLogWgtSetCell::kNameAndInfo : ExLogWgtSetCell::kInfo,
                                 rowLooks());
        cell->onRestStart = [this](ExLogWgtSetCell& c) { restStart(c); };
        cell->onExTimerTapped = [this](ExLogWgtSetCell&) {
            showTimerInd(ExLogTimers::kExSlot, true, false);
        };
        cell->onRestTimerTapped = [this](ExLogWgtSetCell&) {
            showTimerInd(ExLogTimers::kRestSlot, true, false);
        };
        cell->onBeginEditing = [this](ExLogWgtSetCell& c, int32_t idn) {
            return rowFieldBeginEditing(c, idn);
        };
        cell->onEndEditing = [this](ExLogWgtSetCell& c, int32_t idn) {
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
        cell->onSetNumTapped = [this](ExLogWgtSetCell& c) {
            if (auto p = tbl->indexPathForCell(&c)) openSetDetails(*p);
        };
        cell->onPickDistUnit = [this](ExLogWgtSetCell& c) { pickRowDistUnit(c); };
        cell->onPickTime = [this](ExLogWgtSetCell& c) { pickRowTime(c); };
        cell->onTyped = [this](ExLogWgtSetCell&, int32_t) { showPcrBtnStartIfNeeded(); };
        cell->onBeginTyping = [this](ExLogWgtSetCell&) {
            if (unitPicker_ && unitPicker_->isActive()) endRowDistUnit(true);
        };
    }
    std::vector<std::shared_ptr<WMove>> history;
    if (d.move && d.move->ex)
        if (auto h = moveHistory().forEx(d.move->ex, session_->isSupset()))
            history = session_->earlierResults(*d.move, *h);
    cell->setHistory(std::move(history));
    const int64_t stateInd =
        session_->isSupset() ? session_->supsetStats().firstMoveInd : session_->moveInd();
    int32_t changed = 0;
    if (stateInd >= 0) {
        session_->makeStatesUpToInd(stateInd);
        const auto& rows = session_->moveStates()[static_cast<size_t>(stateInd)].rows;
        if (auto it = rows.find(path); it != rows.end()) changed = it->second.fields;
    }
    cell->showChangedFields(changed);
    const auto& theme = ctx_.ui.theme();
    cell->setRestingBackground(theme.scheme() != KVTheme::kDarkScheme ? theme.clrTblBgnd
                               : path.row % 2                         ? theme.clrRowLight
                                                                      : theme.clrRowDark);
    cell->setRow(session_->drafts().draftFor(d.move, d.elset), d.setInd);
    showRowTimerButtons(*cell, path);
    return cell;
}

ExLogWgtSetCell::Looks ExLogMoveController::rowLooks() const {
    const auto& t = ctx_.ui.theme();
    return {t.clrGreyText,
            t.clrLightGreyText,
            t.clrGreenText,
            t.clrRedText,
            t.clrEdtChanged,
            t.clrEdtNotChanged,
            t.scheme() == KVTheme::kDarkScheme,
            [&f = ctx_.ui.controlFactory()](ui::Button& b) { f.initBtnPgRed(b); }};
}
