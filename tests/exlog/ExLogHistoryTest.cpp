#include "Classes/exlog/ExLogHistory.h"

#include <gtest/gtest.h>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

TEST(ExLogHistory, SharesTheApplicationsLoadedHistoryOnlyForASingleMoveOfItsExercise) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    auto ex = ctx.model().exercises().exByIdn(1, true);
    ASSERT_TRUE(ex);
    auto loaded = std::make_shared<ExLogHistory::Moves>();
    loaded->push_back(std::make_shared<WMove>(1, 1, ex));
    ctx.exlibState.exercise = ex;
    ctx.exlibState.exHistDepth = 6;
    ctx.exlibState.exHistory = loaded;

    // Nothing read is not kept: the next call reads again.
    ExLogHistory unread(nullptr, ctx.exlibState);
    EXPECT_EQ(unread.forEx(ex, true), nullptr);
    ExLogHistory single(&ctx.model(), ctx.exlibState);
    EXPECT_EQ(single.forEx(ex, false), loaded);
    ctx.exlibState.exHistory = nullptr;
    EXPECT_EQ(single.forEx(ex, false), loaded);

    ExLogHistory supset(&ctx.model(), ctx.exlibState);
    auto read = supset.forEx(ex, true);
    ASSERT_TRUE(read);
    EXPECT_NE(read, loaded);
    EXPECT_TRUE(read->empty());
    // A shallower loaded history is not taken.
    ExLogHistory shallow(&ctx.model(), ctx.exlibState);
    ctx.exlibState.exHistory = loaded;
    ctx.exlibState.exHistDepth = 3;
    EXPECT_NE(shallow.forEx(ex, false), loaded);
}

TEST(ExLogHistory, OffersEarlierLogsOfOtherDatesThatHaveTheSet) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    auto ex = ctx.model().exercises().exByIdn(1, true);
    ASSERT_TRUE(ex);
    auto logWithSets = [&](double date, int sets) {
        auto m = std::make_shared<WMove>(date, 1, ex);
        m->sets.emplace();
        for (int i = 0; i < sets; ++i) m->sets->push_back(std::make_shared<WSet>());
        return m;
    };
    auto loaded = std::make_shared<ExLogHistory::Moves>(
        ExLogHistory::Moves{logWithSets(500, 3), logWithSets(400, 1), logWithSets(300, 2),
                            logWithSets(200, 3), logWithSets(100, 3)});
    ctx.exlibState.exercise = ex;
    ctx.exlibState.exHistDepth = 6;
    ctx.exlibState.exHistory = loaded;
    ExLogHistory history(&ctx.model(), ctx.exlibState);

    const auto shown = logWithSets(500, 3);
    const auto logs = history.logsWithSet(*shown, false, 1, 2);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0]->date, 300);
    EXPECT_EQ(logs[1]->date, 200);
    EXPECT_TRUE(history.logsWithSet(*shown, false, 5, 2).empty());
    // No actual maximum is entered for the exercise.
    EXPECT_EQ(history.actOrmForMove(*shown, 500).getVals()[0], 0);
}

}  // namespace
