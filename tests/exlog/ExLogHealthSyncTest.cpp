/*
 * Drives a log screen through the UI driver once with syncHKOft on and once with it off, and
 * checks at two moments whether hkSyncWorkouts was called. Each pass picks an exercise, opens
 * today's log on it, types into the first row's set and then calls navBeforeHome. The two
 * expectations are opposites, so each pass must see the call at exactly one of the moments.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// With the option to sync often, every set typed into a logged session asks for the
// health-store workout sync; without it, leaving the workout does.
TEST(ExLogHealthSync, TypedSetsOrLeavingTheWorkoutAskForTheWorkoutSync) {
    for (const bool often : {true, false}) {
        kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
        ctx.prefs.syncHKOft = often;
        // Stops at the first exercise of type 2 with an idn from 1 to 399; the screen opened below
        // works on it.
        for (int idn = 1; idn < 400 && !ctx.exlibState.exercise; ++idn)
            if (auto ex = ctx.model().exercises().exByIdn(idn, true); ex && ex->getExType() == 2)
                ctx.exlibState.exercise = ex;
        const double today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
        auto screen = std::make_shared<ExLogMoveController>(
            ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
        ctx.show(screen);
        auto* tbl = ctx.driver().find<ui::TableView>("tbl");
        // A failed ASSERT returns from the whole test, so a failure in the first pass also skips
        // the second.
        ASSERT_TRUE(tbl);
        auto* row = dynamic_cast<ExLogWgtSetCell*>(ctx.driver().cellAt(*tbl, {0, 0}));
        ASSERT_TRUE(row && row->field(1) && row->field(2));
        ASSERT_TRUE(ctx.driver().type(*row->field(1), "40")) << ctx.driver().lastError();
        ASSERT_TRUE(ctx.driver().type(*row->field(2), "12")) << ctx.driver().lastError();
        ctx.driver().tap(*row->field(1));
        EXPECT_EQ(ctx.called("hkSyncWorkouts"), often) << often;

        // Without this, a call recorded while typing would still count below and fail the pass
        // with often true, which expects none on leaving.
        ctx.clearCalls();
        EXPECT_TRUE(screen->navBeforeHome());
        EXPECT_EQ(ctx.called("hkSyncWorkouts"), !often) << often;
    }
}

}  // namespace
