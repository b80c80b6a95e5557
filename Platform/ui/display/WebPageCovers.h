#pragma once

#include <vector>

#include "Platform/graphics/Rect.h"

namespace ui {

class View;
class Window;

// Where the program draws over a web page: the parts of web views that views drawn after them
// (an alert, a popover, a label laid on the page) or the keyboard's panel cover, in window
// points. The page lays its web frames over the picture, so it shows the picture again there.
class WebPageCovers {
  public:
    static std::vector<gfx::Rect> of(Window& window);

  private:
    explicit WebPageCovers(Window& window) : window_(window) {}
    void visit(View& view);
    void cover(const gfx::Rect& drawn);

    Window& window_;
    std::vector<gfx::Rect> pages_;
    std::vector<gfx::Rect> covers_;
};

}  // namespace ui
