#include "Classes/exlog/ExLogSession.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Classes/context/ExLogDefaults.h"
#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogRoutineMerge.h"
#include "Classes/exlog/ExLogSetRow.h"
#include "Classes/exlog/ExLogWorkoutClock.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"

namespace {

bool exLogSameEx(const WMove& a, const WMove& b) {
    return a.ex && b.ex && a.ex->getIdn() == b.ex->getIdn();
}

}  // namespace

ExLogSession::ExLogSession(const KVScreenContext& context, std::unique_ptr<ExLogWriter> writer)
    : ctx_(context), saver_(pos_, wkHeader_, ctx_.sensors, std::move(writer)) {}

ExLogSession::~ExLogSession() {
    fnd::mainLoop().cancelPerforms(life_);
}

void ExLogSession::findRoutineOfDayUid(int32_t dayUid) {
    if (dayUid == 0) return;
    const auto found = ExlogScreenOpeners::takeUpRoutineOfDay(ctx_, dayUid);
    if (!found || !found->routine) return;
    const auto& days = found->routine->days;
    if (found->dayInd < 0 || found->dayInd >= static_cast<int64_t>(days.size())) return;
    followed_.routine = found->routine;
    followed_.dayInd = found->dayInd;
    // The library lists the day from its start, and so does the resume point.
    followed_.listInd = -1;
    pos_.setCdRoutine(days[static_cast<size_t>(found->dayInd)]);
}

// ---------------------------------------------------------------- opening

void ExLogSession::openDay(std::shared_ptr<CDay> day, int64_t moveInd, ExLogFollowed followed) {
    pos_.setDay(std::move(day));
    followed_ = std::move(followed);
    autosave_ = false;
    pos_.setInWorkout(false);
    pos_.setCdRoutine(nullptr);
    pos_.makeCurrent(moveInd);
    if (wmove() && wmove()->actLogVals == 0) wmove()->collectActLogVals();
    wkHeader_.load();
    // A log reopened by a restart takes up the stopwatch that timed its move when the program
    // ended, with the track, as a workout's log does.
    if (ctx_.nav.restoringGUI()) {
        wkHeader_.takeUpExTimerLeftRunning();
        recording_.setGpsBufToGraph();
    }
    getSupsetStats();
}

void ExLogSession::openLogDate(double logDate, int64_t moveNum, bool isRoutineMoveNum,
                               ExLogFollowed followed, const std::string& savedExs) {
    KVModel* kv = ctx_.data.kv();
    followed_ = std::move(followed);
    pos_.setLogDate(logDate);
    std::shared_ptr<ELDay> loaded = kv ? kv->log().exlogELDay(logDate, nullptr) : nullptr;
    if (!loaded) {
        loaded = std::make_shared<ELDay>();
        loaded->date = logDate;
    }
    if (!loaded->moves) loaded->moves.emplace();
    const bool loggedTimes = loaded->tmStart > 0 && loaded->tmEnd > 0;
    fAddedToLog_ = !loaded->moves->empty();
    loaded->alignSupsetSet(-1, true, true, true);
    autosave_ = true;
    sessionNum_ = loaded->sessionNum();
    fShowSession_ = sessionNum_ != 1 || (kv && kv->log().exlogSessionsForDay(logDate) > 1);
    pos_.setCdRoutine(nullptr);

    const bool restoring = !savedExs.empty();
    const bool adding = followed_.adding && !restoring;
    adding_ = adding;
    if (followed_.routine) {
        const auto& days = followed_.routine->days;
        if (followed_.dayInd >= 0 && followed_.dayInd < static_cast<int64_t>(days.size()))
            pos_.setCdRoutine(days[static_cast<size_t>(followed_.dayInd)]);
    } else if (restoring || adding) {
        if (adding) {
            loaded->moves->push_back(std::make_shared<WMove>(logDate, 0, followed_.adding));
            moveNum = static_cast<int64_t>(loaded->moves->size());
            isRoutineMoveNum = false;
        }
        findRoutineOfDayUid(loaded->uid);
        if (!pos_.cdRoutine()) {
            auto empty = std::make_shared<CDay>();
            empty->moves.emplace();
            pos_.setCdRoutine(empty);
        }
    }
    if (pos_.cdRoutine() && !loaded->moves->empty())
        ExLogRoutineMerge::keepSupsetsApart(*pos_.cdRoutine(), *loaded);
    pos_.setInWorkout(pos_.cdRoutine() != nullptr);

    const int64_t routineInd = isRoutineMoveNum ? moveNum - 1 : -1;
    if (!restoring) {
        mixLog(*loaded, routineInd);
    } else {
        restoreExs(savedExs, routineInd);
    }

    pos_.openAt(moveNum, isRoutineMoveNum);

    if (inWorkout()) {
        const bool performAll =
            ctx_.data.prefsRef().autoPerform && !fAddedToLog_ && isRoutineMoveNum && moveNum < 2;
        // A move logged already (the log opened at it) is not logged again over itself.
        const bool logged = moveInd() >= 0 && moveInd() < moveCount() && wmove() &&
                            wmove()->num != 0 && !performAll;
        if ((adding || performAll) && !logged && moveInd() >= 0 && moveInd() < moveCount()) {
            const double bdyWgt = person_.bdyWgtForDate(logDate);
            if (performAll) {
                for (int64_t i = 0; i < moveCount(); ++i) {
                    loadDefValsToMoveInd(i);
                    auto& m = (*cday()->moves)[static_cast<size_t>(i)];
                    m->num = static_cast<int32_t>(i + 1);
                    timeAsLoggedNow(*m);
                    m->calcStatsForBdyWgt(bdyWgt, person_.ormMaxReps());
                }
                cday()->alignSupsetSet(wmove() ? wmove()->supset : -1, true, true, true);
            } else {
                loadDefValsToMoveInd(moveInd());
                wmove()->num = static_cast<int32_t>(moveInd() + 1);
                timeAsLoggedNow(*wmove());
                wmove()->calcStatsForBdyWgt(bdyWgt, person_.ormMaxReps());
            }
            // The session's header and its first moves are logged together.
            ExLogSaver::Scope saving(saver_);
            wkHeader_.store();
            ExLogDayChange change;
            change.dayHdr = true;
            change.inserted = performAll ? *cday()->moves : std::vector{wmove()};
            saver_.write(change);
        }
    }
    if (!inWorkout()) {
        // A log looked at outside a workout ends the workout that was timed: its log, when
        // still open, takes the clock's stop as the workout's end.
        ExLogWorkoutClock::stop(ctx_.data, ctx_.timers, fnd::mainLoop().now());
    } else if (restoring ? wkHeader_.takeUpClockLeftRunning()
                         : loggedTimes && restartRecentClock(false)) {
        // A session logged with a start and an end takes its clock up again when it went on a
        // moment ago, on every opening by hand (a fresh one has none and starts no clock); a
        // restored one takes up the clock only when it ran as the program ended. The workout
        // goes on with its exercise timer and its strap.
        wkHeader_.takeUpExTimerLeftRunning();
        ctx_.sensors.hrReconnectRemembered();
        ctx_.sensors.gpsReconnectRemembered();
        // A restored clock's saves every 30 s go on from the last one stored, when the stored
        // session's time was the clock's: the figures are stored at the moments they would have
        // been without the restart, none fresher, none later.
        if (restoring && loggedTimes && loaded->ttltm > 0 && loaded->tmStart == wkHeader_.tmStart)
            saver_.tmLastSaved = loaded->tmStart + loaded->ttltm;
    }
    getSupsetStats();
}

bool ExLogSession::restartRecentClock(bool restoring) {
    // A clock that went on for this log until now (or until the program ended) goes on: only
    // one that had stopped is told of.
    const auto& slot = ctx_.data.prefsRef().timerInfo[ExLogWorkoutClock::kSlot];
    const bool going =
        (wkHeader_.clockRuns() && slot && slot->getVarAtInd(0) == logHourKey()) ||
        (restoring && !ctx_.data.prefsRef().timersLeftRunning[ExLogWorkoutClock::kSlot].empty());
    if (!wkHeader_.restartRecentClock()) return false;
    clockRestarted_ = !going;
    // The session's time runs on from its start: stored at once, as the clock's stop is, and
    // the clock's saves every 30 s count from here.
    if (const auto* el = elDay(); el && el->hasPerformedMoves()) {
        ExLogSaver::Scope saving(saver_);
        wkHeader_.store();
        saver_.write({.dayHdr = true});
        saver_.tmLastSaved = fnd::mainLoop().now();
    }
    return true;
}

ExLogRoutineMerge ExLogSession::routineMerge() const {
    return ExLogRoutineMerge(dtPerformed(), followed_.sdUid, ctx_.data.prefsRef().deviceUid,
                             pos_.cdRoutine());
}

void ExLogSession::mixLog(const ELDay& loaded, int64_t routineInd) {
    if (dtPerformed() == 0) return;
    adoptMerged(routineMerge().mix(loaded, routineInd));
}

void ExLogSession::restoreExs(const std::string& savedExs, int64_t routineInd) {
    if (dtPerformed() == 0) return;
    auto restored = routineMerge().restore(ctx_.data.kv(), savedExs, routineInd);
    pos_.setMoveStates(std::move(restored.states));
    adoptMerged(restored);
}

void ExLogSession::adoptMerged(const ExLogRoutineMerge::Result& merged) {
    pos_.setDay(merged.day);
    pos_.placeAt(merged.moveInd, merged.setInd, merged.current);
    wkHeader_.load();
    wkHeader_.dirty = true;
}

// ---------------------------------------------------------------- position

std::string ExLogSession::title() const {
    std::string text = fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::Short,
                                                      fnd::DateFormatter::Style::None)
                           .format(dtPerformed());
    if (fShowSession_)
        text += " " + fnd::Bundle::main().localizedString("CNum") + std::to_string(sessionNum_);
    return text;
}

std::string ExLogSession::nameBarTitle() const {
    const auto& bundle = fnd::Bundle::main();
    if (moveInd() >= 0 && moveInd() < moveCount()) {
        std::string name;
        if (isSupset())
            name = bundle.localizedString("Supersets");
        else if (wmove() && wmove()->ex)
            name = wmove()->ex->getName();
        return std::to_string(pos_.nameBarEntries().number) + ". " + name;
    }
    const std::string date = fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::Short,
                                                            fnd::DateFormatter::Style::None)
                                 .format(dtPerformed());
    if (fShowSession_)
        return date + ", " + bundle.localizedString("wkSesNum") + std::to_string(sessionNum_);
    return bundle.localizedString("Log") + ": " + date;
}

std::optional<std::string> ExLogSession::takeOverLogMessage() {
    const bool added = fAddedToLog_;
    fAddedToLog_ = false;
    if (silent || ctx_.nav.restoringGUI() || !inWorkout() || !added || adding_) return std::nullopt;
    const auto& bundle = fnd::Bundle::main();
    const std::string date = fnd::DateFormatter::withTemplate("EEEyMMMd").format(dtPerformed());
    std::string text = fShowSession_
                           ? formatText(bundle.localizedString("exOverLogSesMsgTxt"),
                                        {std::to_string(sessionNum_), date})
                           : formatText(bundle.localizedString("exOverLogMsgTxt"), {date});
    if (ctx_.data.prefsRef().autoPerform) text += bundle.localizedString("exOverLogMsgTxt1");
    return text;
}

std::optional<std::string> ExLogSession::takeClockRestartedHint() {
    const bool restarted = clockRestarted_;
    clockRestarted_ = false;
    if (!restarted || silent || !wkHeader_.clockRuns()) return std::nullopt;
    const std::string from = fnd::DateFormatter::withPattern(ctx_.data.dateFormats().fmtTmShort)
                                 .format(wkHeader_.tmStart);
    return formatText(fnd::Bundle::main().localizedString("wkTmReopened"), {from});
}

void ExLogSession::showHint(const std::string& text) {
    ctx_.ui.showHintText(text, {std::floor(viewWidth / 2) - 50, 25, 100, 40}, 0, 2, 0, true, 2);
}

std::string ExLogSession::deleteQuestion(const std::string& shownName, int lang) const {
    const auto& bundle = fnd::Bundle::main();
    std::string session = fnd::DateFormatter::withTemplate("EEEyMMMd").format(dtPerformed());
    if (fShowSession_)
        session = formatText(
            "%@, %@%d", {session, bundle.localizedString("wkSesNum"), std::to_string(sessionNum_)});
    const bool sessionFirst = lang >= 2 && lang <= 4;
    return formatText(bundle.localizedString("wkDelLogMsgTxt"),
                      sessionFirst ? std::vector<std::string>{session, shownName}
                                   : std::vector<std::string>{shownName, session});
}

void ExLogSession::doGotoMove(int64_t i) {
    const bool wasSilent = silent;
    pos_.goTo(i);
    getSupsetStats();
    bool finished = false;
    if (inWorkout() && i == moveCount() && !wasSilent) {
        timers_.haltAndUnbind();
        // Finishing ends the recording of the workout's track and heart rate; a monitor left
        // connected would otherwise be taken up again by the next screen.
        ctx_.sensors.gpsDisconnect();
        recording_.gpsHrReloadIfNeeded();
        if (wkHeader_.clockRuns()) {
            wkHeader_.stopClock(fnd::mainLoop().now());
            wkHeader_.dirty = true;
            saver_.tmLastSaved = 0;
            {
                ExLogSaver::Scope saving(saver_);
                wkHeader_.store();
                saver_.write({.dayHdr = true});
            }
            syncWorkoutsUnlessOften();
            timers_.endHeartRate();
        }
        recording_.setGpsBufToGraph();
        finished = true;
    }
    if (wmove() && pos_.indInRoutine(*wmove()) >= 0) {
        followed_.listInd = pos_.indInRoutine(*wmove());
        // The library's list of the routine's day follows, as a restart takes its place from the
        // resume point: the next Log from the library opens at this move either way.
        if (followed_.routine && followed_.routine == ctx_.open.routines.state().workout)
            ctx_.open.exlib.keepListInd(followed_.listInd);
    }
    setLastWkNavData();
    silent = false;
    if (finished) {
        std::weak_ptr<int> alive = life_;
        fnd::mainLoop().performAfter(
            0.2,
            [this, alive] {
                if (alive.lock()) ctx_.ui.showMsgReview();
            },
            life_);
    }
}

void ExLogSession::getSupsetStats() {
    pos_.readSupset();
    // A move read back from the log carries no MET item; its calories need one, read once.
    KVModel* kv = ctx_.data.kv();
    for (const auto& m : shownMoves()) {
        if (m->actLogVals == 0) m->collectActLogVals();
        if (kv && m->ex && !m->metItem &&
            (m->ex->getExType() == 4 || (m->actLogVals & LogVal::Calories)))
            kv->exercises().exLoadMetItemForMove(*m);
    }
}

// ---------------------------------------------------------------- saving

void ExLogSession::calcStats() {
    if (!wmove()) return;
    const double bdyWgt = person_.bdyWgtForDate(wmove()->date);
    for (const auto& m : shownMoves()) m->calcStatsForBdyWgt(bdyWgt, person_.ormMaxReps());
}

void ExLogSession::reckonWithNewBodyData() {
    calcStats();
    auto* el = elDay();
    if (!el || !el->hasPerformedMoves()) return;
    ExLogSaver::Scope saving(saver_);
    wkHeader_.store();
    saver_.write({.dayHdr = true, .moveHdrs = ExLogDayChange::Moves::all()});
    // The header shows the move's new calories unless something typed there waits to be saved.
    if (!cardio.cardioDirty) moveCardio_.initTmpMoveData();
}

void ExLogSession::loadDefValsToMoveInd(int64_t i) {
    if (i < 0 || i >= moveCount()) return;
    const double date = (*cday()->moves)[static_cast<size_t>(i)]->date;
    loadDefValsToMoveOf(*cday(), i, person_.bdyWgtForDate(date), person_.heightForDate(date));
}

bool ExLogSession::loggingLive() const {
    const double now = fnd::mainLoop().now();
    const double start = wkHeader_.tmStart;
    return start != 0 && start <= now && (now - start < 7200 || WsUtils::tmIsToday(start));
}

void ExLogSession::timeAsLoggedNow(WMove& m) const {
    // The defaults carry the time of day of the move they come from, another session's; a move
    // logged while its session goes on is done now, with or without a length.
    if (m.tmStart == 0 || !loggingLive()) return;
    m.tmStart = std::round(fnd::mainLoop().now());
    m.tmEnd = m.tmStart + m.ttltm;
}

void ExLogSession::fillFrom(const std::shared_ptr<WMove>& source) {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    auto& m = *wmove();
    ExLogDefaults(*kv, ctx_.data, person_.msrSysDef())
        .loadDefValsToMoveInd(*cday(), moveInd(), source, person_.bdyWgtForDate(m.date),
                              person_.heightForDate(m.date));
    // A timed move copied from another day is being done now.
    if (m.tmStart > 0 && m.ttltm > 0) {
        m.tmStart = std::round(fnd::mainLoop().now());
        m.tmEnd = m.tmStart + m.ttltm;
    }
    timeAsLoggedNow(m);
    // The header's working copy follows, or the next save writes the old times back.
    moveCardio_.initTmpMoveData();
}

void ExLogSession::loadDefValsToMoveOf(CDay& day, int64_t k, double bdyWgtKg,
                                       double heightCm) const {
    KVModel* kv = ctx_.data.kv();
    if (!kv || !day.moves || k < 0 || k >= static_cast<int64_t>(day.moves->size())) return;
    auto& m = (*day.moves)[static_cast<size_t>(k)];
    std::shared_ptr<WMove> plan;
    const auto& wk = followed_.routine;
    if (wk && wk->perfSchedType >= 1 && m->mvPlan && exLogSameEx(*m, *m->mvPlan)) plan = m->mvPlan;
    ExLogDefaults defaults(*kv, ctx_.data, person_.msrSysDef());
    defaults.loadDefValsToMoveInd(day, k, plan, bdyWgtKg, heightCm);
}

void ExLogSession::saveMoveAt(int64_t i, const std::function<void()>& beforeSave) {
    pointAt(i);
    if (!wmove()) return;
    if (beforeSave) beforeSave();
    save();
}

void ExLogSession::pointAt(int64_t i) {
    pos_.makeCurrent(i);
    getSupsetStats();
}

void ExLogSession::setPerformed(bool performed, const std::shared_ptr<WMove>& copyFrom) {
    if (!wmove()) return;
    if (!performed) {
        // Taking a move out of the log asks first; the question belongs to the screen.
        return;
    }
    if (isSupset()) {
        // Only the members still planned take defaults: logged values are never replaced.
        for (int32_t k = 0; k < supsetStats().movesCount; ++k) {
            const int64_t i = supsetStats().firstMoveInd + k;
            if (i < 0 || i >= moveCount()) continue;
            auto& m = (*cday()->moves)[static_cast<size_t>(i)];
            if (m->num != 0) continue;
            loadDefValsToMoveInd(i);
            timeAsLoggedNow(*m);
            m->num = -1;
        }
        cday()->alignSupsetSet(wmove()->supset, true, true, true);
    } else {
        // A logged move keeps its values and its number: performing it again would log it twice.
        if (wmove()->num > 0) return;
        if (copyFrom) {
            fillFrom(copyFrom);
        } else {
            loadDefValsToMoveInd(moveInd());
            timeAsLoggedNow(*wmove());
        }
        wmove()->num = -1;
    }

    std::string hint;
    const double now = fnd::mainLoop().now();
    const double wkStart = wkHeader_.tmStart;
    if (inWorkout() && !wkHeader_.clockRuns() && wkStart != 0 && wkStart < now &&
        (now - wkStart < 7200 || WsUtils::tmIsToday(wkStart))) {
        wkHeader_.startClock();
        hint = fnd::Bundle::main().localizedString("wkTmRestarted");
    }
    if (const auto m = timers_.haltExTimerOfOtherMove(now))
        hint = fnd::Bundle::main().localizedString("wkExTmStopped") + " " +
               (m->ex ? m->ex->getName() : std::string());
    if (!hint.empty()) showHint(hint);
    recording_.gpsHrReloadIfNeeded();
    calcStats();
    save();
    getSupsetStats();
}

ExLogWeightRun ExLogSession::weightRunAfterTyping(const ExLogSetRow& row,
                                                  const std::string& typed) const {
    return silent ? ExLogWeightRun{} : ExLogWeightRun::afterTyping(row, typed);
}

void ExLogSession::applyWeightRun(const ExLogWeightRun& run) {
    if (!run.fill()) return;
    calcStats();
    const auto& moves = *cday()->moves;
    if (std::find(moves.begin(), moves.end(), run.move) == moves.end()) return;
    ExLogSaver::Scope saving(saver_);
    saver_.tmLastSaved = fnd::mainLoop().now();
    saver_.write({.typedSets = ExLogDayChange::Moves::of({run.move})});
}

bool ExLogSession::addSetInd(int64_t i) {
    if (!wmove()) return false;
    const auto count = static_cast<int64_t>(wmove()->setCount());
    if (i < 0 || i > count || count >= kMaxSets) return false;
    auto insertInto = [i](WMove& m, std::shared_ptr<WSet> set) {
        if (!m.sets) m.sets.emplace();
        const auto at = std::min(i, static_cast<int64_t>(m.sets->size()));
        m.sets->insert(m.sets->begin() + at, std::move(set));
    };
    if (isSupset()) {
        for (const auto& m : shownMoves()) insertInto(*m, std::make_shared<WSet>());
        return true;
    }
    auto set = std::make_shared<WSet>();
    set->rest = i == 0 ? Exercise::defaultRestTimeOf(wmove()->ex.get())
                       : (*wmove()->sets)[static_cast<size_t>(i - 1)]->rest;
    insertInto(*wmove(), set);
    return true;
}

void ExLogSession::removeSetInd(int64_t i) {
    if (!wmove()) return;
    for (const auto& m : isSupset() ? shownMoves() : std::vector<std::shared_ptr<WMove>>{wmove()})
        if (m->sets && i >= 0 && i < static_cast<int64_t>(m->sets->size()))
            m->sets->erase(m->sets->begin() + i);
    const auto count = static_cast<int64_t>(wmove()->setCount());
    if (setInd() < 0 || setInd() >= count) pos_.setSetInd(count - 1);
    timers_.followRemovedSet(i);
}

void ExLogSession::onSetsListChange() {
    drafts_.storeChanged();
    calcStats();
    if (!isSupset()) {
        ExLogSaver::Scope saving(saver_);
        saver_.write({.replacedSets = ExLogDayChange::Moves::of({wmove()})});
        return;
    }
    if (silent) {
        ExLogSaver::Scope saving(saver_);
        saver_.write({.replacedSets = ExLogDayChange::Moves::all()});
        return;
    }
    ctx_.ui.showActIndWithOptions(0);
    std::weak_ptr<int> alive = life_;
    fnd::mainLoop().performAfter(
        0.1,
        [this, alive] {
            if (alive.expired()) return;
            {
                ExLogSaver::Scope saving(saver_);
                saver_.write({.replacedSets = ExLogDayChange::Moves::all()});
            }
            ctx_.ui.hideActIndMsg();
        },
        life_);
}

void ExLogSession::doDeleteIfNotSaving(std::function<void()> deleted) {
    if (saver_.fSaving() > 0) {
        std::weak_ptr<int> alive = life_;
        fnd::mainLoop().performAfter(
            0.1,
            [this, alive, deleted = std::move(deleted)]() mutable {
                if (alive.lock()) doDeleteIfNotSaving(std::move(deleted));
            },
            life_);
        return;
    }
    if (!wmove()) return;
    std::vector<int64_t> gone;
    {
        ExLogSaver::Scope saving(saver_);
        saver_.tmLastSaved = fnd::mainLoop().now();
        // In a workout the moves left are numbered again; the moves taken out stay planned.
        ExLogDayChange change;
        change.renumber = inWorkout();
        for (const auto& m : shownMoves()) {
            for (int64_t i = 0; i < moveCount(); ++i) {
                if ((*cday()->moves)[static_cast<size_t>(i)] != m) continue;
                if (m->num != 0) change.removedNums.push_back(m->num);
                m->num = 0;
                gone.push_back(i);
            }
        }
        saver_.write(change);
        timers_.haltOnMoves(gone);
        if (inWorkout()) pos_.setSetInd(0);
        saver_.tmLastSaved = fnd::mainLoop().now();
    }
    recording_.gpsHrReloadIfNeeded();
    setLastWkNavData();
    if (deleted) deleted();
}

void ExLogSession::setWeightUnit(int32_t unit) {
    if (!wmove()) return;
    for (const auto& m : isSupset() ? shownMoves() : std::vector<std::shared_ptr<WMove>>{wmove()})
        m->wgtunit = unit;
    calcStats();
    ExLogSaver::Scope saving(saver_);
    saver_.tmLastSaved = fnd::mainLoop().now();
    saver_.write({.moveHdrs = saver_.shownHeaders()});
}

void ExLogSession::wkTimeStartStop() {
    const bool stopping = wkHeader_.startOrStopClock();
    wkHeader_.store();
    recording_.gpsHrReloadIfNeeded();
    wkHeader_.dirty = true;
    saveOrCancel();
    // After the header went out, so that the store gets the session's end.
    if (stopping && inWorkout()) syncWorkoutsUnlessOften();
}

void ExLogSession::syncWorkoutsUnlessOften() {
    if (inWorkout() && !ctx_.data.prefsRef().syncHKOft) ctx_.web.hkSyncWorkouts();
}

bool ExLogSession::takeWkTimes(double start, double end) {
    if (!wkHeader_.takeTimes(start, end)) return false;
    ExLogSaver::Scope saving(saver_);
    wkHeader_.store();
    recording_.gpsHrReloadIfNeeded();
    // A day with nothing performed is not in the log yet: its first performed move writes it.
    if (auto* el = elDay(); el && el->hasPerformedMoves()) saver_.write({.dayHdr = true});
    return true;
}

void ExLogSession::save() {
    saver_.save();
    // A move just logged must be in the resume point before the program can be killed.
    setLastWkNavData();
}

void ExLogSession::saveOrCancel() {
    if (saver_.fSaving() < 1) {
        writeTyped();
        return;
    }
    std::weak_ptr<int> alive = life_;
    fnd::mainLoop().performAfter(
        0.1,
        [this, alive] {
            if (alive.lock()) saveOrCancel();
        },
        life_);
}

void ExLogSession::writeTyped() {
    if (saver_.fSaving() >= 1) return;
    ExLogSaver::Scope saving(saver_, true);
    saver_.tmLastSaved = fnd::mainLoop().now();
    ExLogDayChange change;
    const bool cardioTyped = wmove() && wmove()->ex && !isSets() && cardio.cardioDirty;
    // Calories the store values as it writes the move are shown as stored.
    const bool storeValues = cardioTyped && saver_.reckons() && moveCardio_.valuedByMet();
    if (cardioTyped) {
        if (!storeValues) moveCardio_.calcCalories();
        moveCardio_.calcExHr();
        moveCardio_.calcDst();
        moveCardio_.saveTmpMoveData();
        change.moveHdrs = saver_.shownHeaders();
    }
    // Drafts are stored whichever move is shown now: the watch may have moved the log on while
    // a row was being typed in.
    if (const auto stored = drafts_.storeChanged(); !stored.empty() && cday()) {
        calcStats();
        const auto shown = pos_.shownMoves();
        for (const auto& m : stored)
            if (std::find(shown.begin(), shown.end(), m) == shown.end())
                m->calcStatsForBdyWgt(person_.bdyWgtForDate(m->date), person_.ormMaxReps());
        // One move's sets when only one changed, else the whole day's.
        const auto& dayMoves = *cday()->moves;
        const bool one = stored.size() == 1 && std::find(dayMoves.begin(), dayMoves.end(),
                                                         stored.front()) != dayMoves.end();
        change.typedSets = one ? ExLogDayChange::Moves::of(stored) : ExLogDayChange::Moves::all();
    }
    wkHeader_.store();
    auto* el = elDay();
    change.dayHdr = wkHeader_.dirty && el && el->hasPerformedMoves();
    const bool written = saver_.write(change);
    if (storeValues && written) cardio.ttlCal = wmove()->ttlcal;
    if (storeValues && !written) moveCardio_.calcCalories();
    if (cardioTyped && onCardioWritten) onCardioWritten();
    saver_.tmLastSaved = fnd::mainLoop().now();
    setLastWkNavData();
}

// ---------------------------------------------------------------- resume string

std::optional<std::string> ExLogSession::navData() const {
    auto* el = elDay();
    if (!el) return std::nullopt;
    if (inWorkout()) {
        // A running workout clock is a workout under way, also before its first set is stored:
        // its start lives only in the clock. One with moves performed is kept at any move and
        // at its end page, so that a restart shows it where it was.
        if (!wkHeader_.clockRuns() && !el->hasPerformedMoves()) return std::nullopt;
    } else if (!wmove() || wmove()->num == 0) {
        return std::nullopt;
    }
    std::string moves;
    for (int64_t i = 0; i < moveCount(); ++i) {
        const auto& m = (*cday()->moves)[static_cast<size_t>(i)];
        if (!m->ex) continue;
        if (!moves.empty()) moves += ",";
        moves += std::to_string(m->ex->getIdn()) + "^" + std::to_string(m->num) + "^" +
                 std::to_string(pos_.indInRoutine(*m)) + "^";
        if (i < static_cast<int64_t>(pos_.moveStates().size()))
            moves += pos_.moveStates()[static_cast<size_t>(i)].toStrWithDelim("_");
    }
    char date[32];
    std::snprintf(date, sizeof date, "%.0f", el->date);
    return std::string(date) + ";" + std::to_string(moveInd() + 1) + ";" +
           std::to_string(followed_.routine ? followed_.routine->idn : 0) + ";" +
           std::to_string(followed_.dayInd) + ";" + std::to_string(followed_.listInd) + ";" + moves;
}

void ExLogSession::setLastWkNavData() {
    if (!inWorkout()) return;
    // A workout at its end page, or with its clock stopped, is over: nothing to resume.
    const bool going = moveInd() != moveCount() && wkHeader_.clockRuns();
    auto data = dtPerformed() != 0 && going ? navData() : std::nullopt;
    if (data && !data->empty())
        ctx_.open.routines.keepResumeEntry(*data, std::round(fnd::mainLoop().now()));
    else
        ctx_.open.routines.forgetResumeEntry();
    ctx_.nav.saveNavState();
    ctx_.data.prefsSave();
}
