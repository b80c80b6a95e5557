/*
 * Walks a track with a repeating timer that hands the service the points whose time has come, and
 * ends the timer after the last one. Each tick compares the clock with the start instead of
 * counting ticks, so a late tick catches up with several points at once.
 */
#include "Platform/location/TrackReplay.h"

#include <vector>

#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"
#include "Platform/location/SimulatedLocationService.h"

namespace loc {

TrackReplay::TrackReplay(SimulatedLocationService& service, GpxTrack track,
                         std::function<void()> finished)
    : service_(service), track_(std::move(track)), finished_(std::move(finished)) {
    // When updates are already on, no change may come to start the walk.
    if (service_.updating()) start();
}

TrackReplay::~TrackReplay() {
    if (timer_) timer_->invalidate();
}

void TrackReplay::updatingChanged(bool updating) {
    if (updating && !started()) start();
}

void TrackReplay::start() {
    auto& loop = fnd::mainLoop();
    start_ = loop.now();
    timer_ = loop.scheduleTimer(
        1, true, [this](fnd::Timer&) { tick(); }, lifetime_.token());
}

void TrackReplay::tick() {
    const double elapsed = fnd::mainLoop().now() - start_;
    // Needs a track with at least one point.
    const double first = track_.points.front().time;
    std::vector<Location> due;
    // With a first point at 100 and another at 103, the second is due 3 seconds into the walk. The
    // loop stops at the first point not yet due, so it counts on points in order of time.
    while (next_ < track_.points.size() && track_.points[next_].time - first <= elapsed) {
        const auto& p = track_.points[next_++];
        due.push_back({start_ + (p.time - first), p.latitude, p.longitude, p.altitude,
                       p.horizontalAccuracy, p.verticalAccuracy, p.speed});
    }
    service_.deliver(due);
    if (next_ < track_.points.size()) return;
    timer_->invalidate();
    // The owner may let this replay go then, no longer inside its timer.
    if (finished_)
        fnd::mainLoop().post([done = finished_, alive = lifetime_.token()] {
            if (!alive.expired()) done();
        });
}

}  // namespace loc
