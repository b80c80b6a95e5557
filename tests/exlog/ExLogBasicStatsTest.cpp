/*
 * Checks how an exercise log gets the personal values its calculations need. One test opens a log
 * for a day in the past with an empty profile, fills in the dialog presented over it, and reads
 * the weight and height back through the log's session for that same day. The other builds a
 * session without a screen and checks that a birthday stored as a measurement determines the
 * heart-rate limit. Both need their data in place before the screen or session is created.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogDbWriter.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/history/UserBasicStatsController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// The test runs as a 375-point phone; the tests after it expect the 320-point one back.
struct BasicStatsPhone {
    BasicStatsPhone() { ui::Device::setProfile(ui::DeviceProfile::phone375x667()); }
    ~BasicStatsPhone() { ui::Device::setProfile(ui::DeviceProfile::phone320x480()); }
};

// A log of an earlier day opened in a new user's file: no age, gender, weight or height yet.
TEST(ExLogBasicStats, TheLogAsksForTheMissingValuesOfItsDayAndReadsThemAfter) {
    // Declared before the context so that it is destroyed after it: the profile changes back only
    // once the screens are gone.
    BasicStatsPhone phone;
    KVLayoutTypes::registerAll();
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR, {.completeProfile = false});
    ctx.model().measurements().msrLoadCache();
    ctx.userInfos[0] = std::make_shared<KVUserInfo>(0);
    // Stops at the first exercise of type 2 without getWgtx2; if none of 1 to 399 fits, the
    // assertion below ends the test.
    for (int idn = 1; idn < 400 && !ctx.exlibState.exercise; ++idn) {
        auto ex = ctx.model().exercises().exByIdn(idn, true);
        if (ex && ex->getExType() == 2 && !ex->getWgtx2()) ctx.exlibState.exercise = ex;
    }
    ASSERT_TRUE(ctx.exlibState.exercise);
    const double day = fnd::Calendar::current().startOfDay(fnd::mainLoop().now()) - 3 * 86400;
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), day, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    ctx.driver().settle();

    // The cast gives null both when nothing is presented and when another screen is, so the one
    // assertion covers both.
    auto* dialog =
        dynamic_cast<UserBasicStatsController*>(ctx.navController()->presentedViewController());
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->canCancel());
    EXPECT_EQ(dialog->dtPerformed(), day);
    EXPECT_EQ(dialog->messageDelegate(), screen.get());
    EXPECT_TRUE(screen->basicStats().isWaiting());
    EXPECT_EQ(screen->session().person().bdyWgtForDate(day), 0);

    auto& d = ctx.driver();
    auto field = [&](const char* name) -> ui::TextField& { return *d.find<ui::TextField>(name); };
    ASSERT_TRUE(d.type(field("edtAge"), "30"));
    ASSERT_TRUE(d.tapSegment(*d.find<ui::SegmentedControl>("sgmGender"), 0));
    // The unit is chosen before the number is typed, so 70.5 is entered in that unit and must read
    // back unchanged.
    ASSERT_TRUE(d.tapSegment(*d.find<ui::SegmentedControl>("sgmWgtUnit"), 1));
    ASSERT_TRUE(d.type(field("edtWgt"), "70.5"));
    ASSERT_TRUE(d.type(field("edtHeightM"), "1"));
    // Height is split over two fields: 1 m and 80 cm read back as 1 × 100 + 80 = 180.
    ASSERT_TRUE(d.type(field("edtHeightCm"), "80"));
    ASSERT_TRUE(d.tap(*d.find<ui::Button>("btnSave"))) << d.lastError();
    d.settle();

    // Closed for good: the log appeared again without asking, and uses the new values.
    EXPECT_EQ(ctx.navController()->presentedViewController(), nullptr);
    EXPECT_FALSE(screen->basicStats().isWaiting());
    EXPECT_DOUBLE_EQ(screen->session().person().bdyWgtForDate(day), 70.5);
    EXPECT_DOUBLE_EQ(screen->session().person().heightForDate(day), 180);
    screen.reset();
}

// The stored birthday gives the log its age before the profile's does: here the heart-rate
// limit's (205.8 - 0.685 × 40).
TEST(ExLogBasicStats, TheStoredBirthdayGivesTheLogsAge) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    ctx.model().dbProp("hrmaxtype", "1");
    ctx.model().dbProp("hrmax", "0");
    // With no age in the profile, 40 can come only from the stored birthday.
    ctx.userInfos[0]->age = 0;
    auto birthday = Msr::msrWithIdn(1000);
    birthday->date = 1.0;
    // Ten days beyond the fortieth birthday keeps the age at 40 whatever the time of day.
    birthday->val = WsUtils::birthdayFromAge(40, fnd::mainLoop().now()) - 10 * 86400;
    ASSERT_TRUE(ctx.model().measurements().msrSave(*birthday));
    ExLogSession session(ctx.context(), std::make_unique<ExLogDbWriter>(ctx.model()));
    // 205.8 - 27.4 = 178.4, which the session gives as the whole number 178.
    EXPECT_EQ(session.person().hrMax(), 178);
}

}  // namespace
