/*
 * Runs one timed attempt to find a heart-rate monitor, and ends a connection on request. connect()
 * returns at once; the outcome is judged in scanEnded() after the full delay, even when a monitor
 * connected earlier or there is none. disconnect() leaves a time behind that the next connect()
 * reads.
 */
#include "Classes/sensors/KVHRConnectFlow.h"

#include <nlohmann/json.hpp>

#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"

KVHRConnectFlow::KVHRConnectFlow(const KVScreenContext& context, Screen screen)
    : ctx_(context), screen_(std::move(screen)) {}

void KVHRConnectFlow::connect() {
    KVHRMonitor* monitor = ctx_.sensors.hrMonitor();
    ctx_.ui.showActIndWithOptions(kActIndOptions);
    const double now = fnd::mainLoop().now();
    if (monitor) {
        const double last = ctx_.sensors.hrLastDisconnect();
        // Must come before scan(), since the monitor connects a known device as soon as it is
        // discovered. A time of 0 means no disconnection was noted; 59 s after one the devices are
        // forgotten, at exactly 60 s they are kept.
        if (last != 0 && now - last < kForgetWithin) monitor->setKnownDevices({});
        monitor->scan();
    }
    fnd::mainLoop().performAfter(
        kScanSeconds, [this] { scanEnded(); }, alive_);
}

void KVHRConnectFlow::scanEnded() {
    // Fetched again, not carried over from connect(), because the services may hold another
    // monitor or none by now.
    KVHRMonitor* monitor = ctx_.sensors.hrMonitor();
    if (monitor) monitor->stopScan();
    ctx_.ui.hideActIndMsg();
    const bool connected = monitor && monitor->state() == KVHRMonitor::Connected;
    if (connected || (monitor && monitor->selectedPeripheral())) return;
    if (monitor && !monitor->peripherals().empty()) {
        if (screen_.showPicker) screen_.showPicker();
    } else if (screen_.mayAskWatch && ctx_.sensors.awActive()) {
        // Clears the mark that disconnect() set, before the watch is asked to start.
        ctx_.sensors.setHrUserDisconnect(false);
        ctx_.sensors.awSendMsg({{"msg", "hrstart"}});
        if (screen_.watchAsked) screen_.watchAsked();
    } else if (screen_.noMonitors) {
        screen_.noMonitors();
    } else {
        ctx_.ui.showMessage(fnd::localized("hrNoMonitors"), "");
    }
}

void KVHRConnectFlow::disconnect() {
    ctx_.sensors.setHrUserDisconnect(true);
    ctx_.sensors.setHrLastDisconnect(fnd::mainLoop().now());
    KVHRMonitor* monitor = ctx_.sensors.hrMonitor();
    if (monitor && monitor->state() == KVHRMonitor::Connected)
        monitor->disconnect();
    else if (ctx_.sensors.awActive())
        ctx_.sensors.awSendMsg({{"msg", "hrstop"}});
}
