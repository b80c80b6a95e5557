// The log's exercise and rest timers: started from the set rows and the picker bar, followed as
// a responder of slots 3, 1 and 0, their times written into the sets, and the timer screen.
#include <algorithm>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/TimersOpeners.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogCardioValues.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogRowEditor.h"
#include "Classes/exlog/ExLogSharedPicker.h"
#include "Classes/exlog/ExLogTimers.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"

namespace {

constexpr double kTimersPanelDelay = 0.1;
// Notes in a set row's changed fields that its rest timer was used. startTimerInd sets it and
// forgetRestTimerUse clears it after a cancel.
constexpr int32_t kTimersRestTimerBit = 8;

}  // namespace

ExLogTimers& ExLogMoveController::timers() {
    if (!timers_) timers_ = std::make_unique<ExLogTimers>(ctx_, *session_);
    return *timers_;
}

void ExLogMoveController::registerTimerResponders() {
    auto& slots = ctx_.data.prefsRef().timerInfo;
    for (int slot : {ExLogTimers::kClockSlot, ExLogTimers::kRestSlot, ExLogTimers::kExSlot})
        if (auto& t = slots[static_cast<size_t>(slot)]) t->addResponder(this);
}

// Goes through all slots, not just the three registered above, so no timer in the list keeps a
// pointer to this controller.
void ExLogMoveController::removeTimerResponders() {
    for (auto& t : ctx_.data.prefsRef().timerInfo)
        if (t) t->removeResponder(this);
}

// Compares addresses, so it works only for the timer object held in the list itself; a copy gives
// -1, as does a timer that has left its slot.
int ExLogMoveController::slotOf(const WsTimerInfo& timer) const {
    const auto& slots = ctx_.data.prefsRef().timerInfo;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].get() == &timer) return static_cast<int>(i);
    return -1;
}

void ExLogMoveController::wstimerDidSnap(WsTimerInfo& timer) {
    if (ExLogTimers::snapApplies(timer)) timerDidChange(timer);
}

// Finishes a timer of this log: its last value is taken over through timerDidChange, then the rows
// on screen drop their timer buttons. The later steps are skipped for the clock and for moves that
// are not on screen.
void ExLogMoveController::wstimerDidStop(WsTimerInfo& timer) {
    if (!timers().belongs(timer)) return;
    // A stop is saved at once.
    session_->tmLastSaved = 0;
    timerDidChange(timer);
    const int slot = slotOf(timer);
    if (slot != ExLogTimers::kExSlot && slot != ExLogTimers::kRestSlot) return;
    // Variables 1 and 2 hold the move and set the timer was started for. They must be read before
    // hideAllTimerButtons, which overwrites them with -1.
    const int64_t m = timer.getVarAtInd(1), s = timer.getVarAtInd(2);
    const auto& shown = session_->wmove();
    if (!shown || shown->num == 0) return;
    const int64_t first =
        session_->isSupset() ? session_->supsetStats().firstMoveInd : session_->moveInd();
    const int64_t count = session_->isSupset() ? session_->supsetStats().movesCount : 1;
    // A superset starting at move 2 with 3 moves accepts moves 2 to 4; outside a superset only the
    // current move passes.
    if (m < first || m >= first + count) return;
    if (slot == ExLogTimers::kRestSlot && timer.canceled) forgetRestTimerUse(m, s);
    hideAllTimerButtons();
    if (btnTimer) btnTimer->setHidden(true);
    // A set index of -1 means that the timer was not tied to a set row, so its time belongs in the
    // cardio header.
    if (s == -1 && !session_->isSets()) {
        header_->setBelowDateHidden(false);
        header_->showCardio();
    }
}

// The state of a superset is kept under its first move, while the row inside it is found through
// the path of the move and set. That is why the two indexes differ here.
void ExLogMoveController::forgetRestTimerUse(int64_t moveInd, int64_t setInd) {
    // A cancelled rest timed nothing: the row offers its start button again.
    const int64_t i =
        session_->isSupset() ? session_->supsetStats().firstMoveInd : session_->moveInd();
    if (i < 0 || setInd < 0 || i >= static_cast<int64_t>(session_->moveStates().size())) return;
    const auto path = session_->indexPathForMoveInd(moveInd, setInd);
    auto& rows = session_->moveStates()[static_cast<size_t>(i)].rows;
    const auto row = rows.find(path);
    if (row == rows.end()) return;
    // Only the rest timer's bit is cleared; other changes noted for the row stay.
    row->second.fields &= ~kTimersRestTimerBit;
    if (auto* cell = tbl ? dynamic_cast<ExLogWgtSetCell*>(tbl->cellForRow(path)) : nullptr)
        cell->showChangedFields(row->second.fields);
}

void ExLogMoveController::hideAllTimerButtons() {
    if (tbl)
        for (const auto& path : tbl->indexPathsForVisibleRows())
            if (auto* cell = dynamic_cast<ExLogWgtSetCell*>(tbl->cellForRow(path))) {
                cell->setBtnExTimerHidden(true);
                cell->setBtnRestTimerHidden(true, session_->restAllowedOnRow(path));
            }
    for (int slot : {ExLogTimers::kRestSlot, ExLogTimers::kExSlot}) {
        auto& t = ctx_.data.prefsRef().timerInfo[static_cast<size_t>(slot)];
        // The value -1 matches no move or set index, so showRowTimerButtons will not tie these
        // timers to a row that is drawn later.
        if (t && timers().belongs(*t))
            for (int32_t v = 0; v < 3; ++v) t->setVar(-1, v);
    }
}

// Sets both timer buttons when a row is drawn. A timer is tied to the row only if it runs, belongs
// to this log and names the row's move and set.
void ExLogMoveController::showRowTimerButtons(ExLogWgtSetCell& cell, ui::IndexPath path) {
    const auto d = session_->tableRowDataForIndexPath(path);
    auto tied = [&](int slot) {
        const auto& t = ctx_.data.prefsRef().timerInfo[static_cast<size_t>(slot)];
        return t && t->tmStart != 0 && timers().belongs(*t) && t->getVarAtInd(1) == d.moveInd &&
               t->getVarAtInd(2) == d.setInd;
    };
    bool restHidden = true;
    bool allowed = session_->restAllowedOnRow(path);
    // In a superset the rest button shows on a row whose move has supsetOpt 1, or on the group's
    // last row: row 2 of 3 moves. A rest already running there overrides restAllowedOnRow.
    if (tied(ExLogTimers::kRestSlot) &&
        (!session_->isSupset() || (d.move && d.move->supsetOpt == 1) ||
         path.row == session_->supsetStats().movesCount - 1)) {
        restHidden = false;
        allowed = true;
    }
    cell.setBtnRestTimerHidden(restHidden, allowed);
    cell.setBtnExTimerHidden(!tied(ExLogTimers::kExSlot));
}

// Carries a timer's new value to the screen and to storage. The clock slot updates the workout's
// length and returns early; for the others, ExLogTimers::apply first writes the time into the set
// or the header values, and the returned Change says which parts to redraw. Saving comes last,
// with the same Change.
void ExLogMoveController::timerDidChange(WsTimerInfo& timer) {
    const int slot = slotOf(timer);
    if (slot == ExLogTimers::kClockSlot) {
        if (!timers().belongs(timer)) return;
        // The workout's length follows the clock; the header is saved every 30 s.
        const double elapsed = session_->wkElapsed();
        // Fractions are cut off, so 90.7 seconds are stored as 90; the texts below still get the
        // unrounded value.
        session_->tmWkTtl = static_cast<int32_t>(elapsed);
        session_->saveTmpWkData();
        session_->headerDirty = true;
        header_->showWkTime();
        header_->showWkCalories();
        dayPageShowWkTime(elapsed);
        showBtnWkTtlText(elapsed < 3600 ? WsUtils::strMSOfSeconds(elapsed, false, 0, false)
                                        : WsUtils::strHMSOfSeconds(elapsed, false, false, false),
                         timer.tmStart != 0);
        // The clock writes no set or cardio time, hence the empty change.
        timers().save({}, slot, timer);
        return;
    }
    const bool mine =
        (slot == ExLogTimers::kExSlot || slot == ExLogTimers::kRestSlot) && timers().belongs(timer);
    const ExLogTimers::Change change = timers().apply(timer, slot, session_->isSets());
    // The lower limit of 0 keeps a count-down that has run past its end from showing a negative
    // time.
    if (mine && btnTimer)
        btnTimer->setTitle(WsUtils::strMSOfSeconds(std::max(change.r, 0.0), true, 0, false),
                           ui::StateNormal);
    // The set's value has changed, so a visible cell is filled again from the row's draft. Rows
    // without a cell are skipped.
    if (change.written && change.target == ExLogTimers::Target::Set && tbl) {
        const auto path = session_->indexPathForMoveInd(change.pos.moveInd, change.pos.setInd);
        if (auto* cell = dynamic_cast<ExLogWgtSetCell*>(tbl->cellForRow(path))) {
            const auto d = session_->tableRowDataForIndexPath(path);
            cell->setRow(session_->drafts().draftFor(d.move, d.elset), d.setInd);
        }
    }
    // Comes after setRow, so the running time is put on the row that was just refilled.
    if (mine) showRowTimerLeft(timer, slot, change);
    if (change.target == ExLogTimers::Target::Header) showHeaderTimer(timer, change);
    showBtnTimer();
    timers().save(change, slot, timer);
}

void ExLogMoveController::showRowTimerLeft(const WsTimerInfo& timer, int slot,
                                           const ExLogTimers::Change& change) {
    if (timer.tmStart == 0 || !tbl || !session_->isSets() ||
        change.target != ExLogTimers::Target::Set)
        return;
    const int64_t first =
        session_->isSupset() ? session_->supsetStats().firstMoveInd : session_->moveInd();
    const int64_t count = session_->isSupset() ? session_->supsetStats().movesCount : 1;
    // The time is shown only for moves on screen; the timer may still be tied to a move the user
    // has left.
    if (change.pos.moveInd < first || change.pos.moveInd >= first + count) return;
    const auto path = session_->indexPathForMoveInd(change.pos.moveInd, change.pos.setInd);
    auto* cell = dynamic_cast<ExLogWgtSetCell*>(tbl->cellForRow(path));
    if (cell == nullptr) return;
    // A count-down shows what is left, a stopwatch what has run.
    const double shown =
        timer.seconds == WsTimerInfo::kCountUp ? change.v : std::max(change.r, 0.0);
    cell->showTimerLeft(slot == ExLogTimers::kRestSlot,
                        WsUtils::strMSOfSeconds(shown, true, 0, false));
}

void ExLogMoveController::showHeaderTimer(const WsTimerInfo& timer,
                                          const ExLogTimers::Change& change) {
    const bool countdown = timer.seconds != WsTimerInfo::kCountUp;
    auto& c = session_->cardio;
    const auto& m = session_->wmove();
    // The timer screen lives while it is presented.
    auto screen = timerScreen_.lock();
    // Calories go to the timer screen only while it is presented and the move counts them. The
    // step is skipped when a count-down has just been written. Elapsed time is cut to whole
    // seconds, so 95.8 counts as 95.
    if (!(change.written && countdown) && c.calType > 0 && m && screen &&
        presentedOverLog() != nullptr) {
        const double speed = ExLogCardioValues::speedKmHForDst(c.ttlDst, c.ttlDstUnits, c.ttlTm);
        ctx_.open.timers.timerShowCal(*screen, ExLogCardioValues::autoCaloriesForMove(
                                                   *m, static_cast<int32_t>(std::trunc(change.v)),
                                                   speed, session_->personOnDate(m->date)));
    }
    if (countdown)
        if (auto* remains = header_->hdr<ui::Label>("lblTimeRemains"))
            remains->setText(change.r > 0 ? WsUtils::timeToStr(
                                                change.r, WsUtils::timeLenForExTime(change.r), true)
                                                .value_or("")
                                          : "");
    // Ticks that wrote nothing end here, which spares them the recalculation and the save.
    if (!change.written) return;
    // The calories are calculated before the move is saved, so the saved data includes them; the
    // header is drawn last, when the values are up to date.
    session_->calcCalories();
    session_->saveTmpMoveData();
    c.cardioDirty = true;
    session_->calcExHr();
    header_->showCardio();
}

// Returns true only if the timer is running on return. Without a cell, or with one the table no
// longer knows, the timer is started without being tied to a set.
bool ExLogMoveController::startTimerInd(int slot, double at, bool stopwatch,
                                        ExLogWgtSetCell* cell) {
    std::optional<ExLogTimers::Pos> row;
    if (cell != nullptr && tbl) {
        if (const auto path = tbl->indexPathForCell(cell)) {
            const auto d = session_->tableRowDataForIndexPath(*path);
            row = ExLogTimers::Pos{d.moveInd, d.setInd};
        }
    }
    // A start that only opens the screen also counts as use of the rest timer; only a refusal
    // leaves the row unmarked.
    const ExLogTimers::Start started = timers().start(slot, at, stopwatch, row);
    // The row keeps its rest timer's start button once that timer was used on it.
    if (started != ExLogTimers::Start::Refused && slot == ExLogTimers::kRestSlot && row)
        rowEditor_->noteChangedField(*cell, kTimersRestTimerBit);
    switch (started) {
        case ExLogTimers::Start::Started:
            return true;
        // Returning false keeps callers from requesting the same screen again with showTimerLater.
        case ExLogTimers::Start::OpenDialog:
            // A stopwatch with tenths starts from its screen.
            showTimerInd(slot, true, false);
            return false;
        case ExLogTimers::Start::Refused:
            return false;
    }
    return false;
}

// A count-down opens its screen only with the timerExpand preference or with always set; a
// stopwatch opens in either case. If something is already presented, the call does nothing, so a
// delayed call cannot stack a second screen.
void ExLogMoveController::showTimerInd(int slot, bool always, bool alwaysCanClose) {
    const auto& t = ctx_.data.prefsRef().timerInfo[static_cast<size_t>(slot)];
    if (!t || presentedOverLog() != nullptr) return;
    const bool stopwatch = t->seconds == WsTimerInfo::kCountUp;
    if (!stopwatch && !always && !ctx_.data.prefsRef().timerExpand) return;
    picker_->end();
    if (isViewLoaded()) view().endEditing();
    // A count-down can be closed in every case, a stopwatch only when the caller allows it.
    const bool canClose = alwaysCanClose || !stopwatch;
    const bool recording = ctx_.sensors.gpsActive() && ctx_.sensors.gpsComboToGraph() != nullptr;
    // Pausing is ruled out for rests, for timers with a nonzero ms and while GPS records data for
    // the graph.
    const bool canPause = slot != ExLogTimers::kRestSlot && t->ms == 0 && !recording;
    // The member does not own the screen: showHeaderTimer has to lock it and gets null once the
    // screen is gone.
    timerScreen_ =
        ctx_.open.timers.presentTimer(*this, slot, canClose, canPause, session_->msrSysDef(), this);
}

// The screen may have been presented by this controller or by its navigation stack, so both are
// asked, this one first.
ui::ViewController* ExLogMoveController::presentedOverLog() const {
    if (auto* shown = presentedViewController()) return shown;
    auto* nav = navigationController();
    return nav ? nav->presentedViewController() : nullptr;
}

// The token drops the call if the controller goes away during the wait. With both flags false, a
// count-down appears only if the preference asks for it.
void ExLogMoveController::showTimerLater(int slot) {
    fnd::mainLoop().performAfter(
        kTimersPanelDelay, [this, slot] { showTimerInd(slot, false, false); }, life_.token());
}

// Rest and exercise exclude each other: the exercise timer is stopped before the rest begins, and
// rowExTimerStart does the reverse. If the start fails, the exercise timer stays stopped.
void ExLogMoveController::restStart(ExLogWgtSetCell& cell) {
    saveOrCancelAndUnscroll();
    ctx_.timers.stopTimer(ExLogTimers::kExSlot);
    if (!startTimerInd(ExLogTimers::kRestSlot, 0, false, &cell)) return;
    showTimerLater(ExLogTimers::kRestSlot);
    // The button is shown directly instead of waiting for a redraw. With 3 moves in a superset,
    // rows from 2 on may rest, or any row if the current move's supsetOpt is 1.
    if (const auto path = tbl ? tbl->indexPathForCell(&cell) : std::nullopt)
        cell.setBtnRestTimerHidden(false,
                                   !session_->isSupset() ||
                                       (session_->wmove() && session_->wmove()->supsetOpt == 1) ||
                                       path->row >= session_->supsetStats().movesCount - 1);
    showBtnTimer();
}

void ExLogMoveController::rowExTimerStart(ExLogWgtSetCell* cell, bool stopwatch) {
    ctx_.timers.stopTimer(ExLogTimers::kRestSlot);
    if (!startTimerInd(ExLogTimers::kExSlot, 0, stopwatch, cell)) return;
    if (!stopwatch && cell != nullptr) {
        // The start was passed as 0, so the move takes the actual start back from the timer. The
        // slot holds a timer here because startTimerInd has succeeded.
        if (const auto& move = cell->row().move())
            move->tmStart = ctx_.data.prefsRef().timerInfo[ExLogTimers::kExSlot]->tmStart;
    }
    showTimerLater(ExLogTimers::kExSlot);
    if (cell != nullptr) cell->setBtnExTimerHidden(false);
    showBtnTimer();
}
