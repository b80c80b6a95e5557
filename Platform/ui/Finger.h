#pragma once

#include <memory>

#include "Platform/graphics/Point.h"
#include "Platform/ui/Touch.h"

namespace ui {

class View;
class Window;

// One finger played on a window, as the test driver and the display play the user's: it lands
// on the deepest view that takes touches there, and that view hears every phase of it (and
// passes on what it does not handle). The views are not kept alive: a finger whose view has
// gone is lifted without telling anyone. Main thread only.
class Finger {
  public:
    // Lands at the window point; false (and nothing heard) when no view takes touches there.
    // A finger still down is cancelled first.
    bool down(Window& window, gfx::Point windowPoint);
    // False when the finger is not down or its view has gone.
    bool move(gfx::Point windowPoint);
    bool up(gfx::Point windowPoint);
    bool cancel();

    bool isDown() const { return down_; }
    // The window the finger landed on (while it is down).
    const Window* window() const { return down_ ? window_ : nullptr; }
    // The view the finger landed on while it is down, else nullptr.
    View* view() const;

  private:
    enum class Phase { Moved, Ended, Cancelled };
    bool send(Phase phase, gfx::Point windowPoint);

    bool down_ = false;
    // The window itself has no owner to share; any other view is watched through its superview.
    Window* window_ = nullptr;
    bool onWindow_ = false;
    std::weak_ptr<View> view_;
    Touch touch_;
};

}  // namespace ui
