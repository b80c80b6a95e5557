#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Lifetime.h"
#include "Platform/graphics/Rect.h"

namespace gfx {
class Image;
}
namespace ui {
class View;
}
class HintView;

// The one hint bubble of the application, shown over any screen for a few seconds.
class KVHints {
  public:
    // Runs the action after the delay on the main run loop; the action may outlive the hints.
    using Scheduler = std::function<void(double seconds, std::function<void()> action)>;

    struct Placement {
        gfx::Rect frame;
        bool canWrap = false;
        std::int32_t middle = 0;  // the centre of the given frame
    };

    KVHints(ui::View& window, Scheduler scheduler);

    // wrap 0: one line; 1: may wrap, growing upwards; kWrapInFrame: the bubble is the frame and
    // its text wraps there when too long for a line; other: may wrap, growing downwards.
    static constexpr std::int32_t kWrapInFrame = -1;
    static Placement placement(const std::string& text, const gfx::Rect& frame, std::int32_t arrow,
                               std::int32_t wrap, double windowWidth);

    // color 0: dark unless the scheme is the dark one; 2: dark; other: light.
    void showHintText(const std::string& text, const gfx::Rect& frame, std::int32_t arrow,
                      std::int32_t seconds, std::int32_t color, bool red, std::int32_t wrap,
                      std::int32_t scheme);
    void showHintImage(std::shared_ptr<gfx::Image> image, const gfx::Rect& frame,
                       std::int32_t seconds);
    void hideOneliners();
    void hideOnelinersAnimated();

    const std::vector<std::shared_ptr<HintView>>& oneliners() const { return oneliners_; }

  private:
    HintView& bubble(const gfx::Rect& frame);
    void present(HintView& view, std::int32_t seconds);

    ui::View& window_;
    Scheduler scheduler_;
    std::vector<std::shared_ptr<HintView>> oneliners_;
    // A fade that comes due after the hints are gone does nothing.
    fnd::Lifetime lifetime_;
};
