/*
 * Places the right view: a field 120 by 36 gives x 80, width 37 and height 30.
 */
#include "Classes/exlog/TimerTextField.h"

gfx::Rect TimerTextField::rightViewRectForBounds(const gfx::Rect& bounds) const {
    return {bounds.width - 40, 3, 37, bounds.height - 6};
}
