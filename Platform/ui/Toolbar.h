#pragma once

#include "Platform/ui/View.h"

namespace ui {

// A bar of buttons (its subviews), each centred in an equal share of the width.
class Toolbar : public View {
  public:
    Toolbar();
    explicit Toolbar(const gfx::Rect& frame);

    void layoutSubviews() override;
    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
};

}  // namespace ui
