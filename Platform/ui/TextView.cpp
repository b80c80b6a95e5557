/*
 * Connects the shared editing object to a multi-line view: questions go to the delegate, consent
 * being assumed without one, and reports follow to it. A tap starts the editing, and drawing wraps
 * the text from the top.
 */
#include "Platform/ui/TextView.h"

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/ui/TextDrawing.h"
#include "Platform/ui/TextViewDelegate.h"

namespace ui {

bool TextView::canBeginEditing() {
    return editable_ && (!delegate_ || delegate_->textViewShouldBeginEditing(*this));
}

void TextView::didBeginEditing() {
    if (delegate_) delegate_->textViewDidBeginEditing(*this);
}

bool TextView::shouldEndEditing() {
    return !delegate_ || delegate_->textViewShouldEndEditing(*this);
}

// The flag is not needed, since the delegate is told in either case and no control events are
// sent.
void TextView::didEndEditing(bool) {
    if (delegate_) delegate_->textViewDidEndEditing(*this);
}

bool TextView::shouldChangeText(TextRange range, const std::string& replacement) {
    return !delegate_ || delegate_->shouldChangeText(*this, range, replacement);
}

void TextView::didChangeText() {
    // The delegate hears before the notification's observers, so they see whatever it changed in
    // response.
    if (delegate_) delegate_->textViewDidChange(*this);
    fnd::NotificationCenter::defaultCenter().post(TextDidChangeNotification, this);
}

void TextView::touchesEnded(const std::vector<Touch>& touches) {
    // A drag scrolls the text; a tap starts editing it.
    const bool dragged = isDragging();
    // The drag state is read before this call because the base class may clear it when the touch
    // ends.
    ScrollView::touchesEnded(touches);
    if (!dragged) becomeFirstResponder();
}

void TextView::didMoveToWindow() {
    editing_.viewMovedToWindow();
}

void TextView::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    TextStyle style;
    style.font = font_;
    style.color = textColor_;
    style.alignment = alignment_;
    style.lines = 0;
    style.lineBreak = gfx::LineBreakMode::WordWrap;
    style.vertical = VerticalAlignment::Top;
    // The margins are 5 at each side and 8 above and below: a 100 by 50 rectangle leaves 90 by 34
    // for text.
    drawText(canvas, text(), rect.insetBy(5, 8), style);
}

void TextView::setDelegate(TextViewDelegate* d) {
    delegate_ = d;
}

}  // namespace ui
