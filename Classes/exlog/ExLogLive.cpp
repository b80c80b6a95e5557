/*
 * Decides what live heart rate and GPS do to the logged session: which samples enter the day, when
 * automatic values are recalculated and what the map shows. takeHr and takeGps act only on a day
 * logged on this device and at an admitted time. Both may turn the automatic flag on before they
 * ask ExLogHeaderRules whether it applies. mapRequest uses the same distance rule to choose
 * between the live map and the stored track.
 */
#include "Classes/exlog/ExLogLive.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/HrValue.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogHeaderRules.h"
#include "Classes/exlog/ExLogSession.h"

namespace {

bool liveIsCardio(const WMove& m) {
    return m.num != 0 && m.ex && m.ex->getExType() == Exercise::kTypeCardio;
}

bool liveLogsWeight(WMove& m) {
    // actLogVals is collected on demand, with 0 read as not collected yet; this is why the move is
    // not taken as const.
    if (m.actLogVals == 0) m.collectActLogVals();
    return (m.actLogVals & (LogVal::Weight | LogVal::Body)) != 0;
}

}  // namespace

bool ExLogLive::admits(const ELDay& day, const WMove* move, double now, bool autosave) {
    if (now >= day.tmStart && now <= day.tmEnd) return true;
    if (move && now >= move->tmStart && now <= move->tmEnd) return true;
    return autosave;
}

bool ExLogLive::thisDevice() const {
    const ELDay* el = session_.elDay();
    return el && el->devuid == ctx_.data.prefsRef().deviceUid;
}

ExLogLive::HrTaken ExLogLive::takeHr(double now) {
    HrTaken out;
    ELDay* el = session_.elDay();
    if (!ctx_.sensors.hrActive() || !el || !thisDevice() ||
        !admits(*el, session_.wmove().get(), now, session_.autosave()))
        return out;
    out.taken = true;
    const double last = el->hrVals.empty() ? 0 : el->hrVals.back().tm;
    // Only samples later than the last one kept go in, so a repeated call adds no duplicates: with
    // 500 as the last time and 499, 500 and 501 in the cache, only 501 is added, provided the day
    // ends after it.
    for (const HrValue& v : ctx_.sensors.hrCacheFromTime(el->tmStart, el->tmEnd))
        if (v.tm > last && v.tm < el->tmEnd) el->hrVals.push_back(v);
    session_.wkHeader().dirty = true;
    auto& c = session_.cardio;
    // An average and a maximum that are both 0 mean nothing was entered, so automatic comes on; a
    // value in either keeps it as it was.
    if (!c.hrauto && c.ttlHrAvg == 0 && c.ttlHrMax == 0) c.hrauto = true;
    if (ExLogHeaderRules::hrAuto(el, c.hrauto, session_.wmove().get(), session_.isSets(),
                                 ctx_.data.prefsRef().deviceUid)) {
        session_.moveCardio().calcExHr();
        out.headerHr = true;
    }
    // Moves are indexed from 0, so an index equal to the count lies past the last move, on the
    // workout's summary page.
    if (session_.inWorkout() && session_.moveInd() == session_.moveCount() && !el->hrVals.empty())
        out.dayStats = HrValue::statsOfVals(el->hrVals, el->tmStart, el->tmEnd);
    return out;
}

bool ExLogLive::dstAutoNow() const {
    return ExLogHeaderRules::dstAuto(session_.cday(), session_.cardio.dstauto,
                                     session_.wmove().get(), ctx_.data.prefsRef().deviceUid,
                                     ctx_.sensors.gpsActive());
}

bool ExLogLive::takeGps(double now) {
    ELDay* el = session_.elDay();
    if (!el || !thisDevice() || !admits(*el, session_.wmove().get(), now, session_.autosave()))
        return false;
    auto& c = session_.cardio;
    if (!c.dstauto && c.ttlDst == 0) {
        c.dstauto = true;
        // Metres and yards are no unit for a track's length.
        if (c.ttlDstUnits > 1) c.ttlDstUnits = session_.person().msrSysDef();
    }
    // The flag and the unit set above stay set even when the rule says no here; only the
    // recalculation is skipped.
    if (!dstAutoNow()) return false;
    session_.moveCardio().calcDst();
    return true;
}

int32_t ExLogLive::mapUnits() {
    const auto& shown = session_.wmove();
    int32_t u = session_.person().msrSysDef();
    const CDay* day = session_.cday();
    if (shown && liveIsCardio(*shown)) {
        u = session_.cardio.ttlDstUnits;
    } else {
        const WMove* cardio = nullptr;
        if (day && day->moves)
            for (const auto& m : *day->moves)
                if (liveIsCardio(*m)) {
                    cardio = m.get();
                    break;
                }
        if (cardio) {
            u = cardio->dstunit;
        } else if (shown && shown->num != 0 && shown->ex) {
            // A shown move that logs no weight leaves the person's default in place; the day's
            // other moves are not searched then.
            if (liveLogsWeight(*shown)) u = shown->wgtunit;
        } else if (day && day->moves) {
            for (const auto& m : *day->moves)
                if (m->num != 0 && liveLogsWeight(*m)) {
                    u = m->wgtunit;
                    break;
                }
        }
    }
    // Only 0 and 1 name a system of units here, so a larger unit gives way to the person's
    // default.
    if (u > 1) u = session_.person().msrSysDef();
    return u == 0 ? 0 : 1;
}

ExLogLive::Map ExLogLive::mapRequest() {
    Map map;
    ELDay* el = session_.elDay();
    if (!el) return map;
    if (ctx_.sensors.gpsActive()) session_.recording().gpsHrReloadIfNeeded();
    const bool stored = el->gpsData && !el->gpsData->data().empty();
    // Once nothing records into the log's track (its clocks stopped), the live map would start
    // a track of its own from now: the log shows the run it holds.
    const bool recordsHere = el->gpsData && ctx_.sensors.gpsComboToGraph() == el->gpsData.get();
    // The live map needs an automatic distance and, where a track is already stored, a recording
    // that goes into that same track.
    if (!dstAutoNow() || (stored && !recordsHere)) {
        if (stored) map.kind = Map::Kind::Stored;
        const auto& shown = session_.wmove();
        // Without both times the move's stretch of the track is unknown, so moveInd stays -1 and
        // stands for the whole day.
        if (shown && liveIsCardio(*shown) && shown->tmStart != 0 && shown->tmEnd != 0)
            map.moveInd = static_cast<int>(session_.moveInd());
        return map;
    }
    map.kind = Map::Kind::Live;
    map.units = mapUnits();
    const auto& shown = session_.wmove();
    if (shown && liveIsCardio(*shown)) {
        map.title = shown->ex->getName();
        map.tmFrom = shown->tmStart;
    } else {
        map.title = el->title;
        map.tmFrom = el->tmStart;
    }
    return map;
}
