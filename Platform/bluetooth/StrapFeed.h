#pragma once

#include <map>
#include <memory>
#include <string>

#include "Platform/bluetooth/RecordedStrap.h"
#include "Platform/foundation/DeviceFeed.h"

namespace fnd {
class RunLoop;
}

namespace bt {

class SimulatedRadio;
class StrapReplay;

// The heart-rate straps of the device feeds ("heart-rate"): recorded straps put in range of the
// radio, the radio's power, straps taken out of range. Requests:
//   {"action": "load", "name": FILE NAME, "text": STRAP FILE}   refused with the faulty line
//   {"action": "power", "on": true|false}
//   {"action": "remove", "identifier": ID}
// A strap loaded again replaces the one of its identifier; a strap that played to its end
// leaves the list. Lives on the loop's thread.
class StrapFeed final : public fnd::DeviceFeed {
  public:
    static constexpr const char* kName = "heart-rate";

    StrapFeed(SimulatedRadio& radio, fnd::RunLoop& loop);
    ~StrapFeed() override;

    fnd::DeviceFeedAnswer prepare(const nlohmann::json& request) override;
    nlohmann::json describe() const override;

    void load(RecordedStrap strap);
    void remove(const std::string& identifier);
    // The strap of the identifier in range, or nullptr.
    const StrapReplay* strap(const std::string& identifier) const;

  private:
    SimulatedRadio& radio_;
    fnd::RunLoop& loop_;
    std::map<std::string, std::unique_ptr<StrapReplay>> straps_;
};

}  // namespace bt
