/*
 * Logs sessions on a night when the clocks go back until the store hands out no further number,
 * then checks that each one reads back unchanged. The fixture opens the log in the zone of the
 * test parameter and fixes the day at local noon. The contents that session() builds depend on the
 * number, so two sessions mixed up in storage show in the title, the move count, the set count or
 * the weights. Each number is asked for after the previous session is stored, since the answer
 * depends on what the log already holds.
 */
#include <gtest/gtest.h>

#include <map>

#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "tests/data/LogTestDb.h"

namespace {

// A night when the clocks go back, and the session number whose key shares its stored time with
// another session's key.
struct Night {
    const char* zone;
    int year, month, day;
    int sharedNum;
};

class FallBackNight : public kvtest::LogTestDb, public ::testing::WithParamInterface<Night> {
  protected:
    FallBackNight() : LogTestDb("en_US", GetParam().zone) {}

    void SetUp() override {
        LogTestDb::SetUp();
        bench = addExercise(5, 2, "Bench");
        day = local(GetParam().year, GetParam().month, GetParam().day, 12);
    }

    // Session `num` of the day with contents of its own: `num` moves of `num` + 1 sets.
    std::shared_ptr<ELDay> session(int num) {
        auto s = std::make_shared<ELDay>();
        s->setDateTimeForDate(day, num);
        s->title = "Session " + std::to_string(num);
        s->moves.emplace();
        for (int m = 1; m <= num; ++m) {
            auto move = makeMove(s->date, m, bench, num + 1);
            // The added weight follows the number: session 1 gets 100 more on each set than
            // makeMove gives, session 2 gets 200 more.
            for (const auto& set : *move->sets) set->weight += 100 * num;
            s->moves->push_back(move);
        }
        return s;
    }

    void expectReadBackWhole(const ELDay& logged) {
        auto read = kv->log().exlogELDay(logged.date, nullptr);
        EXPECT_EQ(read->title, logged.title);
        ASSERT_TRUE(read->moves);
        // The sizes are asserted before the loop indexes both lists, so a short read ends this
        // helper instead of running past the end.
        ASSERT_EQ(read->moves->size(), logged.moves->size()) << logged.title;
        for (size_t m = 0; m < logged.moves->size(); ++m) {
            const WMove& want = *(*logged.moves)[m];
            const WMove& got = *(*read->moves)[m];
            EXPECT_EQ(got.num, want.num);
            ASSERT_TRUE(got.sets);
            ASSERT_EQ(got.sets->size(), want.sets->size()) << logged.title << " move " << m;
            for (size_t s = 0; s < want.sets->size(); ++s) {
                EXPECT_EQ((*got.sets)[s]->weight, (*want.sets)[s]->weight);
                EXPECT_EQ((*got.sets)[s]->reps, (*want.sets)[s]->reps);
            }
        }
    }

    std::shared_ptr<Exercise> bench;
    fnd::AbsTime day = 0;
};

TEST_P(FallBackNight, EverySessionLoggedThatNightReadsBackWhole) {
    std::map<int, std::shared_ptr<ELDay>> logged;
    // Four rounds are one more than the sessions that fit, so the loop should end by the break on
    // 0, the answer for a full day.
    for (int attempt = 0; attempt < 4; ++attempt) {
        int num = kv->log().exlogUnusedSessionNumForDay(day);
        if (num == 0) break;
        EXPECT_EQ(logged.count(num), 0u) << "session " << num << " handed out twice";
        logged[num] = session(num);
        ASSERT_TRUE(kv->log().exlogELDayReplace(*logged[num]));
    }
    // Four numbers share three stored times: the shared one is never handed out.
    EXPECT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged.count(GetParam().sharedNum), 0u);
    EXPECT_EQ(kv->log().exlogUnusedSessionNumForDay(day), 0);

    // Stored by its number all the same, it is refused and erases nothing.
    EXPECT_FALSE(kv->log().exlogELDayReplace(*session(GetParam().sharedNum)));
    for (const auto& [num, s] : logged) expectReadBackWhole(*s);
    auto shared = kv->log().exlogELDay(ELDay::dateTimeForDate(day, GetParam().sharedNum), nullptr);
    // The shared number's key has the stored time of a session in the log, yet reading it must
    // give a day without moves, not that other session.
    EXPECT_TRUE(shared->moves->empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM wklog"), 3);
}

INSTANTIATE_TEST_SUITE_P(Zones, FallBackNight,
                         ::testing::Values(Night{"America/New_York", 2024, 11, 3, 3},
                                           Night{"Europe/Berlin", 2024, 10, 27, 3}),
                         [](const auto& info) {
                             return std::string(info.param.zone[0] == 'A' ? "NewYork" : "Berlin");
                         });

}  // namespace
