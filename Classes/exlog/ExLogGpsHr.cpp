/*
 * Computes the time span of a logged day, then refills the day's GPS track in place and replaces
 * its heart-rate samples, both for that same span. The sensor service does the reading and is told
 * which track to record into.
 */
#include "Classes/exlog/ExLogGpsHr.h"

#include <algorithm>
#include <vector>

#include "Classes/context/KVSensorServices.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVLocation.h"
#include "Classes/entities/WMove.h"

ExLogGpsHr::Span ExLogGpsHr::spanOf(const ELDay& day) {
    Span span{day.tmStart, day.tmEnd};
    if (day.moves)
        for (const auto& m : *day.moves) {
            // A missing time is 0; letting it through would pull the start of the span down to 0.
            if (m->num == 0 || !m->ex || m->ex->getExType() != Exercise::kTypeCardio ||
                m->tmStart == 0 || m->tmEnd == 0)
                continue;
            span.from = std::min(span.from, m->tmStart);
            span.to = std::max(span.to, m->tmEnd);
        }
    span.to += 1;
    return span;
}

void ExLogGpsHr::reloadIfNeeded(ELDay& day, std::int32_t deviceUid, KVSensorServices& sensors,
                                fnd::AbsTime now) {
    if (day.devuid != deviceUid) return;
    const Span span = spanOf(day);
    if (!day.gpsData) day.gpsData = std::make_shared<GpsCombo>();
    // The recent points are copied out before gpsCombo gets the same track to fill.
    GpsCombo& track = *day.gpsData;
    // Recorded but perhaps not stored yet.
    std::vector<KVLocation> recent = track.locationsFromTime(now - 3600, now + 1);
    sensors.gpsCombo(&track, span.from, span.to);
    const double last = track.agr().lastTime();
    // Drops the points up to the first one later than the reloaded track: with last = 100, points
    // at 90, 100 and 105 leave 105.
    recent.erase(recent.begin(),
                 std::find_if(recent.begin(), recent.end(),
                              [last](const KVLocation& p) { return p.time > last; }));
    if (!recent.empty()) track.addLocations(recent);

    if (sensors.gpsActive() && now >= day.tmStart && now <= day.tmEnd) {
        if (sensors.gpsComboToGraph() != day.gpsData.get()) sensors.setGpsComboToGraph(day.gpsData);
    } else {
        sensors.setGpsComboToGraph(nullptr);
    }
    day.hrVals = sensors.hrLoadFromTime(span.from, span.to);
}
