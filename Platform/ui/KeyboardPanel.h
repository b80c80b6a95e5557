#pragma once

#include <string>

#include "Platform/graphics/Rect.h"
#include "Platform/ui/TextDrawing.h"

namespace gfx {
class Canvas;
}

namespace ui {

class Window;

// The on-screen keyboard's place in the window while a view is edited. There are no keys: the
// person types on the computer's own keyboard, and the panel says so and offers to hide itself,
// in the interface language. It is drawn over the window in every picture of it, so the browser
// and the program's own snapshots show the same space the keyboard takes.
class KeyboardPanel {
  public:
    // The panel's frame in the window's coordinates (empty while no view is edited).
    static gfx::Rect frame(const Window& window);
    // Where the panel says how to type, in up to two lines, in the window's coordinates.
    static gfx::Rect hintFrame(const Window& window);
    // Where the panel draws its hide button, as wide as its title needs, in the window's
    // coordinates.
    static gfx::Rect hideButtonFrame(const Window& window);
    static std::string hint();
    static std::string hideTitle();
    static TextStyle hintStyle();
    static TextStyle hideTitleStyle();
    static void draw(gfx::Canvas& canvas, const Window& window);

    // The room the hide button leaves on either side of its title.
    static constexpr double kTitlePadding = 12;
};

}  // namespace ui
