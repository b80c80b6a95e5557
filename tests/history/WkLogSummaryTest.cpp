/*
 * Checks the summary of a month or a year of the log: its totals, its lists of cardio and weights
 * exercises, its title and what its rows and menu open. The fixture stores the same five sessions
 * for each test, and the expected numbers follow from them. Sums and titles are read from a model
 * built directly on the context, while taps go through the screen on a phone and a tablet profile.
 * The model reads the log and the locale as they stand, so sessions and locale have to be set
 * before it is built.
 */
#include "Classes/history/WkLogSummary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/support/screens/LogInvariants.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::WkLogTestLog;

// The name goes into the test's name and the snapshot files and also tells whether the menu has a
// Cancel entry.
struct SummaryDevice {
    const char* name;
    ui::DeviceProfile (*profile)();
};

// 2025 of a user file: April weights only (a custom exercise without muscles), May cardio only,
// June both, the weights exercise twice in one session and in two sessions of one day.
class WkLogSummaryTest : public ::testing::TestWithParam<SummaryDevice> {
  protected:
    // The device has to be set up before the context is constructed, which the comma expression
    // ensures; the log then works on the context's model.
    WkLogSummaryTest() : ctx((setUpDevice(GetParam()), KV_BUNDLE_DIR)), log(ctx.model()) {
        ctx.clock().set(WkLogTestLog::midnight(2025, 7, 10) + 12 * 3600);
        bare.name = "Bare lift";
        bare.exType = 2;
        // The exercise is saved first, because the session below looks it up by the id it has in
        // the store.
        EXPECT_TRUE(ctx.model().exercises().exSave(bare));
        session(WkLogTestLog::midnight(2025, 4, 2), 1,
                {ctx.model().exercises().exByIdn(bare.idn, true)});
        session(WkLogTestLog::midnight(2025, 5, 2), 1, {log.cardio()});
        session(WkLogTestLog::midnight(2025, 6, 3), 1, {log.weights(), log.weights()});
        session(WkLogTestLog::midnight(2025, 6, 4), 1, {log.weights(), log.cardio()});
        session(WkLogTestLog::midnight(2025, 6, 4), 2, {log.weights()});
    }
    // The screen goes before the window's root is cleared and before the context it was built on
    // is destroyed.
    ~WkLogSummaryTest() override {
        screen.reset();
        ctx.window().setRootViewController(nullptr);
    }
    static void setUpDevice(const SummaryDevice& device) {
        ui::Device::setProfile(device.profile());
        KVLayoutTypes::registerAll();
    }
    // Stores one session with a move of a single set for each exercise given; the same exercise
    // may come twice. The session's length is set apart from its moves, so two moves of 600
    // seconds still belong to a session of 3600.
    void session(double midnight, int number, const std::vector<std::shared_ptr<Exercise>>& exs,
                 double ttltm = 3600) {
        ELDay day;
        day.setDateTimeForDate(midnight, number);
        day.moves.emplace();
        day.ttltm = ttltm;
        day.ttlcal = 300;
        int num = 0;
        for (const auto& ex : exs) {
            ASSERT_TRUE(ex);
            auto move = std::make_shared<WMove>(day.date, ++num, ex);
            move->sets.emplace();
            auto set = std::make_shared<WSet>();
            set->weight = 40;
            set->reps = 10;
            set->tm = 600;
            set->cal = 50;
            move->sets->push_back(set);
            // The move's time and calories are assigned after its values have been collected from
            // the set, so the assigned ones stand.
            move->collectActLogVals();
            move->ttltm = 600;
            move->ttlcal = 50;
            day.moves->push_back(move);
        }
        // The day's sums are brought in line with its sets before the day goes into the log.
        kvtest::LogInvariants::sumSets(day);
        ASSERT_TRUE(ctx.model().log().exlogELDayReplace(day));
    }
    // Takes the month from 1 to 12; the model reads 0 as the whole year.
    void open(int month) {
        screen = std::make_shared<WkLogSummary>(ctx.context(), 2025, month);
        ctx.show(screen);
    }
    std::vector<std::string> sectionTitles(const WkLogSummaryModel& m) {
        std::vector<std::string> titles;
        for (int s = 0; s < m.sectionCount(); ++s) titles.push_back(m.sectionTitle(s));
        return titles;
    }
    void snapshot(const std::string& state) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            ctx.window(),
            (out / ("WkLogSummary-" + std::string(GetParam().name) + "-" + state + ".png"))
                .string()));
    }

    // The context comes first, as the log is built from it and the screen must be gone before it.
    kvtest::TestScreenContext ctx;
    WkLogTestLog log;
    Exercise bare;
    std::shared_ptr<WkLogSummary> screen;
};

}  // namespace

TEST_P(WkLogSummaryTest, SectionsFollowWhetherThereIsCardio) {
    const std::string totals = fnd::localized("wkDur") + " / " + fnd::localized("exInpCal");
    // The totals come first even in January, which has no session. The other two sections appear
    // only where there is something to list, cardio ahead of weights.
    const struct {
        int month;
        std::vector<std::string> titles;
    } cases[] = {
        {5, {totals, fnd::localized("exCar")}},
        {4, {totals, fnd::localized("Exercises")}},
        {6, {totals, fnd::localized("exCar"), fnd::localized("Exercises")}},
        {1, {totals}},
    };
    for (const auto& c : cases) {
        WkLogSummaryModel model(ctx.context(), 2025, c.month);
        EXPECT_EQ(sectionTitles(model), c.titles) << c.month;
    }
    // Nothing logged: zero totals.
    WkLogSummaryModel empty(ctx.context(), 2025, 1);
    EXPECT_EQ(empty.timeTexts()[0], "0:00");
    EXPECT_EQ(empty.calTexts()[0], "0");
}

TEST_P(WkLogSummaryTest, TheYearIsSummedWholeAndSessionsAreCounted) {
    WkLogSummaryModel year(ctx.context(), 2025, 0);
    EXPECT_EQ(year.title(), "2025");
    // Five sessions of 3600 seconds: one in April, one in May and three in June.
    EXPECT_DOUBLE_EQ(year.ttltmAll(), 5 * 3600);
    EXPECT_EQ(year.timeTexts()[0], "5:00");
    ASSERT_EQ(year.exsCar().size(), 1u);
    // The cardio exercise was logged on 2 May and on 4 June.
    EXPECT_EQ(year.exsCar()[0]->tag, 2);

    WkLogSummaryModel june(ctx.context(), 2025, 6);
    EXPECT_EQ(june.title(), "June 2025");
    ASSERT_EQ(june.exsWgt().size(), 1u);
    // Twice in one session counts one; two sessions of a day count two.
    EXPECT_EQ(june.exsWgt()[0]->tag, 3);
    EXPECT_EQ(june.dtlLine2(*june.exsWgt()[0]),
              formatText(fnd::localized("exlogNSessions"), {"3"}));
    EXPECT_FALSE(june.exsWgt()[0]->muscles.empty());
}

// A month of a short session keeps its seconds, as the log's clock showed them; a month of
// hours reads in hours and minutes.
TEST_P(WkLogSummaryTest, AMonthsTimeReadsAsTheLogShowedIt) {
    session(WkLogTestLog::midnight(2025, 8, 5), 1, {log.weights()}, 177);
    // 177 seconds are 2 minutes and 57 seconds. June's three hours give "3:00" in the same form,
    // so the unit depends on the length.
    EXPECT_EQ(WkLogSummaryModel(ctx.context(), 2025, 8).timeTexts()[0], "2:57");
    EXPECT_EQ(WkLogSummaryModel(ctx.context(), 2025, 6).timeTexts()[0], "3:00");
}

// A month's title is the locale's own form of a month and year: Japanese puts the year first
// with its marks, Russian starts its lower-case month with a capital.
TEST_P(WkLogSummaryTest, AMonthsTitleIsWrittenAsTheLocaleWritesAMonth) {
    // The locale holds for the whole process, so it is put back for the tests that follow.
    const std::string saved = fnd::Locale::current();
    // The titles are compared exactly, including the narrow no-break space (U+202F) before the
    // Russian year mark.
    const std::pair<const char*, const char*> cases[] = {
        {"ja_JP", "2025年6月"}, {"ru_RU", "Июнь 2025\u202fг."}, {"de_DE", "Juni 2025"}};
    for (const auto& [locale, title] : cases) {
        ASSERT_TRUE(fnd::Locale::setCurrent(locale));
        EXPECT_EQ(WkLogSummaryModel(ctx.context(), 2025, 6).title(), title) << locale;
    }
    fnd::Locale::setCurrent(saved);
}

TEST_P(WkLogSummaryTest, TheMenuSwitchesMusclesAndOpensTheBodyMap) {
    open(6);
    auto& model = screen->model();
    EXPECT_EQ(model.mvFlags(), 2);
    ASSERT_TRUE(ctx.driver().tap(*ctx.driver().find<ui::Button>("btnMore")))
        << ctx.driver().lastError();
    std::vector<std::string> titles;
    // If no menu came up, the titles stay empty and the comparison below fails instead of a null
    // pointer being read.
    if (auto* sheet = ctx.driver().alert())
        for (const auto& a : sheet->actions()) titles.push_back(a.title);
    std::vector<std::string> expected{fnd::localized("wkMssShow"), fnd::localized("hmBMap")};
    // On a tablet the menu has no Cancel entry.
    if (std::string(GetParam().name) != "tablet") expected.push_back(fnd::localized("Cancel"));
    EXPECT_EQ(titles, expected);
    snapshot("menu");
    ASSERT_TRUE(ctx.driver().answerAlert(fnd::localized("wkMssShow")));
    EXPECT_TRUE(ctx.prefs.wkShowMss);
    // Showing muscles adds 4 to the flags and keeps the 2 that was there.
    EXPECT_EQ(model.mvFlags(), 6);
    EXPECT_TRUE(ctx.called("prefsSave"));
    snapshot("muscles");

    ASSERT_TRUE(ctx.driver().tap(*ctx.driver().find<ui::Button>("btnMore")));
    ASSERT_TRUE(ctx.driver().answerAlert(fnd::localized("hmBMap")));
    EXPECT_TRUE(ctx.called("bodyMapForController"));
    const auto day = model.bodyMapDay();
    ASSERT_TRUE(day->moves);
    // June has four moves of the weights exercise and one of cardio, yet the day for the body map
    // holds a single move: repeats are not carried over.
    EXPECT_EQ(day->moves->size(), 1u);

    // A month whose exercises have no muscles: an empty day.
    WkLogSummaryModel april(ctx.context(), 2025, 4);
    // The moves are left unset here, not set to an empty list, so a caller has to test for them
    // first.
    EXPECT_FALSE(april.bodyMapDay()->moves);
}

TEST_P(WkLogSummaryTest, RowsOpenTheHistoriesAtTheCurrentMonth) {
    open(6);
    auto& d = ctx.driver();
    snapshot("june");
    ctx.historyState.lastExHistoryViewType = 1;
    // June has all three sections, so section 0 is the totals, 1 cardio and 2 weights.
    ASSERT_TRUE(d.selectRow(*screen->table(), {0, 0})) << d.lastError();
    EXPECT_TRUE(ctx.called("showWkTimeDates"));
    ASSERT_TRUE(d.selectRow(*screen->table(), {2, 0})) << d.lastError();
    EXPECT_EQ(ctx.callsNamed("exLoadIdn").back().args,
              (std::vector<std::string>{std::to_string(log.weights()->idn), "2"}));
    EXPECT_EQ(ctx.callsNamed("showExLogDates").back().args.at(0), "0");
    // The last view type used picks the target again: the table of dates for 1 above, the chart
    // for 0 here.
    ctx.historyState.lastExHistoryViewType = 0;
    ASSERT_TRUE(d.selectRow(*screen->table(), {1, 0}));
    EXPECT_TRUE(ctx.called("showExLogChart"));
    KVExportRequest request;
    // The summary has no file to export and says so by returning false.
    EXPECT_FALSE(screen->kvExportFile(request));
}

INSTANTIATE_TEST_SUITE_P(Devices, WkLogSummaryTest,
                         ::testing::Values(SummaryDevice{"phone", &ui::DeviceProfile::phone375x667},
                                           SummaryDevice{"tablet",
                                                         &ui::DeviceProfile::tablet768x1024}),
                         [](const auto& info) { return std::string(info.param.name); });
