#include "Platform/ui/TextField.h"

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/ui/TextDrawing.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/Window.h"

namespace ui {

TextField::~TextField() {
    // A window must not keep pointing at a field that is gone.
    if (editing_) {
        if (Window* w = window(); w && w->firstResponder() == this) w->setFirstResponder(nullptr);
    }
}

bool TextField::becomeFirstResponder() {
    if (editing_) return true;
    Window* w = window();
    if (!w || !isEnabled()) return false;
    if (delegate_ && !delegate_->textFieldShouldBeginEditing(*this)) return false;
    if (View* other = w->firstResponder(); other && !other->resignFirstResponder()) return false;
    editing_ = true;
    w->setFirstResponder(this);
    if (clearsOnBegin_) text_.clear();
    if (delegate_) delegate_->textFieldDidBeginEditing(*this);
    sendActions(EditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!editing_) return true;
    if (delegate_ && !delegate_->textFieldShouldEndEditing(*this)) return false;
    editing_ = false;
    if (Window* w = window(); w && w->firstResponder() == this) w->setFirstResponder(nullptr);
    if (delegate_) delegate_->textFieldDidEndEditing(*this);
    sendActions(EditingDidEnd);
    return true;
}

bool TextField::userReplace(TextRange range, const std::string& replacement) {
    if (!editing_) return false;
    auto changed = replaceUtf16Range(text_, range, replacement);
    if (!changed) return false;
    if (delegate_ && !delegate_->shouldChangeCharacters(*this, range, replacement)) return false;
    text_ = *changed;
    sendActions(EditingChanged);
    fnd::NotificationCenter::defaultCenter().post(TextDidChangeNotification, this);
    return true;
}

bool TextField::userReturn() {
    if (!editing_) return false;
    if (delegate_ && !delegate_->textFieldShouldReturn(*this)) return false;
    sendActions(EditingDidEndOnExit);
    return true;
}

void TextField::touchUpInside(gfx::Point) {
    becomeFirstResponder();
    sendActions(TouchUpInside);
}

void TextField::didMoveToWindow() {
    if (editing_ && !window()) {
        editing_ = false;
        if (delegate_) delegate_->textFieldDidEndEditing(*this);
    }
}

void TextField::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    if (border_ == BorderStyle::RoundedRect) {
        canvas.setFillColor(gfx::Color::white());
        canvas.setStrokeColor(gfx::Color::grey(0.8));
        canvas.setLineWidth(1);
        canvas.beginPath();
        canvas.addRoundedRect(rect.insetBy(0.5, 0.5), 5);
        canvas.fillAndStrokePath();
    } else if (border_ != BorderStyle::None) {
        canvas.setStrokeColor(gfx::Color::grey(0.3));
        canvas.setLineWidth(1);
        canvas.strokeRect(rect.insetBy(0.5, 0.5));
    }
    TextStyle style;
    style.font = font_;
    style.alignment = alignment_;
    style.lineBreak = gfx::LineBreakMode::Clip;
    std::string shown = secure_ ? std::string(utf16Length(text_), '*') : text_;
    if (shown.empty()) {
        shown = placeholder_;
        style.color = gfx::Color::grey(0.7);
    } else {
        style.color = textColor_;
    }
    drawText(canvas, shown, rect.insetBy(border_ == BorderStyle::None ? 0 : 7, 0), style);
}

std::string TextField::describe() const {
    std::string d = "\"" + text_ + "\"";
    if (text_.empty() && !placeholder_.empty()) d += " placeholder \"" + placeholder_ + "\"";
    if (editing_) d += " editing";
    return d;
}

}  // namespace ui
