/*
 * Checks the arithmetic behind the message screen: the points freed by hidden rows, how far the
 * title bar and lower controls move, and which slot each visible button takes. It also covers the
 * link addresses that message pages use, split into a verb and an argument. All of these are pure
 * functions, so the tests are tables of inputs and results with no screen behind them.
 */
#include "Classes/ui/MessageLayout.h"

#include <gtest/gtest.h>

#include "Classes/ui/MessageLink.h"

namespace {

// The switch row is worth 50 points and the button row 55, and a notched phone takes 20 back: all
// hidden gives 50 + 55 = 105, or 85 with a notch. The switch row counts only if it exists and both
// the switch and the error line are hidden, so a visible error leaves 55. With nothing hidden on a
// notched phone the result is -20.
TEST(MessageLayout, HiddenRowsGiveTheirRoomToThePage) {
    const struct {
        bool hasSwitchRow, switchHidden, errorHidden, hasButtons, allButtonsHidden, notched;
        int gained;
    } cases[] = {
        {true, true, true, true, true, false, 105},  {true, true, true, true, true, true, 85},
        {true, false, true, true, true, false, 55},  {true, true, false, true, true, false, 55},
        {true, true, true, true, false, false, 50},  {true, false, true, true, false, false, 0},
        {true, false, true, true, false, true, -20}, {false, true, true, false, true, false, 0},
        {false, true, true, true, true, false, 55},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageLayout::gainedSpace(c.hasSwitchRow, c.switchHidden, c.errorHidden,
                                             c.hasButtons, c.allButtonsHidden, c.notched),
                  c.gained)
            << c.hasSwitchRow << c.switchHidden << c.errorHidden << c.hasButtons
            << c.allButtonsHidden << c.notched;
}

TEST(MessageLayout, TheTitleBarAndTheControlsBelowMove) {
    // The shift drops the fraction towards zero: 44.7 gives -44, where rounding down would give
    // -45.
    EXPECT_EQ(MessageLayout::topShift(true, 44.7), -44);
    EXPECT_EQ(MessageLayout::topShift(false, 44), 0);
    // With the switch hidden the controls move only for the notch, by 0 or -20, whatever was
    // gained. With it shown they move by the whole gain, for example 35 on a notched phone, which
    // is 55 - 20.
    const struct {
        int gained;
        bool switchHidden, notched;
        int move;
    } cases[] = {
        {105, true, false, 0},  {85, true, true, -20}, {35, false, true, 35},
        {55, false, false, 55}, {0, false, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageLayout::moveBelow(c.gained, c.switchHidden, c.notched), c.move)
            << c.gained << c.switchHidden << c.notched;
}

TEST(MessageLayout, ShownButtonsCloseUpFromTheLeft) {
    using Slots = std::array<int, 3>;
    // Yes, Close, No.
    EXPECT_EQ(MessageLayout::packButtons({true, true, true}), (Slots{0, 1, 2}));
    // Each entry is that button's slot, or -1 if it is hidden. With Close hidden, No moves from
    // slot 2 to slot 1.
    EXPECT_EQ(MessageLayout::packButtons({true, false, true}), (Slots{0, -1, 1}));
    EXPECT_EQ(MessageLayout::packButtons({false, true, false}), (Slots{-1, 0, -1}));
    EXPECT_EQ(MessageLayout::packButtons({false, false, true}), (Slots{-1, -1, 0}));
    EXPECT_EQ(MessageLayout::packButtons({false, false, false}), (Slots{-1, -1, -1}));
}

TEST(MessageLink, AddressesSplitIntoVerbAndArgument) {
    const struct {
        const char* address;
        const char* verb;
        const char* argument;
    } cases[] = {
        {"end:ok", "end", "ok"},
        {"end", "end", ""},
        {"out:example.com", "out", "example.com"},
        {"out:http://example.com", "out", "http"},
        {"frwd:glosAero", "frwd", "glosAero"},
        {"reload:2:3", "reload", "2"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const auto link = MessageLink::parse(c.address);
        EXPECT_EQ(link.verb, c.verb) << c.address;
        EXPECT_EQ(link.argument, c.argument) << c.address;
    }
    EXPECT_EQ(MessageLink::outAddress("example.com"), "http://example.com");
    EXPECT_EQ(MessageLink::outAddress("https"), "https");
}

}  // namespace
