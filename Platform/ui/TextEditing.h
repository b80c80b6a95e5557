#pragma once

#include <memory>
#include <string>

#include "Platform/foundation/Lifetime.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/TextRange.h"

namespace ui {

class AlertController;
class View;

// The text, keyboard focus and typing shared by one-line fields and text views. The view that
// holds it answers what its delegate decides and reports what happened in its own way.
class TextEditing {
  public:
    class Owner {
      public:
        // The view may edit now (enabled or editable, and its delegate agrees).
        virtual bool canBeginEditing() = 0;
        virtual void didBeginEditing() = 0;
        virtual bool shouldEndEditing() = 0;
        // `leftWindow`: the view left its window while being edited, whatever was agreed.
        virtual void didEndEditing(bool leftWindow) = 0;
        virtual bool shouldChangeText(TextRange range, const std::string& replacement) = 0;
        virtual void didChangeText() = 0;

      protected:
        ~Owner() = default;
    };

    TextEditing(View& view, Owner& owner) : view_(view), owner_(owner) {}
    // A window must not keep pointing at a view that is gone.
    ~TextEditing();
    TextEditing(const TextEditing&) = delete;
    TextEditing& operator=(const TextEditing&) = delete;

    const std::string& text() const { return text_; }
    void setText(const std::string& text) { text_ = text; }
    KeyboardType keyboardType() const { return keyboard_; }
    void setKeyboardType(KeyboardType k) { keyboard_ = k; }
    bool isEditing() const { return editing_; }

    // False when the view is in no window, the owner refuses or the view being edited does, and
    // while the alert that says why a decimal mark was refused is shown.
    bool begin();
    bool end();
    // The user's edit of the range; false when not editing, the range is outside the text, the
    // keyboard has no keys for the replacement or the owner refuses. A number pad that refuses a
    // decimal mark says why in an alert and ends the editing; until then, and until the next
    // deletion or editing, it refuses what is typed after the mark ("1.5" is never 15).
    bool replace(TextRange range, const std::string& replacement);
    // To be called when the view joins or leaves a window: leaving ends the editing at once.
    void viewMovedToWindow();

  private:
    void refuseMark();

    View& view_;
    Owner& owner_;
    std::string text_;
    KeyboardType keyboard_ = KeyboardType::Default;
    bool editing_ = false;
    bool afterRefusedMark_ = false;
    // The alert that says why a decimal mark was refused, while it lives.
    std::weak_ptr<AlertController> refusal_;
    fnd::Lifetime lifetime_;
};

}  // namespace ui
