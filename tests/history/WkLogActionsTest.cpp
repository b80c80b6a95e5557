/*
 * Taps through the workout log list's action sheet on a phone and on a tablet, then checks where
 * each choice ends up: a service call with a day range, a period dialog, a connection alert or a
 * mail export. The fixture fixes the clock and network state, opens the list and answers alerts
 * through the driver. The context records outgoing calls as strings, and delayed work runs when a
 * test advances the loop by hand, so a call is checked after enough time has been stepped. The
 * last test needs no list and gives date ranges straight to the action logic.
 */
#include "Classes/history/WkLogActions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVPeriodDialog.h"
#include "Classes/data/KVModel.h"
#include "Classes/history/WkLogDatesController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/support/screens/DeviceMailSend.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::WkLogTestLog;

// The name does three jobs: it ends the test's name, goes into the snapshot file name, and is
// compared with "tablet" to pick the tablet expectations.
struct ActionsDevice {
    const char* name;
    ui::DeviceProfile (*profile)();
};

// The workout log list of June 2025 with one session, on a phone of 375 points or a tablet,
// its action button tapped as a person does.
class WkLogActionsTest : public ::testing::TestWithParam<ActionsDevice> {
  protected:
    // The comma expression runs setUpDevice before ctx is built. Members are initialised ahead of
    // the constructor body, so moving that call into the body would build the context under the
    // wrong device profile.
    WkLogActionsTest() : ctx((setUpDevice(GetParam()), KV_BUNDLE_DIR)), log(ctx.model()) {
        // Noon on 15 June 2025, in the year that the export file names below expect.
        ctx.clock().set(WkLogTestLog::midnight(2025, 6, 15) + 12 * 3600);
        log.log(WkLogTestLog::midnight(2025, 6, 3), 1, WkLogTestLog::kBoth, "Legs");
        // Forces the network on so results don't depend on the host; the test without a network
        // overrides this again.
        net::NetworkStatus::setOverride(true);
    }
    // The network override is static and would leak into later tests, so it is removed here. The
    // screen and the window's root are let go while ctx is still alive.
    ~WkLogActionsTest() override {
        net::NetworkStatus::setOverride(std::nullopt);
        screen.reset();
        ctx.window().setRootViewController(nullptr);
    }
    static void setUpDevice(const ActionsDevice& device) {
        ui::Device::setProfile(device.profile());
        KVLayoutTypes::registerAll();
    }
    bool tablet() const { return std::string(GetParam().name) == "tablet"; }
    void open() {
        screen = std::make_shared<WkLogDatesController>(ctx.context(), 0);
        ctx.show(screen);
    }
    // A failed ASSERT in this helper, as in answer() and snapshot(), leaves just the helper; the
    // calling test runs on.
    void tapAction() {
        auto* b = ctx.driver().find<ui::Button>("btnAction");
        ASSERT_TRUE(b);
        ASSERT_TRUE(ctx.driver().tap(*b)) << ctx.driver().lastError();
    }
    // Gives an empty list when no alert is showing, so a missing sheet appears as a mismatch in
    // the comparison.
    std::vector<std::string> sheetTitles() {
        std::vector<std::string> titles;
        if (auto* alert = ctx.driver().alert())
            for (const auto& a : alert->actions()) titles.push_back(a.title);
        return titles;
    }
    // Takes the localization key rather than the visible title, so the tests hold in whatever
    // language the bundle supplies.
    void answer(const std::string& key) {
        ASSERT_TRUE(ctx.driver().answerAlert(fnd::localized(key))) << ctx.driver().lastError();
    }
    // Checks that the picture could be written and compares it with nothing. The tablet's "sheet"
    // state goes to WkLogActions-tablet-sheet.png.
    void snapshot(const std::string& state) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            ctx.window(),
            (out / ("WkLogActions-" + std::string(GetParam().name) + "-" + state + ".png"))
                .string()));
    }
    // The user file's today, which the choices count from.
    double today() { return fnd::Calendar::current().startOfDay(ctx.model().tdDate()); }

    // Order matters: log is built from ctx.model(), so ctx has to be declared first.
    kvtest::TestScreenContext ctx;
    WkLogTestLog log;
    std::shared_ptr<WkLogDatesController> screen;
};

TEST_P(WkLogActionsTest, TheSheetOffersTheConnectedServices) {
    struct Case {
        // The two flags say which access tokens are set; an index of -99 is expected for an entry
        // the sheet does not offer.
        bool rk, ua;
        std::vector<std::string> keys;
        std::int64_t rkExp, rkImp, uaExp, uaImp;
    };
    // Indexes follow the position in the sheet, with the email entry at 0. A single connected
    // service therefore takes 1 and 2, and with both connected the second one moves to 3 and 4.
    const std::vector<Case> cases{
        {false, false, {"wkLogDoEmail"}, -99, -99, -99, -99},
        {true, false, {"wkLogDoEmail", "rkSendTo", "rkGetFrom"}, 1, 2, -99, -99},
        {false, true, {"wkLogDoEmail", "uaSendTo", "uaGetFrom"}, -99, -99, 1, 2},
        {true,
         true,
         {"wkLogDoEmail", "rkSendTo", "rkGetFrom", "uaSendTo", "uaGetFrom"},
         1,
         2,
         3,
         4},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rk) + std::to_string(c.ua));
        // The tokens change while the same list stays open, so the sheet must be put together from
        // the current tokens at each tap.
        ctx.prefsAll.rkAccessToken = c.rk ? "rk" : "";
        ctx.prefsAll.uaAccessToken = c.ua ? "ua" : "";
        tapAction();
        std::vector<std::string> expected;
        for (const auto& key : c.keys) expected.push_back(fnd::localized(key));
        // The tablet's sheet is expected without a Cancel entry. On the phone it comes last and so
        // shifts none of the indexes.
        if (!tablet()) expected.push_back(fnd::localized("Cancel"));
        EXPECT_EQ(sheetTitles(), expected);
        const WkLogActions& actions = screen->actions().logic();
        EXPECT_EQ(actions.rkExpIndex(), c.rkExp);
        EXPECT_EQ(actions.rkImpIndex(), c.rkImp);
        EXPECT_EQ(actions.uaExpIndex(), c.uaExp);
        EXPECT_EQ(actions.uaImpIndex(), c.uaImp);
        if (c.rk && c.ua) snapshot("sheet");
        // Closes the sheet without a choice and lets the driver settle, so that the next case
        // starts with no alert showing.
        ctx.driver().alert()->dismissViewController(false, nullptr);
        ctx.driver().settle();
    }
}

// Each of the four sheets and each fixed choice: the indicator first, the service's import or
// export of the chosen days 0.1 s later.
TEST_P(WkLogActionsTest, AFixedChoiceReachesItsServiceAfterTheIndicator) {
    ctx.prefsAll.rkAccessToken = "rk";
    ctx.prefsAll.uaAccessToken = "ua";
    open();
    const auto calendar = fnd::Calendar::current();
    const double t = today();
    // Ranges are inclusive, so a day ends one second before the next midnight.
    const double endOfToday = calendar.startOfNextDay(t) - 1;
    struct Choice {
        const char* key;
        double from, to;
    };
    // With 15 June as today, these are 15 June 00:00:00 to 23:59:59, the same hours of 14 June,
    // and 9 June 00:00:00 to 15 June 23:59:59. Going back 6 days gives seven because today counts.
    const std::vector<Choice> choices{
        {"Today", t, endOfToday},
        {"Yesterday", calendar.adding(t, fnd::Calendar::Unit::Day, -1), t - 1},
        {"msrSwDates7Days", calendar.adding(t, fnd::Calendar::Unit::Day, -6), endOfToday}};
    // Sending asks for confirmation before the period sheet and getting does not. The service
    // string is the first recorded argument and tells the two services apart, since both share the
    // same call names.
    struct Sheet {
        const char* entry;
        bool confirm;
        const char* call;
        const char* service;
    };
    for (const Sheet s : {Sheet{"rkGetFrom", false, "serviceGetWorkoutsForPeriod", "0"},
                          Sheet{"rkSendTo", true, "serviceSaveWorkoutsForPeriod", "0"},
                          Sheet{"uaGetFrom", false, "serviceGetWorkoutsForPeriod", "1"},
                          Sheet{"uaSendTo", true, "serviceSaveWorkoutsForPeriod", "1"}}) {
        for (const Choice& c : choices) {
            SCOPED_TRACE(std::string(s.entry) + " " + c.key);
            // Earlier passes leave their calls recorded; without this the counts of exactly one
            // below would fail from the second pass on.
            ctx.clearCalls();
            tapAction();
            answer(s.entry);
            if (s.confirm) {
                ASSERT_TRUE(ctx.driver().alert());
                EXPECT_EQ(
                    ctx.driver().alert()->message(),
                    WkLogActions::confirmText(s.service[0] == '0' ? WkLogActions::kAlertRKSend
                                                                  : WkLogActions::kAlertUASend));
                answer("OK");
            }
            ASSERT_TRUE(ctx.driver().alert());
            EXPECT_EQ(ctx.driver().alert()->alertTitle(), fnd::localized(s.entry));
            answer(c.key);
            ASSERT_EQ(ctx.callsNamed("showActIndWithOptions").size(), 1u);
            EXPECT_EQ(ctx.callsNamed("showActIndWithOptions")[0].args[0], "5");
            // Steps to 0.05 s, short of the 0.1 s delay, and then to 0.11 s, just past it. This
            // shows both that the call waits and that it comes.
            ctx.loop().advance(0.05);
            EXPECT_FALSE(ctx.called(s.call));
            ctx.loop().advance(0.06);
            const auto calls = ctx.callsNamed(s.call);
            ASSERT_EQ(calls.size(), 1u);
            // The times are compared as std::to_string text, so the expected values must go
            // through the same conversion.
            EXPECT_EQ(calls[0].args, (std::vector<std::string>{s.service, std::to_string(c.from),
                                                               std::to_string(c.to)}));
        }
    }
}

TEST_P(WkLogActionsTest, SendingWithoutANetworkShowsTheConnectionAlertOnly) {
    ctx.prefsAll.rkAccessToken = "rk";
    ctx.prefsAll.uaAccessToken = "ua";
    net::NetworkStatus::setOverride(false);
    open();
    for (const char* entry : {"rkSendTo", "uaSendTo"}) {
        ctx.clearCalls();
        tapAction();
        answer(entry);
        EXPECT_TRUE(ctx.called("showConnectionError"));
        // Neither the confirmation nor the period sheet may follow the error. The full second
        // stepped next is ten times the usual delay, so a late send would show up.
        EXPECT_EQ(ctx.driver().alert(), nullptr);
        ctx.loop().advance(1);
        EXPECT_FALSE(ctx.called("serviceSaveWorkoutsForPeriod"));
    }
    // Getting asks the service, which reports its own failure.
    tapAction();
    answer("rkGetFrom");
    answer("Today");
    ctx.loop().advance(0.2);
    EXPECT_TRUE(ctx.called("serviceGetWorkoutsForPeriod"));
}

// "Other period" opens the date-range dialog (in the list's popover on a tablet) on the seven
// days ending today; its OK imports the chosen whole days and closes the popover.
TEST_P(WkLogActionsTest, TheOtherPeriodComesFromTheDialog) {
    ctx.prefsAll.uaAccessToken = "ua";
    open();
    tapAction();
    answer("uaGetFrom");
    answer("msrSwDatesOther");
    const auto calendar = fnd::Calendar::current();
    KVMessageController* dialog = nullptr;
    // The tablet branch requires this popover; where it is null, the closing check at the end is
    // skipped.
    ui::PopoverController* popover = screen->actions().popover();
    if (tablet()) {
        ASSERT_NE(popover, nullptr);
        ASSERT_TRUE(popover->isPopoverVisible());
        EXPECT_EQ(popover->popoverContentSize().width, 320);
        EXPECT_EQ(popover->popoverContentSize().height, 640);
        dialog = dynamic_cast<KVMessageController*>(popover->contentViewController());
    } else {
        dialog = dynamic_cast<KVMessageController*>(ctx.navController()->presentedViewController());
    }
    ASSERT_NE(dialog, nullptr);
    auto* period = dynamic_cast<KVPeriodDialog*>(dialog);
    ASSERT_NE(period, nullptr);
    // The tag carries the sheet's choice into the dialog, telling which service and direction the
    // period is for.
    EXPECT_EQ(period->tag(), WkLogActions::kTagUAGet);
    EXPECT_EQ(period->dtFrom(), calendar.adding(today(), fnd::Calendar::Unit::Day, -6));
    snapshot("dialog");
    // Saved with its dates untouched, so the expected import is the dialog's opening range, the
    // same days as the fixed seven-day choice.
    ASSERT_TRUE(ctx.driver().tap(*ctx.driver().find<ui::Button>("btnSave")))
        << ctx.driver().lastError();
    ctx.loop().advance(0.2);
    const auto calls = ctx.callsNamed("serviceGetWorkoutsForPeriod");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args,
              (std::vector<std::string>{
                  "1", std::to_string(calendar.adding(today(), fnd::Calendar::Unit::Day, -6)),
                  std::to_string(calendar.startOfNextDay(today()) - 1)}));
    if (popover) EXPECT_FALSE(popover->isPopoverVisible());
}

TEST_P(WkLogActionsTest, EmailingOpensTheMailScreenForTheSelectedYear) {
    open();
    tapAction();
    answer("wkLogDoEmail");
    ASSERT_TRUE(ctx.called("showEmailTheLog"));
    ASSERT_NE(ctx.emailExporter, nullptr);
    KVExportRequest request;
    // Asks the exporter directly for its file, so the name can be checked without sending mail.
    EXPECT_TRUE(ctx.emailExporter->kvExportFile(request));
    EXPECT_EQ(request.fileName, "workouts_log_(2025).tab");
}

TEST_P(WkLogActionsTest, WithAMailAccountTheYearGoesFromMyMailAsAZipWithItsPage) {
    // Set up before the list opens, so it is already in place when the email entry is chosen.
    kvtest::DeviceMailSend mail;
    open();
    tapAction();
    answer("wkLogDoEmail");
    const auto sent = mail.send(ctx, *screen, "friend@mail.example");
    EXPECT_TRUE(sent.offered);
    EXPECT_TRUE(sent.chosen);
    EXPECT_EQ(sent.attachmentName, "workouts_log_(2025).zip");
    // The archive holds both the page and the table, and the next check wants the archive's name
    // in the message text too.
    EXPECT_EQ(mail.zipEntries(sent.attachment),
              (std::vector<std::string>{"workouts_log_(2025).html", "workouts_log_(2025).tab"}));
    EXPECT_NE(sent.message.find("workouts_log_(2025).zip"), std::string::npos);
}

// Runs every TEST_P above once per device. GoogleTest accepts only letters, digits and underscores
// in these name suffixes, and they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Devices, WkLogActionsTest,
    ::testing::Values(ActionsDevice{"phone375", &ui::DeviceProfile::phone375x667},
                      ActionsDevice{"tablet", &ui::DeviceProfile::tablet768x1024}),
    [](const auto& info) { return std::string(info.param.name); });

// The dialog's days: whole calendar days from the first, an end before the start gives the
// start day, a longer range is cut to the dialog's limit, and the autumn clock change keeps
// the last day's end at its midnight less one second.
TEST(WkLogActionsDialog, TheDialogsDaysAreWholeAndCut) {
    // Set before any calendar or midnight is worked out, because the dates below depend on the
    // zone's clock change on 26 October 2025.
    ASSERT_TRUE(fnd::TimeZone::setCurrent("Europe/Berlin"));
    {
        // The inner block destroys the context before the host's time zone is put back.
        kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
        WkLogActions actions(ctx.context());
        const auto calendar = fnd::Calendar::current();
        const double oct20 = WkLogTestLog::midnight(2025, 10, 20);
        const double oct27 = WkLogTestLog::midnight(2025, 10, 27);  // the day after the change
        struct Case {
            const char* name;
            double from, to;
            int maxDays;
            double first, last;
        };
        // The first case runs from 20 October 15:00 to 17 October and becomes all of 20 October.
        // The second asks for about a month with a limit of 3, leaving 20 to 22 October. The third
        // ends at 21:00 on 26 October and is widened to 23:59:59 that day.
        const std::vector<Case> cases{
            {"end before start", oct20 + 15 * 3600, oct20 - 86400 * 3, 100, oct20,
             calendar.startOfNextDay(oct20) - 1},
            {"over the limit", oct20, oct20 + 86400 * 30, 3, oct20,
             calendar.startOfNextDay(calendar.adding(oct20, fnd::Calendar::Unit::Day, 2)) - 1},
            {"across the change", oct20 + 3600, oct27 - 3 * 3600, 100, oct20, oct27 - 1}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ctx.clearCalls();
            // Goes in where the dialog's OK would, with the send tag, and no confirmation is
            // answered on this path.
            actions.startFromDialog(WkLogActions::kTagRKSend, c.from, c.to, c.maxDays);
            ctx.loop().advance(0.2);
            const auto calls = ctx.callsNamed("serviceSaveWorkoutsForPeriod");
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].args, (std::vector<std::string>{"0", std::to_string(c.first),
                                                               std::to_string(c.last)}));
        }
        // Confirms that the week really contains the 25-hour day. Adding 7 * 86400 seconds to 20
        // October would reach only 23:00 on 26 October, so day ends must come from the calendar.
        EXPECT_EQ(oct27 - oct20, 7 * 86400 + 3600);
    }
    fnd::TimeZone::useHost();
}

}  // namespace
