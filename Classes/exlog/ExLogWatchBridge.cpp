/*
 * Acts on the log screen for messages that come from the watch. A request is parsed by ExLogWatch
 * and checked first, then the move it names is brought up through awGotoMove, and after that the
 * session is edited and saved and the table, header or timer bar follows. The session is shared
 * with the screen, so the save and add requests raise its silent flag while they work and put the
 * former value back on leaving. Cells are looked up again after steps that may redraw the table,
 * because an earlier cell pointer may no longer stand for the row.
 */
#include "Classes/exlog/ExLogWatchBridge.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Classes/context/ExLogDefaults.h"
#include "Classes/context/KVAppData.h"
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
#include "Classes/exlog/ExLogMovePane.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogPerfSource.h"
#include "Classes/exlog/ExLogPerforming.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogSharedPicker.h"
#include "Classes/exlog/ExLogTableHeader.h"
#include "Classes/exlog/ExLogTimerBar.h"
#include "Classes/exlog/ExLogTimers.h"
#include "Classes/exlog/ExLogWatch.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

namespace {

// Wait before awSaveSet tries the same message again while the saver is busy.
constexpr double kWatchRetrySeconds = 0.1;
// The number under which a row and its cell know the rest value.
constexpr int32_t kWatchRestField = 4;

}  // namespace

ExLogWatchBridge::ExLogWatchBridge(const KVScreenContext& context, ExLogSession& session,
                                   ExLogTableHeader& header, Screen screen)
    : ctx_(context), session_(session), header_(header), screen_(std::move(screen)) {}

// The session changes first, since the page draws whatever move the session holds.
void ExLogWatchBridge::doGotoMove(int64_t moveInd) {
    session_.doGotoMove(moveInd);
    screen_.page->showMove();
}

void ExLogWatchBridge::gotoSet(int64_t n) {
    const auto& m = session_.wmove();
    ui::TableView* tbl = screen_.page->table();
    // The set index counts from 0: with three sets, 0 to 2 pass and 3 is refused before the picker
    // or the table is touched.
    if (n < 0 || !session_.isSets() || !m || n >= static_cast<int64_t>(m->setCount()) || !tbl)
        return;
    screen_.page->picker().cancelIfActive();
    screen_.page->restoreOrigContentPos();
    const auto path = session_.rows().indexPathForMoveInd(session_.moveInd(), n);
    const auto visible = tbl->indexPathsForVisibleRows();
    // A row already in view is selected without scrolling; any other is brought to the middle. The
    // visible rows are read after the position has been restored, as that may move the table.
    const bool shown = std::find(visible.begin(), visible.end(), path) != visible.end();
    tbl->selectRow(
        path, false,
        shown ? ui::TableView::ScrollPosition::None : ui::TableView::ScrollPosition::Middle);
}

void ExLogWatchBridge::setPerformed(bool performed, const std::shared_ptr<WMove>& copyFrom) {
    auto& s = session_;
    auto* owner = screen_.owner;
    // The width is taken from the view once it is loaded; until then the session keeps the one it
    // had.
    s.viewWidth = owner->isViewLoaded() ? owner->view().bounds().width : s.viewWidth;
    s.setPerformed(performed, copyFrom);
    if (owner->isViewLoaded()) screen_.page->showMove();
}

// ---------------------------------------------------------------- the requests

bool ExLogWatchBridge::awGotoMove(std::optional<int64_t> im) {
    // Callers dereference the move index after a true result, so a message without one has to fail
    // here. With five moves, 0 to 4 are accepted, and a move already shown also gives true.
    if (!im || *im < 0 || *im >= session_.moveCount()) return false;
    session_.getSupsetStats();
    if (ExLogWatch::needsGoto(session_, *im)) doGotoMove(*im);
    return true;
}

void ExLogWatchBridge::awPerformShownMove() {
    const auto& m = session_.wmove();
    KVModel* kv = ctx_.data.kv();
    if (!m || m->num != 0 || !kv || !session_.cday()) return;
    const auto plan = ExLogPerfSource::plannedSource(*m, session_.followed().routine.get());
    const auto sources = ExLogDefaults(*kv, ctx_.data, session_.person().msrSysDef())
                             .defValsToMoveInd(*session_.cday(), session_.moveInd(), plan);
    // The second source is preferred, then a lone first one: of A, B and C it takes B, of A alone
    // it takes A, and with none performWith gets a null pointer.
    screen_.page->performing().performWith(sources.size() >= 2 ? sources[1]
                                           : sources.empty()   ? nullptr
                                                               : sources[0]);
}

// Null when there is no table, no cell for the row, or a cell of another type; callers take that
// as a reason to stop.
ExLogWgtSetCell* ExLogWatchBridge::awRowAt(int64_t moveInd, int64_t setInd) {
    ui::TableView* tbl = screen_.page->table();
    if (!tbl) return nullptr;
    return dynamic_cast<ExLogWgtSetCell*>(
        tbl->cellForRow(session_.rows().indexPathForMoveInd(moveInd, setInd)));
}

void ExLogWatchBridge::awSaveSet(const nlohmann::json& message) {
    auto& s = session_;
    const auto r = ExLogWatch::parse(message);
    // The former value is restored on each way out, not simply set to false, so a caller that was
    // already silent stays so.
    const bool was = s.silent;
    s.silent = true;
    s.getSupsetStats();
    if (!ExLogWatch::saveApplies(s, r)) {
        s.silent = was;
        return;
    }
    if (ExLogWatch::needsGoto(s, *r.im)) doGotoMove(*r.im);
    // Asked after the move change, because the answer depends on the session as it then stands.
    const auto target = ExLogWatch::saveTarget(s, r);
    if (target == ExLogWatch::SaveTarget::None) {
        s.silent = was;
        return;
    }
    // While a save is running the whole message is put off and later goes through all the checks
    // again, as the day may have changed by then. The message is captured by copy because the
    // caller's reference will be gone, and the token ties the pending call to this bridge.
    if (s.saver().fSaving() > 0) {
        fnd::mainLoop().performAfter(
            kWatchRetrySeconds, [this, message] { awSaveSet(message); }, life_.token());
        s.silent = was;
        return;
    }
    const auto m = (*s.cday()->moves)[static_cast<size_t>(*r.im)];
    if (target == ExLogWatch::SaveTarget::Set) {
        ExLogWatch::logSkipped(
            ExLogWatch::fillSet(*(*m->sets)[static_cast<size_t>(*r.is)], *r.set, m->wgtunit));
        s.calcStats();
        s.saver().timerSave(*r.im, ExLogSaver::MovePart::Sets, true);
        if (ui::TableView* tbl = screen_.page->table()) tbl->reloadData();
    } else {
        ExLogWatch::logSkipped(ExLogWatch::fillHeader(s.cardio, *r.set, m->wgtunit));
        // The values were filled into the session's cardio data above; they are passed on here
        // before the statistics are counted and the save is set up.
        s.moveCardio().saveTmpMoveData();
        s.calcStats();
        s.saver().timerSave(*r.im, ExLogSaver::MovePart::Header, true);
        s.recording().gpsHrReloadIfNeeded();
        header_.showCardio();
    }
    s.silent = was;
    // The watch gets its new context from here only when no save is running.
    if (s.saver().fSaving() == 0) ctx_.sensors.awSendAppContextWithExtras();
}

void ExLogWatchBridge::awStartExSecs(const nlohmann::json& message) {
    auto& s = session_;
    const auto r = ExLogWatch::parse(message);
    // The order of the tests matters: a message without a time leaves the screen where it is, and
    // startApplies judges the session after the move has been changed.
    if (!r.tm || !awGotoMove(r.im) || !ExLogWatch::startApplies(s, r)) return;
    const bool stopwatch = ExLogWatch::isStopwatch(r);
    const double t = *r.tm;
    // Without a row on hand the request ends here, before the planned move is performed.
    if (s.isSets() && !awRowAt(*r.im, *r.is)) return;
    awPerformShownMove();
    if (!s.isSets()) {
        ExLogWatch::startHeader(s.cardio, r);
        s.saveOrCancel();
        // A countdown whose end has already passed starts no timer, though its times were set
        // above; a stopwatch has no end to miss. The null cell means that no row belongs to this
        // timer.
        if (stopwatch || s.cardio.ttlTmEnd > fnd::mainLoop().now())
            screen_.page->timerBar().startTimerInd(ExLogTimers::kExSlot, t, stopwatch, nullptr);
        // The move's new times: its samples and track, recorded into while its timer runs.
        s.recording().gpsHrReloadIfNeeded();
        header_.setBelowDateHidden(false);
        header_.showExTime();
        if (auto* remains = header_.hdr<ui::Label>("lblTimeRemains")) remains->setText("");
        return;
    }
    // Performing the move may have redrawn the table, so the row is fetched anew.
    ExLogWgtSetCell* cell = awRowAt(*r.im, *r.is);
    if (!cell) return;
    // Seconds become milliseconds: 90 is stored as 90000. A stopwatch starts from 0, and its
    // seconds are not read.
    cell->row().setTimeMs(stopwatch ? 0 : static_cast<int64_t>(*r.s) * 1000);
    cell->showTime();
    cell->row().saveSet();
    s.calcStats();
    s.save();
    // The rest timer ends before the exercise timer starts.
    ctx_.timers.stopTimer(ExLogTimers::kRestSlot);
    // Saving may have drawn the rows again.
    cell = awRowAt(*r.im, *r.is);
    if (cell && screen_.page->timerBar().startTimerInd(ExLogTimers::kExSlot, t, stopwatch, cell))
        screen_.page->timerBar().showTimerLater(ExLogTimers::kExSlot);
}

void ExLogWatchBridge::awStartRestSecs(const nlohmann::json& message) {
    auto& s = session_;
    const auto r = ExLogWatch::parse(message);
    if (!r.tm || !awGotoMove(r.im) || !ExLogWatch::startApplies(s, r) || !s.isSets()) return;
    if (!awRowAt(*r.im, *r.is)) return;
    awPerformShownMove();
    const auto path = s.rows().indexPathForMoveInd(*r.im, *r.is);
    if (ui::TableView* tbl = screen_.page->table())
        tbl->selectRow(path, false, ui::TableView::ScrollPosition::Middle);
    // Scrolling to the row may have changed which cell shows it.
    ExLogWgtSetCell* cell = awRowAt(*r.im, *r.is);
    if (!cell) return;
    const bool stopwatch = ExLogWatch::isStopwatch(r);
    // The rest goes in as text, the way a typed value does: 90 seconds become "90", a stopwatch
    // "0".
    cell->row().setText(kWatchRestField,
                        std::to_string(stopwatch ? 0 : static_cast<int64_t>(*r.s)));
    cell->row().saveSet();
    s.calcStats();
    s.save();
    cell = awRowAt(*r.im, *r.is);
    if (cell &&
        screen_.page->timerBar().startTimerInd(ExLogTimers::kRestSlot, *r.tm, stopwatch, cell))
        screen_.page->timerBar().showTimerLater(ExLogTimers::kRestSlot);
}

bool ExLogWatchBridge::awSlotRunsForThisLog(int slot) const {
    const auto& t = ctx_.data.prefsRef().timerInfo[static_cast<size_t>(slot)];
    // A started timer counts for this log when its first variable matches the log's hour key, so
    // one started from another log is left running.
    return t && t->tmStart != 0 && t->getVarAtInd(0) == session_.logHourKey();
}

void ExLogWatchBridge::awStopSlot(int slot, double t) {
    if (!awSlotRunsForThisLog(slot)) return;
    // The timer stops at the moment the watch gives, not at the time the message is handled.
    ctx_.timers.stopTimerAt(slot, t, true);
    ctx_.timers.unbindTimer(slot);
    // The timer screen showing the stopped timer goes with it.
    ui::ViewController* over = screen_.owner->navigationController();
    if (!over) over = screen_.owner;
    if (auto* shown = over->presentedViewController(); shown && shown->layoutName() == "Timer")
        ctx_.ui.dismissPresentedViewController(*shown, false, {});
}

void ExLogWatchBridge::awStopEx(const nlohmann::json& message) {
    if (session_.isSupset()) return;
    const auto r = ExLogWatch::parse(message);
    if (!r.tm || !awGotoMove(r.im)) return;
    awStopSlot(ExLogTimers::kExSlot, *r.tm);
}

void ExLogWatchBridge::awStopRest(const nlohmann::json& message) {
    const auto r = ExLogWatch::parse(message);
    if (!r.tm || !awGotoMove(r.im) || !awSlotRunsForThisLog(ExLogTimers::kRestSlot)) return;
    const auto& m = session_.wmove();
    ui::TableView* tbl = screen_.page->table();
    // Selecting the row is a courtesy: with a missing or out-of-range set index the timer is still
    // stopped below.
    if (session_.isSets() && m && r.is && *r.is >= 0 &&
        *r.is < static_cast<int64_t>(m->setCount()) && tbl)
        tbl->selectRow(session_.rows().indexPathForMoveInd(*r.im, *r.is), false,
                       ui::TableView::ScrollPosition::Middle);
    awStopSlot(ExLogTimers::kRestSlot, *r.tm);
}

void ExLogWatchBridge::awPauseOrResume(const nlohmann::json& message, bool pause) {
    const auto r = ExLogWatch::parse(message);
    if (!r.tm || !awGotoMove(r.im)) return;
    // Pausing and resuming reach the exercise slot alone; the rest timer has no such request here.
    if (awSlotRunsForThisLog(ExLogTimers::kExSlot))
        ctx_.timers.pauseTimerAt(ExLogTimers::kExSlot, *r.tm, pause);
}

void ExLogWatchBridge::awPauseEx(const nlohmann::json& message) {
    awPauseOrResume(message, true);
}

void ExLogWatchBridge::awResumeEx(const nlohmann::json& message) {
    awPauseOrResume(message, false);
}

void ExLogWatchBridge::awAddSet(const nlohmann::json& message) {
    auto& s = session_;
    const auto r = ExLogWatch::parse(message);
    if (!r.is) return;
    const bool was = s.silent;
    s.silent = true;
    bool added = awGotoMove(r.im);
    if (added) {
        // Pending edits are settled while the set indexes are still the old ones, before the new
        // set shifts them.
        s.saveOrCancel();
        added = s.addSetInd(*r.is);
    }
    if (!added) {
        s.silent = was;
        return;
    }
    // The position moves before the screen is redrawn, and gotoSet comes after the insertion
    // because its range check has to count the new set.
    s.position().setSetInd(*r.is);
    s.onSetsListChange();
    screen_.page->showMove();
    gotoSet(*r.is);
    s.silent = was;
    screen_.page->pane().showOrm();
    screen_.page->enableScrollingIfNeeded();
}

void ExLogWatchBridge::awFinishWk(const nlohmann::json& message) {
    const auto r = ExLogWatch::parse(message);
    if (!r.tm) return;
    auto& s = session_;
    // The screen is about to be left: it stays silent.
    s.silent = true;
    s.dayTimers().finishAt(*r.tm);
    // As finishing on the phone: the rest timer and the track's recording end too.
    ctx_.sensors.gpsDisconnect();
    // The track's buffer is handed over after the GPS has been disconnected.
    s.recording().setGpsBufToGraph();
    s.dayTimers().endHeartRate();
    s.wkHeader().dirty = true;
    screen_.page->saveEdits();
    if (!ctx_.data.prefsRef().syncHKOft) ctx_.web.hkSyncWorkouts();
    // Leaving comes last, since the page and the session are used up to this point.
    if (auto* nav = screen_.owner->navigationController()) nav->popToRootViewController(false);
}
