/*
 * Follows one finger from land through move to lift, and reports by how many rows its column
 * turns. Column, row height and start are fixed at landing, so later moves need no layout.
 */
#include "Platform/ui/WheelFinger.h"

#include <cmath>

#include "Platform/ui/Touch.h"
#include "Platform/ui/WheelLayout.h"

namespace ui {

bool WheelFinger::land(const WheelLayout& layout, gfx::Point p) {
    column_ = layout.columnAt(p.x);
    down_ = column_ >= 0;
    if (!down_) return false;
    dragging_ = false;
    rowHeight_ = layout.column(column_).rowHeight;
    landedRow_ = layout.rowOffsetAt(column_, p.y);
    start_ = p;
    rows_ = 0;
    return true;
}

bool WheelFinger::move(gfx::Point p) {
    if (!down_) return false;
    // The slop is tested until the drag begins; a finger that then returns to its start is still a
    // drag, not a tap.
    if (!dragging_ && std::hypot(p.x - start_.x, p.y - start_.y) < kTouchSlop) return false;
    dragging_ = true;
    // Moving up counts positive: 50 up with rows of 32 is 1.56, rounded to 2.
    const int rows = static_cast<int>(std::lround((start_.y - p.y) / rowHeight_));
    if (rows == rows_) return false;
    rows_ = rows;
    return true;
}

std::optional<WheelFinger::Turn> WheelFinger::lift(gfx::Point p) {
    if (!down_) return std::nullopt;
    move(p);
    down_ = false;
    if (dragging_) {
        if (rows_ == 0) return std::nullopt;
        return Turn{column_, rows_, false};
    }
    if (!landedRow_ || *landedRow_ == 0) return std::nullopt;
    return Turn{column_, *landedRow_, true};
}

std::optional<WheelFinger::Turn> WheelFinger::dragTurn() const {
    if (!down_ || !dragging_ || rows_ == 0) return std::nullopt;
    return Turn{column_, rows_, false};
}

}  // namespace ui
