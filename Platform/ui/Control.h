#pragma once

#include <functional>
#include <vector>

#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/View.h"

namespace ui {

enum class HorizontalAlignment { Center, Left, Right, Fill };
enum class VerticalAlignment { Center, Top, Bottom, Fill };

// A view that reports user events to targets. A target is identified by its address only, so
// that a screen can remove all of its actions at once.
class Control : public View {
  public:
    using Action = std::function<void(Control&)>;

    using View::View;

    void addTarget(const void* target, unsigned events, Action action);
    // Removes the target's actions for those events; a null target removes every target's.
    void removeTarget(const void* target, unsigned events);
    // The number of actions registered for any of the events.
    size_t actionCount(unsigned events) const;
    // Runs the actions of the events in the order they were added.
    void sendActions(unsigned events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    // The current state's bits (disabled wins over highlighted in looks).
    unsigned state() const;

    HorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(HorizontalAlignment a) { hAlign_ = a; }
    VerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    void setContentVerticalAlignment(VerticalAlignment a) { vAlign_ = a; }

    // A finger down highlights and sends TouchDown; lifting it inside the bounds sends
    // TouchUpInside through touchUpInside(), which subclasses extend, and outside TouchUpOutside.
    // A control that tracks the finger (beginTracking said so) hears every move; one that does
    // not (a button) lets a finger that moves past the slop go on to its parent, so that a drag
    // that starts on a button in a table scrolls the table. A disabled control passes its
    // touches on.
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;

    bool isTracking() const { return tracking_; }
    // Whether the finger of the current touch lies on the control (with a margin around it).
    bool isTouchInside() const { return touchInside_; }

  protected:
    virtual void touchUpInside(gfx::Point location);
    // Whether the control follows this finger as it moves; by default it does not.
    virtual bool beginTracking(const Touch& touch) { return false; }
    // Each move while tracking; false stops the tracking.
    virtual bool continueTracking(const Touch& touch) { return true; }
    virtual void endTracking(const Touch& touch) {}
    virtual void cancelTracking() {}

  private:
    struct Entry {
        const void* target;
        unsigned events;
        Action action;
    };
    std::vector<Entry> actions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    // The state of the finger that landed on the control.
    bool touched_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    bool passedOn_ = false;
    HorizontalAlignment hAlign_ = HorizontalAlignment::Center;
    VerticalAlignment vAlign_ = VerticalAlignment::Center;
};

}  // namespace ui
