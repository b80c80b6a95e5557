// The session's heart-rate samples and GPS track: the automatic distance of a cardio move, the
// live track the recording writes into, and reading both again when the session's times change.
#include <algorithm>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/MovePauses.h"
#include "Classes/entities/MoveTopSpeed.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogGpsHr.h"
#include "Classes/exlog/ExLogSession.h"
#include "Platform/foundation/RunLoop.h"

void ExLogSession::calcDst() {
    ELDay* el = elDay();
    if (!cardio.dstauto || !el || !wmove() || wmove()->num == 0 || !wmove()->ex ||
        wmove()->ex->getExType() != Exercise::kTypeCardio)
        return;
    if (!el->gpsData) el->gpsData = std::make_shared<GpsCombo>();
    const double from = cardio.ttlTmStart, to = cardio.ttlTmEnd + 1;
    // While GPS records nothing (not connected again after a restart, or stopped), the stored
    // track measures the move where it holds more of it than the part read with the session.
    if (from > 0 && loggedHere() && !ctx_.sensors.gpsActive()) {
        const auto span = ExLogGpsHr::spanOf(*el);
        GpsCombo stored;
        ctx_.sensors.gpsCombo(&stored, std::min(span.from, from), std::max(span.to, to));
        const GpsAggregator more = stored.agrFromTime(from, to);
        if (more.count() > el->gpsData->agrFromTime(from, to).count())
            *el->gpsData = std::move(stored);
    }
    // A resumed move leaves out what the track recorded while it stood still.
    const auto pauses = MovePauses::of(*wmove());
    const double metres =
        pauses.empty() ? el->gpsData->agrFromTime(from, to).ttlDist()
                       : MovePauses::agrOf(
                             MovePauses::outside(el->gpsData->locationsFromTime(from, to), pauses))
                             .ttlDist();
    if (cardio.ttlDstUnits >= 2) cardio.ttlDstUnits = msrSysDef();
    cardio.ttlDst = cardio.ttlDstUnits == 0 ? metres / 1609.343989 : metres / 1000;
    cardio.cardioDirty = true;
}

void ExLogSession::setGpsBufToGraph() {
    const auto& slots = ctx_.data.prefsRef().timerInfo;
    auto runs = [&slots](size_t slot) { return slots[slot] && slots[slot]->tmStart != 0; };
    ELDay* el = elDay();
    if (ctx_.sensors.gpsActive() && el && loggedHere() && (runs(3) || runs(0))) {
        if (!el->gpsData || ctx_.sensors.gpsComboToGraph() != el->gpsData.get()) {
            // The session's track becomes the live one with what is already stored of it, so
            // that after a restart the live map and distance go on from there, not from the
            // first new fix.
            if (!el->gpsData) el->gpsData = std::make_shared<GpsCombo>();
            ExLogGpsHr::reloadIfNeeded(*el, ctx_.data.prefsRef().deviceUid, ctx_.sensors,
                                       fnd::mainLoop().now());
            ctx_.sensors.setGpsComboToGraph(el->gpsData);
        }
        const auto* ex = wmove() ? dynamic_cast<const Exercise*>(wmove()->ex.get()) : nullptr;
        ctx_.sensors.setGpsTopSpeed(ex ? MoveTopSpeed::ofMetCodes(ex->metCodes)
                                       : MoveTopSpeed::kAny);
    } else if (inWorkout() ||
               (el && el->gpsData && ctx_.sensors.gpsComboToGraph() == el->gpsData.get())) {
        // Outside a workout the log lets go only of its own track: the session editor under it
        // or a timer's screen may be recording into another.
        ctx_.sensors.setGpsComboToGraph(nullptr);
        ctx_.sensors.setGpsTopSpeed(MoveTopSpeed::kAny);
    }
}

void ExLogSession::gpsHrReloadIfNeeded() {
    ELDay* el = elDay();
    if (!el || !loggedHere()) return;
    ExLogGpsHr::reloadIfNeeded(*el, ctx_.data.prefsRef().deviceUid, ctx_.sensors,
                               fnd::mainLoop().now());
    setGpsBufToGraph();
    wkHeader_.dirty = true;
}
