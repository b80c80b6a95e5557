#include "Classes/exlog/ExLogHistory.h"

#include <gtest/gtest.h>

#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

TEST(ExLogHistory, SharesTheApplicationsLoadedHistoryOnlyForASingleMoveOfItsExercise) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    auto ex = ctx.model().exByIdn(1, true);
    ASSERT_TRUE(ex);
    auto loaded = std::make_shared<ExLogHistory::Moves>();
    loaded->push_back(std::make_shared<WMove>(1, 1, ex));
    ctx.appState.exercise = ex;
    ctx.appState.exHistDepth = 6;
    ctx.appState.exHistory = loaded;

    ExLogHistory single;
    // Nothing read is not kept: the next call reads again.
    EXPECT_EQ(single.forEx(ex, true, ctx.appState, nullptr), nullptr);
    EXPECT_EQ(single.forEx(ex, false, ctx.appState, &ctx.model()), loaded);
    ctx.appState.exHistory = nullptr;
    EXPECT_EQ(single.forEx(ex, false, ctx.appState, &ctx.model()), loaded);

    ExLogHistory supset;
    auto read = supset.forEx(ex, true, ctx.appState, &ctx.model());
    ASSERT_TRUE(read);
    EXPECT_NE(read, loaded);
    EXPECT_TRUE(read->empty());
    // A shallower loaded history is not taken.
    ExLogHistory shallow;
    ctx.appState.exHistory = loaded;
    ctx.appState.exHistDepth = 3;
    EXPECT_NE(shallow.forEx(ex, false, ctx.appState, &ctx.model()), loaded);
}

}  // namespace
