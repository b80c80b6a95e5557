/*
 * Checks the texts typed on the account screens and shows the outcome on the field's label. The
 * plain checks look at the text alone; the overloads with a label send that answer through mark,
 * which colours the label and returns the answer unchanged, so a caller can colour and test in one
 * step. The alerts are separate calls, left to the screen.
 */
#include "Classes/server/KVServerInput.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "Classes/context/KVUiServices.h"
#include "Classes/entities/Utf16Text.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Label.h"

namespace {

constexpr int kMinEmailLength = 6;

void okAlert(const char* title, const char* message) {
    QZAlertManage::alert(fnd::localized(title), fnd::localized(message), nullptr,
                         fnd::localized("OK"), {})
        ->show();
}

}  // namespace

bool KVServerInput::checkForSpaces(std::string_view text) {
    // Invalid UTF-8 fails here, as an empty text does.
    if (text.empty() || !isValidUtf8(text)) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        UChar32 c = 0;
        // Moves at past the whole character, which is why the loop has no step of its own.
        U8_NEXT(bytes, at, length, c);
        // The format class catches invisible characters such as the zero-width space U+200B, which
        // does not count as white space.
        if (c < 0 || u_isUWhiteSpace(c) || u_iscntrl(c) || u_charType(c) == U_FORMAT_CHAR ||
            u_charType(c) == U_LINE_SEPARATOR || u_charType(c) == U_PARAGRAPH_SEPARATOR)
            return false;
    }
    return true;
}

bool KVServerInput::checkEmailFormat(std::string_view text) {
    return utf16Length(text) >= kMinEmailLength && text.find('@') != std::string_view::npos &&
           text.find('.') != std::string_view::npos;
}

bool KVServerInput::mark(bool ok, ui::Label* label, const KVUiServices& ui) {
    if (label == nullptr) return ok;
    if (ok)
        ui.controlFactory().initHdrLbl(*label);
    else
        ui.controlFactory().initClrLbl(*label, ui.theme().clrRedText);
    return ok;
}

bool KVServerInput::checkForSpaces(std::string_view text, ui::Label* label,
                                   const KVUiServices& ui) {
    return mark(checkForSpaces(text), label, ui);
}

bool KVServerInput::checkEmailFormat(std::string_view text, ui::Label* label,
                                     const KVUiServices& ui) {
    return mark(checkEmailFormat(text), label, ui);
}

void KVServerInput::showInputErrorMessage() {
    okAlert("InpErMsgHdr", "InpErMsgTxt");
}

void KVServerInput::showEmailFormatMessage() {
    okAlert("emlWrongFmtTtl", "emlWrongFmtMsg");
}
