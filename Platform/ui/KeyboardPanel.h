#pragma once

#include "Platform/graphics/Rect.h"

namespace gfx {
class Canvas;
}

namespace ui {

class Window;

// The on-screen keyboard's place in the window while a view is edited. There are no keys: the
// person types on the computer's own keyboard, and the panel says so and offers to hide itself.
// It is drawn over the window in every picture of it, so the browser and the program's own
// snapshots show the same space the keyboard takes.
class KeyboardPanel {
  public:
    // The panel's frame in the window's coordinates (empty while no view is edited).
    static gfx::Rect frame(const Window& window);
    // Where the panel draws its hide button, in the window's coordinates.
    static gfx::Rect hideButtonFrame(const Window& window);
    static void draw(gfx::Canvas& canvas, const Window& window);
};

}  // namespace ui
