#pragma once

#include "Platform/ui/TextField.h"

// The rest field of a set row: its right view, the rest timer's start button, stands 3 points
// inside the field's right end and fills its height less 3 points above and below.
class TimerTextField : public ui::TextField {
  public:
    using ui::TextField::TextField;

    gfx::Rect rightViewRectForBounds(const gfx::Rect& bounds) const override;
};
