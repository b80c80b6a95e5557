#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Classes/context/KVPrefsStruct.h"

namespace gfx {
class Image;
}

// The person's own settings of the three user timers, which a circuit's run borrows to time its
// steps: kept when the run starts and put back, once, when it ends.
class TimerCircuitSlots {
  public:
    static constexpr std::size_t kUserSlots = 3;
    using Slots = KVTimerSlots;

    void keep(const Slots& slots);
    // Nothing when nothing is kept.
    void putBack(Slots& slots);
    bool kept() const { return kept_.has_value(); }

  private:
    struct Setting {
        std::int32_t seconds = 0, repeat = 0, taskId = 0;
        std::shared_ptr<gfx::Image> taskImage, nextImage;
        std::string taskInfo1, taskInfo2, nextInfo1, nextInfo2, notifText;
    };
    std::optional<std::array<Setting, kUserSlots>> kept_;
};
