#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace gfx {
class Image;
}

// What a timer slot is started for: a lap `seconds` long (or a stopwatch's count), the laps, and
// what the timer screen and the notification say of the step and the next one.
struct KVTimerTask {
    std::int32_t seconds = 0;
    std::int32_t repeat = 1;
    std::shared_ptr<gfx::Image> taskImage;
    std::string taskInfo1, taskInfo2;
    std::shared_ptr<gfx::Image> nextImage;
    std::string nextInfo1, nextInfo2;
    std::string notifText;
};
