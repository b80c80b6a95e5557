/*
 * Keeps a session's date in step with its moves and packs day and session number into that one
 * date. The number is stored as hours after midnight, so the two static conversions must stay
 * inverse to each other. The copy and the watch form are built first from the moves or the base
 * form, then given the session's own fields.
 */
#include "Classes/entities/ELDay.h"

#include <algorithm>
#include <cmath>

#include "Classes/entities/WsELDay.h"
#include "Classes/entities/WsUtils.h"

void ELDay::setDate(double d) {
    if (moves) {
        for (const auto& m : *moves) m->date = d;
    }
    date = d;
}

std::shared_ptr<WMove> ELDay::addNewMoveWithExercise(std::shared_ptr<KVEx> ex) {
    auto m = CDay::addNewMoveWithExercise(std::move(ex));
    m->date = date;
    return m;
}

std::shared_ptr<ELDay> ELDay::copy() const {
    auto d = std::make_shared<ELDay>();
    d->uid = uid;
    d->title = title;
    d->color = color;
    d->moves.emplace();
    if (moves) {
        for (const auto& m : *moves) d->moves->push_back(m->copy());
    }
    // After the moves are copied, so that the copies get the session's date too.
    d->setDate(date);
    d->sduid = sduid;
    d->devuid = devuid;
    d->tmStart = tmStart;
    d->tmEnd = tmEnd;
    d->ttltm = ttltm;
    d->subtitle = subtitle;
    d->hrVals = hrVals;
    return d;
}

bool ELDay::hasPerformedMoves() const {
    return moves &&
           std::any_of(moves->begin(), moves->end(), [](const auto& m) { return m->num != 0; });
}

double ELDay::dateTimeForDate(double d, int32_t sessionNum) {
    // Session 1 falls on midnight itself, session 3 on midnight plus 7200 s.
    const int64_t offset = static_cast<int64_t>(sessionNum) * 3600 - 3600;
    return WsUtils::dateRemoveTime(d) + static_cast<double>(static_cast<int32_t>(offset));
}

int32_t ELDay::sessionNumForDateTime(double t) {
    // 7200 s after midnight gives 7200 / 3600 + 1 = 3; a time within the hour is cut down to the
    // same number.
    return static_cast<int32_t>(std::trunc((t - WsUtils::dateRemoveTime(t)) / 3600.0 + 1));
}

void ELDay::setDateTimeForDate(double d, int32_t sessionNum) {
    date = dateTimeForDate(d, sessionNum);
}

int32_t ELDay::sessionNum() const {
    return sessionNumForDateTime(date);
}

bool ELDay::calcHrForMove(WMove& move, int32_t) const {
    if (hrVals.empty() || !move.hrauto) return false;
    const StatsDbl st = HrValue::statsOfVals(hrVals, move.tmStart, move.tmEnd);
    // Written before the result is decided, so a false for want of samples in the move's time
    // still replaces its old values.
    move.hrAvg = static_cast<int32_t>(st.avg);
    move.hrMax = static_cast<int32_t>(st.max);
    return st.count > 0 && st.avg > 0;
}

std::shared_ptr<WsELDay> ELDay::ws() const {
    auto f = CDay::ws();
    f->date = date;
    f->title = title;
    f->subtitle = subtitle;
    f->tmStart = tmStart;
    f->tmEnd = tmEnd;
    f->ttltm = ttltm;
    f->ttlcal = ttlcal;
    f->metWgt = metWgt;
    f->hkWkType = hkWkType;
    f->hkLocType = hkLocType;
    return f;
}
