/*
 * Answers the shared editing object's questions for a one-line field, passes on its reports and
 * draws the result. Questions go to the delegate, and a missing delegate counts as consent. When
 * editing begins or ends the delegate hears first and control events follow, while a text change
 * goes out as an event and then a notification.
 */
#include "Platform/ui/TextField.h"

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/ui/TextDrawing.h"
#include "Platform/ui/TextFieldDelegate.h"

namespace ui {

bool TextField::canBeginEditing() {
    return isEnabled() && (!delegate_ || delegate_->textFieldShouldBeginEditing(*this));
}

void TextField::didBeginEditing() {
    // Cleared before anyone is told, so the delegate and the targets already see an empty field.
    // Setting the text directly asks no permission and sends no EditingChanged.
    if (clearsOnBegin_) editing_.setText({});
    if (delegate_) delegate_->textFieldDidBeginEditing(*this);
    sendActions(EditingDidBegin);
}

bool TextField::shouldEndEditing() {
    return !delegate_ || delegate_->textFieldShouldEndEditing(*this);
}

void TextField::didEndEditing(bool leftWindow) {
    if (delegate_) delegate_->textFieldDidEndEditing(*this);
    // A field that has left its window still tells its delegate, but its targets get no event.
    if (!leftWindow) sendActions(EditingDidEnd);
}

bool TextField::shouldChangeText(TextRange range, const std::string& replacement) {
    return !delegate_ || delegate_->shouldChangeCharacters(*this, range, replacement);
}

void TextField::didChangeText() {
    sendActions(EditingChanged);
    fnd::NotificationCenter::defaultCenter().post(TextDidChangeNotification, this);
}

bool TextField::userReturn() {
    if (!isEditing()) return false;
    if (delegate_ && !delegate_->textFieldShouldReturn(*this)) return false;
    // Nothing here ends the editing: that is left to the delegate or to the targets of this event.
    sendActions(EditingDidEndOnExit);
    return true;
}

void TextField::touchUpInside(gfx::Point) {
    // The result is ignored, so TouchUpInside is sent even when editing was refused.
    becomeFirstResponder();
    sendActions(TouchUpInside);
}

void TextField::didMoveToWindow() {
    editing_.viewMovedToWindow();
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
    style.font = fittedFont();
    style.alignment = alignment_;
    style.lineBreak = gfx::LineBreakMode::Clip;
    // One asterisk stands for each UTF-16 unit, so an emoji coded as a pair shows two. The
    // placeholder is put in afterwards and stays readable.
    std::string shown = secure_ ? std::string(utf16Length(text()), '*') : text();
    if (shown.empty()) {
        shown = placeholder_;
        // Fainter than a value, yet 4.5:1 on a white field.
        style.color = gfx::Color::grey(0.45);
    } else {
        style.color = textColor_;
    }
    drawText(canvas, shown, textRect(), style);
}

std::string TextField::describe() const {
    std::string d = "\"" + text() + "\"";
    if (text().empty() && !placeholder_.empty()) d += " placeholder \"" + placeholder_ + "\"";
    if (isEditing()) d += " editing";
    return d;
}

void TextField::setDelegate(TextFieldDelegate* d) {
    delegate_ = d;
}

}  // namespace ui
