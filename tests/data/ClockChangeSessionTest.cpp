#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "tests/data/LogTestDb.h"

namespace {

using kvtest::LogTestDb;

// The instants Europe/Berlin changes its clocks in 2026, both at 01:00 UTC.
constexpr fnd::AbsTime kSpringChange = 796438800;  // 02:00 CET becomes 03:00 CEST
constexpr fnd::AbsTime kAutumnChange = 814582800;  // 03:00 CEST becomes 02:00 CET

// A run of 3:40 that starts 92 s before the change (02:58:28 summer time in the autumn).
constexpr double kBefore = 92;
constexpr double kLength = 220;

struct Stored {
    double sessionStart, sessionEnd, moveStart, moveEnd;
};

class ClockChangeSession : public LogTestDb, public ::testing::WithParamInterface<fnd::AbsTime> {
  protected:
    void SetUp() override {
        LogTestDb::SetUp();
        run = addExercise(9, 4, "Run");
    }

    // Stores the run starting at `start` as the session of `key` and reads the stored times
    // back, as the file holds them and as the log reads them just after the run.
    Stored storeRun(fnd::AbsTime key, fnd::AbsTime start, std::shared_ptr<ELDay>& read) {
        auto day = std::make_shared<ELDay>();
        day->date = key;
        day->tmStart = start;
        day->tmEnd = start + kLength;
        day->ttltm = kLength;
        // The strap's samples, with a pause that parts them into two stored ranges.
        for (int s = 0; s < kLength; ++s)
            if (s < 60 || s > 120) day->hrVals.emplace_back(start + s, 120 + s % 9);
        auto move = makeMove(key, 1, run, 1);
        move->tmStart = start;
        move->tmEnd = start + kLength;
        move->ttltm = kLength;
        day->moves.emplace();
        day->moves->push_back(move);
        EXPECT_TRUE(kv->log().exlogELDayReplace(*day));
        const std::string where = " WHERE dt=" + stored(key);
        calendar_.setNow(start + kLength + 30);
        read = kv->log().exlogELDay(key, nullptr);
        return {std::stod(text("SELECT tmstart FROM wklog" + where)),
                std::stod(text("SELECT tmend FROM wklog" + where)),
                std::stod(text("SELECT tmstart FROM exlog" + where)),
                std::stod(text("SELECT tmend FROM exlog" + where))};
    }

    std::shared_ptr<Exercise> run;
};

TEST_P(ClockChangeSession, ARunAcrossTheChangeStoresWhatTheSameRunAnHourEarlierDoes) {
    const fnd::AbsTime start = GetParam() - kBefore;
    // Keys of the evening before, away from the change.
    const fnd::AbsTime key = GetParam() - 5 * 3600;
    std::shared_ptr<ELDay> across, earlier;
    const Stored a = storeRun(key, start, across);
    const Stored e = storeRun(key - 3600, start - 3600, earlier);
    EXPECT_EQ(a.sessionEnd - a.sessionStart, kLength);
    EXPECT_EQ(a.moveEnd - a.moveStart, kLength);
    EXPECT_EQ(e.moveEnd - e.moveStart, kLength);
    // Read while the run could still go on (a restart after a kill), the times are the run's.
    for (const auto& [read, from] : {std::pair{across, start}, std::pair{earlier, start - 3600}}) {
        ASSERT_TRUE(read && read->moves && read->moves->size() == 1u);
        EXPECT_EQ(read->tmStart, from);
        EXPECT_EQ(read->tmEnd, from + kLength);
        ASSERT_EQ(read->hrVals.size(), static_cast<size_t>(kLength - 61));
        EXPECT_EQ(read->hrVals.front().tm, from);
        EXPECT_EQ(read->hrVals[60].tm, from + 121);
        EXPECT_EQ(read->hrVals.back().tm, from + kLength - 1);
        const auto& move = *read->moves->front();
        EXPECT_EQ(move.tmStart, from);
        EXPECT_EQ(move.tmEnd, from + kLength);
    }
}

INSTANTIATE_TEST_SUITE_P(Berlin, ClockChangeSession,
                         ::testing::Values(kSpringChange, kAutumnChange), [](const auto& info) {
                             return info.param == kSpringChange ? "Spring" : "Autumn";
                         });

}  // namespace
