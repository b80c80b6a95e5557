/*
 * Places up to two accessory views at the ends of a one-line field and works out the rectangle and
 * font that remain for its text. The setters swap a view or mode and ask for layout;
 * layoutSubviews then hides or shows the views and moves them, while the text rectangle and font
 * are computed afresh on each call. One visibility test serves both sides, so the text gives way
 * just to the views that are shown.
 */
#include <algorithm>

#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/TextField.h"

namespace ui {

void TextField::setLeftView(std::shared_ptr<View> view) {
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) addSubview(leftView_);
    followEditingForSideViews();
    setNeedsLayout();
}

void TextField::setLeftViewMode(ViewMode mode) {
    leftMode_ = mode;
    followEditingForSideViews();
    setNeedsLayout();
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_) addSubview(rightView_);
    followEditingForSideViews();
    setNeedsLayout();
}

void TextField::setRightViewMode(ViewMode mode) {
    rightMode_ = mode;
    followEditingForSideViews();
    setNeedsLayout();
}

// Side views that depend on editing are placed again when editing begins or ends.
void TextField::followEditingForSideViews() {
    // The setters all come here, so the flag keeps the field from registering more than once. Its
    // address doubles as the target's key, and the handler captures nothing because it is given
    // the field.
    if (followsEditing_) return;
    followsEditing_ = true;
    addTarget(&followsEditing_, EditingDidBegin | EditingDidEnd,
              [](Control& field) { field.setNeedsLayout(); });
}

bool TextField::showsSideView(const std::shared_ptr<View>& view, ViewMode mode) const {
    if (!view) return false;
    switch (mode) {
        case ViewMode::Always:
            return true;
        case ViewMode::WhileEditing:
            return isEditing();
        case ViewMode::UnlessEditing:
            return !isEditing();
        default:
            return false;
    }
}

gfx::Rect TextField::textRect() const {
    const gfx::Rect b = bounds();
    const gfx::Rect r = b.insetBy(borderStyle() == BorderStyle::None ? 0 : 7, 0);
    double left = r.x, right = r.maxX();
    // The border margin and the view's width overlap rather than add up: in a bordered field a
    // view 5 wide leaves the text starting at 7, one 30 wide moves it to 30.
    if (showsSideView(leftView_, leftMode_)) left = std::max(left, b.x + leftView_->frame().width);
    if (showsSideView(rightView_, rightMode_)) right = std::min(right, rightViewRectForBounds(b).x);
    // Side views that together are wider than the field would give a negative width, so it stops
    // at zero.
    return {left, r.y, std::max(0.0, right - left), r.height};
}

gfx::Font TextField::fittedFont() const {
    const gfx::Font& f = font();
    // The placeholder, while it stands in the text's place, fits as the text does.
    const std::string& shown = text().empty() ? placeholder_ : text();
    if (!adjustsFontSizeToFitWidth() || shown.empty()) return f;
    const auto& m = gfx::textMeasurer();
    const double available = textRect().width;
    if (m.width(shown, f) <= available) return f;
    // A minimum below one point, such as the default 0, counts as 1, so the search stays at
    // positive sizes.
    const double least = std::max(minimumFontSize_, 1.0);
    // Whole-point steps keep the result stable whatever the measurer.
    for (double size = f.size - 1; size >= least; size -= 1) {
        if (m.width(shown, f.withSize(size)) <= available) return f.withSize(size);
    }
    // Reached when no step fitted: from 17 with a minimum of 12.5 the loop tries 16 to 13 and this
    // gives 12.5, even if the text is still too wide. Taking the smaller value keeps a font
    // already below the minimum from growing.
    return f.withSize(std::min(f.size, least));
}

gfx::Rect TextField::rightViewRectForBounds(const gfx::Rect& b) const {
    const gfx::Size s = rightView_ ? rightView_->frame().size() : gfx::Size{};
    return {b.maxX() - s.width, b.y + (b.height - s.height) / 2, s.width, s.height};
}

void TextField::layoutSubviews() {
    const gfx::Rect b = bounds();
    if (leftView_) {
        leftView_->setHidden(!showsSideView(leftView_, leftMode_));
        const gfx::Size s = leftView_->frame().size();
        leftView_->setFrame({b.x, b.y + (b.height - s.height) / 2, s.width, s.height});
    }
    if (rightView_) {
        rightView_->setHidden(!showsSideView(rightView_, rightMode_));
        rightView_->setFrame(rightViewRectForBounds(b));
    }
}

}  // namespace ui
