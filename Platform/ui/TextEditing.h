#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/TypedNumber.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/TextRange.h"

namespace ui {

class AlertController;
class View;

// Whether a number field's text with `range` replaced may still become a number of the entry
// (`fnd::TypedNumber::typingFault`): what a field's delegate takes besides its own limits. False
// for a range outside the text.
bool takesNumberEdit(const std::string& text, TextRange range, const std::string& replacement,
                     fnd::NumberEntry entry);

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
    // The number pad's fields take whole numbers and the decimal pad's decimals, none negative,
    // unless told otherwise after; another keyboard makes a text field until told otherwise.
    void setKeyboardType(KeyboardType k);
    // A number field (whatever its keyboard: the tablet's has letters) takes only what
    // `fnd::TypedNumber` reads as a number of the entry; none for a text field.
    const std::optional<fnd::NumberEntry>& numberEntry() const { return number_; }
    void setNumberEntry(std::optional<fnd::NumberEntry> entry) { number_ = entry; }
    bool isEditing() const { return editing_; }

    // False when the view is in no window, the owner refuses or the view being edited does, and
    // while the alert that says why a key was refused is shown.
    bool begin();
    bool end();
    // The user's edit of the range; false when not editing, the range is outside the text, the
    // keyboard has no keys for the replacement or the owner refuses. Digits of other scripts
    // are typed as 0-9. A number field that refuses a key (a second mark, a minus, a letter)
    // says why in an alert and ends the editing; until then, and until the next deletion or
    // editing, it refuses what is typed after it ("1.5" is never 15, "1e4" never 14).
    bool replace(TextRange range, const std::string& replacement);
    // To be called when the view joins or leaves a window: leaving ends the editing at once.
    void viewMovedToWindow();

  private:
    void refuse(const std::string& reason);
    bool replaceNumber(TextRange range, const std::string& replacement);

    View& view_;
    Owner& owner_;
    std::string text_;
    KeyboardType keyboard_ = KeyboardType::Default;
    bool editing_ = false;
    std::optional<fnd::NumberEntry> number_;
    bool afterRefusedKey_ = false;
    // The alert that says why a key was refused, while it lives.
    std::weak_ptr<AlertController> refusal_;
    fnd::Lifetime lifetime_;
};

}  // namespace ui
