#include <gtest/gtest.h>

#include <memory>

#include "Classes/data/KVModel.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/exlog/ExCaloriesController.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/WkCaloriesController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Exercises picked in the library for the log screen, and the end page's calorie sheet; what
// changes is read back from the user file.
class ExLogPickingTest : public ::testing::Test {
  protected:
    ExLogPickingTest() : ctx(KV_BUNDLE_DIR) {
        for (int idn = 1; idn < 500 && !(cardio && other); ++idn) {
            auto ex = ctx.model().exByIdn(idn, true);
            if (!ex) continue;
            if (ex->getExType() == 2 && !ex->getWgtx2()) (weights ? other : weights) = ex;
            if (!cardio && ex->getExType() == 4) cardio = ex;
        }
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
    }

    // A workout of today whose one move, of `weights`, is logged with a typed first set.
    std::shared_ptr<ExLogMoveController> logOneMove() {
        ctx.appState.exercise = weights;
        auto screen = std::make_shared<ExLogMoveController>(ctx.context(), today, 0, false, 0, "");
        ctx.show(screen);
        auto* tbl = ctx.driver().find<ui::TableView>("tbl");
        auto* row =
            tbl ? dynamic_cast<ExLogWgtSetCell*>(ctx.driver().cellAt(*tbl, {0, 0})) : nullptr;
        EXPECT_TRUE(row && ctx.driver().type(*row->field(1), "52.5")) << ctx.driver().lastError();
        screen->session().updateDbIfDirty();
        return screen;
    }
    std::shared_ptr<ELDay> stored() { return ctx.model().exlogELDay(today, nullptr); }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> weights, other, cardio;
    double today = 0;
};

TEST_F(ExLogPickingTest,
       ReplacingTheExerciseOfALoggedMoveWritesItKeepingEditedValuesOfTheSameType) {
    ASSERT_TRUE(weights && other && cardio);
    auto screen = logOneMove();
    ASSERT_EQ(stored()->moves->front()->num, 1);

    screen->replaceEx();
    ASSERT_EQ(ctx.callsNamed("replaceEx").size(), 1u);
    // The move being replaced holds its own exercise without being a duplicate of it.
    EXPECT_FALSE(screen->isExIdnDuplicate(weights->getIdn()));
    EXPECT_FALSE(screen->addingExMulti());
    screen->addExIdn(other->getIdn());
    auto m = stored()->moves->front();
    EXPECT_EQ(m->ex->getIdn(), other->getIdn());
    EXPECT_DOUBLE_EQ((*m->sets)[0]->weight, 52.5);
    EXPECT_EQ(screen->session().wmove()->ex->getIdn(), other->getIdn());

    // Another type of exercise starts from its own defaults.
    screen->replaceEx();
    screen->addExIdn(cardio->getIdn());
    m = stored()->moves->front();
    EXPECT_EQ(m->ex->getIdn(), cardio->getIdn());
    EXPECT_EQ(m->num, 1);
}

TEST_F(ExLogPickingTest, InsertingAMoveShiftsTheLaterMovesStatesAndThisLogsTimers) {
    ASSERT_TRUE(weights && other);
    auto screen = logOneMove();
    auto& s = screen->session();
    s.makeStatesUpToInd(0);
    s.moveStates()[0].setChangedField(1, {0, 0});
    auto& rest = *ctx.prefs.timerInfo[1];
    rest.tmStart = fnd::mainLoop().now();
    rest.setVar(s.logHourKey(), 0);
    rest.setVar(0, 1);
    rest.setVar(0, 2);
    auto& elsewhere = *ctx.prefs.timerInfo[0];
    elsewhere.tmStart = fnd::mainLoop().now();
    elsewhere.setVar(s.logHourKey() + 24, 0);
    elsewhere.setVar(0, 1);

    screen->insertEx();
    ASSERT_EQ(ctx.callsNamed("addExToController").size(), 1u);
    screen->addExIdn(other->getIdn());
    ASSERT_EQ(s.moveCount(), 2);
    EXPECT_EQ(s.moveInd(), 0);
    EXPECT_EQ(s.wmove()->ex->getIdn(), other->getIdn());
    EXPECT_EQ(s.wmove()->num, 0);
    EXPECT_TRUE(s.moveStates()[0].rows.empty());
    EXPECT_TRUE(s.moveStates()[1].isChangedField(1, {0, 0}));
    EXPECT_EQ(rest.getVarAtInd(1), 1);
    EXPECT_EQ(rest.getVarAtInd(2), 0);
    EXPECT_EQ(elsewhere.getVarAtInd(1), 0);
    // Only the logged move is in the file until the new one is performed.
    const auto day = stored();
    ASSERT_EQ(day->moves->size(), 1u);
    EXPECT_EQ(day->moves->front()->ex->getIdn(), weights->getIdn());

    // The end page's insert button adds the exercise after the last move.
    screen->btnNextAction();
    screen->btnNextAction();
    ASSERT_TRUE(s.atEndPosition());
    auto* insert = screen->hdr<ui::Button>("btnInsert");
    ASSERT_TRUE(insert);
    ASSERT_TRUE(ctx.driver().tap(*insert)) << ctx.driver().lastError();
    EXPECT_EQ(ctx.callsNamed("addExToController").size(), 2u);
    screen->addExIdn(weights->getIdn());
    ASSERT_EQ(s.moveCount(), 3);
    EXPECT_EQ(s.moveInd(), 2);
}

TEST_F(ExLogPickingTest, TheEndPagesCalorieSheetMarksTheDaysChoiceAndStoresAnActivity) {
    ASSERT_TRUE(weights);
    auto screen = logOneMove();
    screen->btnNextAction();
    ASSERT_TRUE(screen->session().atEndPosition());
    auto* cal = screen->hdr<ui::Button>("btnCal");
    ASSERT_TRUE(cal);
    auto& d = ctx.driver();
    auto sheet = [&] {
        EXPECT_TRUE(d.tap(*cal)) << d.lastError();
        return d.alert();
    };
    auto* a = sheet();
    ASSERT_TRUE(a);
    // A new day's activity is moderate weight training.
    EXPECT_GE(a->indexOfAction("\u2713 " + fnd::localized("exCalWgtMed")), 0);
    const std::string high = fnd::localized("exCalWgtHigh");
    ASSERT_TRUE(d.answerAlert(high)) << d.lastError();
    EXPECT_EQ(stored()->metCode, 2050);

    a = sheet();
    ASSERT_TRUE(a);
    EXPECT_GE(a->indexOfAction("\u2713 " + high), 0);
    ASSERT_TRUE(d.answerAlert(fnd::localized("exCalWkM"))) << d.lastError();
    EXPECT_TRUE(
        dynamic_cast<WkCaloriesController*>(ctx.navController()->presentedViewController()));
    ctx.navController()->dismissViewController(false);
    d.settle();

    a = sheet();
    ASSERT_TRUE(a);
    EXPECT_GE(a->indexOfAction("\u2713 " + fnd::localized("exCalWkM")), 0);
    ASSERT_TRUE(d.answerAlert(fnd::localized("more___"))) << d.lastError();
    EXPECT_TRUE(
        dynamic_cast<ExCaloriesController*>(ctx.navController()->presentedViewController()));
    ctx.navController()->dismissViewController(false);
    d.settle();
}

}  // namespace
