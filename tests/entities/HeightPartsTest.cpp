/*
 * Checks how a height typed in two parts, feet and inches or metres and centimetres, is turned
 * into centimetres, judged and shown again. cmOf and fits read the same pair of texts, refusal
 * words the message for a pair that does not fit, and texts goes back from centimetres to the two
 * parts. The shown decimal mark follows the current locale, while typed parts take either mark.
 */
#include "Classes/entities/HeightParts.h"

#include <gtest/gtest.h>

#include "Platform/foundation/Locale.h"
#include "tests/entities/BundleScope.h"

namespace {

TEST(HeightParts, EitherMarkIsADecimalAndTheSmallerPartStaysBelowTheLargerUnit) {
    struct Case {
        bool imperial;
        const char *big, *small;
        double cm;
        bool fits;
    } cases[] = {
        {true, "5", "11", 180.34, true},
        {true, "5", "1.5", 156.21, true},
        {true, "5", "1,5", 156.21, true},
        {true, "5", "11.9", 182.626, true},
        {true, "5", "15", 190.5, false},
        {true, "5", "12", 182.88, false},
        {true, "", "72", 182.88, true},
        {true, "0", "72", 182.88, true},
        {false, "1", "72,1", 172.1, true},
        {false, "1", "99.9", 199.9, true},
        {false, "1", "100", 200, false},
        {false, "", "172", 172, true},
        // A part the one reading refuses reads nothing and never fits.
        {true, "5", "11.5.5", 152.4, false},
        {false, "1", "1e1", 100, false},
        {false, "1,8", "0", 0, false},
        {true, "5", "−5", 152.4, false},
    };
    for (const auto& c : cases) {
        // 5 ft 11 in is 5 * 30.48 + 11 * 2.54 = 180.34 cm.
        EXPECT_NEAR(HeightParts::cmOf(c.big, c.small, c.imperial), c.cm, 1e-9)
            << c.big << " " << c.small;
        // The smaller part must stay below 12 in or 100 cm only when the larger one is filled and
        // not zero, so "72" alone fits.
        EXPECT_EQ(HeightParts::fits(c.big, c.small, c.imperial), c.fits) << c.big << " " << c.small;
    }
}

TEST(HeightParts, ShownToTheNearestTenthInTheLocalesMark) {
    // The message puts no space between %3$@ and %4$@, so the unit argument has to bring its own.
    kvtest::BundleScope bundle({{"valOutOfRange", "%1$@: enter a value from %2$@ to %3$@%4$@."},
                                {"in", "in"},
                                {"cm", "cm"},
                                {"kbdOneDecimalMark", "One decimal mark only."}});
    // The locale is shared by the whole process, so it is put back at the end.
    const std::string locale = fnd::Locale::current();
    fnd::Locale::setCurrent("de_DE");
    EXPECT_EQ(HeightParts::texts(156.21, true), (std::array<std::string, 2>{"5", "1,5"}));
    fnd::Locale::setCurrent("en_US");
    EXPECT_EQ(HeightParts::texts(156.21, true), (std::array<std::string, 2>{"5", "1.5"}));
    EXPECT_EQ(HeightParts::texts(182.626, true), (std::array<std::string, 2>{"5", "11.9"}));
    // 5 ft 11.9 in is never shown as 6 ft.
    EXPECT_EQ(HeightParts::texts(182.88, true), (std::array<std::string, 2>{"6", ""}));
    // 180.5 / 2.54 is 71.06 in, which leaves 11.06 in over 5 ft and shows as 11.1.
    EXPECT_EQ(HeightParts::texts(180.5, true), (std::array<std::string, 2>{"5", "11.1"}));
    EXPECT_EQ(HeightParts::texts(180, false), (std::array<std::string, 2>{"1", "80"}));
    EXPECT_EQ(HeightParts::texts(180.34, false), (std::array<std::string, 2>{"1", "80.3"}));
    EXPECT_EQ(HeightParts::texts(0, false), (std::array<std::string, 2>{"", ""}));
    EXPECT_EQ(HeightParts::refusal("5", "15", true, "Height"),
              "Height: enter a value from 0 to 11.9 in.");
    EXPECT_EQ(HeightParts::refusal("5", "11", true, "Height"), std::nullopt);
    EXPECT_EQ(HeightParts::refusal("5", "11.5.5", true, "Height"),
              "Height: One decimal mark only.");
    fnd::Locale::setCurrent(locale);
}

}  // namespace
