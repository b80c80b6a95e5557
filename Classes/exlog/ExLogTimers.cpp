/*
 * Binds the exercise, rest and clock timers to a workout log and carries what they measure back
 * into it. start() ties a slot to a place in the log through three timer variables (hour key, move
 * index, set index), and later steps find that place again through them. For each snapshot,
 * apply() writes the time into a set, the shown cardio header or a move, and returns a Change;
 * save() takes that Change afterwards and decides whether and what to store. Timers that ran when
 * the program ended are picked up from their texts in the preferences by helpers that need no
 * session.
 */
#include "Classes/exlog/ExLogTimers.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/context/KVTimerTask.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/MovePauses.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogWorkoutClock.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"

namespace {

// Seconds between two saves of a running stopwatch, counted from the saver's tmLastSaved.
constexpr double kTimersSaveEvery = 30;
// A workout older than this (and not of today) does not start its clock with a timer.
constexpr double kTimersClockWindow = 7200;
// The bit of actLogVals that perfInfo() clears to leave rests out of a whole move's summary.
constexpr int32_t kTimersRestBit = 4;

// Index -1, which stands for no move in a Pos, yields null like an index past the end, so
// positions can be passed in untested. The day keeps ownership of the returned move.
WMove* timersMoveAt(const CDay* day, int64_t m) {
    if (day == nullptr || !day->moves || m < 0 || m >= static_cast<int64_t>(day->moves->size()))
        return nullptr;
    return (*day->moves)[static_cast<size_t>(m)].get();
}

// Accepts a null move, so it can be chained on timersMoveAt() with one test at the end. Set index
// -1 (the move itself) yields null, which callers read as "not bound to a set".
WSet* timersSetAt(WMove* move, int64_t s) {
    if (move == nullptr || !move->sets || s < 0 || s >= static_cast<int64_t>(move->sets->size()))
        return nullptr;
    return (*move->sets)[static_cast<size_t>(s)].get();
}

// Null for a slot out of range as well as for an empty one; start() relies on this when it passes
// -1 for a slot without a counterpart.
const KVTimerInfo* timersSlot(const KVAppData& data, int slot) {
    const auto& slots = data.prefsRef().timerInfo;
    if (slot < 0 || static_cast<size_t>(slot) >= slots.size()) return nullptr;
    return slots[static_cast<size_t>(slot)].get();
}

}  // namespace

std::string ExLogTimers::perfInfo(WMove& move, int64_t setInd) {
    if (!move.ex) return {};
    // Zero is taken as "not collected yet", so the values are gathered on first use, which is why
    // the move is not const.
    if (move.actLogVals == 0) move.collectActLogVals();
    if (timersSetAt(&move, setInd) != nullptr)
        return WsTexts::wmove(&move, setInd, move.actLogVals);
    return WsTexts::exlogMoveToStr(&move, false, move.actLogVals & ~kTimersRestBit, ", ", " • ");
}

bool ExLogTimers::belongs(const WsTimerInfo& t) const {
    return t.getVarAtInd(0) == session_.logHourKey();
}

// Falls back to the shown move when the day has no move at this index, and to 0 (whole seconds)
// when there is no exercise to ask.
int ExLogTimers::tmTypeAt(int64_t m) const {
    const WMove* move = timersMoveAt(session_.cday(), m);
    if (move == nullptr) move = session_.wmove().get();
    return move != nullptr && move->ex ? move->ex->getTmType() : 0;
}

// The pause is taken from the elapsed time and given back to the time left. With 50 s elapsed, 40
// s left and a pause of 5 s, v is 45 and r is 45. Only type 0 is rounded.
void ExLogTimers::measured(const WsTimerInfo& t, int tmType, double& v, double& r) {
    v = t.snapElapsed() - t.snapPause();
    r = t.snapRemains() + t.snapPause();
    if (tmType == 0) {
        v = std::round(v);
        r = std::round(r);
    }
}

// The fraction of the time left picks the snapshots: 42.3 passes, 41.8 does not, so of two taken
// half a second apart one counts. A time left of zero or below gives a fraction of zero or less
// and passes each time. A stopped timer (tmStart 0) never does.
bool ExLogTimers::snapApplies(const WsTimerInfo& t) {
    return t.tmStart > 0 && t.snapRemains() - std::trunc(t.snapRemains()) < 0.5;
}

void ExLogTimers::runOnLeftRunning(const KVAppData& data, KVTimerServices& timers) {
    for (const int slot : {kExSlot, kRestSlot, kClockSlot}) {
        const auto& now = data.prefsRef().timerInfo[static_cast<std::size_t>(slot)];
        // A slot that already runs was taken up elsewhere and must not be overwritten by the older
        // text.
        if (!now || now->tmStart != 0) continue;
        KVTimerInfo left;
        left.fromString(data.prefsRef().timersLeftRunning[static_cast<std::size_t>(slot)]);
        // A timer of the timers' own screens is tied to no log.
        const std::int32_t key = left.getVarAtInd(0);
        // A start later than the present, as after the clock was set back, would give a negative
        // running time, so such a timer is not resumed.
        if (key <= 0 || left.tmStart <= 0 || left.tmStart > fnd::mainLoop().now()) continue;
        timers.takeLeftRunning(slot);
        timers.resumeTimer(slot, left);
    }
}

// Looks at the text in the preferences and not at the live slot. A timer of a dated log also gives
// -1, since its key differs from the one for date 0.
std::int64_t ExLogTimers::undatedMoveLeftRunning(const KVAppData& data) {
    const std::string& text = data.prefsRef().timersLeftRunning[kExSlot];
    if (text.empty()) return -1;
    KVTimerInfo left;
    left.fromString(text);
    return left.getVarAtInd(0) == ExLogWorkoutClock::dayKey(0) ? left.getVarAtInd(1) : -1;
}

void ExLogTimers::releaseUndated(KVAppData& data, KVTimerServices& timers) {
    bool released = false;
    for (int slot : {kExSlot, kRestSlot}) {
        const KVTimerInfo* t = timersSlot(data, slot);
        // Only timers carrying the key of date 0 are touched, so one that runs for a dated log
        // goes on.
        if (t == nullptr || t->getVarAtInd(0) != ExLogWorkoutClock::dayKey(0)) continue;
        if (t->tmStart != 0) timers.haltTimerAt(slot, fnd::mainLoop().now());
        timers.unbindTimer(slot);
        released = true;
    }
    // One save covers both slots, and none is made when nothing was released.
    if (released) data.prefsSave();
}

// Whatever ran in the slot is ended first, so a start refused for want of a length still leaves
// the slot stopped. After that the order is: find the length, stop the counterpart, set up the
// task, bind the variables, start, store.
ExLogTimers::Start ExLogTimers::start(int slot, double at, bool stopwatch, std::optional<Pos> row) {
    if (timersSlot(ctx_.data, slot) == nullptr) return Start::Refused;
    // A rest timer moved to another set leaves the old set's rest as it was.
    if (slot == kRestSlot)
        ctx_.timers.cancelTimer(slot);
    else
        ctx_.timers.stopTimer(slot);

    Pos pos;
    double value = 0;
    const KVEx* ex = nullptr;
    if (row) {
        pos = *row;
        WMove* move = timersMoveAt(session_.cday(), pos.moveInd);
        const WSet* set = timersSetAt(move, pos.setInd);
        // A set time of 45.7 gives a count-down of 45 s, and one of 0.9 gives 0, which is refused
        // below.
        if (set != nullptr)
            value = slot == kExSlot ? std::trunc(set->tm) : slot == kRestSlot ? set->rest : 0;
        if (move != nullptr) ex = move->ex.get();
    } else {
        // Without a row the timer is for the move itself. Only the exercise slot finds a length
        // here, so a rest count-down without a row is refused.
        pos = {session_.moveInd(), -1};
        const auto& move = session_.wmove();
        if (move && slot == kExSlot) value = std::trunc(move->ttltm);
        if (move) ex = move->ex.get();
    }
    const bool tenths = ex != nullptr && ex->getTmType() == 1;
    ctx_.timers.setTimerTenths(slot, tenths);
    // The length carries the mode too: kCountUp marks a stopwatch, and apply() tells the two kinds
    // apart by that same value in the timer's seconds.
    const double length = stopwatch ? WsTimerInfo::kCountUp : value;
    if (length < 1) return Start::Refused;

    // The exercise and rest timers of one log never run together.
    const int other = slot == kRestSlot ? kExSlot : slot == kExSlot ? kRestSlot : -1;
    // A counterpart bound to a different log is left running.
    if (const KVTimerInfo* o = timersSlot(ctx_.data, other); o && o->tmStart != 0 && belongs(*o))
        ctx_.timers.stopTimer(other);

    KVTimerTask task;
    task.seconds = static_cast<int32_t>(length);
    fillTexts(task, slot, pos.moveInd, pos.setInd);
    ctx_.timers.setUpTimer(slot, task);
    // Bound before the start, so that the first snapshot already passes belongs() and names its
    // move and set.
    ctx_.timers.setTimerVar(slot, 0, session_.logHourKey());
    ctx_.timers.setTimerVar(slot, 1, static_cast<int32_t>(pos.moveInd));
    ctx_.timers.setTimerVar(slot, 2, static_cast<int32_t>(pos.setInd));
    if (!stopwatch) ctx_.timers.requestNotifPermissionsAndAlert(true);
    // The slot is set up and bound by now, but not started: that is left to the timer screen.
    if (slot == kExSlot && stopwatch && tenths) return Start::OpenDialog;

    ctx_.timers.startTimer(slot, at);
    if (slot == kExSlot) storeStarted(pos);
    ctx_.sensors.awSendAppContextWithExtras();
    const auto& wk = session_.wkHeader();
    // An exercise timer also sets the workout's stopped clock going, if the workout has a start
    // that is recent or of today. Begun at 23:30, it still qualifies at 00:30 (3600 s is under the
    // 7200 s window); begun three hours ago, it qualifies only if that was today.
    if (slot == kExSlot && session_.inWorkout() && !wk.clockRuns() && wk.tmStart != 0) {
        const double d = fnd::mainLoop().now() - wk.tmStart;
        if (d > 0 && (d < kTimersClockWindow || WsUtils::tmIsToday(wk.tmStart)))
            session_.wkTimeStartStop();
    }
    return Start::Started;
}

void ExLogTimers::storeStarted(const Pos& pos) {
    const ELDay* el = session_.elDay();
    // Nothing is stored for a day without performed moves, nor while another save is in progress.
    if (el == nullptr || !el->hasPerformedMoves() || session_.saver().fSaving() != 0) return;
    WMove* move = timersMoveAt(session_.cday(), pos.moveInd);
    if (move == nullptr || move->num == 0) return;
    if (timersSetAt(move, pos.setInd) != nullptr) {
        // The last argument, false, leaves the day's header out; save() passes the header's dirty
        // flag there.
        session_.saver().timerSave(pos.moveInd, ExLogSaver::MovePart::Sets, false);
    } else if (pos.moveInd == session_.moveInd() && !session_.isSets()) {
        // The shown move's header holds the start the user chose.
        session_.moveCardio().saveTmpMoveData();
        session_.saver().dbUpdateMoveHdr();
    } else {
        session_.saver().timerSave(pos.moveInd, ExLogSaver::MovePart::Header, false);
    }
}

// Fills the current step first, then the next one, and builds the notification from the next step
// alone. Positions that lead nowhere leave their texts unset.
void ExLogTimers::fillTexts(KVTimerTask& t, int slot, int64_t m, int64_t s) const {
    const CDay* day = session_.cday();
    WMove* move = timersMoveAt(day, m);
    const KVEx* e = move != nullptr ? move->ex.get() : nullptr;
    const auto setText = [](int64_t n) {
        // Indices count from 0 and people from 1: index 0 is shown as set 1.
        return formatText(fnd::localized("exInpSetN"), {std::to_string(n + 1)});
    };
    if (e != nullptr) {
        t.taskImage = ctx_.open.exlib.imgSmallForEx(*e);
        const bool inSets = timersSetAt(move, s) != nullptr;
        if (slot == kExSlot) {
            t.taskInfo1 = inSets ? formatText("%@.  %@", {setText(s), e->getName()}) : e->getName();
            t.taskInfo2 = perfInfo(*move, s);
        } else {
            t.taskInfo1 = e->getName();
            t.taskInfo2 =
                inSets ? formatText(fnd::localized("wkRestAfterSet"), {std::to_string(s + 1)})
                       : fnd::localized("wkRestAfterEx");
        }
    }
    if (day != nullptr) {
        const MoveSetPos next =
            day->nextForMoveInd(static_cast<int32_t>(m), static_cast<int32_t>(s));
        WMove* nextMove = timersMoveAt(day, next.moveInd);
        if (nextMove != nullptr && nextMove->ex) {
            const KVEx& ne = *nextMove->ex;
            t.nextImage = ctx_.open.exlib.imgSmallForEx(ne);
            std::string text =
                timersSetAt(nextMove, next.setInd) != nullptr ? setText(next.setInd) : "";
            // The exercise's name is added only when it differs from the current one, so a further
            // set of the same exercise is announced by its number alone.
            if (e == nullptr || ne.getIdn() != e->getIdn())
                text = text.empty() ? ne.getName() : formatText("%@.  %@", {text, ne.getName()});
            const std::string p = perfInfo(*nextMove, next.setInd);
            // Without a summary the label goes into the second line and the first stays empty, so
            // the notification text below has to cope with either line missing.
            if (!p.empty()) {
                t.nextInfo1 = text;
                t.nextInfo2 = p;
            } else {
                t.nextInfo2 = text;
            }
        }
    }
    std::string n = t.nextInfo1;
    if (!t.nextInfo2.empty())
        n = t.nextInfo1.empty() ? t.nextInfo2 : formatText("%@ %@", {t.nextInfo1, t.nextInfo2});
    t.notifText =
        n.empty() ? fnd::localized("wkFinish") : formatText(fnd::localized("tmStart_"), {n});
}

// Chooses where the time belongs, works out the value, and writes it only if it counts as a
// change. A Change may name a target and still have written false; save() then stores no part of
// the move.
ExLogTimers::Change ExLogTimers::apply(const WsTimerInfo& t, int slot, bool showsSets) {
    Change c;
    if ((slot != kExSlot && slot != kRestSlot) || !belongs(t)) return c;
    const int64_t m = t.getVarAtInd(1), s = t.getVarAtInd(2);
    c.pos = {m, s};
    measured(t, tmTypeAt(m), c.v, c.r);
    CDay* day = session_.cday();
    WMove* move = timersMoveAt(day, m);
    WSet* set = timersSetAt(move, s);
    const auto& shown = session_.wmove();
    // A superset shows several moves at once: with a first index of 2 and a count of 3, moves 2, 3
    // and 4 are on screen.
    const int64_t first =
        session_.isSupset() ? session_.supsetStats().firstMoveInd : session_.moveInd();
    const int64_t count = session_.isSupset() ? session_.supsetStats().movesCount : 1;
    const bool onScreen = showsSets && m >= first && m < first + count;
    // A set on screen is written even if its move has num 0; off screen num must be nonzero. A set
    // that was found implies its move was found, so move can be read here.
    if (set != nullptr && (onScreen || move->num != 0)) {
        c.target = Target::Set;
    } else if (slot == kExSlot && s == -1 && !showsSets && m == session_.moveInd() && shown &&
               shown->num != 0) {
        c.target = Target::Header;
    } else if (slot == kExSlot && s == -1 && move != nullptr && move->num != 0 &&
               (!move->sets || move->sets->empty())) {
        c.target = Target::Move;
    } else {
        return c;
    }

    const bool countdown = t.seconds != WsTimerInfo::kCountUp;
    // A running count-down stands for its full length, a stopped one for the time that passed: of
    // 60 s, 60 is written while it runs and 42 after a stop at 42.
    double value = countdown && t.tmStart != 0 ? t.seconds : c.v;
    if (countdown) value = std::round(value);
    double stored = 0;
    switch (c.target) {
        case Target::Set:
            stored = slot == kExSlot ? set->tm : set->rest;
            break;
        case Target::Header:
            stored = session_.cardio.ttlTm;
            break;
        case Target::Move:
            stored = move->ttltm;
            break;
        case Target::None:
            break;
    }
    if (t.canceled) return c;
    // A running count-down whose length equals the stored value changes nothing, so it causes
    // neither a write nor a forced save on each snapshot.
    if (countdown && (t.inAutoEvent != 0 || value == stored)) return c;
    // A stopwatch that went on from a leg (the pause left out of its time) runs on to its snap.
    const auto endOf = [&](double start) {
        // With a start of 1000, 50 s measured and a snapshot at 1060.4, a stopwatch ends at 1060
        // and a count-down at 1050.
        return std::max(start + value, countdown ? 0.0 : std::round(t.snapTime()));
    };
    c.written = true;
    c.forceSave = countdown;
    switch (c.target) {
        case Target::Set:
            if (slot == kExSlot) {
                set->tm = value;
                // The move's time is its sets', stored with them.
                if (move)
                    move->calcStatsForBdyWgt(session_.person().bdyWgtForDate(move->date),
                                             session_.person().ormMaxReps());
            } else {
                // Rest is kept in whole seconds, so 12.7 becomes 12.
                set->rest = static_cast<int32_t>(std::trunc(value));
            }
            break;
        case Target::Header: {
            // The move ends where its time does, so that a stopwatch leaves its start in place.
            auto& cardio = session_.cardio;
            cardio.ttlTm = value;
            if (cardio.ttlTmStart != 0) cardio.ttlTmEnd = endOf(cardio.ttlTmStart);
            MovePauses::markTimed(*shown, cardio.ttlTmStart);
            break;
        }
        case Target::Move:
            move->ttltm = value;
            if (move->tmStart != 0) move->tmEnd = endOf(move->tmStart);
            MovePauses::markTimed(*move, move->tmStart);
            // Its calories are the store's reckoning of the time saved.
            break;
        case Target::None:
            break;
    }
    return c;
}

void ExLogTimers::save(const Change& change, int slot, const WsTimerInfo& t) {
    const double now = fnd::mainLoop().now();
    // tmLastSaved stays as it was, so a later snapshot can try again.
    if (session_.saver().fSaving() != 0) return;
    // A stopped exercise or rest timer saves at once, as the user's stop did: a program killed
    // right after STOP keeps what was timed.
    const bool stopped = (slot == kExSlot || slot == kRestSlot) && t.tmStart == 0;
    // With the last save at 100, a running stopwatch is held back at 120 and saved at 130.
    if (!change.forceSave && !stopped && now - session_.saver().tmLastSaved < kTimersSaveEvery)
        return;
    const ELDay* el = session_.elDay();
    if (el == nullptr || !el->hasPerformedMoves()) return;
    // Set only around the save of a timer that still runs, and cleared again below.
    session_.saver().savingOnTimer = !stopped;
    // What was timed, with the day's header when it changed, as one save.
    using Part = ExLogSaver::MovePart;
    // Stays None when nothing was written; the day's header can still be saved through its dirty
    // flag.
    Part part = Part::None;
    if (change.written) {
        switch (change.target) {
            case Target::Set:
                part = Part::Sets;
                break;
            case Target::Header:
                // This save takes the header along, so its copy no longer counts as unsaved.
                session_.cardio.cardioDirty = false;
                part = Part::ShownHeaders;
                break;
            case Target::Move:
                part = Part::Header;
                break;
            case Target::None:
                break;
        }
    }
    session_.saver().timerSave(change.pos.moveInd, part, session_.wkHeader().dirty);
    session_.saver().tmLastSaved = now;
    session_.saver().savingOnTimer = false;
}
