/*
 * Feeds logged sessions to CardioStats and checks the sums per exercise, the overall totals and
 * the text made of a set of distances. The fixture stores three exercises in a test database; the
 * summing tests build sessions of them and pass raw pointers to processLogDay one day at a time.
 * processEnd comes after the last day, and the order by name is checked only after it.
 */
#include <gtest/gtest.h>

#include <array>

#include "Classes/entities/ELDay.h"
#include "Classes/history/CardioStats.h"
#include "tests/history/HistoryTestDb.h"

namespace {

// The two exercises added with 4 take part in the sums; the one added with 2 gets no entry.
class CardioStatsTest : public kvtest::HistoryTestDb {
  protected:
    void SetUp() override {
        HistoryTestDb::SetUp();
        arm = addExercise(20, 4, "arm ergometer");
        bench = addExercise(21, 4, "Bench step");
        press = addExercise(22, 2, "Press");
    }
    std::shared_ptr<Exercise> arm, bench, press;
};

}  // namespace

TEST_F(CardioStatsTest, SumsTheCardioMovesOfSessionsPerExercise) {
    CardioStats stats;
    stats.processLogDay(
        storedSession(local(2024, 6, 3), {cardioMove(arm, 1799.6, 100, 5, 1),
                                          kvtest::LogTestDb::makeMove(0, 0, press, 2),
                                          cardioMove(arm, 600, 50, 800, 5)})
            .get());
    stats.processLogDay(storedSession(local(2024, 6, 4), {cardioMove(bench, 300, 30, 0, 1)}).get());
    stats.processLogDay(storedSession(local(2024, 6, 5), {cardioMove(arm, 60, 5, 2, 0)}).get());
    stats.processLogDay(nullptr);
    stats.processLogDay(std::make_shared<ELDay>().get());
    ASSERT_EQ(stats.exStats.size(), 2u);

    const ExCardioStats* a = stats.statsForExIdn(20);
    ASSERT_NE(a, nullptr);
    // Two moves of one session count one session.
    EXPECT_EQ(a->tag, 2);
    // The fraction of a second is dropped: 1799 + 600 + 60.
    EXPECT_EQ(a->tm, 2459);
    EXPECT_DOUBLE_EQ(a->cal, 155);
    // A move's last argument picks the slot: 5 goes to slot 1, 800 to slot 5 and 2 to slot 0, kept
    // apart while summing.
    EXPECT_EQ(a->distances, (std::array<double, 8>{2, 5, 0, 0, 0, 800, 0, 0}));
    // The bench adds its 300 seconds and 30 calories: 2459 + 300 = 2759 and 155 + 30 = 185. Its
    // distance is 0, so the overall distances equal the first exercise's.
    EXPECT_EQ(stats.tmAll, 2759);
    EXPECT_DOUBLE_EQ(stats.calAll, 185);
    EXPECT_EQ(stats.dstAll, (std::array<double, 8>{2, 5, 0, 0, 0, 800, 0, 0}));
    EXPECT_EQ(stats.statsForExIdn(22), nullptr);

    // Names sort literally: capitals first.
    stats.processEnd();
    EXPECT_EQ(stats.exStats[0].exercise->getName(), "Bench step");
    EXPECT_EQ(stats.exStats[1].exercise->getName(), "arm ergometer");
}

TEST_F(CardioStatsTest, ThreeSessionsOfAnExerciseCountThree) {
    CardioStats stats;
    // Two moves of 60 seconds on each of three days: the time takes in all six, 360, while the
    // count rises once per session.
    for (int d = 1; d <= 3; ++d)
        stats.processLogDay(storedSession(local(2024, 6, d), {cardioMove(arm, 60, 0, 1, 1),
                                                              cardioMove(arm, 60, 0, 1, 1)})
                                .get());
    ASSERT_EQ(stats.exStats.size(), 1u);
    EXPECT_EQ(stats.exStats[0].tag, 3);
    EXPECT_EQ(stats.exStats[0].tm, 360);
}

TEST_F(CardioStatsTest, DistancesFoldIntoOneText) {
    // Slot 0 holds miles, 1 kilometres, 5 metres and 7 yards. 3 miles and 2 kilometres (1.243
    // miles) give 4.243 miles; 1 mile is 1.609 kilometres, less than 2, so that pair reads in
    // kilometres, and so does an even pair.
    const struct {
        std::array<double, 8> d;
        std::string text;
    } cases[] = {
        {{0, 5, 0, 0, 0, 800, 0, 0}, "5.8 kilometres"},
        // Metres and yards have nothing to fold into.
        {{0, 0, 0, 0, 0, 800, 0, 500}, "800 metres + 500 yards"},
        // One of the two short units folds: the metres first.
        {{0, 2, 0, 0, 0, 300, 0, 400}, "2.3 kilometres + 400 yards"},
        // The longer distance takes the other.
        {{3, 2, 0, 0, 0, 0, 0, 0}, "4.243 miles"},
        {{1, 2, 0, 0, 0, 0, 0, 0}, "3.609 kilometres"},
        {{1, 1.609343989, 0, 0, 0, 0, 0, 0}, "3.219 kilometres"},
        {{0, 0, 0, 0, 0, 300, 0, 0}, "300 metres"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        // A second rendering reads the same: the sums are not folded away.
        for (int rendering = 0; rendering < 2; ++rendering)
            EXPECT_EQ(CardioStats::makeCardioLog_dst(c.d, false), c.text) << c.text;
    }
    std::array<double, 8> d{0, 0, 0, 0, 0, 800, 0, 500};
    EXPECT_EQ(CardioStats::makeCardioLog_dst(d, true), "800 metres<br> + 500 yards");
}
