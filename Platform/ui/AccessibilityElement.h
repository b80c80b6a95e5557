#pragma once

#include <string>

#include "Platform/graphics/Rect.h"

namespace ui {

class View;

// What assistive technologies read and adjust in place of a part of a view: its name, hint,
// value and place on the screen. An adjustable element answers increment and decrement.
class AccessibilityElement {
  public:
    explicit AccessibilityElement(View* container) : container_(container) {}
    virtual ~AccessibilityElement() = default;

    View* accessibilityContainer() const { return container_; }
    bool isAccessibilityElement() const { return isElement_; }
    void setIsAccessibilityElement(bool on) { isElement_ = on; }
    const std::string& accessibilityLabel() const { return label_; }
    void setAccessibilityLabel(std::string text) { label_ = std::move(text); }
    const std::string& accessibilityHint() const { return hint_; }
    void setAccessibilityHint(std::string text) { hint_ = std::move(text); }
    const std::string& accessibilityValue() const { return value_; }
    void setAccessibilityValue(std::string text) { value_ = std::move(text); }
    // In window coordinates.
    const gfx::Rect& accessibilityFrame() const { return frame_; }
    void setAccessibilityFrame(const gfx::Rect& frame) { frame_ = frame; }
    bool isAdjustable() const { return adjustable_; }
    void setAdjustable(bool on) { adjustable_ = on; }

    virtual void accessibilityIncrement() {}
    virtual void accessibilityDecrement() {}

  private:
    View* container_;
    bool isElement_ = false;
    std::string label_;
    std::string hint_;
    std::string value_;
    gfx::Rect frame_;
    bool adjustable_ = false;
};

}  // namespace ui
