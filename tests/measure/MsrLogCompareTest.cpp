/*
 * Checks the comparison of a user's measurement with stored statistics, first in the logic and
 * then on the screen. The tests write a compressed statistics file where the logic looks for it,
 * then open it directly or through the controller. The file has to exist before that, since
 * without it the screen goes for a download or, when offline, an error. Screen tests advance the
 * loop before they read the page, and look at recorded calls to see whether a download was started
 * or stopped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/ComparisonStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/GzipData.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Msr.h"
#include "Classes/measure/MsrList.h"
#include "Classes/measure/MsrLogCompareController.h"
#include "Classes/measure/MsrLogCompareLogic.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

namespace fs = std::filesystem;

// One record's counts: men's age ranges, then women's.
std::string msrCmpCounts(const std::vector<int>& men, const std::vector<int>& women, int n) {
    // The 80 counts are joined by tildes, places 0 to 39 for men and 40 to 79 for women. Women's
    // range 19 with n = 2 thus puts a 2 at place 59 and 0 wherever no range is listed.
    std::string text;
    for (int i = 0; i < 80; ++i) {
        const bool on = i < 40 ? std::count(men.begin(), men.end(), i) > 0
                               : std::count(women.begin(), women.end(), i - 40) > 0;
        text += (i ? "~" : "") + std::to_string(on ? n : 0);
    }
    return text;
}

// A 33-year-old man's user file whose measurements' statistics the tests write into the cache.
class MsrLogCompareTest : public ::testing::Test {
  protected:
    // The comma expression sets the device profile and registers the layout types before ctx is
    // built.
    MsrLogCompareTest() : ctx((setUpDevice(), KV_BUNDLE_DIR)) {
        fnd::Bundle::main().setLanguage("en");
        if (!ctx.userInfos[0]) ctx.userInfos[0] = std::make_shared<KVUserInfo>(0);
        ctx.userInfos[0]->age = 33;
        ctx.userInfos[0]->gender = 0;
        // Starts at the lower level, from which the test of the more link counts its clicks.
        ctx.prefs.srvStatsMore = 1;
        // Pretends to be online, so that the results do not hang on the machine's network.
        net::NetworkStatus::setOverride(true);
    }
    // Runs while ctx is still alive: the screen is let go by the fixture and the window before the
    // comparison database is closed. The network override is global and would otherwise reach
    // later tests.
    ~MsrLogCompareTest() override {
        net::NetworkStatus::setOverride(std::nullopt);
        screen.reset();
        ctx.window().setRootViewController(nullptr);
        ctx.model().comparison().cmpCloseDb();
    }
    static void setUpDevice() {
        ui::Device::setProfile(ui::DeviceProfile::phone375x667());
        KVLayoutTypes::registerAll();
    }
    // "var,value,team,counts" a record.
    void writeFile(const std::vector<std::string>& records) {
        std::string text;
        for (const auto& r : records) text += r + ";";
        const auto gz =
            gzipDeflate({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        ASSERT_TRUE(gz);
        const fs::path folder = fs::path(ctx.pathDbRoot()) / "kvteam";
        fs::create_directories(folder);
        // Opening the stream empties an older file, so each call replaces the statistics. The
        // temporary stream closes at the end of the statement, and the file is complete on return.
        std::ofstream(folder / "kvteam_msr.txt.gz", std::ios::binary)
            .write(reinterpret_cast<const char*>(gz->data()),
                   static_cast<std::streamsize>(gz->size()));
    }
    // The tests number var as three per measurement: id * 3 plus a kind from 0 to 2, so id 11
    // starts at 33.
    static std::string record(int var, double value, int team, const std::vector<int>& men,
                              const std::vector<int>& women = {}, int n = 2) {
        return std::to_string(var) + "," + std::to_string(value) + "," + std::to_string(team) +
               "," + msrCmpCounts(men, women, n);
    }
    void open(int msrIdn, int side) {
        screen = std::make_shared<MsrLogCompareController>(ctx.context(), msrIdn, side);
        // Units are set before the screen is shown, so the page starts out metric.
        screen->setSelectedUnits(1);
        ctx.show(screen);
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<MsrLogCompareController> screen;
};

TEST_F(MsrLogCompareTest, TheUsersAgeChoosesTheRangesNarrowestFirst) {
    std::vector<int> everyRange;
    // With counts in all 40 ranges none drops out for lack of data, and the list below depends on
    // the age of 33 alone.
    for (int i = 0; i < 40; ++i) everyRange.push_back(i);
    writeFile({record(0, 80, 0, everyRange)});
    MsrLogCompareLogic logic(ctx.context(), 0, 0);
    ASSERT_TRUE(logic.openFile());
    EXPECT_EQ(logic.choice().cmpAges(), (std::vector<int>{19, 22, 23, 32, 33, 39}));
    EXPECT_EQ(logic.choice().cmpAge(), 19);
    EXPECT_EQ(logic.choice().genderRows(), std::vector<std::string>{"Male"});
}

TEST_F(MsrLogCompareTest, BothGendersUniteTheirRangesAndAddTheirCounts) {
    // Men have ranges 19 and 39, women 22 and 39, so together they offer 19, 22 and 39.
    writeFile({record(0, 80, 0, {19, 39}, {}, 2), record(0, 80, 0, {}, {22, 39}, 3),
               record(0, 90, 1, {39}, {39}, 1)});
    MsrLogCompareLogic logic(ctx.context(), 0, 0);
    ASSERT_TRUE(logic.openFile());
    EXPECT_EQ(logic.choice().genderRows(),
              (std::vector<std::string>{"Male", "Female", fnd::localized("msrMF")}));
    logic.choice().pickGender(2);
    EXPECT_EQ(logic.choice().cmpAges(), (std::vector<int>{19, 22, 39}));
    // Picks by position, not by range number: position 2 is range 39, which both genders have.
    logic.choice().pickAge(2);
    const CmpValueSet set = logic.valueSet();
    // Six teams and, at index 6, their total.
    ASSERT_EQ(set[0].size(), 7u);
    // Value 80 of team 0 was counted 2 times for men and 3 for women, giving 5; value 90 of team 1
    // gives 1 + 1 = 2.
    EXPECT_EQ(set[0][0], (CmpValueMap{{80, 5}}));
    EXPECT_EQ(set[0][1], (CmpValueMap{{90, 2}}));
    EXPECT_EQ(set[0][6], (CmpValueMap{{80, 5}, {90, 2}}));
}

TEST_F(MsrLogCompareTest, TheAverageSideOffersAGenderOfEitherSide) {
    // The upper arm: 11 left, 12 right; women have statistics of the right side only.
    writeFile({record(11 * 3, 30, 0, {19, 39}), record(12 * 3, 31, 0, {}, {19, 39})});
    MsrLogCompareLogic average(ctx.context(), 11, 1);
    ASSERT_TRUE(average.openFile());
    EXPECT_EQ(average.choice().genders(), (std::vector<int>{0, 1}));
    // The left side alone has men's records only, so the women offered above come from the right
    // side.
    MsrLogCompareLogic left(ctx.context(), 11, 0);
    ASSERT_TRUE(left.openFile());
    EXPECT_EQ(left.choice().genders(), std::vector<int>{0});
}

TEST_F(MsrLogCompareTest, ImperialUnitsConvertTheValuesAndKeepTheirCounts) {
    writeFile({record(0, 80, 0, {19, 39}, {}, 2), record(0, 81, 3, {19, 39}, {}, 1)});
    MsrLogCompareLogic logic(ctx.context(), 0, 0);
    ASSERT_TRUE(logic.openFile());
    logic.setSelectedUnits(0);
    const CmpValueMap lowest = logic.valueSet()[0][6];
    ASSERT_EQ(lowest.size(), 2u);
    // 80 kg becomes about 176.37 lb. The conversion changes the key of the map, and the count
    // beside it must stay 2.
    EXPECT_NEAR(lowest.begin()->first, 80 / 0.45359237, 1e-9);
    EXPECT_EQ(lowest.begin()->second, 2);
    EXPECT_EQ(logic.valueSet()[0][3].begin()->second, 1);
}

TEST_F(MsrLogCompareTest, WithoutStatisticsThePageHasNoDistributionsAndTheFieldStaysShut) {
    // The file exists but holds records of measurement 5 alone, so opening measurement 0 needs no
    // download and still finds nothing to show.
    writeFile({record(5 * 3, 30, 0, {19, 39})});
    open(0, 0);
    ctx.loop().advance(0.2);
    EXPECT_FALSE(screen->controlsEnabled());
    EXPECT_EQ(screen->html().find("<img"), std::string::npos);
    EXPECT_NE(screen->html().find("No statistical data is available"), std::string::npos);
    auto* field =
        dynamic_cast<ui::TextField*>(screen->control(MsrLogCompareController::kTagGndrAge));
    ASSERT_NE(field, nullptr);
    // A tap on the shut field is refused by the driver.
    EXPECT_FALSE(ctx.driver().tapAt(*field, {20, 15}));
    ASSERT_NE(screen->editButton(), nullptr);
    EXPECT_FALSE(screen->editButton()->isEnabled());
}

TEST_F(MsrLogCompareTest, NoConnectionWhenADownloadIsNeededShowsTheError) {
    // No statistics file was written, so the screen would have to download one.
    net::NetworkStatus::setOverride(false);
    open(0, 0);
    EXPECT_TRUE(ctx.called("showConnectionError"));
    EXPECT_FALSE(ctx.called("cmpDownloadMsr"));
    ctx.loop().advance(0.5);
    EXPECT_FALSE(screen->controlsEnabled());
}

TEST_F(MsrLogCompareTest, LeavingWhileTheDownloadRunsStopsIt) {
    open(0, 0);
    ASSERT_TRUE(ctx.called("cmpDownloadMsr"));
    // Forgets the calls made while opening, so that the check below sees just what leaving causes.
    ctx.clearCalls();
    // Covering the screen with another one counts as leaving it; the push is not animated.
    screen->navigationController()->pushViewController(std::make_shared<ui::ViewController>(),
                                                       false);
    EXPECT_TRUE(ctx.called("cmpStopDownload"));
    // Statistics already stored: nothing to stop.
    writeFile({record(0, 80, 0, {19, 39})});
    open(0, 0);
    ctx.clearCalls();
    screen->navigationController()->pushViewController(std::make_shared<ui::ViewController>(),
                                                       false);
    EXPECT_FALSE(ctx.called("cmpStopDownload"));
}

TEST_F(MsrLogCompareTest, ThePageComparesAndTheMoreLinkTogglesTheLevel) {
    std::vector<std::string> records;
    // 26 values for each of three kinds. As v is even, v % 6 fills teams 0, 2 and 4; v = 62 goes
    // to team 2 with a count of 1 + 2 = 3.
    for (int v = 60; v <= 110; v += 2)
        for (int kind = 0; kind < 3; ++kind)
            records.push_back(record(kind, v, v % 6, {19, 39}, {}, 1 + v % 5));
    writeFile(records);
    // A renamed measurement shows its name as typed.
    MsrList(ctx).msrInfoByIdn(0)->name = "<b>Weight";
    // The new name was set through a short-lived list and not saved. The page shows it because
    // lists hand out the same entries.
    open(0, 0);
    ctx.loop().advance(0.2);
    EXPECT_TRUE(screen->controlsEnabled());
    // The typed tag must arrive escaped, as text and not as markup of the page.
    EXPECT_NE(screen->html().find("&lt;b&gt;Weight"), std::string::npos);
    EXPECT_EQ(screen->html().find("<b>Weight"), std::string::npos);
    EXPECT_NE(screen->html().find("<img"), std::string::npos);
    // The fixture starts at level 1, so the first click leads to 2 and the second back to 1.
    for (int level : {2, 1}) {
        // False keeps the web view from following the link, as the controller handles it by
        // itself.
        EXPECT_FALSE(screen->shouldStartLoad(*screen->webView(),
                                             "cmpmore:", ui::NavigationType::LinkClicked));
        EXPECT_EQ(ctx.prefs.srvStatsMore, level);
        // The page is built anew after the click and needs the loop to run before it is read.
        ctx.loop().advance(0.2);
        EXPECT_EQ(screen->html().find(fnd::localized("srvStatsTeamsHdr")) != std::string::npos,
                  level == 2);
    }
    const auto out = fs::path(KV_BUILD_DIR) / "snapshots";
    fs::create_directories(out);
    // Checks that the picture can be written; its content is not compared with anything.
    EXPECT_TRUE(ui::writeSnapshotPng(ctx.window(), (out / "MsrLogCompare-page.png").string()));
}

}  // namespace
