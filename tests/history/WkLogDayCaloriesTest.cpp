#include "Classes/history/WkLogDayCalories.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/WMove.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::WkLogTestLog;

// A session of an hour on a male of 40 years, 80 kg and 180 cm.
class WkLogDayCaloriesTest : public ::testing::Test {
  protected:
    WkLogDayCaloriesTest() : log(ctx.model()) {
        day->setDateTimeForDate(WkLogTestLog::midnight(2025, 6, 3), 1);
        day->ttltm = 3600;
        day->moves.emplace();
        addMove(log.weights(), 0, 0);
        ctx.userInfos[0]->gender = 0;
    }
    void addMove(const std::shared_ptr<Exercise>& ex, double seconds, double kcal) {
        auto m =
            std::make_shared<WMove>(day->date, static_cast<int32_t>(day->moves->size()) + 1, ex);
        m->ttltm = seconds;
        m->ttlcal = kcal;
        // Calories given with the move are typed ones: they stay as given.
        if (kcal > 0) m->caltype = -static_cast<int32_t>(kcal);
        day->moves->push_back(m);
    }
    // The calories of `seconds` at the activity's corrected MET.
    double metCalories(int code, double seconds) {
        ELDay probe;
        probe.metCode = code;
        ctx.model().exercises().exLoadMetItemForDay(probe);
        EXPECT_TRUE(probe.metItem) << code;
        const double met = probe.metItem ? probe.metItem->met : 0;
        return std::round(seconds * MetItem::correctMet(met, 0, 40, 180, 80) * 80 / 3600);
    }

    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
    WkLogTestLog log;
    std::shared_ptr<ELDay> day = std::make_shared<ELDay>();
    WkLogDayCalories calories{ctx.context(), day, [] {
                                  return WkLogDayCalories::Person{80, 180, 40};
                              }};
};

TEST_F(WkLogDayCaloriesTest, CardioMovesBringTheirOwnAndTheRestIsValuedByTheActivity) {
    day->metCode = 2050;
    calories.calcWkCalories();
    const double weightsOnly = metCalories(2050, 3600);
    EXPECT_GT(weightsOnly, 0);
    EXPECT_EQ(calories.calWkOther(), weightsOnly);
    EXPECT_EQ(day->ttlcal, weightsOnly);

    addMove(log.cardio(), 1200, 150);
    calories.calcWkCalories();
    EXPECT_EQ(day->cartm, 1200);
    EXPECT_EQ(day->carcal, 150);
    EXPECT_EQ(calories.calWkOther(), metCalories(2050, 2400));
    EXPECT_EQ(day->ttlcal, calories.calWkOther() + 150);
    const auto t = calories.texts();
    EXPECT_EQ(t.cardio, "150 Cal");
    EXPECT_NE(t.cardioTime.find("20"), std::string::npos);
    EXPECT_NE(t.otherTime.find("40"), std::string::npos);
    EXPECT_EQ(t.total, std::to_string(static_cast<long>(day->ttlcal)) + " Cal");

    // Cardio over the whole length leaves nothing to the activity.
    day->ttltm = 1200;
    calories.calcWkCalories();
    EXPECT_EQ(calories.calWkOther(), 0);
    EXPECT_EQ(calories.texts().otherTime, "-");
}

// A stored session as the editor opens it (the header knows no cardio share): its stored total
// stands, the run's calories shown as cardio and the rest as the other part, not all of it
// under "Other".
TEST_F(WkLogDayCaloriesTest, AStoredSessionShowsItsCardioShareFromItsMoves) {
    day->metCode = 2050;
    addMove(log.cardio(), 1200, 579);
    day->ttlcal = 817;
    WkLogDayCalories opened{ctx.context(), day, [] {
                                return WkLogDayCalories::Person{80, 180, 40};
                            }};
    opened.calcWkCalories();
    const auto t = opened.texts();
    EXPECT_EQ(t.cardio, "579 Cal");
    EXPECT_NE(t.cardioTime.find("20"), std::string::npos);
    EXPECT_EQ(t.other, "238 Cal");
    EXPECT_EQ(t.total, "817 Cal");
}

// The typed value stays the non-cardio part; a cardio move added meanwhile still counts.
TEST_F(WkLogDayCaloriesTest, TypedCaloriesStillSumTheCardioMoves) {
    day->metCode = -300;
    addMove(log.cardio(), 600, 90);
    calories.calcWkCalories();
    EXPECT_EQ(calories.calWkOther(), 300);
    EXPECT_EQ(day->carcal, 90);
    EXPECT_EQ(day->cartm, 600);
    EXPECT_EQ(day->ttlcal, 390);

    // Typing 0 keeps the typed mode with one calorie; a cancelled dialog keeps the value.
    calories.typed(0);
    EXPECT_EQ(day->metCode, -1);
    calories.typed(250);
    calories.calcWkCalories();
    calories.startTyped();
    EXPECT_EQ(day->metCode, -250);
    calories.calcWkCalories();
    EXPECT_EQ(calories.calWkOther(), 250);
}

TEST_F(WkLogDayCaloriesTest, SheetMarksTheModeAndAnActivityReturnsToMetMode) {
    day->metCode = -300;
    auto titles = calories.sheetTitles();
    ASSERT_EQ(titles.size(), 7u);
    EXPECT_EQ(titles[0].rfind("\u2713 ", 0), 0u);
    for (size_t i = 1; i < titles.size(); ++i) EXPECT_NE(titles[i].rfind("\u2713 ", 0), 0u) << i;
    EXPECT_EQ(WkLogDayCalories::choiceAt(0), WkLogDayCalories::Choice::Manual);
    EXPECT_EQ(WkLogDayCalories::choiceAt(3), WkLogDayCalories::Choice::Activity);
    EXPECT_EQ(WkLogDayCalories::choiceAt(6), WkLogDayCalories::Choice::More);
    EXPECT_EQ(WkLogDayCalories::choiceAt(7), WkLogDayCalories::Choice::None);

    day->hkWkType = 50;
    calories.chooseActivity(2);
    EXPECT_EQ(day->metCode, 2052);
    EXPECT_EQ(day->hkWkType, 0);
    calories.calcWkCalories();
    EXPECT_EQ(calories.calWkOther(), metCalories(2052, 3600));
    titles = calories.sheetTitles();
    EXPECT_NE(titles[0].rfind("\u2713 ", 0), 0u);
    EXPECT_EQ(titles[2].rfind("\u2713 ", 0), 0u);

    // An activity of the chooser's longer list.
    calories.chooseMetCode(2062);
    calories.calcWkCalories();
    EXPECT_EQ(calories.calWkOther(), metCalories(2062, 3600));
    EXPECT_TRUE(calories.moreExercise()->metItems);
}

}  // namespace
