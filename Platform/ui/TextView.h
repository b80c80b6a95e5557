/*
 * Combines a scrolling view with the shared editing object to make an editable block of text. The
 * text, keyboard type and editing state live in that object, and the public methods forward to it.
 * It calls back through the privately inherited owner interface, where the view consults its
 * delegate, so callers cannot reach those hooks through the view itself.
 */
#pragma once

#include <string>

#include "Platform/foundation/WeakLink.h"
#include "Platform/graphics/Font.h"
#include "Platform/graphics/TextAlignment.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextEditing.h"
#include "Platform/ui/TextRange.h"

namespace ui {

class TextViewDelegate;

// Several lines of text, editable unless told otherwise. The user's edits go through the
// delegate's shouldChangeText, then textViewDidChange and TextDidChangeNotification.
class TextView : public ScrollView, private TextEditing::Owner {
  public:
    static constexpr const char* TextDidChangeNotification = "TextViewTextDidChange";

    TextView() = default;
    explicit TextView(const gfx::Rect& frame) : ScrollView(frame) {}

    const std::string& text() const { return editing_.text(); }
    // Goes straight to the stored text: the delegate is not asked and no change is reported.
    void setText(const std::string& text) { editing_.setText(text); }
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& f) { font_ = f; }
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& c) { textColor_ = c; }
    gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment a) { alignment_ = a; }
    bool isEditable() const { return editable_; }
    // Read when editing is about to begin, so turning it off does not by itself end editing under
    // way.
    void setEditable(bool on) { editable_ = on; }
    KeyboardType keyboardType() const { return editing_.keyboardType(); }
    void setKeyboardType(KeyboardType k) { editing_.setKeyboardType(k); }
    TextViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TextViewDelegate* d);

    bool isEditing() const { return editing_.isEditing(); }
    // False when the view is not editable or is in no window, or when the delegate or the view
    // being edited refuses.
    bool becomeFirstResponder() { return editing_.begin(); }
    bool isFirstResponder() const override { return editing_.isEditing(); }
    bool resignFirstResponder() override { return editing_.end(); }
    // The range counts UTF-16 units. False when the view is not being edited, the range is outside
    // the text or the delegate refuses.
    bool userReplace(TextRange range, const std::string& replacement) {
        return editing_.replace(range, replacement);
    }

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    std::string describe() const override { return "\"" + text() + "\""; }
    void touchesEnded(const std::vector<Touch>& touches) override;

  protected:
    void didMoveToWindow() override;

  private:
    bool canBeginEditing() override;
    void didBeginEditing() override;
    bool shouldEndEditing() override;
    void didEndEditing(bool leftWindow) override;
    bool shouldChangeText(TextRange range, const std::string& replacement) override;
    void didChangeText() override;

    gfx::Font font_ = gfx::Font::system(12);
    gfx::Color textColor_ = gfx::Color::black();
    gfx::TextAlignment alignment_ = gfx::TextAlignment::Left;
    bool editable_ = true;
    // The link does not own the delegate, so whoever sets one keeps it alive.
    fnd::WeakLink<TextViewDelegate> delegate_;
    // The view passes itself twice, as the view and as the owner, and both are kept as references.
    // Being the last member, this is destroyed first, while the other members and the base view
    // still exist for its destructor to use.
    TextEditing editing_{*this, *this};
};

}  // namespace ui
