/*
 * Checks the rules for a login, a password and an e-mail address, first on bare text and then with
 * a label whose colour shows the outcome.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/server/KVServerInput.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/ui/Label.h"
#include "tests/server/ServerFrameTest.h"

namespace kvtest {
namespace {

// True means the text may be used. An empty text fails, as do the non-breaking space U+00A0, the
// line separator U+2028 and bytes that are not valid UTF-8; letters beyond ASCII and emoji pass.
TEST(KVServerInput, LoginAndPasswordMustHoldNoBlankNorControlCharacter) {
    const struct {
        std::string text;
        bool ok;
    } cases[] = {{"", false},           {"a b", false},      {"a\tb", false},     {"ab\n", false},
                 {"a\x01z", false},     {"a\u00a0b", false}, {"a\u2028b", false}, {"ok", true},
                 {"p&w=;émoji💪", true}, {"\xff\xfe", false}};
    for (const auto& c : cases) EXPECT_EQ(KVServerInput::checkForSpaces(c.text), c.ok) << c.text;
}

TEST(KVServerInput, AnAddressNeedsSixCharactersWithAnAtAndADot) {
    const struct {
        std::string text;
        bool ok;
    } cases[] = {{"a@b.c", false}, {"a@b.c.", true},  {"ab@c.d", true}, {"abcdef", false},
                 {".@abcd", true}, {"ab@cde", false}, {"é@b.cd", true}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(KVServerInput::checkEmailFormat(c.text), c.ok) << c.text;
}

class KVServerInputLabels : public ServerFrameTest {};

// One label goes through both checks, so a pass has to undo the red that the failure before it
// left.
TEST_F(KVServerInputLabels, TheFailingLabelTurnsRedAndBackWhenFixed) {
    ui::Label label;
    const auto red = ctx->theme().clrRedText;
    EXPECT_FALSE(KVServerInput::checkForSpaces("a b", &label, *ctx));
    EXPECT_EQ(label.textColor(), red);
    EXPECT_TRUE(KVServerInput::checkForSpaces("ab", &label, *ctx));
    EXPECT_NE(label.textColor(), red);
    EXPECT_FALSE(KVServerInput::checkEmailFormat("a@b.c", &label, *ctx));
    EXPECT_EQ(label.textColor(), red);
    EXPECT_TRUE(KVServerInput::checkEmailFormat("ab@c.d", &label, *ctx));
    EXPECT_NE(label.textColor(), red);
}

}  // namespace
}  // namespace kvtest
