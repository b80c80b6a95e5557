#pragma once

#include <optional>

#include "Platform/graphics/Rect.h"

namespace ui {

// Where, in window coordinates, the control whose action runs now is drawn: what the action
// shows beside it (a sheet in a popover on a tablet) points there. Nothing outside an action.
class ActionSource {
  public:
    static std::optional<gfx::Rect> rect() { return current(); }

    // Held while a control's actions run; the previous source comes back after it.
    class Scope {
      public:
        explicit Scope(const gfx::Rect& rectInWindow) : previous_(current()) {
            current() = rectInWindow;
        }
        ~Scope() { current() = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        std::optional<gfx::Rect> previous_;
    };

  private:
    static std::optional<gfx::Rect>& current() {
        static thread_local std::optional<gfx::Rect> rect;
        return rect;
    }
};

}  // namespace ui
