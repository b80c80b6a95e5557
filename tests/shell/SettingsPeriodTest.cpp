/*
 * Drives the real settings screen through taps to check which period an export sends. The path
 * runs from the export button through the alert to the date-range dialog, and from its save button
 * to the call recorded by the context.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVPeriodDialog.h"
#include "Classes/shell/SettingsController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

// RunKeeper connected: "Other period…" of the export opens the date-range dialog on the last
// seven days; its OK sends the whole calendar days chosen.
TEST(SettingsPeriodTest, TheExportPeriodComesFromTheDialogCutToItsDays) {
    ui::Device::setProfile(ui::DeviceProfile::phone375x667());
    KVLayoutTypes::registerAll();
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    const auto calendar = fnd::Calendar::current();
    // Set before the screen is created, so that it is built with the service already connected.
    ctx.prefsAll.rkAccessToken = "token";
    {
        auto screen = std::make_shared<SettingsController>(ctx.context());
        ctx.show(screen);
        auto& d = ctx.driver();
        auto* exportButton = d.find<ui::Button>("btnRKExp");
        ASSERT_NE(exportButton, nullptr);
        ASSERT_TRUE(d.tap(*exportButton)) << d.lastError();
        ASSERT_TRUE(d.answerAlert(fnd::localized("msrSwDatesOther"))) << d.lastError();
        auto* dialog =
            dynamic_cast<KVPeriodDialog*>(ctx.navController()->presentedViewController());
        // The cast also gives null when another controller, or none at all, is presented.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->maxdays(), 100);
        const double today = calendar.startOfDay(ctx.clock().now());
        // Today counts as one of the seven days, so the start lies six days back.
        EXPECT_EQ(dialog->dtFrom(), calendar.adding(today, fnd::Calendar::Unit::Day, -6));

        // From ten days back at noon: the period starts at that day's midnight and ends with
        // today's last second.
        auto* from = d.find<ui::TextField>("edtFrom");
        ASSERT_NE(from, nullptr);
        ASSERT_TRUE(d.tapAt(*from, {20, 10}));
        const double tenDaysBack = calendar.adding(today, fnd::Calendar::Unit::Day, -10);
        // Noon is picked on purpose: only a period cut to whole days turns it into that day's
        // midnight.
        ASSERT_TRUE(d.pickDate(*d.find<ui::DatePicker>("dtp"), tenDaysBack + 12 * 3600));
        ASSERT_TRUE(d.tap(*d.find<ui::Button>("btnSave"))) << d.lastError();
        // The request is looked for only after the loop has run on for a second, which gives work
        // put off by the closing dialog time to finish.
        ctx.loop().advance(1);
        const auto sent = ctx.callsNamed("serviceSaveWorkoutsForPeriod");
        ASSERT_EQ(sent.size(), 1u);
        // The times are formatted from doubles, so the expected texts carry six decimals. The end
        // is one second before the next midnight, taken from the calendar and not from a fixed day
        // length.
        EXPECT_EQ(sent[0].args,
                  (std::vector<std::string>{"0", std::to_string(tenDaysBack),
                                            std::to_string(calendar.startOfNextDay(today) - 1)}));
        // Detaches the screen from the window while the context and its window still exist.
        ctx.window().setRootViewController(nullptr);
    }
}
