/*
 * Checks how ExLogCompareModel sets a user's own logged statistics against those of other users.
 * Tests first put age, gender, exercise and last shown statistic into the test context and, where
 * needed, write a gzipped comparison file; only then do they build a model, so a changed setting
 * calls for a new one. openFile picks the gender and age range that have data, and valueSet then
 * returns the counted values. The model also writes its statistic and detail level back to the
 * context, which the tests look at as well.
 */
#include "Classes/history/ExLogCompareModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ComparisonStore.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GzipData.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/RunLoop.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

namespace fs = std::filesystem;

// The counts of a comparison record: men's age buckets 0 to 39, then women's.
std::string cmpCounts(const std::vector<std::pair<int, int>>& men,
                      const std::vector<std::pair<int, int>>& women = {}) {
    // Buckets become indexes into one flat row of 80 zeros, women shifted by 40: men's {39, 4}
    // lands on index 39, women's {27, 1} on index 67. Buckets must stay within 0 to 39, since a
    // men's 40 would count as the women's bucket 0.
    std::vector<int> values(80, 0);
    for (auto [bucket, count] : men) values[static_cast<size_t>(bucket)] = count;
    for (auto [bucket, count] : women) values[static_cast<size_t>(40 + bucket)] = count;
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) text += (i ? "~" : "") + std::to_string(values[i]);
    return text;
}

// A user file with a weights exercise and a cardio exercise; the comparison files other users'
// statistics come in are written into its documents folder.
class ExLogCompareModelTest : public ::testing::Test {
  protected:
    // The context holds the same shared objects as weights and user, so a test can change their
    // type, age or gender later without assigning them again. The default is a man of 33 with the
    // weights exercise selected.
    ExLogCompareModelTest() : ctx(KV_BUNDLE_DIR) {
        weights = std::make_shared<Exercise>();
        weights->idn = 7;
        weights->exType = 2;
        cardio = std::make_shared<Exercise>();
        cardio->idn = 9;
        cardio->exType = 4;
        ctx.exlibState.exercise = weights;
        ctx.model().measurements().msrLoadCache();
        user = std::make_shared<KVUserInfo>(0);
        user->age = 33;
        user->gender = 0;
        ctx.userInfos[0] = user;
    }
    // A destructor's body runs before its members are destroyed, so the comparison database is
    // closed while ctx and the model it is reached through still exist.
    ~ExLogCompareModelTest() override { ctx.model().comparison().cmpCloseDb(); }

    // One record a line: the code (0 lowest, 1 highest, 2 average of the estimated maximum),
    // the value, the team and the counts.
    void writeFile(int exId, const std::vector<std::string>& records) {
        // Each record gets the exercise id in front and a semicolon behind, so one for exercise 7
        // starts with 7,0,100. A failed assertion in here leaves only this helper, not the calling
        // test.
        std::string text;
        for (const auto& r : records) text += std::to_string(exId) + "," + r + ";\n";
        const auto gz =
            gzipDeflate({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        ASSERT_TRUE(gz);
        // The file sits in a kvteam folder beside the user file and carries the exercise id in its
        // name, kvteam_ex7.txt.gz for 7. Writing again for the same id truncates the old file,
        // which lets a loop of cases reuse one exercise.
        const fs::path folder = fs::path(ctx.model().fileInfo()->path()).parent_path() / "kvteam";
        fs::create_directories(folder);
        std::ofstream(folder / ("kvteam_ex" + std::to_string(exId) + ".txt.gz"), std::ios::binary)
            .write(reinterpret_cast<const char*>(gz->data()),
                   static_cast<std::streamsize>(gz->size()));
    }
    void saveProfileMsr(int idn, double val) {
        auto m = Msr::msrWithIdn(idn);
        m->date = 1.0;
        m->val = val;
        m->units = 1;
        // Storing a value the file already holds answers false.
        ctx.model().measurements().msrSave(*m);
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> weights, cardio;
    std::shared_ptr<KVUserInfo> user;
};

TEST_F(ExLogCompareModelTest, TheHistorysLastStatisticIsKeptWhenTheExerciseComparesIt) {
    // Statistic 7 for exercise type 2 and 0 for type 4 are not compared, so the model falls back
    // to 0 and 16; the other five are kept. Units are shown for the results 0 and 4, the two below
    // 12.
    const struct {
        int last, exType, type;
        bool units;
    } cases[] = {{7, 2, 0, true},    {4, 2, 4, true},   {12, 2, 12, false}, {14, 2, 14, false},
                 {25, 4, 25, false}, {0, 4, 16, false}, {20, 5, 20, false}};
    for (const auto& c : cases) {
        weights->exType = c.exType;
        ctx.historyState.lastExHistoryStatsType = c.last;
        ExLogCompareModel model(ctx.context(), ctx.exlibState.exercise.get());
        EXPECT_EQ(model.statsType(), c.type) << c.last << " " << c.exType;
        // The fallback is written back too: after the first case the history state holds 0 instead
        // of 7.
        EXPECT_EQ(ctx.historyState.lastExHistoryStatsType, c.type);
        EXPECT_EQ(model.showsUnits(), c.units) << c.last << " " << c.exType;
        EXPECT_EQ(model.convertable(), c.type < 12);
    }
}

TEST_F(ExLogCompareModelTest, GenderAndAgeComeFromTheProfileThenItsMeasurements) {
    const double now = fnd::mainLoop().now();
    // An age of 0 or a gender of 2 means not given and sends the model to the stored measurements.
    // The third birthday lies 40.5 years back, half a year from either neighbouring birthday, so
    // the whole years come out as 40.
    const struct {
        int age, gender;
        double birthday;
        int storedGender;
        int wantAge, wantGender;
    } cases[] = {
        {41, 1, 0, 0, 41, 1},
        {0, 0, 0, 0, 30, 0},                            // no age anywhere: 30
        {0, 0, now - 40.5 * 365.25 * 86400, 0, 40, 0},  // the birthday's age
        {25, 2, 0, 1, 25, 1},                           // no gender: the stored one
        {25, 2, 0, 2, 25, 0},                           // a stored "not given" counts as a man
    };
    for (const auto& c : cases) {
        user->age = c.age;
        user->gender = c.gender;
        saveProfileMsr(1000, c.birthday);
        saveProfileMsr(1001, c.storedGender);
        ExLogCompareModel model(ctx.context(), ctx.exlibState.exercise.get());
        EXPECT_EQ(model.age(), c.wantAge) << c.age << " " << c.gender;
        EXPECT_EQ(model.gender(), c.wantGender) << c.age << " " << c.gender;
    }
}

TEST_F(ExLogCompareModelTest, OwnValuesAreTheLoggedStatisticsOfTheLastDays) {
    kvtest::WkLogTestLog log(ctx.model());
    ctx.exlibState.exercise = log.weights();
    const double today = ctx.model().tdDate();
    // Two sessions of one set: 8 x 50 kg, then 10 x 50 kg.
    for (const auto& [days, reps] : {std::pair{3, 8}, std::pair{1, 10}}) {
        ELDay day;
        day.setDateTimeForDate(today - days * 86400.0, 1);
        day.moves.emplace();
        auto move = std::make_shared<WMove>(day.date, 1, log.weights());
        move->wgtunit = 1;
        move->sets.emplace();
        auto set = std::make_shared<WSet>();
        set->weight = 50;
        set->reps = reps;
        move->sets->push_back(set);
        // Works the statistics out from the sets, so it has to follow the push of the set. The
        // total weight becomes 8 x 50 = 400 in the first session and 10 x 50 = 500 in the second,
        // with 450 as their average.
        move->calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
        day.moves->push_back(move);
        ASSERT_TRUE(ctx.model().log().exlogELDayReplace(day));
    }
    ctx.historyState.lastExHistoryStatsType = 4;
    ExLogCompareModel model(ctx.context(), ctx.exlibState.exercise.get());
    auto v = model.ownValues();
    EXPECT_EQ(v.low, 400);
    EXPECT_EQ(v.high, 500);
    EXPECT_EQ(v.avg, 450);
    EXPECT_EQ(v.sHigh, "500");
    model.setSelectedUnits(0);
    v = model.ownValues();
    EXPECT_NEAR(v.high, 500 / 0.45359237, 1e-9);
    // The repetitions are whole numbers.
    model.pickStat(3);
    // Picker row 3 switches to statistic 12, and the number format is renewed before the value is
    // read as text: (8 + 10) / 2 gives "9".
    model.adjustValFormat();
    EXPECT_EQ(model.ownValues().sAvg, "9");
}

TEST(ExLogCompareModel, StatisticTextsAreLowestHighestAndAverage) {
    const auto d = ExLogCompareModel::statsDblFromText("1.5~80.25~40");
    EXPECT_EQ(d.min, 1.5);
    EXPECT_EQ(d.max, 80.25);
    EXPECT_EQ(d.avg, 40);
    EXPECT_EQ(d.count, 0);
    // A part that is no number and a part that is missing both read as 0, so "7~x" gives 7, 0 and
    // 0.
    const auto partial = ExLogCompareModel::statsIntFromText("7~x");
    EXPECT_EQ(partial.min, 7);
    EXPECT_EQ(partial.max, 0);
    EXPECT_EQ(partial.avg, 0);
    EXPECT_EQ(ExLogCompareModel::statsDblFromText(""), StatsDbl{});
}

TEST_F(ExLogCompareModelTest, OpenFileComparesTheGenderAndNarrowestRangeWithData) {
    std::vector<std::pair<int, int>> everyRange;
    for (int b = 0; b < 40; ++b) everyRange.emplace_back(b, 1);
    // The user's own gender is preferred, and the other one is taken when only that has data.
    // Within it the narrowest bucket holding the age wins: at 33 that is 19 (30-35), though the
    // wider 23 and 39 are filled too; bucket 39, all ages, is the last resort. The row for men and
    // women together needs data of both.
    const struct {
        const char* what;
        int gender, age;
        std::vector<std::string> records;
        int cmpGender, cmpAge;
        std::vector<std::string> genderRows;
        std::string text;
    } cases[] = {
        {"a woman with only men's data",
         1,
         33,
         {"0,100,0," + cmpCounts(everyRange)},
         0,
         19,
         {"Male"},
         "Male, 30-35 y.o."},
        {"only all ages",
         0,
         33,
         {"0,100,0," + cmpCounts({{39, 4}})},
         0,
         39,
         {"Male"},
         "Male, All ages"},
        {"both genders",
         1,
         52,
         {"0,100,0," + cmpCounts({{39, 4}}, {{27, 1}, {39, 1}})},
         1,
         27,
         {"Male", "Female", "Men and women"},
         "Female, 50-60 y.o."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        user->gender = c.gender;
        user->age = c.age;
        writeFile(7, c.records);
        ExLogCompareModel model(ctx.context(), ctx.exlibState.exercise.get());
        ASSERT_TRUE(model.openFile());
        EXPECT_EQ(model.cmpGender(), c.cmpGender);
        EXPECT_EQ(model.cmpAge(), c.cmpAge);
        EXPECT_EQ(model.choice().genderRows(), c.genderRows);
        EXPECT_EQ(model.choice().cmpGndrAgeText(), c.text);
    }
}

TEST_F(ExLogCompareModelTest, BothGendersUniteTheirRangesAndSumTheirCounts) {
    user->age = 33;
    writeFile(7, {"0,100,2," + cmpCounts({{19, 1}, {39, 2}}, {{23, 1}, {39, 3}}),
                  "0,110,2," + cmpCounts({{39, 1}})});
    ExLogCompareModel model(ctx.context(), ctx.exlibState.exercise.get());
    ASSERT_TRUE(model.openFile());
    EXPECT_EQ(model.cmpAges(), std::vector<int>({19, 39}));
    model.choice().pickGender(2);
    EXPECT_EQ(model.cmpGender(), 2);
    EXPECT_EQ(model.cmpAges(), std::vector<int>({19, 23, 39}));
    EXPECT_EQ(model.choice().ageRows(), std::vector<std::string>({"30-35", "30-40", "All ages"}));
    EXPECT_EQ(model.cmpAge(), 19);
    // pickAge takes a row of the picker, not a bucket: row 2 of {19, 23, 39} is bucket 39.
    model.choice().pickAge(2);
    EXPECT_EQ(model.cmpAge(), 39);
    EXPECT_EQ(model.choice().cmpGndrAgeText(), "Men and women, All ages");

    const auto set = model.valueSet();
    ASSERT_TRUE(set);
    // Index 0 holds the lowest values, and the maps inside are indexed by team. At all ages the
    // value 100 counts 2 men + 3 women = 5, and 110 one man. Map 6 equals team 2's because no
    // other team has records here.
    const auto& lowest = (*set)[0];
    ASSERT_EQ(lowest.size(), 7u);
    EXPECT_EQ(lowest[2], (ExLogCompareModel::ValueMap{{100, 5}, {110, 1}}));
    EXPECT_TRUE(lowest[0].empty());
    EXPECT_EQ(lowest[6], lowest[2]);
    // In pounds the values are converted and keep their counts.
    model.setSelectedUnits(0);
    const auto pounds = (*model.valueSet())[0][6];
    ASSERT_EQ(pounds.size(), 2u);
    EXPECT_NEAR(pounds.begin()->first, 100 / 0.45359237, 1e-9);
    EXPECT_EQ(pounds.begin()->second, 5);
}

TEST_F(ExLogCompareModelTest, WithoutDataTheControlsStayOffAndTheSectionsAreEmpty) {
    writeFile(7, {"3,100,0," + cmpCounts({{39, 4}})});  // another statistic only
    ExLogCompareModel model(ctx.context(), ctx.exlibState.exercise.get());
    // The file exists but has nothing for the statistic shown, so openFile answers false. valueSet
    // still returns a set, with empty maps, which is not the same as returning no set.
    EXPECT_FALSE(model.openFile());
    EXPECT_TRUE(model.genders().empty());
    EXPECT_EQ(model.cmpGender(), 0);
    EXPECT_EQ(model.cmpAge(), 0);
    const auto set = model.valueSet();
    ASSERT_TRUE(set);
    for (const auto& kind : *set)
        for (const auto& map : kind) EXPECT_TRUE(map.empty());
}

TEST_F(ExLogCompareModelTest, TheTotalDistanceIsNeverCompared) {
    ctx.exlibState.exercise = cardio;
    ctx.historyState.lastExHistoryStatsType = 20;
    writeFile(9, {"15,5000,0," + cmpCounts({{39, 4}})});
    ExLogCompareModel model(ctx.context(), ctx.exlibState.exercise.get());
    EXPECT_EQ(model.statsType(), 20);
    // No set at all is returned here, although exercise 9 has a file.
    EXPECT_FALSE(model.valueSet());
    EXPECT_EQ(model.defAgr(), 2);
}

TEST_F(ExLogCompareModelTest, TheStatisticPickerListsTheExerciseTypesStatistics) {
    ExLogCompareModel model(ctx.context(), ctx.exlibState.exercise.get());
    EXPECT_EQ(model.statRows().size(), 5u);
    EXPECT_EQ(model.statRow(), 0);
    model.pickStat(3);
    // The argument is a row, not a statistic: row 3 stands for statistic 12. The choice reaches
    // the history state at once, so the next model starts with it.
    EXPECT_EQ(model.statsType(), 12);
    EXPECT_EQ(model.msrType(), 5);
    EXPECT_EQ(ctx.historyState.lastExHistoryStatsType, 12);
    EXPECT_EQ(model.statLongName(), model.statRows()[3]);
}

TEST_F(ExLogCompareModelTest, TheMoreLinkTogglesTheDetailLevelAndSavesIt) {
    ctx.prefs.srvStatsMore = 2;
    ExLogCompareModel model(ctx.context(), ctx.exlibState.exercise.get());
    // Two levels alternate, 2 to 1 and back, and both toggles save the preferences, hence two
    // prefsSave calls at the end.
    model.toggleMore();
    EXPECT_EQ(model.dtlLvl(), 1);
    EXPECT_EQ(ctx.prefs.srvStatsMore, 1);
    model.toggleMore();
    EXPECT_EQ(model.dtlLvl(), 2);
    EXPECT_EQ(ctx.prefs.srvStatsMore, 2);
    EXPECT_EQ(ctx.callsNamed("prefsSave").size(), 2u);
}

TEST_F(ExLogCompareModelTest, AgeRangeTexts) {
    EXPECT_EQ(ExLogCompareModel::ageRandeToStr(19, false), "30-35");
    EXPECT_EQ(ExLogCompareModel::ageRandeToStr(38, false), "80-999");
    EXPECT_EQ(ExLogCompareModel::ageRandeToStr(39, true), "All ages");
}

}  // namespace
