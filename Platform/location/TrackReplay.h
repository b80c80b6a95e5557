#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/Time.h"
#include "Platform/location/GpxTrack.h"

namespace fnd {
class Timer;
}

namespace loc {

class SimulatedLocationService;

// A GPX track walked again: from the moment location updates start, once a second on the main
// loop's clock, the service delivers the points that became due, stamped with their offset from
// that moment. The walk goes on to the end whether or not anyone listens, as the world does.
// Main thread only.
class TrackReplay {
  public:
    // `finished` is called after the last point was delivered.
    TrackReplay(SimulatedLocationService& service, GpxTrack track, std::function<void()> finished);
    ~TrackReplay();
    TrackReplay(const TrackReplay&) = delete;
    TrackReplay& operator=(const TrackReplay&) = delete;

    // Starts the walk when updates start (and it has not started yet).
    void updatingChanged(bool updating);

    const GpxTrack& track() const { return track_; }
    bool started() const { return start_ != 0; }
    std::size_t delivered() const { return next_; }

  private:
    void start();
    void tick();

    SimulatedLocationService& service_;
    GpxTrack track_;
    std::function<void()> finished_;
    fnd::AbsTime start_ = 0;
    std::size_t next_ = 0;
    std::shared_ptr<fnd::Timer> timer_;
    fnd::Lifetime lifetime_;
};

}  // namespace loc
