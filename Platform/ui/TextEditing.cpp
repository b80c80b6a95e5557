#include "Platform/ui/TextEditing.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/KeyboardFilter.h"
#include "Platform/ui/Window.h"

namespace ui {
namespace {

// Says why a number field refused a key, in an alert over whatever the window shows, as a
// refused value is said; none when the window shows no screen.
std::shared_ptr<AlertController> tellRefusal(Window& window, const std::string& reason) {
    ViewController* presenter = window.rootViewController();
    if (presenter == nullptr) return nullptr;
    while (presenter->presentedViewController() != nullptr)
        presenter = presenter->presentedViewController();
    auto alert = std::make_shared<AlertController>("", reason, AlertController::Style::Alert);
    alert->addAction({fnd::localized("OK"), AlertAction::Style::Cancel, nullptr});
    presenter->presentViewController(alert, true);
    return alert;
}

}  // namespace

bool takesNumberEdit(const std::string& text, TextRange range, const std::string& replacement,
                     fnd::NumberEntry entry) {
    const auto changed = replaceUtf16Range(text, range, replacement);
    return changed && fnd::TypedNumber::typingFault(*changed, entry) == fnd::NumberFault::None;
}

void TextEditing::setKeyboardType(KeyboardType k) {
    keyboard_ = k;
    number_ = k == KeyboardType::NumberPad    ? std::optional(fnd::NumberEntry{.whole = true})
              : k == KeyboardType::DecimalPad ? std::optional(fnd::NumberEntry{})
                                              : std::nullopt;
}

TextEditing::~TextEditing() {
    if (!editing_) return;
    if (Window* w = view_.window(); w && w->firstResponder() == &view_)
        w->setFirstResponder(nullptr);
}

bool TextEditing::begin() {
    if (editing_) return true;
    Window* w = view_.window();
    if (!w || !owner_.canBeginEditing()) return false;
    // Keys typed while the refusal is said would begin the editing again and be kept ("1.5"
    // read as 15): the field waits for its answer.
    if (auto refusal = refusal_.lock(); refusal && refusal->presentingViewController())
        return false;
    editing_ = true;
    afterRefusedKey_ = false;
    if (!w->handOverFirstResponder(view_)) {
        editing_ = false;
        return false;
    }
    owner_.didBeginEditing();
    return true;
}

bool TextEditing::end() {
    if (!editing_) return true;
    if (!owner_.shouldEndEditing()) return false;
    editing_ = false;
    if (Window* w = view_.window(); w && w->firstResponder() == &view_)
        w->setFirstResponder(nullptr);
    owner_.didEndEditing(false);
    return true;
}

bool TextEditing::replace(TextRange range, const std::string& replacement) {
    if (!editing_) return false;
    if (number_) return replaceNumber(range, replacement);
    auto changed = replaceUtf16Range(text_, range, replacement);
    if (!changed) return false;
    if (!keyboardCanType(keyboard_, replacement)) return false;
    if (!owner_.shouldChangeText(range, replacement)) return false;
    text_ = *changed;
    owner_.didChangeText();
    return true;
}

bool TextEditing::replaceNumber(TextRange range, const std::string& typed) {
    const std::string replacement = fnd::TypedNumber::asciiDigits(typed);
    auto changed = replaceUtf16Range(text_, range, replacement);
    if (!changed) return false;
    const auto fault = fnd::TypedNumber::typingFault(*changed, *number_);
    if (fault != fnd::NumberFault::None) {
        if (!afterRefusedKey_) refuse(fnd::TypedNumber::reason(fault, *number_));
        afterRefusedKey_ = true;
        return false;
    }
    // The digits typed after a key the field refused would make another number of them ("1.5"
    // read as 15): they are refused as well until the person deletes.
    if (afterRefusedKey_ && !replacement.empty()) return false;
    if (!owner_.shouldChangeText(range, replacement)) return false;
    afterRefusedKey_ = false;
    text_ = *changed;
    owner_.didChangeText();
    return true;
}

void TextEditing::refuse(const std::string& reason) {
    // After the edit that typed it: the keyboard goes with the alert, and the field takes
    // digits again once tapped.
    fnd::mainLoop().performAfter(
        0,
        [this, reason] {
            Window* w = view_.window();
            if (!w) return;
            end();
            refusal_ = tellRefusal(*w, reason);
        },
        lifetime_.token());
}

void TextEditing::viewMovedToWindow() {
    if (editing_ && !view_.window()) {
        editing_ = false;
        owner_.didEndEditing(true);
    }
}

}  // namespace ui
