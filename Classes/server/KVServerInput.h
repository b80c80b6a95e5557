#pragma once

#include <string_view>

class KVUiServices;
namespace ui {
class Label;
}

// The input checks of the account screens: login and password must be non-empty and free of
// white space, line breaks and control characters; an e-mail address needs at least six
// characters (UTF-16 code units) holding "@" and ".", wherever they stand.
class KVServerInput {
  public:
    static bool checkForSpaces(std::string_view text);
    static bool checkEmailFormat(std::string_view text);

    // The rule, with the field's label in the header style when it passes and red when not.
    static bool checkForSpaces(std::string_view text, ui::Label* label, const KVUiServices& ui);
    // The rule, with the label marked the same way (in the header style rather than black, which
    // the dark scheme would hide).
    static bool checkEmailFormat(std::string_view text, ui::Label* label, const KVUiServices& ui);

    // The label of a checked field: in the header style when it passed, red when not.
    static bool mark(bool ok, ui::Label* label, const KVUiServices& ui);

    // "InpErMsgHdr" / "InpErMsgTxt", of the sign-in and account screens.
    static void showInputErrorMessage();
    // "emlWrongFmtTtl" / "emlWrongFmtMsg", of the invitation and e-mail screens.
    static void showEmailFormatMessage();
};
