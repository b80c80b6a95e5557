/*
 * Links the timers in the preferences' slots with the log screen in both directions. Starts from a
 * row or from the cardio header end in startTimerInd; news of a timer comes in through didSnap and
 * didStop and goes to timerDidChange, which has timers_ work out the new times, repaints the
 * cells, header and button that show them, and then saves. A start from the header takes several
 * callbacks: timeStartStopAction shows the sheet, actionSheet passes the answer to
 * timeStartAnswer, and a question may bring alertView in between, with sheetInput_ and
 * droppingAnswer_ carrying the state across.
 */
#include "Classes/exlog/ExLogTimerBar.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/TimersOpeners.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/MovePauses.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsTimerResponderProtocol.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogCardioValues.h"
#include "Classes/exlog/ExLogDayPage.h"
#include "Classes/exlog/ExLogGpsOffer.h"
#include "Classes/exlog/ExLogLive.h"
#include "Classes/exlog/ExLogLivePanel.h"
#include "Classes/exlog/ExLogNavBar.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogRowEditor.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogSharedPicker.h"
#include "Classes/exlog/ExLogTableHeader.h"
#include "Classes/exlog/ExLogTimeSheet.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"

namespace {

constexpr double kTimersPanelDelay = 0.1;
// Both are single bits of a mask of changed fields, so they can stand together: clearing 8 from 72
// leaves 64.
constexpr int32_t kRestTimerBit = 8;
constexpr int32_t kTimeStartTimerBit = 64;
constexpr int32_t kStretching = 3;
// The start button shows for a workout begun within a day of now.
constexpr double kWorkoutWindow = 86400;

// A slot may be empty, and a tmStart of 0 marks a timer that is not running. Whose timer it is
// does not count here, unlike in showBtnTimer.
bool runs(KVAppData& data, int slot) {
    const auto& t = data.prefsRef().timerInfo[static_cast<size_t>(slot)];
    return t && t->tmStart != 0;
}

}  // namespace

ExLogTimerBar::ExLogTimerBar(const KVScreenContext& context, ExLogSession& session,
                             ExLogTableHeader& header, Screen screen)
    : ctx_(context),
      session_(session),
      header_(header),
      screen_(std::move(screen)),
      timers_(context, session) {}

ui::Outlet ExLogTimerBar::outlet() {
    return ui::optionalOutlet("btnTimer", btnTimer_);
}

void ExLogTimerBar::wire() {
    if (!btnTimer_) return;
    ctx_.ui.controlFactory().initBtnBarRegGreen(*btnTimer_);
    btnTimer_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { timerAction(); });
    // A timer may already run when the layout is loaded, so the button's visibility is set here
    // and does not wait for the next tick.
    showBtnTimer();
}

// Null when the layout has no table, when the table gives no cell for the path or when the cell is
// of another class. Callers have to check, since a timer goes on while its row is out of sight.
ExLogWgtSetCell* ExLogTimerBar::cellAt(ui::IndexPath path) const {
    auto* table = screen_.page->table();
    return table ? dynamic_cast<ExLogWgtSetCell*>(table->cellForRow(path)) : nullptr;
}

void ExLogTimerBar::follow() {
    const auto& slots = ctx_.data.prefsRef().timerInfo;
    for (int slot : {ExLogTimers::kClockSlot, ExLogTimers::kRestSlot, ExLogTimers::kExSlot})
        if (const auto& t = slots[static_cast<size_t>(slot)]) t->addResponder(screen_.responder);
}

void ExLogTimerBar::unfollow() {
    // Goes over all slots, so it needs no list kept in step with the one in follow().
    for (const auto& t : ctx_.data.prefsRef().timerInfo)
        if (t) t->removeResponder(screen_.responder);
}

// Finds the slot by the timer's address, not its content, so a copy of a timer gives -1.
int ExLogTimerBar::slotOf(const WsTimerInfo& timer) const {
    const auto& slots = ctx_.data.prefsRef().timerInfo;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].get() == &timer) return static_cast<int>(i);
    return -1;
}

void ExLogTimerBar::didSnap(const WsTimerInfo& timer) {
    if (ExLogTimers::snapApplies(timer)) timerDidChange(timer);
}

void ExLogTimerBar::didStop(const WsTimerInfo& timer) {
    if (!timers_.belongs(timer)) return;
    // A stop is saved at once.
    session_.saver().tmLastSaved = 0;
    // Runs before hideAllTimerButtons unbinds the slots, because timerDidChange asks again whether
    // the timer belongs to this log.
    timerDidChange(timer);
    const int slot = slotOf(timer);
    if (slot != ExLogTimers::kExSlot && slot != ExLogTimers::kRestSlot) return;
    // Variables 1 and 2 of a timer hold the indexes of the move and the set it was started for. A
    // set index of -1 stands for the move as a whole, as with the cardio header's time.
    const int64_t m = timer.getVarAtInd(1), s = timer.getVarAtInd(2);
    const auto& shown = session_.wmove();
    if (!shown || shown->num == 0) return;
    // The moves on screen are one, or the run of a superset: first 2 with a count of 3 covers 2, 3
    // and 4. A stop for a move outside that range has been written above but leaves this screen's
    // buttons as they are.
    const int64_t first =
        session_.isSupset() ? session_.supsetStats().firstMoveInd : session_.moveInd();
    const int64_t count = session_.isSupset() ? session_.supsetStats().movesCount : 1;
    if (m < first || m >= first + count) return;
    if (slot == ExLogTimers::kRestSlot && timer.canceled) forgetRestTimerUse(m, s);
    hideAllTimerButtons();
    if (btnTimer_) btnTimer_->setHidden(true);
    if (s == -1 && !session_.isSets()) {
        header_.setBelowDateHidden(false);
        header_.showCardio();
    }
}

// Takes back the mark that startTimerInd set on the row. The states of a superset's rows are kept
// under its first move, so the state is looked up by that index and the row by the path of the
// timer's own move and set.
void ExLogTimerBar::forgetRestTimerUse(int64_t moveInd, int64_t setInd) {
    // A cancelled rest timed nothing: the row offers its start button again.
    const int64_t i =
        session_.isSupset() ? session_.supsetStats().firstMoveInd : session_.moveInd();
    // A set index of -1 has no row, and the states are made on demand, so the list may still be
    // shorter than the index.
    if (i < 0 || setInd < 0 || i >= static_cast<int64_t>(session_.position().moveStates().size()))
        return;
    const auto path = session_.rows().indexPathForMoveInd(moveInd, setInd);
    auto& rows = session_.position().moveStates()[static_cast<size_t>(i)].rows;
    const auto row = rows.find(path);
    if (row == rows.end()) return;
    row->second.fields &= ~kRestTimerBit;
    if (auto* cell = cellAt(path)) cell->showChangedFields(row->second.fields);
}

void ExLogTimerBar::hideAllTimerButtons() {
    if (auto* table = screen_.page->table())
        for (const auto& path : table->indexPathsForVisibleRows())
            if (auto* cell = cellAt(path)) {
                // Just the visible rows have cells to change. The rest button still gets the row's
                // own permission along with being hidden, so that a new rest can be offered where
                // the row allows one.
                cell->setBtnExTimerHidden(true);
                cell->setBtnRestTimerHidden(true, session_.rows().restAllowedOnRow(path));
            }
    for (int slot : {ExLogTimers::kRestSlot, ExLogTimers::kExSlot}) {
        const auto& t = ctx_.data.prefsRef().timerInfo[static_cast<size_t>(slot)];
        // Only timers of this log are untied; one started from another log keeps its binding.
        if (t && timers_.belongs(*t)) ctx_.timers.unbindTimer(slot);
    }
}

void ExLogTimerBar::showRowTimerButtons(ExLogWgtSetCell& cell, ui::IndexPath path) {
    const auto d = session_.rows().tableRowDataForIndexPath(path);
    // A slot is tied to the row when its timer runs, belongs to this log and carries this row's
    // move and set indexes. All of them are needed, since the same pair of indexes can occur in
    // another log.
    auto tied = [&](int slot) {
        const auto& t = ctx_.data.prefsRef().timerInfo[static_cast<size_t>(slot)];
        return t && t->tmStart != 0 && timers_.belongs(*t) && t->getVarAtInd(1) == d.moveInd &&
               t->getVarAtInd(2) == d.setInd;
    };
    bool restHidden = true;
    bool allowed = session_.rows().restAllowedOnRow(path);
    // In a superset a running rest shows on a row whose move has supsetOpt 1 or on the row of the
    // last move, which is row 2 of 3 moves. Where it shows, it also overrides what
    // restAllowedOnRow said, so the button of a running rest can't vanish.
    if (tied(ExLogTimers::kRestSlot) &&
        (!session_.isSupset() || (d.move && d.move->supsetOpt == 1) ||
         path.row == session_.supsetStats().movesCount - 1)) {
        restHidden = false;
        allowed = true;
    }
    cell.setBtnRestTimerHidden(restHidden, allowed);
    cell.setBtnExTimerHidden(!tied(ExLogTimers::kExSlot));
}

// The workout clock is handled first and returns early, as it changes the workout's length and no
// set or move. Other timers go through timers_.apply, and the Change it returns decides which
// parts of the screen are renewed.
void ExLogTimerBar::timerDidChange(const WsTimerInfo& timer) {
    const int slot = slotOf(timer);
    if (slot == ExLogTimers::kClockSlot) {
        if (!timers_.belongs(timer)) return;
        // The workout's length follows the clock; the header is saved every 30 s.
        const double elapsed = session_.wkHeader().elapsed();
        // The cast cuts the fraction, so 3599.9 s is stored as 3599, while the day page and the
        // bar get the uncut value.
        session_.wkHeader().ttlTm = static_cast<int32_t>(elapsed);
        session_.wkHeader().store();
        session_.wkHeader().dirty = true;
        header_.showWkTime();
        header_.showWkCalories();
        screen_.page->dayPage().showWkTime(presentedOverLog(), elapsed);
        screen_.page->navBar().showWorkoutTime(WsUtils::strClockOfSeconds(elapsed),
                                               timer.tmStart != 0);
        // The empty change tells save that the clock wrote no set and no move.
        timers_.save({}, slot, timer);
        return;
    }
    const bool mine =
        (slot == ExLogTimers::kExSlot || slot == ExLogTimers::kRestSlot) && timers_.belongs(timer);
    if (mine && slot == ExLogTimers::kExSlot) followExTimerWithGps(timer.tmStart != 0);
    // apply also gets timers of other logs. `mine` guards just what is painted for this log: the
    // GPS track, the button's title and the row's time left.
    const ExLogTimers::Change change = timers_.apply(timer, slot, session_.isSets());
    if (mine && btnTimer_)
        btnTimer_->setTitle(WsUtils::strMSOfSeconds(std::max(change.r, 0.0), true, 0, false),
                            ui::StateNormal);
    if (change.written && change.target == ExLogTimers::Target::Set) {
        const auto path =
            session_.rows().indexPathForMoveInd(change.pos.moveInd, change.pos.setInd);
        // The time has been written by now and only the picture is renewed, so a row without a
        // cell loses nothing. The row is filled from its draft, which keeps the cell in step with
        // what the editor holds.
        if (auto* cell = cellAt(path)) {
            const auto d = session_.rows().tableRowDataForIndexPath(path);
            cell->setRow(session_.drafts().draftFor(d.move, d.elset), d.setInd);
        }
    }
    if (mine) showRowTimerLeft(timer, slot, change);
    if (change.target == ExLogTimers::Target::Header) showHeaderTimer(timer, change);
    showBtnTimer();
    // Saving comes last, after showHeaderTimer has brought the calories and the heart rate up to
    // the new time.
    timers_.save(change, slot, timer);
}

void ExLogTimerBar::followExTimerWithGps(bool runs) {
    // Ticks arrive all the time, but only a change between running and stopped has work to do.
    // exTimerRan_ begins as false, so the first tick of a timer already running when the log opens
    // counts as a start.
    if (runs == exTimerRan_) return;
    exTimerRan_ = runs;
    // The held fixes have to be released before setGpsBufToGraph moves the buffer into the graph,
    // or the end of the run would be missing from it.
    if (!runs) ctx_.sensors.gpsReleaseHeldFixes();
    session_.recording().setGpsBufToGraph();
}

void ExLogTimerBar::showRowTimerLeft(const WsTimerInfo& timer, int slot,
                                     const ExLogTimers::Change& change) {
    if (timer.tmStart == 0 || !session_.isSets() || change.target != ExLogTimers::Target::Set)
        return;
    const int64_t first =
        session_.isSupset() ? session_.supsetStats().firstMoveInd : session_.moveInd();
    const int64_t count = session_.isSupset() ? session_.supsetStats().movesCount : 1;
    // A timer for a move that is not on screen has no row to paint, so its path is not even asked
    // for.
    if (change.pos.moveInd < first || change.pos.moveInd >= first + count) return;
    const auto path = session_.rows().indexPathForMoveInd(change.pos.moveInd, change.pos.setInd);
    auto* cell = cellAt(path);
    if (cell == nullptr) return;
    // A count-down shows what is left, a stopwatch what has run.
    const double shown =
        timer.seconds == WsTimerInfo::kCountUp ? change.v : std::max(change.r, 0.0);
    cell->showTimerLeft(slot == ExLogTimers::kRestSlot,
                        WsUtils::strMSOfSeconds(shown, true, 0, false));
}

// Runs on each change whose target is the header. The upper part refreshes live figures even when
// nothing was written; the part after the check of change.written brings the stored values up to
// date and is left out otherwise.
void ExLogTimerBar::showHeaderTimer(const WsTimerInfo& timer, const ExLogTimers::Change& change) {
    const bool countdown = timer.seconds != WsTimerInfo::kCountUp;
    auto& c = session_.cardio;
    const auto& m = session_.wmove();
    // The timer screen lives while it is presented.
    auto screen = timerScreen_.lock();
    // Whole seconds keep the speed, the calories and the line on the timer screen based on the
    // same time: 61.8 counts as 61.
    const double seconds = std::trunc(change.v);
    double kcal = c.ttlCal;
    if (c.calType > 0 && m) {
        // The rate of this moment's speed; counted on every tick, shown or not.
        const double speed = ExLogCardioValues::speedKmHForDst(c.ttlDst, c.ttlDstUnits, seconds);
        // Asking for 3600 s gives the calories of an hour at this speed. liveCalories_ takes that
        // rate with the time so far, so a change of speed can be counted from tick to tick instead
        // of being applied to the whole run.
        const double perHour = session_.moveCardio().moveCalories(*m, 3600, speed);
        kcal = std::round(liveCalories_.at(seconds, perHour));
        if (!(change.written && countdown) && screen && presentedOverLog() != nullptr)
            ctx_.open.timers.timerShowCal(*screen, kcal);
    }
    if (m) showLiveTaskLine(*m, seconds, kcal);
    // The label is emptied once nothing is left, so an overrun count-down does not show a negative
    // time.
    if (countdown)
        if (auto* remains = header_.hdr<ui::Label>("lblTimeRemains"))
            remains->setText(change.r > 0 ? WsUtils::timeToStr(
                                                change.r, WsUtils::timeLenForExTime(change.r), true)
                                                .value_or("")
                                          : "");
    if (!change.written) return;
    // The calories are worked out before the move's data is saved, so that the saved data holds
    // the figure for the new time.
    session_.moveCardio().calcCalories();
    session_.moveCardio().saveTmpMoveData();
    c.cardioDirty = true;
    session_.moveCardio().calcExHr();
    header_.showCardio();
}

void ExLogTimerBar::showLiveTaskLine(const WMove& move, double seconds, double kcal) {
    // The timer screen's line under the exercise was the move's figures at START: the editor's
    // hour of History's "+", the strap's first rate.
    const auto& c = session_.cardio;
    // The live figures go into a copy, because they serve the line alone and must not reach the
    // logged move.
    auto live = move.copy();
    live->ttltm = seconds;
    live->ttlcal = kcal;
    live->ttldst = c.ttlDst;
    live->dstunit = c.ttlDstUnits;
    live->hrAvg = c.ttlHrAvg;
    live->hrMax = c.ttlHrMax;
    ctx_.timers.setTimerTaskLine(ExLogTimers::kExSlot, ExLogTimers::perfInfo(*live, -1));
}

bool ExLogTimerBar::startTimerInd(int slot, double at, bool stopwatch, ExLogWgtSetCell* cell) {
    // Set only when a cell was given and the table knows its path. The use of *cell further down
    // relies on this, and an empty value means the start is for the shown move.
    std::optional<ExLogTimers::Pos> row;
    auto* table = screen_.page->table();
    if (cell != nullptr && table) {
        if (const auto path = table->indexPathForCell(cell)) {
            const auto d = session_.rows().tableRowDataForIndexPath(*path);
            row = ExLogTimers::Pos{d.moveInd, d.setInd};
        }
    }
    const ExLogTimers::Start started = timers_.start(slot, at, stopwatch, row);
    // The row keeps its rest timer's start button once that timer was used on it.
    if (started != ExLogTimers::Start::Refused && slot == ExLogTimers::kRestSlot && row)
        screen_.page->rowEditor()->noteChangedField(*cell, kRestTimerBit);
    switch (started) {
        case ExLogTimers::Start::Started:
            return true;
        // The result is false although a screen opens, because no timer has started yet. The
        // callers stop there and do not schedule the same screen a second time.
        case ExLogTimers::Start::OpenDialog:
            // A stopwatch with tenths starts from its screen.
            showTimerInd(slot, true, false);
            return false;
        case ExLogTimers::Start::Refused:
            return false;
    }
    return false;
}

void ExLogTimerBar::showTimerInd(int slot, bool always, bool alwaysCanClose) {
    const auto& t = ctx_.data.prefsRef().timerInfo[static_cast<size_t>(slot)];
    // Nothing is opened over something already presented, so a delayed call that comes after
    // another screen has appeared does nothing.
    if (!t || presentedOverLog() != nullptr) return;
    const bool stopwatch = t->seconds == WsTimerInfo::kCountUp;
    if (!stopwatch && !always && !ctx_.data.prefsRef().timerExpand) return;
    // The picker and the keyboard are put away first, so that no edit stays open beneath the timer
    // screen.
    screen_.page->picker().end();
    if (screen_.owner->isViewLoaded()) screen_.owner->view().endEditing();
    // A stopwatch can be closed only if the caller asked for it; a timer with a set length can be
    // closed in any case.
    const bool canClose = alwaysCanClose || !stopwatch;
    const bool recording = ctx_.sensors.gpsActive() && ctx_.sensors.gpsComboToGraph() != nullptr;
    // Pausing is ruled out for a rest, for a timer with ms set and while GPS records into a graph.
    const bool canPause = slot != ExLogTimers::kRestSlot && t->ms == 0 && !recording;
    // The timer's GPS lines and map speak the unit the log's banner and map do.
    timerScreen_ =
        ctx_.open.timers.presentTimer(*screen_.owner, slot, canClose, canPause,
                                      ExLogLive(ctx_, session_).mapUnits(), screen_.dialogs);
}

ui::ViewController* ExLogTimerBar::presentedOverLog() const {
    if (auto* shown = screen_.owner->presentedViewController()) return shown;
    auto* nav = screen_.owner->navigationController();
    return nav ? nav->presentedViewController() : nullptr;
}

void ExLogTimerBar::showTimerLater(int slot) {
    // The call holds a plain pointer to this object; the token of life_ ties the call to the
    // object's lifetime, so that it does not run once the bar is gone. Passing false for `always`
    // leaves it to the preference whether a count-down opens its screen.
    fnd::mainLoop().performAfter(
        kTimersPanelDelay, [this, slot] { showTimerInd(slot, false, false); }, life_.token());
}

void ExLogTimerBar::restStart(ExLogWgtSetCell& cell) {
    screen_.page->saveEdits();
    // An exercise and a rest do not run side by side: each start stops the other timer first. It
    // stays stopped even when the new start is then refused.
    ctx_.timers.stopTimer(ExLogTimers::kExSlot);
    if (!startTimerInd(ExLogTimers::kRestSlot, 0, false, &cell)) return;
    showTimerLater(ExLogTimers::kRestSlot);
    auto* table = screen_.page->table();
    // The button is shown right away instead of with the first tick. In a superset the rest is
    // allowed when the shown move has supsetOpt 1 or from the last move's row on, row 2 of 3
    // moves.
    if (const auto path = table ? table->indexPathForCell(&cell) : std::nullopt)
        cell.setBtnRestTimerHidden(
            false, !session_.isSupset() || (session_.wmove() && session_.wmove()->supsetOpt == 1) ||
                       path->row >= session_.supsetStats().movesCount - 1);
    showBtnTimer();
}

void ExLogTimerBar::rowExTimerStart(ExLogWgtSetCell* cell, bool stopwatch) {
    ctx_.timers.stopTimer(ExLogTimers::kRestSlot);
    if (!startTimerInd(ExLogTimers::kExSlot, 0, stopwatch, cell)) return;
    // Only a count-down gives the row's move its start here. The value is read back from the
    // timer, so move and timer agree on the same moment; the slot is filled at this point because
    // the start has succeeded.
    if (!stopwatch && cell != nullptr) {
        if (const auto& move = cell->row().move())
            move->tmStart = ctx_.data.prefsRef().timerInfo[ExLogTimers::kExSlot]->tmStart;
    }
    showTimerLater(ExLogTimers::kExSlot);
    if (cell != nullptr) cell->setBtnExTimerHidden(false);
    showBtnTimer();
}

void ExLogTimerBar::timeStartStopAction() {
    screen_.page->saveEdits();
    if (runs(ctx_.data, ExLogTimers::kExSlot)) {
        ctx_.timers.stopTimer(ExLogTimers::kExSlot);
        // Kept at once, as the move is: a program killed right after STOP would otherwise come
        // back with the stopwatch going on and time a run nobody ran.
        ctx_.data.prefsSave();
        // Edits were saved before the stop as well, but the stop has since changed the move's
        // time. Marking the cardio values dirty and saving again stores the final figures.
        session_.cardio.cardioDirty = true;
        screen_.page->saveEdits();
        header_.setBelowDateHidden(false);
        header_.showCardio();
        return;
    }
    const auto& m = session_.wmove();
    if (!m) return;
    const auto& c = session_.cardio;
    ExLogTimeSheet::Input in;
    // A move without a start has nothing to count from; stretching always starts now.
    const bool stretching = m->ex && m->ex->getExType() == kStretching;
    const double now = fnd::mainLoop().now();
    // Without a start sinceStart stays 0. A start 60 s ahead gives -60, which the sheet treats the
    // same way, so both cases offer just the starts from now.
    if (c.ttlTmStart != 0 && !stretching) {
        in.sinceStart = now - c.ttlTmStart;
        in.leg = ExLogTimeSheet::legOf(c.ttlTmStart, c.ttlTmEnd, c.ttlTm, now,
                                       MovePauses::timedFrom(*m, c.ttlTmStart));
    }
    in.ttlTm = c.ttlTm;
    if (auto* from = header_.hdr<ui::Label>("lblTimeFrom")) in.fromText = from->text();
    in.pad = ctx_.ui.devPad();
    // The answer arrives after this method has returned. Keeping the input makes the answer and
    // the question about the leg work with the leg and the start text that the sheet was built
    // from.
    sheetInput_ = in;
    auto sheet =
        QZAlertManage::actionSheet(std::nullopt, this, ExLogTimeSheet::cancelButton(in.pad),
                                   std::nullopt, ExLogTimeSheet::buttons(in));
    sheet->setTag(kTagTimeStart);
    // On a tablet the sheet points at the button.
    if (auto* start = header_.hdr<ui::Button>("btnTimeTtl"))
        sheet->setSourceRect(start->convertRectTo(start->bounds(), nullptr));
    sheet->showInView(screen_.owner->isViewLoaded() ? &screen_.owner->view() : nullptr);
}

// May run twice for one tap. When a leg would be lost, the first pass changes nothing, shows the
// question and returns; alertView then calls again with dropConfirmed. The second pass reads the
// clock anew, so the timer starts at the moment of agreement and not at the first tap. A negative
// b, such as the initial droppingAnswer_, is ignored.
void ExLogTimerBar::timeStartAnswer(std::int64_t b, bool dropConfirmed) {
    const auto& m = session_.wmove();
    if (!m || b < 0) return;
    auto& c = session_.cardio;
    const double now = std::round(fnd::mainLoop().now());
    const auto choice = ExLogTimeSheet::choose(b, now, c.ttlTmStart, c.ttlTm, sheetInput_.leg);
    if (choice.dropsLeg && !dropConfirmed) {
        const auto [title, message] = ExLogTimeSheet::dropQuestion(sheetInput_);
        auto alert = QZAlertManage::alert(title, message, this, fnd::localized("Cancel"),
                                          {fnd::localized("Replace")});
        alert->setTag(kTagTimeDrop);
        droppingAnswer_ = b;
        alert->show();
        return;
    }
    // With a start at 1000, an end at 1600 and now 2000, the pause 1600 to 2000 is added and the
    // end becomes 2000. The pause must be added first, as it begins at the old end. The timer
    // itself gets 1400 as its start and so goes on from 600 s, while the move keeps 1000.
    if (choice.resume) {
        // The move keeps its start and leg; it runs on to now.
        MovePauses::add(*m, c.ttlTmEnd, now);
        c.ttlTmEnd = now;
    } else {
        // A new start makes the earlier pauses meaningless, so they go before the times are
        // replaced.
        MovePauses::clear(*m);
        c.ttlTm = choice.ttlTm;
        c.ttlTmStart = choice.start;
        // A count-down ends ahead of time on paper: a start at 1000 with 1800 s gives 2800. A
        // stopwatch has a total of 0, so its end equals its start until ticks move it.
        c.ttlTmEnd = std::max(choice.start + c.ttlTm, c.ttlTmStart);
    }
    m->tmStart = c.ttlTmStart;
    m->tmEnd = c.ttlTmEnd;
    if (startTimerInd(ExLogTimers::kExSlot, choice.start, choice.stopwatch, nullptr))
        showTimerLater(ExLogTimers::kExSlot);
    const int64_t i = session_.moveInd();
    if (i >= 0) {
        // The states are made on demand, so the list has to be filled up to i before it is
        // indexed.
        session_.position().makeStatesUpToInd(i);
        session_.position().moveStates()[static_cast<size_t>(i)].setChangedField(kTimeStartTimerBit,
                                                                                 {0, 0});
    }
    header_.setBelowDateHidden(false);
    header_.showExTime();
    // Clears what an earlier count-down left; a new one fills the label with its first tick.
    if (auto* remains = header_.hdr<ui::Label>("lblTimeRemains")) remains->setText("");
    offerGpsIfNeeded(choice.fromNow);
}

void ExLogTimerBar::offerGpsIfNeeded(bool fromNow) {
    KVModel* kv = ctx_.data.kv();
    const auto* el = session_.elDay();
    if (!kv) return;
    ExLogGpsOffer::Input in;
    in.inWorkout = session_.inWorkout();
    in.gpsOn = ctx_.data.prefsRef().gpsOn;
    in.gpsActive = ctx_.sensors.gpsActive();
    in.fromNow = fromNow;
    in.logged = el != nullptr;
    in.devGPS = ctx_.sensors.devGPS();
    // The distance is open when it is automatic or still 0. One entered by hand, say 5, is closed,
    // and the offer takes that into account.
    in.distanceOpen = session_.cardio.dstauto || session_.cardio.ttlDst == 0;
    in.move = session_.wmove().get();
    in.dayUid = session_.cday() ? session_.cday()->uid : 0;
    in.dtPerformed = session_.dtPerformed();
    switch (ExLogGpsOffer::offer(in, *kv)) {
        case ExLogGpsOffer::Offer::Connect:
            screen_.page->livePanel().gpsConnectAction();
            break;
        // The answer to this question comes back through alertView, told apart by its tag, while
        // Connect goes ahead without asking.
        case ExLogGpsOffer::Offer::Ask: {
            auto alert = QZAlertManage::alert(fnd::localized("gpsStartMsgTtl"),
                                              fnd::localized("gpsStartMsgTxt"), this,
                                              fnd::localized("No"), {fnd::localized("Yes")});
            alert->setTag(kTagGpsOffer);
            alert->show();
            break;
        }
        case ExLogGpsOffer::Offer::None:
            break;
    }
}

void ExLogTimerBar::timeOpenAction() {
    screen_.page->saveEdits();
    if (runs(ctx_.data, ExLogTimers::kExSlot)) {
        showTimerInd(ExLogTimers::kExSlot, true, true);
        return;
    }
    const int64_t i = session_.moveInd();
    if (i < 0) return;
    session_.position().makeStatesUpToInd(i);
    // Sets the same mark as a start from the sheet does, but leaves the timer and the move's times
    // alone.
    session_.position().moveStates()[static_cast<size_t>(i)].setChangedField(kTimeStartTimerBit,
                                                                             {0, 0});
    header_.setBelowDateHidden(false);
}

void ExLogTimerBar::timerAction() {
    for (int slot : {ExLogTimers::kExSlot, ExLogTimers::kRestSlot})
        if (runs(ctx_.data, slot)) {
            showTimerInd(slot, true, false);
            return;
        }
}

void ExLogTimerBar::showTimeButtons(bool running, bool logsTime) {
    auto* start = header_.hdr<ui::Button>("btnTimeTtl");
    auto* open = header_.hdr<ui::Button>("btnTimeOpen");
    auto* remains = header_.hdr<ui::Label>("lblTimeRemains");
    auto* total = header_.hdr<ui::View>("edtTimeTtl");
    auto* header = header_.hdr<ui::View>("lblTimeHeader");
    // The frames depend on one another, so a layout that lacks one of the five views is left as it
    // is.
    if (!start || !open || !remains || !total || !header) return;
    const auto& factory = ctx_.ui.controlFactory();
    const auto t = total->frame();
    double top = t.y, height = t.height, openRight = t.x - 5;
    // While the timer runs, both buttons grow upwards to the header label and the open button
    // covers the total's field. With the field at x 100, y 40, 80 wide and 30 high and the label
    // at y 10, top becomes 13, the height 57 and the right edge 175; otherwise they are 40, 30 and
    // 95.
    if (running) {
        factory.initBtnPgXLRed(*start);
        top = std::trunc(header->frame().y + 3);
        height = t.y + t.height - top;
        openRight = t.x + t.width - 5;
    } else {
        factory.initBtnPgDef(*start);
    }
    open->setTitle(fnd::localized(running ? "Open" : "optCardioStartS"), ui::StateNormal);
    auto insets = open->contentEdgeInsets();
    insets.bottom = running ? 30 : 0;
    open->setContentEdgeInsets(insets);
    const auto s = start->frame(), o = open->frame();
    start->setFrame({s.x, top, s.width, height});
    open->setFrame({o.x, top, openRight - o.x, height});

    const double wk = session_.wkHeader().tmStart;
    // fabs counts both ways, so a workout that begins up to a day ahead passes too. A running
    // timer shows the button whatever the workout's date, as it must be possible to stop it.
    const bool recent = wk > 0 && std::fabs(fnd::mainLoop().now() - wk) < kWorkoutWindow;
    start->setHidden(!(running || (logsTime && recent)));
    start->setTitle(fnd::localized(running ? "kbdBtnSTOP" : "kbdBtnSTART"), ui::StateNormal);
    const auto& ex = ctx_.data.prefsRef().timerInfo[ExLogTimers::kExSlot];
    const bool countdown = running && ex && ex->seconds != WsTimerInfo::kCountUp;
    remains->setHidden(!countdown);
    auto startInsets = start->contentEdgeInsets();
    // Pushes the title down while the time left is shown, and resets it otherwise, because the
    // same button is used in both states.
    startInsets.top = countdown ? 20 : 0;
    start->setContentEdgeInsets(startInsets);
}

void ExLogTimerBar::showBtnTimer() {
    if (!btnTimer_) return;
    const auto& slots = ctx_.data.prefsRef().timerInfo;
    bool runs = false;
    for (int slot : {ExLogTimers::kExSlot, ExLogTimers::kRestSlot}) {
        const auto& t = slots[static_cast<size_t>(slot)];
        if (t && t->tmStart > 0 && timers_.belongs(*t)) runs = true;
    }
    btnTimer_->setHidden(!runs);
}

void ExLogTimerBar::alertView(QZAlertManage& alert, std::int64_t b) {
    if (alert.tag() == kTagGpsOffer && b != 0) screen_.page->livePanel().gpsConnectAction();
    // Button 0 is the cancel button in both alerts. Agreeing repeats the start with the sheet
    // button kept in droppingAnswer_, since b here is a button of the alert and not of the sheet.
    if (alert.tag() == kTagTimeDrop && b != 0) timeStartAnswer(droppingAnswer_, true);
}

void ExLogTimerBar::actionSheet(QZAlertManage& sheet, std::int64_t b) {
    // The sheet's start buttons count from 0 in the order of ExLogTimeSheet::buttons, so b can be
    // passed on unchanged.
    if (sheet.tag() == kTagTimeStart && b != sheet.cancelButtonIndex()) timeStartAnswer(b);
}
