/*
 * Plays a recorded strap through the radio as a chain of timed steps on the run loop. Turning
 * notification on leads to start(), and scheduleNext() then arms one value at a time, each sent
 * value arming the next. The token playing_ marks a running replay and owns the armed step, so
 * resetting it ends the chain.
 */
#include "Platform/bluetooth/StrapReplay.h"

#include <algorithm>

#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/RunLoop.h"

namespace bt {

StrapReplay::StrapReplay(SimulatedRadio& radio, RecordedStrap strap, fnd::RunLoop& loop,
                         std::function<void()> finished)
    : radio_(radio), strap_(std::move(strap)), loop_(loop), finished_(std::move(finished)) {
    SimulatedDevice device;
    device.identifier = strap_.identifier;
    device.name = strap_.name;
    device.rssi = strap_.signal;
    device.services[kHeartRateService] = {kMeasurement, kBodySensorLocation};
    radio_.addDevice(std::move(device), this);
}

StrapReplay::~StrapReplay() {
    radio_.removeDevice(strap_.identifier, this);
}

// On the thread of the central that subscribed, with the radio locked: only handed on.
void StrapReplay::subscriptionChanged(bool subscribed) {
    loop_.post([this, subscribed, alive = lifetime_.token()] {
        if (alive.expired()) return;
        if (subscribed) {
            start();
        } else {
            stop();
        }
    });
}

void StrapReplay::start() {
    // Another call while playing must not restart the recording or arm a second chain.
    if (playing_) return;
    playing_ = std::make_shared<int>(0);
    startedAt_ = loop_.now();
    next_ = 0;
    scheduleNext();
}

void StrapReplay::stop() {
    playing_.reset();
}

void StrapReplay::scheduleNext() {
    if (next_ >= strap_.values.size()) {
        playing_.reset();
        radio_.removeDevice(strap_.identifier, this);
        if (finished_) {
            // Posted, so that a callback that destroys this replay does not run inside
            // scheduleNext().
            loop_.post([this, alive = lifetime_.token()] {
                if (alive.expired()) return;
                // The callback may destroy this replay.
                auto finished = finished_;
                finished();
            });
        }
        return;
    }
    const auto& value = strap_.values[next_];
    // Measured from the start, so lateness does not add up: started at 100 with offset 2, the wait
    // is 0.5 at 101.5 and 0 at 102.3.
    const double delay = std::max(0.0, startedAt_ + value.offset - loop_.now());
    loop_.performAfter(
        delay,
        [this] {
            radio_.notify(strap_.identifier, kMeasurement, strap_.values[next_].bytes);
            ++next_;
            scheduleNext();
        },
        playing_);
}

}  // namespace bt
