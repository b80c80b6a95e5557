/*
 * Opens the dialog for the two GPS accuracy limits over a host screen, taps its segments and
 * buttons through the driver, and checks what is left in the preferences. The limits go in through
 * ctx.prefs before the dialog exists and are read there again after it closes. The host notes each
 * result the dialog reports, 0 for OK and 1 for Cancel. After opening and after each closing tap
 * the driver has to settle before anything is checked.
 */
#include "Classes/sensors/GpsSettingsController.h"

#include <gtest/gtest.h>

#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// The settings screen the dialog reports to.
class GpsSettingsHost : public ui::ViewController, public KVMessageDelegate {
  public:
    void kvMessageDidClose(KVMessageController& dialog) override {
        results.push_back(dialog.messageResult());
    }
    // Kept as a list so that a dialog that reports twice is noticed, not just a wrong result.
    std::vector<int> results;
};

class GpsSettingsControllerTest : public ::testing::Test {
  protected:
    GpsSettingsControllerTest() : ctx(KV_BUNDLE_DIR) {
        KVLayoutTypes::registerAll();
        host = std::make_shared<GpsSettingsHost>();
        ctx.show(host);
    }
    std::shared_ptr<GpsSettingsController> open(int acH, int acV) {
        // The limits are stored before the dialog is made, because it picks its segments from them
        // when it opens.
        ctx.prefs.gpsAcH = acH;
        ctx.prefs.gpsAcV = acV;
        auto dialog = std::dynamic_pointer_cast<GpsSettingsController>(
            ctx.context().open.sensors.newGpsSettingsController());
        dialog->setMessageDelegate(host.get());
        host->presentViewController(dialog, false, nullptr);
        ctx.driver().settle();
        return dialog;
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<GpsSettingsHost> host;
};

}  // namespace

TEST_F(GpsSettingsControllerTest, OpensOnTheStoredLimitsAndOkStoresTheChoice) {
    auto dialog = open(10, 25);
    // 10 is the second choice across and 25 the fourth in height. Tapping segment 0, titled "6m",
    // must then store 6, while the untouched 25 stays.
    EXPECT_EQ(dialog->horizontalControl()->selectedSegmentIndex(), 1);
    EXPECT_EQ(dialog->verticalControl()->selectedSegmentIndex(), 3);
    EXPECT_EQ(dialog->horizontalControl()->title(0), "6m");
    EXPECT_EQ(dialog->horizontalControl()->title(2), "15 m");
    ASSERT_TRUE(ctx.driver().tapSegment(*dialog->horizontalControl(), 0));
    ASSERT_TRUE(ctx.driver().tap(*dialog->okButton()));
    ctx.driver().settle();
    EXPECT_EQ(host->results, std::vector<int>{0});
    EXPECT_EQ(ctx.prefs.gpsAcH, 6);
    EXPECT_EQ(ctx.prefs.gpsAcV, 25);
}

TEST_F(GpsSettingsControllerTest, NoLimitOpensWithoutSelectionAndOkKeepsIt) {
    // Neither 0 nor 12 belongs to a segment, so both controls open without a selection, and OK
    // then stores 0 for both.
    auto dialog = open(0, 12);
    EXPECT_EQ(dialog->horizontalControl()->selectedSegmentIndex(), ui::SegmentedControl::NoSegment);
    EXPECT_EQ(dialog->verticalControl()->selectedSegmentIndex(), ui::SegmentedControl::NoSegment);
    ASSERT_TRUE(ctx.driver().tap(*dialog->okButton()));
    ctx.driver().settle();
    EXPECT_EQ(ctx.prefs.gpsAcH, 0);
    EXPECT_EQ(ctx.prefs.gpsAcV, 0);  // 12 is no choice: OK makes it no limit
}

TEST_F(GpsSettingsControllerTest, CancelKeepsBothLimits) {
    auto dialog = open(10, 25);
    // Both taps move away from the stored choices, segments 1 and 3, so a Cancel that stored them
    // would show in the limits.
    ASSERT_TRUE(ctx.driver().tapSegment(*dialog->horizontalControl(), 3));
    ASSERT_TRUE(ctx.driver().tapSegment(*dialog->verticalControl(), 0));
    ASSERT_TRUE(ctx.driver().tap(*dialog->cancelButton()));
    ctx.driver().settle();
    EXPECT_EQ(host->results, std::vector<int>{1});
    EXPECT_EQ(ctx.prefs.gpsAcH, 10);
    EXPECT_EQ(ctx.prefs.gpsAcV, 25);
}
