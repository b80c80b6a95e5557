#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/TypedNumber.h"
#include "Platform/foundation/WeakLink.h"
#include "Platform/graphics/Font.h"
#include "Platform/graphics/TextAlignment.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/TextEditing.h"
#include "Platform/ui/TextRange.h"

namespace ui {

class TextFieldDelegate;

// One line of editable text. Setting the text in code reports nothing; the user's edits go
// through the delegate's shouldChangeCharacters, then send EditingChanged and post
// TextDidChangeNotification with the field as sender.
class TextField : public Control, private TextEditing::Owner {
  public:
    static constexpr const char* TextDidChangeNotification = "TextFieldTextDidChange";
    enum class BorderStyle { None, Line, Bezel, RoundedRect };

    TextField() = default;
    explicit TextField(const gfx::Rect& frame) : Control(frame) {}

    const std::string& text() const { return editing_.text(); }
    void setText(const std::string& text) { editing_.setText(text); }
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& p) { placeholder_ = p; }
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& f) { font_ = f; }
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& c) { textColor_ = c; }
    gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment a) { alignment_ = a; }
    BorderStyle borderStyle() const { return border_; }
    void setBorderStyle(BorderStyle b) { border_ = b; }
    KeyboardType keyboardType() const { return editing_.keyboardType(); }
    void setKeyboardType(KeyboardType k) { editing_.setKeyboardType(k); }
    // What a number field takes (`TextEditing::setNumberEntry`); none for text.
    const std::optional<fnd::NumberEntry>& numberEntry() const { return editing_.numberEntry(); }
    void setNumberEntry(std::optional<fnd::NumberEntry> entry) { editing_.setNumberEntry(entry); }
    bool autocorrects() const { return autocorrects_; }
    void setAutocorrects(bool on) { autocorrects_ = on; }
    bool autocapitalizes() const { return autocapitalizes_; }
    void setAutocapitalizes(bool on) { autocapitalizes_ = on; }
    bool clearsOnBeginEditing() const { return clearsOnBegin_; }
    void setClearsOnBeginEditing(bool on) { clearsOnBegin_ = on; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool on) { secure_ = on; }
    bool adjustsFontSizeToFitWidth() const { return shrinks_; }
    void setAdjustsFontSizeToFitWidth(bool on) { shrinks_ = on; }
    TextFieldDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TextFieldDelegate* d);

    // Side views (a unit, a button) at the left and right ends, shown as their modes say; the
    // text runs between them. (TextField+SideViews.cpp)
    enum class ViewMode { Never, WhileEditing, UnlessEditing, Always };
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> view);
    ViewMode leftViewMode() const { return leftMode_; }
    void setLeftViewMode(ViewMode mode);
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> view);
    ViewMode rightViewMode() const { return rightMode_; }
    void setRightViewMode(ViewMode mode);
    // Where a shown right view goes within the bounds: by default at the right end, centred
    // vertically in its own size. A field class may place it otherwise.
    virtual gfx::Rect rightViewRectForBounds(const gfx::Rect& bounds) const;
    // The smallest size the font shrinks to when it adjusts to fit the width.
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double size) { minimumFontSize_ = size; }
    // Where the text goes: the bounds less the border's margin and the shown side views.
    gfx::Rect textRect() const;
    // The font the text (the placeholder while there is none) is drawn in: shrunk in whole
    // points, not below the minimum size, until it fits the text rectangle, when the field
    // adjusts its font size.
    gfx::Font fittedFont() const;
    void layoutSubviews() override;

    bool isEditing() const { return editing_.isEditing(); }
    // False when the field is disabled or in no window, or the delegate or the field being
    // edited refuses.
    bool becomeFirstResponder() { return editing_.begin(); }
    bool isFirstResponder() const override { return editing_.isEditing(); }
    bool resignFirstResponder() override { return editing_.end(); }

    // The user's edit of the range; false when not editing, the range is outside the text, the
    // keyboard cannot type the replacement or the delegate refuses.
    bool userReplace(TextRange range, const std::string& replacement) {
        return editing_.replace(range, replacement);
    }
    // The user presses the return key; true when the delegate agreed.
    bool userReturn();

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    std::string describe() const override;

  protected:
    void touchUpInside(gfx::Point location) override;
    void didMoveToWindow() override;

  private:
    bool canBeginEditing() override;
    void didBeginEditing() override;
    bool shouldEndEditing() override;
    void didEndEditing(bool leftWindow) override;
    bool shouldChangeText(TextRange range, const std::string& replacement) override;
    void didChangeText() override;

    bool showsSideView(const std::shared_ptr<View>& view, ViewMode mode) const;
    void followEditingForSideViews();

    std::string placeholder_;
    gfx::Font font_ = gfx::Font::system(17);
    gfx::Color textColor_ = gfx::Color::black();
    gfx::TextAlignment alignment_ = gfx::TextAlignment::Left;
    BorderStyle border_ = BorderStyle::None;
    bool autocorrects_ = true;
    bool autocapitalizes_ = true;
    bool clearsOnBegin_ = false;
    bool secure_ = false;
    bool shrinks_ = false;
    fnd::WeakLink<TextFieldDelegate> delegate_;
    TextEditing editing_{*this, *this};
    std::shared_ptr<View> leftView_;
    std::shared_ptr<View> rightView_;
    ViewMode leftMode_ = ViewMode::Never;
    ViewMode rightMode_ = ViewMode::Never;
    double minimumFontSize_ = 0;
    bool followsEditing_ = false;
};

}  // namespace ui
