#include "Classes/exlog/ExLogHeaderRules.h"

#include <gtest/gtest.h>

#include <memory>

#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsTimerInfo.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/ManualClock.h"

namespace {

using Rules = ExLogHeaderRules;

std::shared_ptr<WMove> move(int32_t type, int32_t supset = 0) {
    auto ex = std::make_shared<Exercise>();
    ex->exType = type;
    auto m = std::make_shared<WMove>(0, 1, ex);
    m->supset = supset;
    return m;
}

class ExLogHeaderRulesTest : public ::testing::Test {
  protected:
    // Noon, so that ten minutes ago is the same day.
    ExLogHeaderRulesTest() : clock(fnd::Calendar::current().startOfDay(800000000) + 12 * 3600) {
        fnd::setClock(&clock);
    }
    ~ExLogHeaderRulesTest() override { fnd::setClock(nullptr); }
    fnd::ManualClock clock;
};

TEST_F(ExLogHeaderRulesTest, StartAndEndTimes) {
    ELDay day;
    auto cardio = move(4);
    const double now = clock.now();
    const struct {
        const char* name;
        int32_t type;
        bool bar, logCardioTimes, hrAuto;
        double started;  // seconds before now; 0 no start
        bool timerUsed;
        bool shown;
    } cases[] = {
        {"yesterday", 4, false, true, false, 30 * 3600, false, true},
        {"no workout start", 4, false, true, false, 0, false, true},
        {"10 min ago, timer not used", 4, false, true, false, 600, false, false},
        {"10 min ago, timer used", 4, false, true, false, 600, true, true},
        {"times off", 4, false, false, false, 30 * 3600, true, false},
        {"times off, automatic heart rate", 4, false, false, true, 30 * 3600, false, true},
        {"stretching", 3, false, true, false, 30 * 3600, true, false},
        {"with the performed bar", 3, true, false, false, 600, false, true},
    };
    for (const auto& c : cases) {
        auto m = move(c.type);
        Rules::TimesInput in{.hasPerformedBar = c.bar,
                             .day = &day,
                             .move = m.get(),
                             .logCardioTimes = c.logCardioTimes,
                             .hrAuto = c.hrAuto,
                             .tmWkStart = c.started == 0 ? 0 : now - c.started,
                             .now = now,
                             .timerUsed = c.timerUsed};
        EXPECT_EQ(Rules::showStartEndTimes(in), c.shown) << c.name;
    }
    CDay routineDay;
    Rules::TimesInput bar{.hasPerformedBar = true, .day = &routineDay, .move = cardio.get()};
    EXPECT_FALSE(Rules::showStartEndTimes(bar));
}

TEST_F(ExLogHeaderRulesTest, AutomaticHeartRateAndDistanceNeedADayOfThisDevice) {
    ELDay day;
    day.devuid = 7;
    day.hrVals.emplace_back(clock.now(), 120);
    day.gpsData = std::make_shared<GpsCombo>();
    auto m = move(4);
    m->actLogVals = 32 | 16;
    EXPECT_TRUE(Rules::hrAuto(&day, true, m.get(), false, 7));
    EXPECT_FALSE(Rules::hrAuto(&day, true, m.get(), true, 7));   // logged by sets
    EXPECT_FALSE(Rules::hrAuto(&day, true, m.get(), false, 8));  // another device
    EXPECT_FALSE(Rules::hrAuto(&day, false, m.get(), false, 7));
    // A track without points counts only while the location service exists.
    EXPECT_FALSE(Rules::dstAuto(&day, true, m.get(), 7, false));
    EXPECT_TRUE(Rules::dstAuto(&day, true, m.get(), 7, true));
    day.gpsData->addLocations({{clock.now(), 52.5, 13.4, 40}});
    EXPECT_TRUE(Rules::dstAuto(&day, true, m.get(), 7, false));
    auto stretch = move(3);
    stretch->actLogVals = 16;
    EXPECT_FALSE(Rules::dstAuto(&day, true, stretch.get(), 7, true));
}

TEST_F(ExLogHeaderRulesTest, CircuitFollowsASupersetOfFourOrMore) {
    auto dayWith = [](std::vector<int32_t> supsets) {
        auto day = std::make_shared<CDay>();
        day->moves.emplace();
        for (int32_t s : supsets) day->moves->push_back(move(2, s));
        return day;
    };
    EXPECT_TRUE(Rules::isCircuit(*dayWith({0, 1, 1, 1, 1}), 0, false));
    EXPECT_FALSE(Rules::isCircuit(*dayWith({0, 1, 1, 1}), 0, false));
    EXPECT_TRUE(Rules::isCircuit(*dayWith({0, -1, 1, 1, 1, 1}), 0, false));
    EXPECT_FALSE(Rules::isCircuit(*dayWith({0, -1, 1, 1, 1}), 0, false));
    EXPECT_FALSE(Rules::isCircuit(*dayWith({0, 0, 1, 1, 1, 1}), 0, false));
    EXPECT_FALSE(Rules::isCircuit(*dayWith({0}), 0, false));
    EXPECT_TRUE(Rules::isCircuit(*dayWith({1, 1}), 0, true));
}

TEST_F(ExLogHeaderRulesTest, TheTimeRowWhileTheTimerCountsTheMove) {
    WsTimerInfo timer;
    timer.seconds = WsTimerInfo::kCountUp;
    timer.setVar(123, 0);
    timer.setVar(2, 1);
    timer.setVar(-1, 2);
    EXPECT_TRUE(Rules::timerCountsMove(timer, 123, 2));
    EXPECT_FALSE(Rules::timerCountsMove(timer, 123, 3));
    timer.seconds = 0;
    EXPECT_FALSE(Rules::timerCountsMove(timer, 123, 2));

    // Running: the total is a label and the typed fields go.
    auto running = Rules::timeRowHidden(true, true, true);
    EXPECT_TRUE(running.header);
    EXPECT_FALSE(running.ttlLabel);
    EXPECT_TRUE(running.fromTo);
    EXPECT_FALSE(running.fromToLbl);
    EXPECT_FALSE(running.open);
    // Stopped with start and end: typed fields, no open button.
    auto typed = Rules::timeRowHidden(true, true, false);
    EXPECT_FALSE(typed.header);
    EXPECT_TRUE(typed.ttlLabel);
    EXPECT_FALSE(typed.fromTo);
    EXPECT_TRUE(typed.fromToLbl);
    EXPECT_TRUE(typed.open);
    EXPECT_FALSE(typed.dots);
    // Total only: the open button offers start and end.
    EXPECT_FALSE(Rules::timeRowHidden(true, false, false).open);
    // A move that logs no time hides the whole row.
    auto none = Rules::timeRowHidden(false, true, true);
    EXPECT_TRUE(none.header && none.ttlLabel && none.fromTo && none.fromToLbl && none.open);
}

}  // namespace

namespace {

TEST(ExLogHeaderTag, FollowsTheKindOfMovePage) {
    struct Case {
        std::shared_ptr<WMove> m;
        int32_t tag;
    };
    const Case cases[] = {{nullptr, 0},    {std::make_shared<WMove>(), 0},
                          {move(2), 1005}, {move(4, 3), 1005},
                          {move(5), 5},    {move(4), 4},
                          {move(3), 3}};
    for (const auto& c : cases) EXPECT_EQ(ExLogHeaderRules::tblHdrTagForMove(c.m.get()), c.tag);
}

}  // namespace
