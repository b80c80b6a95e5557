#pragma once

#include <string>

#include "Platform/graphics/Font.h"
#include "Platform/graphics/TextAlignment.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextRange.h"

namespace ui {

class TextViewDelegate;

// Several lines of text, editable unless told otherwise. The user's edits go through the
// delegate's shouldChangeText, then textViewDidChange and TextDidChangeNotification.
class TextView : public ScrollView {
  public:
    static constexpr const char* TextDidChangeNotification = "TextViewTextDidChange";

    TextView() = default;
    explicit TextView(const gfx::Rect& frame) : ScrollView(frame) {}
    ~TextView() override;

    const std::string& text() const { return text_; }
    void setText(const std::string& text) { text_ = text; }
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& f) { font_ = f; }
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& c) { textColor_ = c; }
    gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment a) { alignment_ = a; }
    bool isEditable() const { return editable_; }
    void setEditable(bool on) { editable_ = on; }
    KeyboardType keyboardType() const { return keyboard_; }
    void setKeyboardType(KeyboardType k) { keyboard_ = k; }
    TextViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TextViewDelegate* d) { delegate_ = d; }

    bool isEditing() const { return editing_; }
    bool becomeFirstResponder();
    bool isFirstResponder() const override { return editing_; }
    bool resignFirstResponder() override;
    bool userReplace(TextRange range, const std::string& replacement);

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    std::string describe() const override { return "\"" + text_ + "\""; }
    void touchesEnded(const std::vector<Touch>& touches) override;

  protected:
    void didMoveToWindow() override;

  private:
    std::string text_;
    gfx::Font font_ = gfx::Font::system(12);
    gfx::Color textColor_ = gfx::Color::black();
    gfx::TextAlignment alignment_ = gfx::TextAlignment::Left;
    bool editable_ = true;
    KeyboardType keyboard_ = KeyboardType::Default;
    TextViewDelegate* delegate_ = nullptr;
    bool editing_ = false;
};

}  // namespace ui
