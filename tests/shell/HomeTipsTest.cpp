#include "Classes/shell/HomeTips.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/context/KVPrefsStruct.h"
#include "Classes/data/KVModel.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class HomeTipsTest : public ::testing::Test {
  protected:
    HomeTipsTest() : ctx(KV_BUNDLE_DIR), tips(ctx.context()) { nextDay(); }
    void nextDay() {
        ctx.clock().set(ctx.clock().now() + 86400);
        ctx.model().refreshCurrentDateIfNeeded();
    }
    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    kvtest::TestScreenContext ctx;
    HomeTips tips;
};

// On the manual clock: the first showing of a day moves each kind on once and notes the day;
// showing again that day, or after a change of colours, shows the same tips.
TEST_F(HomeTipsTest, EachKindMovesOnOnceADay) {
    auto& prefs = ctx.prefs;
    const std::string first = tips.page();
    const double today = ctx.model().tdDate();
    EXPECT_EQ(prefs.tipLastFDate, today);
    EXPECT_EQ(prefs.tipLastMDate, today);
    const int fit = prefs.tipLastF, msr = prefs.tipLastM;
    EXPECT_EQ(count(first, "<p class=h2>"), 2u);
    EXPECT_NE(first.find(fnd::localized("hmTipFit")), std::string::npos);
    EXPECT_NE(first.find(fnd::localized("hmTipMs")), std::string::npos);
    EXPECT_EQ(count(first, "<p class=p10>"), 2u);
    EXPECT_EQ(first.find("%CLR_TEXT"), std::string::npos);
    EXPECT_EQ(first.rfind("</body></html>"), first.size() - 14);

    EXPECT_EQ(tips.page(), first);
    tips.drop();
    EXPECT_EQ(tips.page(), first);
    EXPECT_EQ(prefs.tipLastF, fit);
    EXPECT_EQ(prefs.tipLastM, msr);

    nextDay();
    const std::string second = tips.page();
    EXPECT_NE(second, first);
    EXPECT_NE(prefs.tipLastF, fit);
    EXPECT_NE(prefs.tipLastM, msr);
    EXPECT_EQ(prefs.tipLastFDate, ctx.model().tdDate());
}

// A kind noted today keeps its tip while the other moves on.
TEST_F(HomeTipsTest, OnlyTheKindOfAnotherDayMovesOn) {
    auto& prefs = ctx.prefs;
    tips.page();
    const int fit = prefs.tipLastF, msr = prefs.tipLastM;
    prefs.tipLastMDate = 0;
    tips.drop();
    tips.page();
    EXPECT_EQ(prefs.tipLastF, fit);
    EXPECT_NE(prefs.tipLastM, msr);
}

}  // namespace

// The tips lie on the home screen's pale panel in the dark scheme too: their text is black there,
// not the dark scheme's white.
TEST(HomeTipsDarkTest, TheTipsAreBlackOnTheirPalePanel) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR, {.scheme = 3});
    ASSERT_TRUE(ctx.theme().isDark());
    HomeTips tips(ctx.context());
    const std::string page = tips.page();
    EXPECT_NE(page.find("color: black"), std::string::npos) << page;
    EXPECT_EQ(page.find("color: white"), std::string::npos) << page;
}
