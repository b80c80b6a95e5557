#pragma once

#include <memory>
#include <string>

#include "Platform/foundation/DeviceFeed.h"

namespace loc {

class SimulatedLocationService;
class TrackReplay;

// The location service of the device feeds ("location"): a GPX track to walk, location
// services on or off, and what the person answers (or has answered) when asked for their
// position. Requests:
//   {"action": "load", "name": FILE NAME, "text": GPX FILE}   refused with the faulty line
//   {"action": "services", "on": true|false}
//   {"action": "permission", "answer": "always"|"whenInUse"|"denied"|"ask"}
//        the answer to the question; when already answered the permission changes to it at
//        once, and "ask" forgets it, so that the program asks again
//   {"action": "remove"}                                       the track ends where it is
// A track loaded again replaces the one walking. Main thread, like the service.
class LocationFeed final : public fnd::DeviceFeed {
  public:
    static constexpr const char* kName = "location";

    explicit LocationFeed(SimulatedLocationService& service);
    ~LocationFeed() override;

    fnd::DeviceFeedAnswer prepare(const nlohmann::json& request) override;
    nlohmann::json describe() const override;

    // The track walking or waiting for updates, or nullptr.
    const TrackReplay* replay() const { return replay_.get(); }

  private:
    SimulatedLocationService& service_;
    std::unique_ptr<TrackReplay> replay_;
    std::string trackName_;
};

}  // namespace loc
