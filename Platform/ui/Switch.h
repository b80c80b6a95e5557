#pragma once

#include "Platform/ui/Control.h"

namespace ui {

// An on/off switch; the user's flip sends ValueChanged, setting it in code does not.
class Switch : public Control {
  public:
    Switch();
    explicit Switch(const gfx::Rect& frame);

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false) { on_ = on; }
    const gfx::Color& onTintColor() const { return onTint_; }
    void setOnTintColor(const gfx::Color& c) { onTint_ = c; }

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    std::string describe() const override { return on_ ? "on" : "off"; }

  protected:
    void touchUpInside(gfx::Point location) override;

  private:
    bool on_ = false;
    gfx::Color onTint_ = gfx::Color::rgb255(76, 217, 100);
};

}  // namespace ui
