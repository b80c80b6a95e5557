#pragma once

#include <optional>
#include <vector>

#include "Platform/graphics/Color.h"
#include "Platform/graphics/Rect.h"

namespace ui {

class View;
class Window;

// Where the program draws over a web page: the parts of web views that views drawn after them
// (an alert, a popover, a label laid on the page) or the keyboard's panel cover, in window
// points. The page lays its web frames over the picture, so it shows the picture again there, or,
// where the cover is only a see-through colour (the dimming under a dialog), that colour.
class WebPageCovers {
  public:
    struct Cover {
        gfx::Rect rect;
        std::optional<gfx::Color> tint;
    };
    static std::vector<Cover> of(Window& window);

  private:
    explicit WebPageCovers(Window& window) : window_(window) {}
    void visit(View& view, gfx::Rect shown);
    void cover(const gfx::Rect& drawn, std::optional<gfx::Color> tint = std::nullopt);

    Window& window_;
    std::vector<gfx::Rect> pages_;
    std::vector<Cover> covers_;
};

}  // namespace ui
