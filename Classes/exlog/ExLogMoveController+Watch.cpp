// What the watch drives on the log: moving to a move or set, performing a move, and its requests
// to store a set, run the exercise and rest timers, add a set and finish the workout. Every
// request is checked before it changes anything; a refused one stores nothing.
#include <nlohmann/json.hpp>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVAppState.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsWSet.h"
#include "Classes/exlog/ExLogDefaults.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogPerfSource.h"
#include "Classes/exlog/ExLogTimers.h"
#include "Classes/exlog/ExLogWatch.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"

namespace {

constexpr double kWatchRetrySeconds = 0.1;
constexpr int32_t kWatchRestField = 4;

}  // namespace

void ExLogMoveController::showSilentOver(ui::NavigationController& nav,
                                         const KVScreenContext& context, double logKey,
                                         int32_t sdUid) {
    if (nav.viewControllers().empty()) return;
    nav.setNavigationBarHidden(false);
    auto screen = std::make_shared<ExLogMoveController>(context, logKey, 1, true, sdUid, "");
    screen->setSilent(true);
    nav.setViewControllers({nav.viewControllers().front(), screen}, false);
}

std::shared_ptr<CDay> ExLogMoveController::cday() const {
    return session_->cdayPtr();
}

int64_t ExLogMoveController::moveInd() const {
    return session_->moveInd();
}

int64_t ExLogMoveController::setInd() const {
    return session_->setInd();
}

bool ExLogMoveController::silent() const {
    return session_->silent;
}

void ExLogMoveController::setSilent(bool silent) {
    session_->silent = silent;
}

void ExLogMoveController::doGotoMove(int64_t moveInd) {
    session_->doGotoMove(moveInd);
    showMove();
}

void ExLogMoveController::gotoSet(int64_t n) {
    const auto& m = session_->wmove();
    if (n < 0 || !session_->isSets() || !m || n >= static_cast<int64_t>(m->setCount()) || !tbl)
        return;
    if (picker_ && picker_->isActive()) pickerCancel();
    restoreOrigContentPos();
    const auto path = session_->indexPathForMoveInd(session_->moveInd(), n);
    const auto visible = tbl->indexPathsForVisibleRows();
    const bool shown = std::find(visible.begin(), visible.end(), path) != visible.end();
    tbl->selectRow(
        path, false,
        shown ? ui::TableView::ScrollPosition::None : ui::TableView::ScrollPosition::Middle);
}

void ExLogMoveController::setPerformed(bool performed, const std::shared_ptr<WMove>& copyFrom) {
    auto& s = *session_;
    s.viewWidth = isViewLoaded() ? view().bounds().width : s.viewWidth;
    s.setPerformed(performed, copyFrom);
    if (isViewLoaded()) showMove();
}

void ExLogMoveController::loadDefValsToMoveInd(int64_t moveInd) {
    session_->loadDefValsToMoveInd(moveInd);
}

// ---------------------------------------------------------------- the requests

bool ExLogMoveController::awGotoMove(std::optional<int64_t> im) {
    if (!im || *im < 0 || *im >= session_->moveCount()) return false;
    session_->getSupsetStats();
    if (ExLogWatch::needsGoto(*session_, *im)) doGotoMove(*im);
    return true;
}

void ExLogMoveController::awPerformShownMove() {
    const auto& m = session_->wmove();
    KVModel* kv = ctx_.data.kv();
    if (!m || m->num != 0 || !kv || !session_->cday()) return;
    const auto plan = ExLogPerfSource::plannedSource(*m, ctx_.data.state().workout.get());
    const auto sources = ExLogDefaults(*kv, ctx_.data, session_->msrSysDef())
                             .defValsToMoveInd(*session_->cday(), session_->moveInd(), plan);
    performWith(sources.size() >= 2 ? sources[1] : sources.empty() ? nullptr : sources[0]);
}

ExLogWgtSetCell* ExLogMoveController::awRowAt(int64_t moveInd, int64_t setInd) {
    if (!tbl) return nullptr;
    return dynamic_cast<ExLogWgtSetCell*>(
        tbl->cellForRow(session_->indexPathForMoveInd(moveInd, setInd)));
}

void ExLogMoveController::awSaveSet(const nlohmann::json& message) {
    auto& s = *session_;
    const auto r = ExLogWatch::parse(message);
    const bool was = s.silent;
    s.silent = true;
    s.getSupsetStats();
    if (!ExLogWatch::saveApplies(s, r)) {
        s.silent = was;
        return;
    }
    if (ExLogWatch::needsGoto(s, *r.im)) doGotoMove(*r.im);
    const auto target = ExLogWatch::saveTarget(s, r);
    if (target == ExLogWatch::SaveTarget::None) {
        s.silent = was;
        return;
    }
    if (s.fSaving() > 0) {
        fnd::mainLoop().performAfter(
            kWatchRetrySeconds, [this, message] { awSaveSet(message); }, life_.token());
        s.silent = was;
        return;
    }
    const auto m = (*s.cday()->moves)[static_cast<size_t>(*r.im)];
    if (target == ExLogWatch::SaveTarget::Set) {
        ExLogWatch::fillSet(*(*m->sets)[static_cast<size_t>(*r.is)], *r.set);
        s.calcStats();
        s.timerSaveMoveSets(*r.im);
        s.timerSaveDayHdr();
        if (tbl) tbl->reloadData();
    } else {
        ExLogWatch::fillHeader(s.cardio, *r.set, m->wgtunit);
        s.saveTmpMoveData();
        s.calcStats();
        s.timerSaveMoveHdr(*r.im);
        s.timerSaveDayHdr();
        s.gpsHrReloadIfNeeded();
        showCardio();
    }
    s.silent = was;
    if (s.fSaving() == 0) ctx_.sensors.awSendAppContextWithExtras();
}

void ExLogMoveController::awStartExSecs(const nlohmann::json& message) {
    auto& s = *session_;
    const auto r = ExLogWatch::parse(message);
    if (!r.tm || !awGotoMove(r.im) || !ExLogWatch::startApplies(s, r)) return;
    const bool stopwatch = ExLogWatch::isStopwatch(r);
    const double t = *r.tm;
    if (s.isSets() && !awRowAt(*r.im, *r.is)) return;
    awPerformShownMove();
    if (!s.isSets()) {
        ExLogWatch::startHeader(s.cardio, r);
        s.updateDbIfDirty();
        if (stopwatch || s.cardio.ttlTmEnd > fnd::mainLoop().now())
            startTimerInd(ExLogTimers::kExSlot, t, stopwatch, nullptr);
        // The move's new times: its samples and track, recorded into while its timer runs.
        s.gpsHrReloadIfNeeded();
        setViewsBelowTheDateHidden(false);
        showExTime();
        if (auto* remains = hdr<ui::Label>("lblTimeRemains")) remains->setText("");
        return;
    }
    ExLogWgtSetCell* cell = awRowAt(*r.im, *r.is);
    if (!cell) return;
    cell->row().setTimeMs(stopwatch ? 0 : static_cast<int64_t>(*r.s) * 1000);
    cell->showTime();
    cell->row().saveSet();
    s.calcStats();
    s.save();
    ctx_.timers.stopTimer(ExLogTimers::kRestSlot);
    // Saving may have drawn the rows again.
    cell = awRowAt(*r.im, *r.is);
    if (cell && startTimerInd(ExLogTimers::kExSlot, t, stopwatch, cell))
        showTimerLater(ExLogTimers::kExSlot);
}

void ExLogMoveController::awStartRestSecs(const nlohmann::json& message) {
    auto& s = *session_;
    const auto r = ExLogWatch::parse(message);
    if (!r.tm || !awGotoMove(r.im) || !ExLogWatch::startApplies(s, r) || !s.isSets()) return;
    if (!awRowAt(*r.im, *r.is)) return;
    awPerformShownMove();
    const auto path = s.indexPathForMoveInd(*r.im, *r.is);
    if (tbl) tbl->selectRow(path, false, ui::TableView::ScrollPosition::Middle);
    ExLogWgtSetCell* cell = awRowAt(*r.im, *r.is);
    if (!cell) return;
    const bool stopwatch = ExLogWatch::isStopwatch(r);
    cell->row().setText(kWatchRestField,
                        std::to_string(stopwatch ? 0 : static_cast<int64_t>(*r.s)));
    cell->row().saveSet();
    s.calcStats();
    s.save();
    cell = awRowAt(*r.im, *r.is);
    if (cell && startTimerInd(ExLogTimers::kRestSlot, *r.tm, stopwatch, cell))
        showTimerLater(ExLogTimers::kRestSlot);
}

KVTimerInfo* ExLogMoveController::awSlotOfThisLog(int slot) {
    auto& t = ctx_.data.prefsRef().timerInfo[static_cast<size_t>(slot)];
    if (!t || t->tmStart == 0 || t->getVarAtInd(0) != session_->logHourKey()) return nullptr;
    return t.get();
}

void ExLogMoveController::awStopSlot(int slot, double t) {
    KVTimerInfo* timer = awSlotOfThisLog(slot);
    if (!timer) return;
    timer->snapToTime(t);
    ctx_.timers.stopTimerAtSnapTime(slot, true);
    for (int32_t v = 0; v < 3; ++v) timer->setVar(-1, v);
    // The timer screen showing the stopped timer goes with it.
    ui::ViewController* over = navigationController();
    if (!over) over = this;
    if (auto* shown = over->presentedViewController(); shown && shown->layoutName() == "Timer")
        ctx_.ui.dismissPresentedViewController(*shown, false, {});
}

void ExLogMoveController::awStopEx(const nlohmann::json& message) {
    if (session_->isSupset()) return;
    const auto r = ExLogWatch::parse(message);
    if (!r.tm || !awGotoMove(r.im)) return;
    awStopSlot(ExLogTimers::kExSlot, *r.tm);
}

void ExLogMoveController::awStopRest(const nlohmann::json& message) {
    const auto r = ExLogWatch::parse(message);
    if (!r.tm || !awGotoMove(r.im) || !awSlotOfThisLog(ExLogTimers::kRestSlot)) return;
    const auto& m = session_->wmove();
    if (session_->isSets() && m && r.is && *r.is >= 0 &&
        *r.is < static_cast<int64_t>(m->setCount()) && tbl)
        tbl->selectRow(session_->indexPathForMoveInd(*r.im, *r.is), false,
                       ui::TableView::ScrollPosition::Middle);
    awStopSlot(ExLogTimers::kRestSlot, *r.tm);
}

void ExLogMoveController::awPauseOrResume(const nlohmann::json& message, bool pause) {
    const auto r = ExLogWatch::parse(message);
    if (!r.tm || !awGotoMove(r.im)) return;
    KVTimerInfo* timer = awSlotOfThisLog(ExLogTimers::kExSlot);
    if (!timer) return;
    timer->snapToTime(*r.tm);
    timer->setPausedAtSnapTime(pause);
    ctx_.timers.queueSingleTimerInd(ExLogTimers::kExSlot);
}

void ExLogMoveController::awPauseEx(const nlohmann::json& message) {
    awPauseOrResume(message, true);
}

void ExLogMoveController::awResumeEx(const nlohmann::json& message) {
    awPauseOrResume(message, false);
}

void ExLogMoveController::awAddSet(const nlohmann::json& message) {
    auto& s = *session_;
    const auto r = ExLogWatch::parse(message);
    if (!r.is) return;
    const bool was = s.silent;
    s.silent = true;
    if (!awGotoMove(r.im) || !s.addSetInd(*r.is)) {
        s.silent = was;
        return;
    }
    s.setSetInd(*r.is);
    s.onSetsListChange();
    showMove();
    gotoSet(*r.is);
    s.silent = was;
    showOrm();
    enableScrollingIfNeeded();
}

void ExLogMoveController::awFinishWk(const nlohmann::json& message) {
    const auto r = ExLogWatch::parse(message);
    if (!r.tm) return;
    auto& s = *session_;
    // The screen is about to be left: it stays silent.
    s.silent = true;
    s.finishAt(*r.tm);
    // As finishing on the phone: the rest timer and the track's recording end too.
    ctx_.sensors.gpsDisconnect();
    s.setGpsBufToGraph();
    s.endHeartRate();
    s.headerDirty = true;
    saveOrCancelAndUnscroll();
    if (!ctx_.data.prefsRef().syncHKOft) ctx_.web.hkSyncWorkouts();
    if (auto* nav = navigationController()) nav->popToRootViewController(false);
}
