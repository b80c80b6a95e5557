// GPS recording started from the log.
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Platform/foundation/RunLoop.h"

void ExLogMoveController::gpsConnectAction() {
    constexpr double kHrGpsIndicatorTime = 1.5;
    ctx_.ui.showActIndWithOptions(4);
    // The indicator goes after 1.5 seconds whether or not GPS has connected by then; the token
    // ties the delayed call to this screen's life.
    fnd::mainLoop().performAfter(
        kHrGpsIndicatorTime, [this] { ctx_.ui.hideActIndMsg(); }, life_.token());
    ctx_.sensors.gpsConnect();
    gpsStateChanged();
}
