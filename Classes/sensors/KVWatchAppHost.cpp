/*
 * Carries out on the phone what the watch asked for and collects the state that goes back to it.
 * watchTop gives a snapshot of the top screen, from which a message is decided; watchApply then
 * sends that decision to a private operation, the web services or a hook. The operations don't
 * rely on the snapshot: they look the log screen up again and check indices against the live day
 * before touching it. watchContextTexts goes the other way and turns the logged day, the schedule
 * and the timers into text.
 */
#include "Classes/sensors/KVWatchAppHost.h"

#include <algorithm>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVWatchLogScreen.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsELDay.h"
#include "Classes/sensors/KVWatchThumbs.h"
#include "Platform/foundation/RunLoop.h"

using nlohmann::json;

KVWatchAppHost::KVWatchAppHost(const KVScreenContext& context, Hooks hooks)
    : ctx_(context), hooks_(std::move(hooks)) {}

// Both casts must succeed, as the top screen may be of another kind and its day may not be a
// logged one. `day` is written only on success, so a caller may use it once the result is
// non-null. Both pointers are borrowed and should not be kept beyond the call.
KVWatchLogScreen* KVWatchAppHost::logScreen(ELDay** day) const {
    auto* screen = dynamic_cast<KVWatchLogScreen*>(hooks_.topScreen());
    if (!screen) return nullptr;
    auto* logged = dynamic_cast<ELDay*>(screen->cday().get());
    if (!logged) return nullptr;
    if (day) *day = logged;
    return screen;
}

// This is more than a read: it fills gaps in the logged day itself before writing it out, and may
// load the schedule. Without a logged day on top, `eld` stays empty, and without a schedule `sch`
// and `swks` do.
KVWatchContext::Texts KVWatchAppHost::watchContextTexts() {
    KVWatchContext::Texts texts;
    ELDay* day = nullptr;
    if (KVWatchLogScreen* screen = logScreen(&day)) {
        if (day->hkWkType == 0) {
            day->hkWkType = 3000;  // other
            day->hkLocType = 1;
        }
        if (day->moves)
            for (size_t i = 0; i < day->moves->size(); ++i) {
                WMove& move = *(*day->moves)[i];
                // A move not yet performed gets its default values loaded through the screen. A
                // performed one keeps its values and has only a missing workout type looked up.
                if (move.num == 0)
                    screen->loadDefValsToMoveInd(static_cast<std::int64_t>(i));
                else if (move.hkWkType == 0)
                    ctx_.web.hkWkTypeForWMove(move);
            }
        auto form = day->ws();
        // The screen's position is put on the form before toString, so that the text carries the
        // current move and set.
        form->curMoveInd = static_cast<std::int32_t>(screen->moveInd());
        form->curSetInd = static_cast<std::int32_t>(screen->setInd());
        texts.eld = form->toString();
    }
    ctx_.open.routines.schLoadIfNeeded();
    if (const auto& schedule = ctx_.open.routines.state().schedule) {
        texts.sch = schedule->toString();
        KVModel* kv = ctx_.data.kv();
        // Without a model the list of routines is empty, and the text becomes an empty JSON array,
        // not an empty string.
        texts.swks =
            KVWatchContext::swks(*schedule, kv ? kv->routines().wkHeaders() : WorkoutList{});
    }
    // The bar ends each timer rather than separating them, and null timers leave no gap: A, null,
    // C gives "A|C|".
    for (const auto& timer : ctx_.data.prefsRef().timerInfo)
        if (timer) texts.tmr += timer->toString() + "|";
    return texts;
}

KVWatchMessages::Top KVWatchAppHost::watchTop() {
    KVWatchMessages::Top top;
    // Set from the kind of screen alone, before the day is looked at. A log screen without a
    // logged day therefore still counts as one, which is enough to refuse a new session.
    top.exLogScreen = dynamic_cast<KVWatchLogScreen*>(hooks_.topScreen()) != nullptr;
    ELDay* day = nullptr;
    KVWatchLogScreen* screen = logScreen(&day);
    if (!screen) return top;
    top.loggedDay = true;
    top.moveInd = static_cast<int>(screen->moveInd());
    if (day->moves)
        for (const auto& move : *day->moves) {
            // Both lists grow by one entry for each move, a move without sets counting 0. The
            // decision code takes the number of moves from `sets` and indexes `performed` with it,
            // so their lengths must stay equal.
            top.sets.push_back(move->sets ? static_cast<int>(move->sets->size()) : 0);
            top.performed.push_back(move->num != 0);
        }
    return top;
}

void KVWatchAppHost::watchApply(const KVWatchMessages::Decision& d, const json& message) {
    using Action = KVWatchMessages::Action;
    switch (d.action) {
        case Action::StartSession:
            startSession(d.sessionNumber, d.scheduleDayUid);
            break;
        case Action::SelectMove:
            selectMove(d.index);
            break;
        case Action::PerformMove:
            performMove(d.index);
            break;
        case Action::SelectSet:
            selectSet(d.index);
            break;
        case Action::ScreenCall:
            screenCall(d.call, message);
            break;
        case Action::SyncAndResend:
            // The link sends the context again once this returns.
            ctx_.web.hkSyncWorkouts();
            break;
        case Action::GetHr:
            hooks_.getHr(d.text);
            break;
        case Action::FetchHr:
            hooks_.fetchHr();
            break;
        case Action::StopHr:
            hooks_.hrStop();
            break;
        case Action::ExThumbs:
            sendThumbs(d.text);
            break;
        // The link deals with these two itself; they are listed so that the switch names each
        // action without a default.
        case Action::Nothing:
        case Action::Resend:
            break;
    }
}

void KVWatchAppHost::startSession(int sessionNumber, int scheduleDayUid) {
    ctx_.open.routines.schLoadIfNeeded();
    const auto& schedule = ctx_.open.routines.state().schedule;
    // A session is not started over an open log screen. Session numbers run from 1 to 4 while the
    // day's slots run from 0 to 3, so session 2 reads slot 1 below.
    if (!schedule || sessionNumber < 1 || sessionNumber > 4 ||
        dynamic_cast<KVWatchLogScreen*>(hooks_.topScreen()))
        return;
    const auto found =
        std::find_if(schedule->orderedDays.begin(), schedule->orderedDays.end(),
                     [scheduleDayUid](const auto& d) { return d && d->uid == scheduleDayUid; });
    if (found == schedule->orderedDays.end()) return;
    const int slotUid = (*found)->wdUids()[sessionNumber - 1];
    // A slot uid of 0 is an empty slot. The refusals up to here come before clearAbove and leave
    // the screens as they were.
    if (slotUid == 0) return;
    hooks_.clearAbove();
    const double logKey = ELDay::dateTimeForDate(fnd::mainLoop().now(), sessionNumber);
    KVModel* kv = ctx_.data.kv();
    const auto day = kv ? kv->routines().wkDayByUidCached(slotUid) : nullptr;
    if (!day || !day->parent) return;
    // The routine is loaded and its day selected, and the previously chosen exercise dropped,
    // before the log opens, so that the shared state already describes the new session by then.
    ctx_.open.routines.loadWorkoutIfNeeded(day->parent->idn);
    ctx_.open.exlib.selectRoutineDay(day->getDayInd());
    ctx_.open.exlib.forgetExercise();
    hooks_.openSilentLog(logKey, scheduleDayUid);
}

void KVWatchAppHost::selectMove(int index) {
    hooks_.clearAbove();
    ELDay* day = nullptr;
    // Looked up after clearAbove, so that the screen and the day are those left on top once the
    // rest is gone.
    KVWatchLogScreen* screen = logScreen(&day);
    // With three moves the indices 0 to 3 pass. A day without moves refuses even 0.
    if (!screen || index < 0 || !day->moves || day->moves->empty() ||
        index > static_cast<int>(day->moves->size()))
        return;
    // The index after the last move is the place after it.
    screen->setSilent(true);
    screen->doGotoMove(index);
    screen->setSilent(false);
}

void KVWatchAppHost::selectSet(int index) {
    hooks_.clearAbove();
    ELDay* day = nullptr;
    KVWatchLogScreen* screen = logScreen(&day);
    if (!screen || !day->moves) return;
    const auto moveInd = screen->moveInd();
    // The screen may stand on the place after the last move, which has no sets to select from.
    if (moveInd < 0 || moveInd >= static_cast<std::int64_t>(day->moves->size())) return;
    const auto& move = (*day->moves)[static_cast<size_t>(moveInd)];
    if (!move->sets || index < 0 || index >= static_cast<int>(move->sets->size())) return;
    // The earlier setting is put back rather than switched off, so a screen that was silent before
    // stays silent.
    const bool wasSilent = screen->silent();
    screen->setSilent(true);
    screen->gotoSet(index);
    screen->setSilent(wasSilent);
}

void KVWatchAppHost::performMove(int index) {
    hooks_.clearAbove();
    ELDay* day = nullptr;
    KVWatchLogScreen* screen = logScreen(&day);
    if (!screen || !day->moves || index < 0 || index >= static_cast<int>(day->moves->size()))
        return;
    const auto& move = (*day->moves)[static_cast<size_t>(index)];
    // A move that is already performed is left alone, so a repeated command does not perform it
    // twice.
    if (move->num != 0) return;
    std::shared_ptr<WMove> plan;
    const auto& routine = ctx_.open.routines.state().workout;
    // The plan counts only when the routine's perfSchedType is at least 1 and the planned exercise
    // is the one in the move. If the exercise differs, the defaults are looked up with a null
    // plan.
    if (routine && routine->perfSchedType >= 1 && move->mvPlan && move->mvPlan->ex && move->ex &&
        move->mvPlan->ex->getIdn() == move->ex->getIdn())
        plan = move->mvPlan;
    screen->setSilent(true);
    // setPerformed takes no index, so the screen has to stand on the move first; the jump is
    // skipped when it is already there.
    if (screen->moveInd() != index) screen->doGotoMove(index);
    const auto sources = ctx_.open.exlog.cdayDefValsToMoveInd(*day, index, plan);
    // Only the first source is used; null is passed when there is none.
    screen->setPerformed(true, sources.empty() ? nullptr : sources.front());
    screen->setSilent(false);
}

void KVWatchAppHost::screenCall(const std::string& call, const json& message) {
    KVWatchLogScreen* screen = logScreen();
    if (!screen) return;
    using Call = void (KVWatchLogScreen::*)(const json&);
    // The keys must match the names that the message table in KVWatchMessages.cpp puts into
    // `call`. A name missing here is dropped without an error.
    static const std::pair<const char*, Call> calls[] = {
        {"awSaveSet", &KVWatchLogScreen::awSaveSet},
        {"awStartExSecs", &KVWatchLogScreen::awStartExSecs},
        {"awStopEx", &KVWatchLogScreen::awStopEx},
        {"awStartRestSecs", &KVWatchLogScreen::awStartRestSecs},
        {"awStopRest", &KVWatchLogScreen::awStopRest},
        {"awPauseEx", &KVWatchLogScreen::awPauseEx},
        {"awResumeEx", &KVWatchLogScreen::awResumeEx},
        {"awAddSet", &KVWatchLogScreen::awAddSet},
        {"awFinishWk", &KVWatchLogScreen::awFinishWk},
    };
    for (const auto& [name, fn] : calls)
        if (call == name) (screen->*fn)(message);
}

void KVWatchAppHost::sendThumbs(const std::string& list) {
    KVModel* kv = ctx_.data.kv();
    // Reachability is checked once, before the files are chosen, and not again between transfers.
    if (!kv || !hooks_.reachable()) return;
    for (const auto& file : KVWatchThumbs::filesToSend(
             list, [kv](int id) { return kv->exercises().exCustPicFileSml(id, 1); }))
        hooks_.transferFile(file);
}
