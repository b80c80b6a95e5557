/*
 * Carries the shown move's header values to and from their working copy and fills in the copy's
 * automatic calories, heart rate and distance. The start, end and duration in the copy are the
 * inputs, so they must be up to date before anything is calculated. Calories go through the log's
 * store and heart rate through the logged day, which works on the move itself, while distance
 * comes from the day's track, which may first be replaced by a fuller stored one.
 */
#include "Classes/exlog/ExLogMoveCardio.h"

#include <algorithm>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/MovePauses.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogCardioCopy.h"
#include "Classes/exlog/ExLogCardioValues.h"
#include "Classes/exlog/ExLogGpsHr.h"
#include "Classes/exlog/ExLogPerson.h"
#include "Classes/exlog/ExLogPosition.h"
#include "Classes/exlog/ExLogRecording.h"

void ExLogMoveCardio::initTmpMoveData() {
    if (pos_.wmove()) cardio_.load(*pos_.wmove(), recording_.loggedHere(), pos_.logDate());
}

void ExLogMoveCardio::saveTmpMoveData() {
    if (pos_.wmove()) cardio_.save(*pos_.wmove(), pos_.logDate());
}

bool ExLogMoveCardio::valuedByMet() const {
    const auto& m = pos_.wmove();
    // A move without a date of its own is valued for the person as of the log's date, the same
    // fallback as in moveCalories.
    return m && m->num != 0 && cardio_.calType >= 1 && m->metItem &&
           person_.personOnDate(m->date != 0 ? m->date : pos_.logDate()).weightKg > 0;
}

void ExLogMoveCardio::calcCalories() {
    if (!pos_.wmove() || cardio_.calType < 1) return;
    // The speed is derived from the distance and time in the copy, so an automatic distance has to
    // be calculated before the calories.
    const double speed =
        ExLogCardioValues::speedKmHForDst(cardio_.ttlDst, cardio_.ttlDstUnits, cardio_.ttlTm);
    cardio_.ttlCal = moveCalories(*pos_.wmove(), static_cast<int32_t>(cardio_.ttlTm), speed);
}

void ExLogMoveCardio::calcExHr() {
    auto* el = pos_.elDay();
    if (!el || !cardio_.hrauto || !pos_.wmove() || pos_.wmove()->num == 0) return;
    // The day's calculation reads the move and not the copy, so the header's times are put into
    // the move first. The results are then copied back below.
    pos_.wmove()->tmStart = cardio_.ttlTmStart;
    pos_.wmove()->tmEnd = cardio_.ttlTmEnd;
    pos_.wmove()->ttltm = cardio_.ttlTm;
    // The move reads its own flag: the header's may have just turned automatic.
    pos_.wmove()->hrauto = true;
    el->calcHrForMove(*pos_.wmove(), 15);
    cardio_.ttlHrAvg = pos_.wmove()->hrAvg;
    cardio_.ttlHrMax = pos_.wmove()->hrMax;
}

void ExLogMoveCardio::calcDst() {
    ELDay* el = pos_.elDay();
    if (!cardio_.dstauto || !el || !pos_.wmove() || pos_.wmove()->num == 0 || !pos_.wmove()->ex ||
        pos_.wmove()->ex->getExType() != Exercise::kTypeCardio)
        return;
    if (!el->gpsData) el->gpsData = std::make_shared<GpsCombo>();
    // The window reaches one past the end: a move from 1000 to 1600 is measured from 1000 to 1601.
    const double from = cardio_.ttlTmStart, to = cardio_.ttlTmEnd + 1;
    // While GPS records nothing (not connected again after a restart, or stopped), the stored
    // track measures the move where it holds more of it than the part read with the session.
    if (from > 0 && recording_.loggedHere() && !ctx_.sensors.gpsActive()) {
        // The read covers the day's whole span as well as this move, because the result may
        // replace the entire track. Reading the move's window alone would lose the other moves'
        // points.
        const auto span = ExLogGpsHr::spanOf(*el);
        GpsCombo stored;
        ctx_.sensors.gpsCombo(&stored, std::min(span.from, from), std::max(span.to, to));
        // The two tracks are compared within the move's window only, and on an equal count the one
        // in memory stays.
        const GpsAggregator more = stored.agrFromTime(from, to);
        if (more.count() > el->gpsData->agrFromTime(from, to).count())
            *el->gpsData = std::move(stored);
    }
    // A resumed move leaves out what the track recorded while it stood still.
    const auto pauses = MovePauses::of(*pos_.wmove());
    // Points inside a pause are dropped before the distance is summed; without pauses the window
    // is summed directly.
    const double metres =
        pauses.empty() ? el->gpsData->agrFromTime(from, to).ttlDist()
                       : MovePauses::agrOf(
                             MovePauses::outside(el->gpsData->locationsFromTime(from, to), pauses))
                             .ttlDist();
    // Only 0 (miles) and 1 (kilometres) can hold a distance from the track, so a higher unit gives
    // way to the person's default system. 5000 metres become 5 km or about 3.11 miles.
    if (cardio_.ttlDstUnits >= 2) cardio_.ttlDstUnits = person_.msrSysDef();
    cardio_.ttlDst = cardio_.ttlDstUnits == 0 ? metres / 1609.343989 : metres / 1000;
    cardio_.cardioDirty = true;
}

double ExLogMoveCardio::moveCalories(WMove& move, int32_t seconds, double speedKmH) const {
    KVModel* kv = ctx_.data.kv();
    const double date = move.date != 0 ? move.date : pos_.logDate();
    return kv ? kv->log().exlogMoveCalories(move, seconds, speedKmH, date) : 0;
}
