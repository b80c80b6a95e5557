#include "Platform/ui/TextView.h"

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/ui/TextDrawing.h"
#include "Platform/ui/TextViewDelegate.h"
#include "Platform/ui/Window.h"

namespace ui {

TextView::~TextView() {
    if (editing_) {
        if (Window* w = window(); w && w->firstResponder() == this) w->setFirstResponder(nullptr);
    }
}

bool TextView::becomeFirstResponder() {
    if (editing_) return true;
    Window* w = window();
    if (!w || !editable_) return false;
    if (delegate_ && !delegate_->textViewShouldBeginEditing(*this)) return false;
    if (View* other = w->firstResponder(); other && !other->resignFirstResponder()) return false;
    editing_ = true;
    w->setFirstResponder(this);
    if (delegate_) delegate_->textViewDidBeginEditing(*this);
    return true;
}

bool TextView::resignFirstResponder() {
    if (!editing_) return true;
    if (delegate_ && !delegate_->textViewShouldEndEditing(*this)) return false;
    editing_ = false;
    if (Window* w = window(); w && w->firstResponder() == this) w->setFirstResponder(nullptr);
    if (delegate_) delegate_->textViewDidEndEditing(*this);
    return true;
}

bool TextView::userReplace(TextRange range, const std::string& replacement) {
    if (!editing_) return false;
    auto changed = replaceUtf16Range(text_, range, replacement);
    if (!changed) return false;
    if (delegate_ && !delegate_->shouldChangeText(*this, range, replacement)) return false;
    text_ = *changed;
    if (delegate_) delegate_->textViewDidChange(*this);
    fnd::NotificationCenter::defaultCenter().post(TextDidChangeNotification, this);
    return true;
}

void TextView::touchesEnded(const std::vector<Touch>&) {
    becomeFirstResponder();
}

void TextView::didMoveToWindow() {
    if (editing_ && !window()) {
        editing_ = false;
        if (delegate_) delegate_->textViewDidEndEditing(*this);
    }
}

void TextView::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    TextStyle style;
    style.font = font_;
    style.color = textColor_;
    style.alignment = alignment_;
    style.lines = 0;
    style.lineBreak = gfx::LineBreakMode::WordWrap;
    style.vertical = VerticalAlignment::Top;
    drawText(canvas, text_, rect.insetBy(5, 8), style);
}

}  // namespace ui
