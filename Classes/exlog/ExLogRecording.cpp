#include "Classes/exlog/ExLogRecording.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/MoveTopSpeed.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogGpsHr.h"
#include "Classes/exlog/ExLogPosition.h"
#include "Classes/exlog/ExLogWorkoutHeader.h"
#include "Platform/foundation/RunLoop.h"

bool ExLogRecording::loggedHere() const {
    const auto* el = pos_.elDay();
    return el && el->devuid == ctx_.data.prefsRef().deviceUid;
}

void ExLogRecording::setGpsBufToGraph() {
    const auto& slots = ctx_.data.prefsRef().timerInfo;
    auto runs = [&slots](size_t slot) { return slots[slot] && slots[slot]->tmStart != 0; };
    ELDay* el = pos_.elDay();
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
        const auto* ex =
            pos_.wmove() ? dynamic_cast<const Exercise*>(pos_.wmove()->ex.get()) : nullptr;
        ctx_.sensors.setGpsTopSpeed(ex ? MoveTopSpeed::ofMetCodes(ex->metCodes)
                                       : MoveTopSpeed::kAny);
    } else if (pos_.inWorkout() ||
               (el && el->gpsData && ctx_.sensors.gpsComboToGraph() == el->gpsData.get())) {
        // Outside a workout the log lets go only of its own track: the session editor under it
        // or a timer's screen may be recording into another.
        ctx_.sensors.setGpsComboToGraph(nullptr);
        ctx_.sensors.setGpsTopSpeed(MoveTopSpeed::kAny);
    }
}

void ExLogRecording::gpsHrReloadIfNeeded() {
    ELDay* el = pos_.elDay();
    if (!el || !loggedHere()) return;
    ExLogGpsHr::reloadIfNeeded(*el, ctx_.data.prefsRef().deviceUid, ctx_.sensors,
                               fnd::mainLoop().now());
    setGpsBufToGraph();
    wkHeader_.dirty = true;
}
