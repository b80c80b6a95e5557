/*
 * Drives the page of one logged session in a test window by taps and link clicks, then reads the
 * result from the page's html, the alert on screen or the calls recorded by the test context. The
 * fixture logs the session and keeps its key, and open() builds the screen on that key, so a test
 * can change preferences in between. Delayed work runs when a test advances the context's loop.
 * The fixture's tests run once per device, while the friend's file has a test of its own with a
 * separate context.
 */
#include "Classes/history/WkLogDayController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ELDay.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/support/screens/DeviceMailSend.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::WkLogTestLog;

// The profile is held as a function and called in setUpDevice; the name ends up in the test's name
// and in the snapshot files.
struct DayDevice {
    const char* name;
    ui::DeviceProfile (*profile)();
};

// The day view of "Legs" logged on 3 June 2025, on a phone of 375 points or a tablet.
class WkLogDayControllerTest : public ::testing::TestWithParam<DayDevice> {
  protected:
    // The comma expression runs setUpDevice before ctx is built, so the device profile and the
    // layout types are in place by then. ctx must also stay declared ahead of log, which is built
    // on its model.
    WkLogDayControllerTest() : ctx((setUpDevice(GetParam()), KV_BUNDLE_DIR)), log(ctx.model()) {
        ctx.clock().set(WkLogTestLog::midnight(2025, 6, 15) + 12 * 3600);
        date = log.log(WkLogTestLog::midnight(2025, 6, 3), 1, WkLogTestLog::kBoth, "Legs");
    }
    ~WkLogDayControllerTest() override {
        // Screen and root controller are let go here in the body, while ctx, on which the screen
        // was built, is still alive.
        screen.reset();
        ctx.window().setRootViewController(nullptr);
    }
    static void setUpDevice(const DayDevice& device) {
        ui::Device::setProfile(device.profile());
        KVLayoutTypes::registerAll();
    }
    void open() {
        screen = std::make_shared<WkLogDayController>(ctx.context(), date);
        ctx.show(screen);
    }
    // Goes by the name, so the device list at the instantiation must spell it exactly "tablet", or
    // the tablet run would expect the phone's Cancel entry.
    bool tablet() const { return std::string(GetParam().name) == "tablet"; }
    ui::WebView& web() { return *screen->webView(); }
    double scrollY() { return web().scrollView().contentOffset().y; }
    // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
    void tapNamed(const std::string& name) {
        auto* b = ctx.driver().find<ui::Button>(name);
        ASSERT_TRUE(b) << name;
        ASSERT_TRUE(ctx.driver().tap(*b)) << name;
    }
    // Without an alert the list is empty, so a comparison with the expected titles fails instead
    // of reading through null.
    std::vector<std::string> sheetTitles() {
        std::vector<std::string> titles;
        if (auto* alert = ctx.driver().alert())
            for (const auto& a : alert->actions()) titles.push_back(a.title);
        return titles;
    }
    void snapshot(const std::string& state) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        // The device name is part of the file name, as in WkLogDay-phone375-page.png, so the two
        // runs don't overwrite each other's pictures.
        ASSERT_TRUE(ui::writeSnapshotPng(
            ctx.window(),
            (out / ("WkLogDay-" + std::string(GetParam().name) + "-" + state + ".png")).string()));
    }

    kvtest::TestScreenContext ctx;
    WkLogTestLog log;
    double date = 0;
    std::shared_ptr<WkLogDayController> screen;
};

TEST_P(WkLogDayControllerTest, PageKeepsItsScrollAcrossRenderingAndReadsTheSessionOnReturn) {
    open();
    // The html carries the session's title in a comment, which tells which stored state the page
    // was made from.
    EXPECT_NE(web().html().find("<!--day Legs:"), std::string::npos);
    EXPECT_EQ(ctx.callsNamed("navigationItem").at(0).args.at(1), "16");
    snapshot("page");

    // The click comes with the page scrolled to 240. Detail level 2 has the html made again, and
    // the new page must stand at 240 too.
    ASSERT_TRUE(ctx.driver().clickLink(web(), "reload:dtllvl:2", 240));
    EXPECT_EQ(scrollY(), 240);
    EXPECT_EQ(ctx.callsNamed("makeWkDayLogHtml").back().args.at(5), "2");
    EXPECT_TRUE(ctx.prefs.wkHistDayMore);

    // The history opens over the page; the session changed there is read again on return.
    ctx.historyState.lastExHistoryViewType = 1;
    ASSERT_TRUE(ctx.driver().clickLink(web(), "end:mv:0", 120));
    ASSERT_TRUE(ctx.called("showExLogDates"));
    log.log(WkLogTestLog::midnight(2025, 6, 3), 1, WkLogTestLog::kWeights, "Legs day");
    // The return from the history is played by calling viewWillAppear directly. The session was
    // logged again under the same day and number with a new title, so finding "Legs day" proves a
    // fresh read.
    screen->viewWillAppear(false);
    ctx.driver().settle();
    EXPECT_NE(web().html().find("<!--day Legs day:"), std::string::npos);
    EXPECT_EQ(scrollY(), 120);

    // From the map nothing is read again.
    log.log(WkLogTestLog::midnight(2025, 6, 3), 1, WkLogTestLog::kWeights, "Back");
    // The store already holds the title "Back" at this point; a page that was read again would
    // show it.
    ASSERT_TRUE(ctx.driver().clickLink(web(), "map:", 0));
    EXPECT_TRUE(ctx.called("showWkMapForWk"));
    screen->viewWillAppear(false);
    EXPECT_EQ(web().html().find("<!--day Back:"), std::string::npos);
}

TEST_P(WkLogDayControllerTest, ActionMenuEndsWithCancelOnlyOnThePhone) {
    ctx.prefsAll.rkAccessToken = "token";
    open();
    tapNamed("btnActions");
    std::vector<std::string> expected{"E-mail the log", "Save as a new routine",
                                      "Add as a day to a routine", "Send to RunKeeper"};
    if (!tablet()) expected.push_back("Cancel");
    EXPECT_EQ(sheetTitles(), expected);
    snapshot("menu");

    // RunKeeper asks first and sends 0.1 s after "OK".
    ASSERT_TRUE(ctx.driver().answerAlert("Send to RunKeeper"));
    ASSERT_TRUE(ctx.driver().alert());
    ASSERT_TRUE(ctx.driver().answerAlert("OK"));
    EXPECT_TRUE(ctx.called("showActIndWithOptions"));
    // Just past the delay of 0.1 s. The loop's time is moved by hand, so the test doesn't really
    // wait.
    ctx.loop().advance(0.11);
    EXPECT_TRUE(ctx.called("serviceSaveWorkoutsForPeriod"));

    // E-mail: the page is written where the e-mail screen finds it.
    tapNamed("btnActions");
    ASSERT_TRUE(ctx.driver().answerAlert("E-mail the log"));
    ASSERT_TRUE(ctx.called("showEmailTheLog"));
    // The screen itself must be the registered exporter, and it is then asked for its file as the
    // e-mail screen would do.
    ASSERT_EQ(ctx.emailExporter, screen.get());
    KVExportRequest request;
    EXPECT_TRUE(ctx.emailExporter->kvExportFile(request));
    // The date in the name is the session's, 3 June, and not the clock's 15 June.
    EXPECT_EQ(request.fileName, "Kalvora_Workout_Log_2025-06-03.html");

    tapNamed("btnEditDay");
    EXPECT_TRUE(ctx.called("switchToWkLogEdit"));
}

TEST_P(WkLogDayControllerTest, AddingToARoutineWithoutOwnRoutinesSaysThereIsNone) {
    open();
    tapNamed("btnActions");
    ASSERT_TRUE(ctx.driver().answerAlert("Add as a day to a routine"));
    auto* alert = ctx.driver().alert();
    ASSERT_TRUE(alert);
    // Compared through the string's key, so a new wording of the message doesn't break the test.
    EXPECT_EQ(alert->message(), fnd::localized("wkAddToWkNone"));
    EXPECT_EQ(sheetTitles(), std::vector<std::string>{"OK"});
    snapshot("no-routine");
    ASSERT_TRUE(ctx.driver().answerAlert("OK"));
    EXPECT_FALSE(ctx.driver().alert());
    EXPECT_FALSE(ctx.called("showWorkoutDetailsForIdn"));
}

TEST_P(WkLogDayControllerTest, WithAMailAccountThePageGoesFromMyMail) {
    // The menu test picks the same entry without this object and checks for the call to
    // showEmailTheLog; here the mail must be offered and sent with the page attached.
    kvtest::DeviceMailSend mail;
    open();
    tapNamed("btnActions");
    ASSERT_TRUE(ctx.driver().answerAlert("E-mail the log"));
    const auto sent = mail.send(ctx, *screen, "friend@mail.example");
    EXPECT_TRUE(sent.offered);
    EXPECT_TRUE(sent.chosen);
    EXPECT_EQ(sent.attachmentName, "Kalvora_Workout_Log_2025-06-03.html");
    EXPECT_NE(sent.attachment.find("<!--day Legs:"), std::string::npos);
    EXPECT_NE(sent.message.find("To: friend@mail.example"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Devices, WkLogDayControllerTest,
                         ::testing::Values(DayDevice{"phone375", ui::DeviceProfile::phone375x667},
                                           DayDevice{"tablet", ui::DeviceProfile::tablet768x1024}),
                         [](const auto& info) { return std::string(info.param.name); });

// The friend's file shows only the e-mail button; its page's links still work.
TEST(WkLogDayFriendFileTest, OffersOnlyTheEmailButton) {
    ui::Device::setProfile(ui::DeviceProfile::phone375x667());
    KVLayoutTypes::registerAll();
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR, {.fileId = 200});
    // The file id is given twice, to the context's options and to the preferences; both say 200.
    ctx.prefs.fileId = 200;
    // No session is logged in this test, and the screen is opened with the key 0.
    auto screen = std::make_shared<WkLogDayController>(ctx.context(), 0);
    ctx.show(screen);
    EXPECT_TRUE(ctx.driver().find("btnEmail"));
    EXPECT_FALSE(ctx.driver().find("btnEditDay"));
    EXPECT_FALSE(ctx.driver().find("btnActions"));
    ASSERT_TRUE(ctx.driver().clickLink(*screen->webView(), "reload:wktm:"));
    EXPECT_TRUE(ctx.called("showWkTimeChartForType"));
    // ctx is declared before the screen and so outlives it; the window drops its root before the
    // last reference here goes.
    ctx.window().setRootViewController(nullptr);
    screen.reset();
}

}  // namespace
