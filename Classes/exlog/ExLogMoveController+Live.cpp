// The live heart rate and GPS of the session being logged: samples taken into the day and the
// cardio header, the banner's values, connecting GPS and the map.
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/SensorsOpeners.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/HrValue.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogHeaderRules.h"
#include "Classes/exlog/ExLogLive.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/sensors/HrGpsPanel.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Label.h"

ExLogLive& ExLogMoveController::live() {
    // Made on first use and bound to the session by reference, so it works on the same values as
    // the header.
    if (!live_) live_ = std::make_unique<ExLogLive>(ctx_, *session_);
    return *live_;
}

void ExLogMoveController::hrStateChanged() {
    if (hrGps_) hrGps_->hrStateChanged();
    showExHrIfAuto();
}

void ExLogMoveController::hrValueChanged() {
    // The sample goes to the session first; the answer tells which parts of the header changed,
    // and only those are redrawn.
    const ExLogLive::HrTaken taken = live().takeHr(fnd::mainLoop().now());
    if (taken.headerHr) header_->showExHr();
    if (taken.dayStats) {
        auto set = [this](const char* name, double value) {
            // The labels exist only in some headers, so a missing one is skipped. Values are
            // rounded to the nearest whole beat: 141.5 shows as 142.
            if (auto* l = header_->hdr<ui::Label>(name))
                l->setText(std::to_string(std::lround(value)));
        };
        set("lblWkHRMin", taken.dayStats->min);
        set("lblWkHRMax", taken.dayStats->max);
        set("lblWkHRAvg", taken.dayStats->avg);
    }
    // After the current event, as the monitor's other news.
    fnd::mainLoop().performAfter(
        0, [this] { hrRefreshGraph(); }, life_.token());
}

void ExLogMoveController::hrRefreshGraph() {
    if (hrGps_) hrGps_->hrRefreshGraph();
    showExHrIfAuto();
}

void ExLogMoveController::showExHrIfAuto() {
    const auto& m = session_->wmove();
    const ELDay* el = session_->elDay();
    // Redrawn only if the value fills itself in: the day is logged here and has samples, the heart
    // rate is automatic, and the shown move is a numbered one without sets. A heart rate typed by
    // hand is left alone.
    if (el && session_->loggedHere() && session_->cardio.hrauto && m && m->num != 0 &&
        !session_->isSets() && !el->hrVals.empty())
        header_->showExHr();
}

// GPS turned on shows the banner, and the recording writes into this workout's track.
void ExLogMoveController::gpsStateChanged() {
    // The banner comes first because making it can create hrGps_, which the following steps use
    // only if it exists.
    gpsHrMakeBanner();
    if (hrGps_) hrGps_->gpsStateChanged();
    session_->setGpsBufToGraph();
    gpsShowValsInBanner();
}

void ExLogMoveController::gpsValueChanged() {
    // The position is taken in even when no banner is shown; a true answer means that the header's
    // distance has to follow.
    if (live().takeGps(fnd::mainLoop().now())) header_->showDst();
    gpsShowValsInBanner();
}

void ExLogMoveController::gpsShowValsInBanner() {
    if (hrGps_ && hrGps_->view())
        ctx_.sensors.gpsShowValsInView(*hrGps_->view(), live().mapUnits());
}

void ExLogMoveController::gpsMapAction() {
    const ExLogLive::Map map = live().mapRequest();
    const ELDay* el = session_->elDay();
    // Without a day no map opens, not even the live one.
    if (!el) return;
    switch (map.kind) {
        case ExLogLive::Map::Kind::Stored:
            ctx_.open.sensors.showWkMapForWk(*el, -1);
            break;
        case ExLogLive::Map::Kind::Live:
            ctx_.open.sensors.showActiveMapWithTitle(map.title, map.units, map.tmFrom);
            break;
        case ExLogLive::Map::Kind::None:
            break;
    }
}
