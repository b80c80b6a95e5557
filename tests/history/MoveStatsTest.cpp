/*
 * Checks how MoveStats turns the stored totals of a WMove into the statistic for a type number,
 * which statistics an exercise offers, and how the moves of a session are merged. The helpers
 * build one fully filled move, and the tests change single fields of it or swap its exercise.
 * MoveStats gets a function from date to body weight, so a share of the body weight depends on the
 * date of the move. The offered types follow from the bits of logvals together with bdyPcnt.
 * Merging changes the given vector in place.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/history/MoveStats.h"
#include "Platform/foundation/Bundle.h"
#include "tests/entities/BundleScope.h"

namespace {

// Serves both as the moves' date and as the one date that has a body weight, so the helpers must
// go on sharing it.
constexpr double kStatsKey = 700000000;
// Kilograms in a pound: a weight in kilograms is divided by it to give pounds.
constexpr double kStatsLb = 0.45359237;

// logvals is a set of bits and bdyPcnt a percentage: 4096 | 2 with 50 adds half the body weight to
// the weight, and 2048 | 2 with 50 takes the weight from that half.
std::shared_ptr<Exercise> statsExercise(int logvals, int bdyPcnt) {
    auto ex = std::make_shared<Exercise>();
    ex->idn = 5;
    ex->exType = 2;
    ex->logvals = logvals;
    ex->bdyPcnt = bdyPcnt;
    return ex;
}

// A move with every total set, so that each statistic type reads a different field.
WMove statsMove(std::shared_ptr<KVEx> ex) {
    WMove m(kStatsKey, 1, std::move(ex));
    m.orm = 100;
    m.ormact = 110;
    m.ttlwgt = 1500;
    m.minwgt = 40;
    m.maxwgt = 60;
    m.ttlrep = 30;
    m.minrep = 8;
    m.maxrep = 12;
    m.dstunit = 1;
    m.ttldst = 6;
    m.mindst = 1;
    m.maxdst = 3;
    m.ttltm = 600;
    m.mintm = 100;
    m.maxtm = 300;
    m.ttlcal = 250;
    m.hrAvg = 120;
    m.hrMax = 160;
    return m;
}

// 80 kg on the moves' date only, so a share read at another date shows.
MoveStats moveStats(std::shared_ptr<const KVEx> current = nullptr) {
    return MoveStats([](double date) { return date == kStatsKey ? 80.0 : 0.0; },
                     std::move(current));
}

}  // namespace

TEST(MoveStats, ValuesByTypeMoveAndUnits) {
    WMove plain = statsMove(statsExercise(1 | 2, 0));
    // Half the body weight (40 kg) counts with the weight.
    WMove share = statsMove(statsExercise(4096 | 2, 50));
    // The same share less the weight.
    WMove assisted = statsMove(statsExercise(2048 | 2, 50));
    // Without repetitions an average has no divisor, so types 7, 11, 19 and 23 must read 0.
    WMove noReps = statsMove(statsExercise(1 | 2, 0));
    noReps.ttlrep = 0;
    // Types 0 to 27 in kilograms or as stored.
    using Row = std::array<double, 28>;
    // The share is 50 percent of 80 kg, so 40. Type 0 reads orm as it stands and type 1 takes the
    // share off, 100 - 40 = 60. Type 2 adds it to ormact, 110 + 40 = 150, or gives 40 - 110 = -70
    // for the assisted move. Types 8 to 11 take the share off for each repetition: 1500 - 30 * 40
    // = 300 in total, 40 - 40 = 0 and 60 - 40 = 20 for the limits, 300 / 30 = 10 on average.
    const struct {
        const WMove* move;
        Row values;
    } cases[] = {
        {&plain, {100, 100, 110, 110, 1500, 40, 60, 50, 1500, 40,  60,  50,  30,  8,
                  12,  0,   600, 100, 300,  20, 6,  1,  3,    0.2, 250, 120, 160, 0}},
        {&share, {100, 60, 150, 110, 1500, 40, 60, 50, 300, 0,   20,  10,  30,  8,
                  12,  0,  600, 100, 300,  20, 6,  1,  3,   0.2, 250, 120, 160, 0}},
        {&assisted, {100, 60, -70, -110, 1500, 40, 60, 50, 300, 0,   20,  10,  30,  8,
                     12,  0,  600, 100,  300,  20, 6,  1,  3,   0.2, 250, 120, 160, 0}},
        {&noReps, {100, 100, 110, 110, 1500, 40, 60, 0, 1500, 40, 60,  0,   0,   8,
                   12,  0,   600, 100, 300,  0,  6,  1, 3,    0,  250, 120, 160, 0}},
    };
    const auto s = moveStats();
    for (const auto& c : cases) {
        for (int type = 0; type < 28; ++type) {
            const double kg = c.values[static_cast<size_t>(type)];
            // The third argument picks the unit: 1 for kilograms, 0 for pounds.
            EXPECT_NEAR(s.elMove(*c.move, type, 1, nullptr), kg, 1e-9) << type;
            // Only weights are shown in pounds.
            EXPECT_NEAR(s.elMove(*c.move, type, 0, nullptr), type <= 11 ? kg / kStatsLb : kg, 1e-9)
                << type;
        }
        // The nearest numbers outside 0 to 27 read 0.
        EXPECT_EQ(s.elMove(*c.move, 28, 1, nullptr), 0);
        EXPECT_EQ(s.elMove(*c.move, -1, 0, nullptr), 0);
    }
}

// The exercise given to MoveStats stands in for a null one in the move, and its share of 40 kg
// turns 100 into 60. With no exercise on either side nothing is taken off.
TEST(MoveStats, AMoveWithoutItsExerciseTakesTheCurrentOne) {
    WMove m = statsMove(nullptr);
    EXPECT_EQ(moveStats(statsExercise(4096 | 2, 50)).elMove(m, 1, 1, nullptr), 60);
    EXPECT_EQ(moveStats().elMove(m, 1, 1, nullptr), 100);
    // Zero maximums read 0 before any share is applied.
    m.orm = 0;
    m.ormact = 0;
    // Applied to a zero, the share would give -40 for type 1 and 40 for type 2, figures for a lift
    // that was never made.
    for (int type : {1, 2, 3})
        EXPECT_EQ(moveStats(statsExercise(2048, 50)).elMove(m, type, 1, nullptr), 0);
}

// elMove raises the flag behind its last argument and does not lower it, so one flag can be
// carried through many moves. The caller has to start it at false.
TEST(MoveStats, TheWarningOfAZeroEstimateIsOnlyEverSet) {
    const struct {
        int type;
        double orm, maxwgt;
        bool before, after;
    } cases[] = {
        {0, 0, 50, false, true},  // weight lifted, but no set the estimate covers
        {0, 0, 0, false, false},  // nothing lifted
        {0, 100, 50, false, false}, {4, 0, 50, false, false},  // another type
        {0, 100, 50, true, true},                              // never cleared
    };
    for (const auto& c : cases) {
        WMove m = statsMove(statsExercise(1 | 2, 0));
        m.orm = c.orm;
        m.maxwgt = c.maxwgt;
        bool warn0 = c.before;
        moveStats().elMove(m, c.type, 0, &warn0);
        EXPECT_EQ(warn0, c.after) << c.type << " " << c.orm << " " << c.maxwgt;
    }
}

TEST(MoveStats, OfferedTypesFollowTheLoggedValues) {
    kvtest::BundleScope bundle(std::map<std::string, std::string>{{"bdywgtPlus", "+bw"}});
    const struct {
        int logvals, bdyPcnt;
        bool withOrmAct;
        std::vector<int> types;
    } cases[] = {
        {1 | 2, 0, true, {27, 0, 2, 4, 12}},
        {1 | 2, 0, false, {27, 0, 4, 12}},
        {32 | 16 | 128, 0, false, {27, 16, 20, 24}},
        {32 | 256, 0, false, {27, 16, 25, 26}},
        {4096 | 2, 50, true, {27, 0, 1, 2, 3, 4, 8, 12}},
        // A share without a percentage of body weight is no share.
        {4096 | 2, 0, true, {27, 0, 2, 4, 12}},
    };
    for (const auto& c : cases) {
        // Filled beforehand, so that a call which appends to the list instead of replacing it
        // fails.
        std::vector<int> types = {99};
        MoveStats::listChartedStatsForEx(*statsExercise(c.logvals, c.bdyPcnt), c.withOrmAct, types,
                                         nullptr, nullptr);
        EXPECT_EQ(types, c.types) << c.logvals;
    }
    std::vector<int> types;
    // The old entry must go too, or the names would no longer match the types by index.
    std::vector<std::string> names = {"old"}, shortNames;
    MoveStats::listChartedStatsForEx(*statsExercise(4096 | 2, 50), true, types, &names,
                                     &shortNames);
    ASSERT_EQ(names.size(), types.size());
    ASSERT_EQ(shortNames.size(), types.size());
    // The types that include the body weight say so; those without it keep their own names.
    const std::vector<std::string> expected = {
        "ExStatsType27", "ExStatsType0 (+bw)", "ExStatsType1", "ExStatsType2 (+bw)",
        "ExStatsType3",  "ExStatsType4 (+bw)", "ExStatsType8", "ExStatsType12"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(shortNames[1], "ExStatsType0s (+bw)");
    // In the table of values above, types 0 to 11 read weights, 16 to 19 times, 20 to 23 distances
    // and 24 the calories. These checks take the last type of each of the first three groups, then
    // the calories.
    EXPECT_EQ(MoveStats::kindOfStats(11), 0);
    EXPECT_EQ(MoveStats::kindOfStats(19), 3);
    EXPECT_EQ(MoveStats::kindOfStats(23), 4);
    EXPECT_EQ(MoveStats::kindOfStats(24), 5);
}

// In every language a name says "with body weight" only for an exercise that adds it, and once.
TEST(MoveStats, OnlyABodyWeightExercisesNamesSayTheyIncludeIt) {
    // The bundle is shared by the whole program, so its path and language are put back at the end.
    // The checks in between are EXPECTs, which do not leave the test before that.
    const auto oldPath = fnd::Bundle::main().resourcePath();
    const auto oldLanguage = fnd::Bundle::main().language();
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    for (const char* language : {"en", "de", "es", "fr", "ja", "ru"}) {
        SCOPED_TRACE(language);
        fnd::Bundle::main().setLanguage(language);
        const std::string plus = fnd::localized("bdywgtPlus");
        const auto count = [&](const std::string& name) {
            int n = 0;
            for (auto at = name.find(plus); at != std::string::npos; at = name.find(plus, at + 1))
                ++n;
            return n;
        };
        for (const int bdyPcnt : {0, 50}) {
            std::vector<int> types;
            std::vector<std::string> names, shortNames;
            MoveStats::listChartedStatsForEx(*statsExercise(bdyPcnt ? 4096 | 2 : 1 | 2, bdyPcnt),
                                             true, types, &names, &shortNames);
            for (size_t i = 0; i < types.size(); ++i) {
                // Types 0, 2 and 4 have the body weight in their figure; 1, 3 and 8 are their
                // counterparts without it.
                const bool included = bdyPcnt && (types[i] == 0 || types[i] == 2 || types[i] == 4);
                EXPECT_EQ(count(names[i]), included ? 1 : 0) << names[i];
                EXPECT_EQ(count(shortNames[i]), included ? 1 : 0) << shortNames[i];
            }
        }
    }
    fnd::Bundle::main().setResourcePath(oldPath);
    fnd::Bundle::main().setLanguage(oldLanguage);
}

namespace {

// Total, least and greatest distance are one value, as for a single set. Each call makes its own
// Exercise with the same idn, so merging cannot rely on a shared object.
std::shared_ptr<WMove> statsSessionMove(double date, int dstunit, double dst, int hrAvg) {
    auto m = std::make_shared<WMove>(statsMove(statsExercise(16 | 32, 0)));
    m->date = date;
    m->dstunit = dstunit;
    m->ttldst = m->mindst = m->maxdst = dst;
    m->hrAvg = hrAvg;
    return m;
}

}  // namespace

TEST(MoveStats, MergingASessionsMoves) {
    // The second distance is converted to the unit of the first: 800 metres are 0.8 km, so 5 + 0.8
    // = 5.8, and 880 yards are half a mile, so 2 + 0.5 = 2.5.
    const struct {
        int unit1;
        double dst1;
        int unit2;
        double dst2;
        double ttldst, mindst, maxdst;
    } distances[] = {
        {1, 5, 5, 800, 5.8, 0.8, 5},      // metres join kilometres
        {5, 800, 7, 500, 800, 800, 800},  // yards cannot join metres: left out
        {0, 2, 7, 880, 2.5, 0.5, 2},
    };
    for (const auto& c : distances) {
        std::vector<std::shared_ptr<WMove>> moves = {
            statsSessionMove(kStatsKey, c.unit1, c.dst1, 0),
            statsSessionMove(kStatsKey, c.unit2, c.dst2, 0)};
        MoveStats::aggregateELMoves(moves);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_NEAR(moves[0]->ttldst, c.ttldst, 1e-9) << c.unit2;
        EXPECT_NEAR(moves[0]->mindst, c.mindst, 1e-9) << c.unit2;
        EXPECT_NEAR(moves[0]->maxdst, c.maxdst, 1e-9) << c.unit2;
        EXPECT_EQ(moves[0]->dstunit, c.unit1);
    }

    // Heart rates are averaged pair by pair from the end of the session: 125, then 117.5 -> 118.
    std::vector<std::shared_ptr<WMove>> moves = {
        statsSessionMove(kStatsKey, 1, 1, 100), statsSessionMove(kStatsKey, 1, 1, 110),
        statsSessionMove(kStatsKey, 1, 1, 150), statsSessionMove(kStatsKey + 86400, 1, 1, 90)};
    moves[0]->ttlrep = moves[0]->minrep = 0;
    // A higher estimate in one of the merged moves shows that orm is not merged as a maximum: 100
    // is expected below.
    moves[1]->orm = 999;
    moves[2]->ttlrep = 0;
    moves[3]->maxrep = 0;
    MoveStats::aggregateELMoves(moves);
    // The move of the next day stays apart, and as the vector shrinks it becomes moves[1].
    ASSERT_EQ(moves.size(), 2u);
    const WMove& m = *moves[0];
    // The last move's 150 joins the first move's 100 for 125, then the 110 between them gives
    // 117.5. Starting with 100 and 110 would end at 127.5 instead.
    EXPECT_EQ(m.hrAvg, 118);
    // Zero repetitions count as 1: 1 + 30 + 1.
    EXPECT_EQ(m.ttlrep, 32);
    EXPECT_EQ(m.minrep, 1);
    EXPECT_EQ(moves[1]->maxrep, 1);
    EXPECT_EQ(m.orm, 100);
    EXPECT_EQ(m.ttltm, 1800);
    EXPECT_EQ(m.ttlwgt, 4500);
    EXPECT_EQ(m.ttlcal, 750);
    EXPECT_EQ(moves[1]->hrAvg, 90);
}
