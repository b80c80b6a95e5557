/*
 * Answers display questions about a move from the day, the move and a few flags, and keeps no
 * state of its own. The automatic heart-rate and distance answers feed showStartEndTimes through
 * its input, and that answer is in turn one of the flags for timeRowHidden.
 */
#include "Classes/exlog/ExLogHeaderRules.h"

#include "Classes/entities/ELDay.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/SupsetMoveStats.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsTimerInfo.h"
#include "Classes/entities/WsUtils.h"

namespace {

constexpr int32_t kCardioType = 4;
constexpr int32_t kTimeBit = 32;
constexpr int32_t kDistanceBit = 16;
constexpr double kRecentWorkout = 7200;

const ELDay* headerLoggedDay(const CDay* day, int32_t deviceUid) {
    const auto* el = dynamic_cast<const ELDay*>(day);
    // A planned day fails the cast and a day from another device fails the comparison, so both
    // give null.
    return el && el->devuid == deviceUid ? el : nullptr;
}

bool headerSupsetIsCircuit(const CDay& day, const WMove& move) {
    return day.querySupsetMove(&move).movesCount > 3;
}

}  // namespace

bool ExLogHeaderRules::hrAuto(const CDay* day, bool hrauto, const WMove* move, bool isSets,
                              int32_t deviceUid) {
    const ELDay* el = headerLoggedDay(day, deviceUid);
    return el && hrauto && move && move->num != 0 && !isSets && (move->actLogVals & kTimeBit) &&
           !el->hrVals.empty();
}

bool ExLogHeaderRules::dstAuto(const CDay* day, bool dstauto, const WMove* move, int32_t deviceUid,
                               bool hasLocationManager) {
    const ELDay* el = headerLoggedDay(day, deviceUid);
    return el && dstauto && move && (move->actLogVals & kDistanceBit) && move->ex &&
           move->ex->getExType() == kCardioType && el->gpsData &&
           (!el->gpsData->data().empty() || hasLocationManager);
}

bool ExLogHeaderRules::showStartEndTimes(const TimesInput& in) {
    const bool logged = dynamic_cast<const ELDay*>(in.day) != nullptr;
    if (in.hasPerformedBar) return logged;
    if (!in.move || !in.move->ex || in.move->ex->getExType() != kCardioType) return false;
    if (!in.logCardioTimes && !in.hrAuto && !in.dstAuto) return false;
    // Seconds since the workout clock started. No start, a start not yet past, or one at least two
    // hours old on another day shows the times. A start 10800 s ago but still today falls through
    // to timerUsed.
    const double since = in.now - in.tmWkStart;
    if (in.tmWkStart == 0 || since <= 0 ||
        (since >= kRecentWorkout && !WsUtils::tmIsToday(in.tmWkStart)))
        return true;
    return in.timerUsed;
}

bool ExLogHeaderRules::isCircuit(const CDay& day, int64_t moveInd, bool isSupset) {
    if (isSupset) return true;
    if (!day.moves) return false;
    const auto& moves = *day.moves;
    const auto at = [&](int64_t i) -> const WMove* {
        return i >= 0 && i < static_cast<int64_t>(moves.size())
                   ? moves[static_cast<size_t>(i)].get()
                   : nullptr;
    };
    const WMove* next = at(moveInd + 1);
    if (!next) return false;
    if (next->supset >= 1) return headerSupsetIsCircuit(day, *next);
    // A negative value is the separator, and just one is stepped over: from move 4, a separator at
    // 5 leads to the superset at 6.
    if (next->supset < 0) {
        const WMove* after = at(moveInd + 2);
        return after && after->supset >= 1 && headerSupsetIsCircuit(day, *after);
    }
    return false;
}

bool ExLogHeaderRules::timerCountsMove(const WsTimerInfo& timer, int32_t hourKey, int64_t moveInd) {
    return timer.seconds >= 1 && timer.getVarAtInd(0) == hourKey &&
           timer.getVarAtInd(1) == moveInd && timer.getVarAtInd(2) == -1;
}

ExLogHeaderRules::TimeRow ExLogHeaderRules::timeRowHidden(bool logsTime, bool startEnd,
                                                          bool running) {
    const bool none = !logsTime;
    // With start and end alone, the total and both times are edit fields. With the timer running
    // as well, labels replace them and the open button appears. With neither, the total field and
    // the button remain.
    const bool s = logsTime && startEnd, r = logsTime && running;
    TimeRow row;
    row.header = r || none;
    row.ttlLabel = none || !r;
    row.fromTo = r || !s;
    row.fromToLbl = !r || !s;
    row.open = none || (!r && s);
    row.dots = !s;
    return row;
}

int32_t ExLogHeaderRules::tblHdrTagForMove(const WMove* move) {
    if (!move || !move->ex) return 0;
    // Tests for a positive value, so a separator's negative one falls through to the exercise
    // type.
    if (move->supset > 0 || move->ex->getExType() == 2) return 1005;
    return move->ex->getExType();
}
