/*
 * Tests the texts a user gives to the colours of the log and the periods for which they hold.
 * save() writes a text for the first colour into the log store from a given day on, and open()
 * builds the legend from the keys valid on a viewed day, with "today" passed in so the results do
 * not depend on the clock. A text holds until the next stored change, so the order and dates of
 * the saves decide what each test sees.
 */
#include "Classes/exlog/ColorLegendLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogDates.h"
#include "Platform/foundation/Calendar.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class ColorLegendLogicTest : public ::testing::Test {
  protected:
    ColorLegendLogicTest() : ctx(KV_BUNDLE_DIR) {}

    double day(int month, int dayOfMonth) const {
        fnd::DateComponents c;
        c.year = 2024;
        c.month = month;
        c.day = dayOfMonth;
        return fnd::Calendar::current().date(c);
    }
    // Stores colour 1's text from a day on, as the dialog's owner does.
    void save(const std::string& text, double date) {
        // One name for each of the seven colours; the six left empty have no text.
        std::vector<std::string> names(7);
        names[0] = text;
        auto keys = ctx.model().log().exlogSetColorKeysForDate(date, true);
        // A failed assertion leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(ctx.model().log().exlogSetColorSaveNewKeys(names, keys, date));
    }
    ColorLegendLogic open(double date, double today) {
        return ColorLegendLogic(ctx.model().log().exlogSetColorKeysForDate(date, true), date,
                                today);
    }

    kvtest::TestScreenContext ctx;
};

// The second text starts on 10 April, so the first one's period is shown up to 9 April.
TEST_F(ColorLegendLogicTest, ATextHoldsUntilTheDayBeforeItsNextChange) {
    save("heavy", day(3, 1));
    save("light", day(4, 10));
    auto legend = open(day(3, 20), day(5, 1));
    EXPECT_EQ(legend.fieldText(0), "heavy");
    EXPECT_EQ(legend.periodText(0),
              ExLogDates::medium(day(3, 1)) + " - " + ExLogDates::medium(day(4, 9)));
    // A colour without a text shows nothing.
    EXPECT_EQ(legend.fieldText(1), "");
    EXPECT_EQ(legend.periodText(1), "");

    // The latest text holds from its day on; a new text starts today.
    auto later = open(day(4, 20), day(5, 1));
    EXPECT_EQ(later.periodText(0), "from " + ExLogDates::medium(day(4, 10)));
    // Only the open legend changes here, nothing is stored. The period moves from the stored 10
    // April to the passed today, 1 May.
    later.setName(0, "medium");
    EXPECT_EQ(later.periodText(0), "from " + ExLogDates::medium(day(5, 1)));
}

TEST_F(ColorLegendLogicTest, SavingTheNextChangesTextDropsThatChange) {
    save("heavy", day(3, 1));
    save("light", day(4, 10));
    // With "light" valid from 15 March, the change to "light" on 10 April changes nothing any
    // more, so the key found for 20 April must carry the March date.
    save("light", day(3, 15));
    auto keys = ctx.model().log().exlogSetColorKeysForDate(day(4, 20), true);
    EXPECT_EQ(keys[0].name, "light");
    EXPECT_EQ(WsUtils::dateRemoveTime(keys[0].date), day(3, 15));
}

TEST_F(ColorLegendLogicTest, TextsTakeAHundredCharacters) {
    EXPECT_TRUE(ColorLegendLogic::acceptsText(std::string(100, 'x'), false));
    EXPECT_FALSE(ColorLegendLogic::acceptsText(std::string(101, 'x'), false));
    // The flag lifts the limit, so a text that is already too long is still accepted.
    EXPECT_TRUE(ColorLegendLogic::acceptsText(std::string(101, 'x'), true));
    // The row height is cut to whole points before it is multiplied: field 3 gives 2 × 44 = 88,
    // not 89.4.
    EXPECT_DOUBLE_EQ(ColorLegendLogic::scrollOffsetForField(3, 44.7), 88);
    EXPECT_DOUBLE_EQ(ColorLegendLogic::scrollOffsetForField(1, 44.7), 0);
}

}  // namespace
