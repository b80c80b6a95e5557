/*
 * Drives the comparison screen on a phone and a tablet profile, from opening it to leaving it by
 * the mode switch. The fixture logs two sessions, sets the user's age and gender and forces the
 * network state. A test usually writes a statistics file, opens the screen and advances the loop
 * by 0.2 seconds, because the page is built after the busy indicator has been shown. Results are
 * read from the controls, the page's HTML, the model and the calls recorded by the test context.
 * Since those calls pile up, tests clear them or compare counts before checking a later step.
 */
#include "Classes/history/ExLogCompareController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ComparisonStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/GzipData.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/history/ExHistoryTestLog.h"
#include "tests/support/MeasuredInLanguage.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

namespace fs = std::filesystem;
using kvtest::ExHistoryTestLog;

struct CmpDevice {
    // Becomes part of the test's name and of the snapshot file names, so it must be unique and
    // hold only characters that are valid in both.
    const char* name;
    ui::DeviceProfile (*profile)();
};

// A weights exercise logged in June 2025 by a man of 33, compared on its estimated maximum;
// other users' statistics of it are in the cache when a test writes them.
class ExLogCompareControllerTest : public ::testing::TestWithParam<CmpDevice> {
  protected:
    // The comma expression sets the device profile and registers the layout types before ctx is
    // constructed, so the window and screens are made for the device under test.
    ExLogCompareControllerTest()
        : ctx((setUpDevice(GetParam()), KV_BUNDLE_DIR)),
          ex(ExHistoryTestLog::firstOfType(ctx.model(), 2)),
          log(ctx.model(), ex) {
        ctx.clock().set(ExHistoryTestLog::midnight(2025, 6, 15) + 12 * 3600);
        ctx.exlibState.exercise = ex;
        ctx.historyState.lastExHistoryStatsType = 0;
        // The brief level, from which the test of the more link starts.
        ctx.prefs.srvStatsMore = 1;
        log.log(ExHistoryTestLog::midnight(2025, 6, 3), 1, {{50, 10}, {55, 8}});
        log.log(ExHistoryTestLog::midnight(2025, 6, 10), 1, {{60, 5}});
        if (!ctx.userInfos[0]) ctx.userInfos[0] = std::make_shared<KVUserInfo>(0);
        ctx.userInfos[0]->age = 33;
        ctx.userInfos[0]->gender = 0;
        // The override is static and would outlast the fixture, so the destructor takes it back.
        net::NetworkStatus::setOverride(true);
    }
    // Runs while ctx is still alive. The screen and the window's root controller are dropped
    // first, and the comparison database is closed after them.
    ~ExLogCompareControllerTest() override {
        net::NetworkStatus::setOverride(std::nullopt);
        screen.reset();
        ctx.window().setRootViewController(nullptr);
        ctx.model().comparison().cmpCloseDb();
    }
    static void setUpDevice(const CmpDevice& device) {
        ui::Device::setProfile(device.profile());
        KVLayoutTypes::registerAll();
    }

    // Men (and with `women` also women) of 30-35 and of all ages in two teams, values 40 to 100
    // kg in every value kind.
    void writeStatistics(bool women = false) {
        // A record reads exercise, kind, value, team and 80 counts joined by "~", and ends with
        // ";". Buckets 19 and 39 hold men of 30-35 and of all ages, and 59 and 79 hold the same
        // groups of women. A filled bucket gets 1 + value % 7, so value 40 gives 6 and no filled
        // bucket is zero.
        std::string text;
        for (int kind = 0; kind < 3; ++kind)
            for (int value = 40; value <= 100; value += 3)
                for (int team : {0, 3}) {
                    std::string counts;
                    for (int bucket = 0; bucket < 80; ++bucket) {
                        const bool counted = bucket == 19 || bucket == 39 ||
                                             (women && (bucket == 59 || bucket == 79));
                        const int n = counted ? 1 + value % 7 : 0;
                        counts += (bucket ? "~" : "") + std::to_string(n);
                    }
                    text += std::to_string(ex->idn) + "," + std::to_string(kind) + "," +
                            std::to_string(value) + "," + std::to_string(team) + "," + counts + ";";
                }
        const auto gz =
            gzipDeflate({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        // A failed ASSERT leaves just this helper, and the calling test goes on.
        ASSERT_TRUE(gz);
        const fs::path folder = fs::path(ctx.pathDbRoot()) / "kvteam";
        fs::create_directories(folder);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when a test opens the screen.
        std::ofstream(folder / ("kvteam_ex" + std::to_string(ex->idn) + ".txt.gz"),
                      std::ios::binary)
            .write(reinterpret_cast<const char*>(gz->data()),
                   static_cast<std::streamsize>(gz->size()));
    }
    // Unit 1 matches the unit the log helper stores with its moves. Building is still pending on
    // return, so callers advance the loop before they read the page.
    void open() {
        screen = std::make_shared<ExLogCompareController>(ctx.context(), ctx.exlibState.exercise);
        screen->setSelectedUnits(1);
        ctx.show(screen);
    }
    // A missing control also gives "?", because dynamic_cast of a null pointer is null.
    std::string text(int tag) {
        ui::View* v = screen->control(tag);
        if (auto* f = dynamic_cast<ui::TextField*>(v)) return f->text();
        if (auto* l = dynamic_cast<ui::Label*>(v)) return l->text();
        return "?";
    }
    // Writes a picture such as ExLogCompare-phone375-page.png and compares it with nothing. The
    // test fails here only if writing fails.
    void snapshot(const std::string& state) {
        const auto out = fs::path(KV_BUILD_DIR) / "snapshots";
        fs::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            ctx.window(),
            (out / ("ExLogCompare-" + std::string(GetParam().name) + "-" + state + ".png"))
                .string()));
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> ex;
    ExHistoryTestLog log;
    std::shared_ptr<ExLogCompareController> screen;
};

TEST_P(ExLogCompareControllerTest, StoredStatisticsOpenAfterTheIndicator) {
    writeStatistics();
    open();
    EXPECT_FALSE(ctx.called("cmpDownloadEx"));
    // Opening shows the indicator with "1" as its first argument, while the rebuild after the more
    // link passes "0".
    EXPECT_EQ(ctx.callsNamed("showActIndWithOptions").back().args[0], "1");
    EXPECT_FALSE(screen->controlsEnabled());
    ctx.loop().advance(0.2);

    EXPECT_TRUE(screen->controlsEnabled());
    EXPECT_TRUE(ctx.called("hideActIndMsg"));
    EXPECT_EQ(text(ExLogCompareController::kTagGndrAge), "Male, 30-35 y.o.");
    EXPECT_EQ(text(ExLogCompareController::kTagGndrAgeDescr),
              fnd::localized("srvStatsOthersProps"));
    EXPECT_EQ(text(ExLogCompareController::kTagMyAge), "33 y.o.");
    EXPECT_EQ(text(ExLogCompareController::kTagStats), screen->model().statShortName());
    EXPECT_NE(screen->html().find("<img src="), std::string::npos);
    // Segment 2 is this screen. The last test taps the other two, 1 for the chart and 0 for the
    // table.
    EXPECT_EQ(screen->modeSwitch()->selectedSegmentIndex(), 2);
    // The header on top, the page below it across the width.
    const gfx::Rect header = screen->header()->frame();
    const gfx::Rect page = screen->webView()->frame();
    const gfx::Rect b = screen->view().bounds();
    EXPECT_EQ(header.width, b.width);
    EXPECT_EQ(page.y, header.height);
    EXPECT_EQ(page.x, 2);
    // Leaves 2 points free on the left and right, so a view 375 wide gives a page of 371. The same
    // gap stays below the page.
    EXPECT_EQ(page.width, b.width - 4);
    EXPECT_EQ(page.y + page.height, b.height - 2);
    EXPECT_FALSE(screen->control(ExLogCompareController::kTagUnits)->isHidden());
    snapshot("page");
}

TEST_P(ExLogCompareControllerTest, ThePickerChoosesTheAgeRangeAndRebuildsOnOK) {
    writeStatistics();
    open();
    ctx.loop().advance(0.2);
    auto& d = ctx.driver();
    auto* field =
        dynamic_cast<ui::TextField*>(screen->control(ExLogCompareController::kTagGndrAge));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(d.tapAt(*field, {20, 15})) << d.lastError();
    ui::PickerView& picker = ctx.pickers().pcr();
    ASSERT_EQ(picker.numberOfComponents(), 2);
    // The statistics hold men alone here, so there is one gender row, beside two age rows for
    // 30-35 and all ages.
    EXPECT_EQ(picker.numberOfRows(0), 1);
    ASSERT_EQ(picker.numberOfRows(1), 2);
    ASSERT_TRUE(d.pickRow(picker, 1, 1)) << d.lastError();
    EXPECT_EQ(field->text(), "Male, " + fnd::localized("srvStatsAllAges"));
    snapshot("picker");
    // Picking a row changes the field at once but must not rebuild the page. The count taken here
    // shows that OK adds exactly one build.
    const size_t pages = ctx.callsNamed("cmpHtmlForVals").size();
    ASSERT_TRUE(d.tap(ctx.pickers().btnPickerOK())) << d.lastError();
    EXPECT_EQ(ctx.callsNamed("cmpHtmlForVals").size(), pages + 1);
    // 39 is the bucket that writeStatistics fills for men of all ages.
    EXPECT_EQ(screen->model().cmpAge(), 39);
}

// The widest group there is, men and women of all ages, reads whole in its field.
TEST_P(ExLogCompareControllerTest, TheWidestGroupReadsWholeInItsField) {
    writeStatistics(true);
    for (const char* language : {"en", "de"}) {
        MeasuredInLanguage measured(language);
        open();
        ctx.loop().advance(0.2);
        auto& d = ctx.driver();
        auto* field =
            dynamic_cast<ui::TextField*>(screen->control(ExLogCompareController::kTagGndrAge));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(d.tapAt(*field, {20, 15})) << d.lastError();
        ui::PickerView& picker = ctx.pickers().pcr();
        // Men, women and both together. Row 2, picked next, is the combined group.
        ASSERT_EQ(picker.numberOfRows(0), 3);
        ASSERT_TRUE(d.pickRow(picker, 2, 0)) << d.lastError();
        // The row count is read after the gender has been picked, and the last row is all ages.
        ASSERT_TRUE(d.pickRow(picker, picker.numberOfRows(1) - 1, 1)) << d.lastError();
        ASSERT_TRUE(d.tap(ctx.pickers().btnPickerOK())) << d.lastError();
        const std::string group =
            fnd::localized("msrMF") + ", " + fnd::localized("srvStatsAllAges");
        EXPECT_EQ(field->text(), group);
        std::string cut;
        // Looks just for cut text that mentions the combined group, so other layout findings do
        // not fail this test. The descriptions are collected to appear in the failure message.
        for (const auto& f : ui::testing::LayoutCheck().run(ctx.window()))
            if (f.rule == ui::testing::LayoutFinding::Rule::Cut &&
                f.detail.find(fnd::localized("msrMF")) != std::string::npos)
                cut += ui::testing::describe(f) + "\n";
        EXPECT_EQ(cut, "") << language;
        snapshot(std::string("group-") + language);
    }
}

TEST_P(ExLogCompareControllerTest, TheMoreLinkTogglesTheDetailAndSavesIt) {
    writeStatistics();
    open();
    ctx.loop().advance(0.2);
    // From the fixture's level 1 the first click leads to 2 and the second back to 1.
    for (int level : {2, 1}) {
        ctx.clearCalls();
        // False keeps the web view from loading the link, which the screen handles itself. The new
        // level is saved at once, and the page follows when the loop advances.
        EXPECT_FALSE(screen->shouldStartLoad(*screen->webView(),
                                             "cmpmore:", ui::NavigationType::LinkClicked));
        EXPECT_EQ(ctx.prefs.srvStatsMore, level);
        EXPECT_TRUE(ctx.called("prefsSave"));
        EXPECT_EQ(ctx.callsNamed("showActIndWithOptions").back().args[0], "0");
        EXPECT_FALSE(ctx.called("cmpHtmlForVals"));
        ctx.loop().advance(0.2);
        EXPECT_TRUE(ctx.called("cmpHtmlForVals"));
        EXPECT_EQ(screen->html().find(fnd::localized("srvStatsTeamsHdr")) != std::string::npos,
                  level == 2);
    }
    if (screen->html().find("srvStatsTeamsHdr") == std::string::npos) snapshot("brief");
}

TEST_P(ExLogCompareControllerTest, AMissingFileIsDownloadedOnlyWithANetwork) {
    net::NetworkStatus::setOverride(false);
    open();
    EXPECT_TRUE(ctx.called("showConnectionError"));
    EXPECT_FALSE(ctx.called("cmpDownloadEx"));
    // Even after more time than a normal opening needs, the controls stay disabled and no page is
    // built.
    ctx.loop().advance(0.5);
    EXPECT_FALSE(screen->controlsEnabled());
    EXPECT_FALSE(ctx.called("cmpHtmlForVals"));

    screen.reset();
    // Without this the connection error of the first half would still count as called below.
    ctx.clearCalls();
    net::NetworkStatus::setOverride(true);
    open();
    ASSERT_TRUE(ctx.called("cmpDownloadEx"));
    EXPECT_EQ(ctx.callsNamed("cmpDownloadEx")[0].args[0], std::to_string(ex->idn));
    EXPECT_FALSE(ctx.called("showConnectionError"));
    // The download tells the screen when the file is there.
    writeStatistics();
    // Called by hand in place of the finished download. The controls are enabled straight away,
    // without advancing the loop.
    screen->openFile();
    EXPECT_TRUE(screen->controlsEnabled());
}

TEST_P(ExLogCompareControllerTest, MyDataOKComparesWithTheNewAge) {
    writeStatistics();
    open();
    ctx.loop().advance(0.2);
    auto& d = ctx.driver();
    auto* button = dynamic_cast<ui::Button*>(screen->control(ExLogCompareController::kTagMyData));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(d.tap(*button)) << d.lastError();
    // The form opens in a popover on the tablet and is presented by the navigation controller on
    // the phone.
    if (ui::Device::isTablet()) {
        ASSERT_NE(screen->popover(), nullptr);
        EXPECT_TRUE(screen->popover()->isPopoverVisible());
    } else {
        // The stack presents it.
        EXPECT_NE(ctx.navController()->presentedViewController(), nullptr);
    }
    snapshot("mydata");
    auto* age = d.find<ui::TextField>("edtAge");
    ASSERT_NE(age, nullptr);
    ASSERT_TRUE(d.replaceText(*age, "52")) << d.lastError();
    // Forgets the page built on opening, so that the checks below see only the rebuild caused by
    // saving.
    ctx.clearCalls();
    ASSERT_TRUE(d.tap(*d.find<ui::Button>("btnSave"))) << d.lastError();
    // The age label changes at once, but the page waits for the loop.
    EXPECT_EQ(text(ExLogCompareController::kTagMyAge), "52 y.o.");
    EXPECT_FALSE(ctx.called("cmpHtmlForVals"));
    ctx.loop().advance(0.2);
    EXPECT_TRUE(ctx.called("cmpHtmlForVals"));
    EXPECT_EQ(screen->model().age(), 52);
}

TEST_P(ExLogCompareControllerTest, TheModeSwitchGoesBackWithTheUnits) {
    writeStatistics();
    open();
    ctx.loop().advance(0.2);
    auto& d = ctx.driver();
    ASSERT_TRUE(d.tapSegment(*screen->modeSwitch(), 1)) << d.lastError();
    EXPECT_TRUE(ctx.called("switchToExLogChartWithUnits"));
    ASSERT_TRUE(d.tapSegment(*screen->modeSwitch(), 0)) << d.lastError();
    EXPECT_TRUE(ctx.called("switchToExLogTableWithUnits"));
}

// Runs the tests above once per device, with the device name as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Devices, ExLogCompareControllerTest,
                         ::testing::Values(CmpDevice{"phone375", &ui::DeviceProfile::phone375x667},
                                           CmpDevice{"tablet", &ui::DeviceProfile::tablet768x1024}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
