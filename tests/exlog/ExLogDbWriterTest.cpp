#include "Classes/exlog/ExLogDbWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/data/ExLogDayChange.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/WMove.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "tests/exlog/ExLogTestDay.h"
#include "tests/support/CommitCounter.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Adds 5 kg to every set of the move and reckons its totals again.
void heavier(WMove& move) {
    for (const auto& s : *move.sets) s->weight += 5;
    move.calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
}

void oneMoreSet(WMove& move) {
    move.sets->push_back(std::make_shared<WSet>(*move.sets->back()));
    move.calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
}

// Each move's total weight and its sets' weights.
std::string described(const ELDay& day) {
    std::string out;
    for (const auto& m : day.moves ? *day.moves : std::vector<std::shared_ptr<WMove>>{}) {
        out += std::to_string(static_cast<int>(m->ttlwgt)) + ":";
        if (m->sets)
            for (const auto& s : *m->sets) out += " " + std::to_string(int(s->weight));
        out += "\n";
    }
    return out;
}

// One change of sets as the log makes it: what it does to the day in memory, and its write.
struct SetChange {
    const char* name;
    std::function<void(ELDay&)> edit;
    std::function<bool(ExLogWriter&, ELDay&)> write;
};

void PrintTo(const SetChange& change, std::ostream* out) {
    *out << change.name;
}

const SetChange kSetChanges[] = {
    {"typed into one move", [](ELDay& d) { heavier(*d.moves->front()); },
     [](ExLogWriter& w, ELDay& d) {
         return w.write(d, {.typedSets = ExLogDayChange::Moves::of({d.moves->front()})});
     }},
    {"typed into both moves",
     [](ELDay& d) {
         for (const auto& m : *d.moves) heavier(*m);
     },
     [](ExLogWriter& w, ELDay& d) {
         return w.write(d, {.typedSets = ExLogDayChange::Moves::all()});
     }},
    {"a set added to one move", [](ELDay& d) { oneMoreSet(*d.moves->front()); },
     [](ExLogWriter& w, ELDay& d) {
         return w.write(d, {.replacedSets = ExLogDayChange::Moves::of({d.moves->front()})});
     }},
    {"a set added to both moves of a superset",
     [](ELDay& d) {
         for (const auto& m : *d.moves) oneMoreSet(*m);
     },
     [](ExLogWriter& w, ELDay& d) {
         return w.write(d, {.replacedSets = ExLogDayChange::Moves::all()});
     }},
};

// Today's session of two weights moves of three sets each, stored.
class ExLogDbWriterTest : public ::testing::TestWithParam<SetChange> {
  protected:
    ExLogDbWriterTest() : ctx(KV_BUNDLE_DIR), writer(ctx.model()) {
        ExLogTestExercises exs(ctx.model(), 0);
        day = std::make_shared<ELDay>();
        day->date = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
        day->moves.emplace();
        for (int num = 1; num <= 2; ++num) {
            auto move = std::make_shared<WMove>(day->date, num, exs.weights);
            move->sets.emplace();
            for (int s = 0; s < 3; ++s) {
                auto set = std::make_shared<WSet>();
                set->weight = 50 + s;
                set->reps = 10;
                move->sets->push_back(set);
            }
            move->calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
            day->moves->push_back(move);
        }
        EXPECT_TRUE(exs.weights && ctx.model().log().exlogELDayReplace(*day));
    }
    std::string stored() {
        auto read = ctx.model().log().exlogELDay(day->date, nullptr);
        return read ? described(*read) : "<none>";
    }
    kvtest::TestScreenContext ctx;
    ExLogDbWriter writer;
    std::shared_ptr<ELDay> day;
};

// The sets and the totals they make are one write: a failure between the two keeps neither, and
// a write that goes through is made final once.
TEST_P(ExLogDbWriterTest, SetsAndTheirTotalsLandTogetherOrNotAtAll) {
    const SetChange& change = GetParam();
    const std::string before = stored();
    change.edit(*day);
    ASSERT_TRUE(
        ctx.model().sqlExecStatement("CREATE TEMP TRIGGER refuseTotals BEFORE UPDATE ON exlog "
                                     "BEGIN SELECT RAISE(ABORT, 'totals refused'); END"));
    EXPECT_FALSE(change.write(writer, *day)) << change.name;
    EXPECT_EQ(stored(), before) << change.name;

    ASSERT_TRUE(ctx.model().sqlExecStatement("DROP TRIGGER refuseTotals"));
    kvtest::CommitCounter commits(ctx.model().db());
    EXPECT_TRUE(change.write(writer, *day)) << change.name;
    EXPECT_EQ(commits.take(), 1) << change.name;
    EXPECT_NE(stored(), before) << change.name;
    EXPECT_EQ(stored(), described(*day)) << change.name;
}

INSTANTIATE_TEST_SUITE_P(SetChanges, ExLogDbWriterTest, ::testing::ValuesIn(kSetChanges));

}  // namespace
