/*
 * Checks the percentage calculator and the lists of base weights it starts from. PcntLogic takes a
 * starting value, bases with names, a unit and a rounding step, and derives a plain and a rounded
 * result from the typed percentage. ExLogPcntBases collects those bases from a move's sets, its
 * history or its maximums, and gives nothing when no usable weight is left. One test feeds such a
 * list into the calculator to check that both agree.
 */
#include "Classes/exlog/PcntLogic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/DatedVals.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogPcntBases.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// The bundle's strings.
class PcntTest : public ::testing::Test {
  protected:
    PcntTest() : ctx(KV_BUNDLE_DIR) {}
    kvtest::TestScreenContext ctx;
};

// One calculation: the plain result and the result rounded to the step. For example 80% of 97 is
// 77.6, which is 15.52 steps of 5, so it rounds to 16 steps or 80.
struct PcntCase {
    double base;
    std::string pcnt;
    int32_t roundInd;  // into 0.25, 0.5, 1, 2.5, 5, 10
    double result, rounded;
};

TEST(PcntLogic, PercentOfTheBaseRoundedToTheStep) {
    const PcntCase cases[] = {
        {100, "82.5", 3, 82.5, 82.5},
        {100, "82.5", 4, 82.5, 85},  // 16.5 steps round away from zero
        {97, "80", 4, 77.6, 80},
        {100, "", 4, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pcnt + " of " + std::to_string(c.base));
        PcntLogic p(0, {c.base}, {""}, 1, PcntLogic::defaultRoundVals(), c.roundInd);
        p.setPcntText(c.pcnt);
        EXPECT_NEAR(p.pcntResult(), c.result, 1e-9);
        EXPECT_NEAR(p.pcntResultRounded(), c.rounded, 1e-9);
        // A result of zero leaves nothing to round, so the rounding controls are hidden.
        EXPECT_EQ(p.roundingHidden(), c.result == 0);
    }
}

TEST(PcntLogic, PlusAndMinusMoveTheRoundedValueByTheStep) {
    PcntLogic p(0, {97}, {""}, 0, PcntLogic::defaultRoundVals(), 4);
    p.setPcntText("80");
    // Steps start from the rounded 80, not from 77.6, and give 75 and then 70. The plain result
    // stays 77.6 until takeRounded() replaces it with the rounded one.
    p.roundMinus();
    EXPECT_DOUBLE_EQ(p.pcntResultRounded(), 75);
    p.roundMinus();
    EXPECT_DOUBLE_EQ(p.pcntResultRounded(), 70);
    p.roundPlus();
    EXPECT_DOUBLE_EQ(p.pcntResultRounded(), 75);
    EXPECT_NEAR(p.pcntResult(), 77.6, 1e-9);
    p.takeRounded();
    EXPECT_DOUBLE_EQ(p.pcntResult(), 75);
    EXPECT_EQ(p.closeResult(0), 0);
    EXPECT_EQ(p.minusTitle(), "- 5");
    EXPECT_EQ(p.plusTitle(), "+ 5");

    // With step 10 at 10, minus would reach 0: nothing changes.
    PcntLogic ten(0, {100}, {""}, 1, PcntLogic::defaultRoundVals(), 5);
    ten.setPcntText("10");
    ten.roundMinus();
    EXPECT_DOUBLE_EQ(ten.pcntResultRounded(), 10);
}

TEST(PcntLogic, AnEmptyPercentageClosesAsCancelled) {
    // A starting value of 0 gives an empty percentage instead of "0", and closing without one
    // reports 1.
    PcntLogic p(0, {100}, {""}, 1, {}, 0);
    EXPECT_EQ(p.startPcntText(), "");
    EXPECT_TRUE(p.roundingHidden());
    EXPECT_EQ(p.closeResult(0), 1);
}

TEST_F(PcntTest, AStartingValueShowsItsPercentageAndBasesTheirNames) {
    PcntLogic p(50, {100, 90}, {"", "Set 2"}, 1, {}, 0);
    EXPECT_EQ(p.startPcntText(), "50");
    EXPECT_DOUBLE_EQ(p.pcntResult(), 50);
    EXPECT_EQ(p.pcntOfText(0), "100");
    EXPECT_EQ(p.pcntOfText(1), "90 (Set 2)");
    // A new base keeps the percentage and recalculates the result: 50% of 90 is 45.
    p.choosePcntOf(1);
    EXPECT_DOUBLE_EQ(p.pcntResult(), 45);
    EXPECT_EQ(p.equalsResult(), "45 kg");
}

TEST(PcntLogic, ThePercentageTakesNineCharactersOfADecimal) {
    // The arguments are the text, the position, the number of characters replaced and the new
    // characters. The limit of nine applies to the text after the edit, so deleting from a full
    // field still works, and a second decimal point is refused.
    EXPECT_TRUE(PcntLogic::acceptsPcntEdit("12345678", 8, 0, "9"));
    EXPECT_FALSE(PcntLogic::acceptsPcntEdit("123456789", 9, 0, "1"));
    EXPECT_TRUE(PcntLogic::acceptsPcntEdit("123456789", 8, 1, ""));
    EXPECT_FALSE(PcntLogic::acceptsPcntEdit("1.5", 3, 0, "."));
}

TEST(PcntLogic, TheStartingStepIsTheFirstAtOrAboveTheExercises) {
    EXPECT_EQ(PcntLogic::startRoundInd(0), 0);
    // 3 lies between 2.5 and 5, so the step is 5 at index 4. A value above the largest step, such
    // as 20, falls back to index 0.
    EXPECT_EQ(PcntLogic::startRoundInd(3), 4);
    EXPECT_EQ(PcntLogic::startRoundInd(20), 0);
}

// ---------------------------------------------------------------- base lists

std::shared_ptr<WMove> pcntMove(int32_t exType, bool x2, std::vector<double> weights, double date) {
    auto ex = std::make_shared<Exercise>();
    // Every move made here has the same exercise number, so one can serve as the history of
    // another.
    ex->idn = 7;
    ex->exType = exType;
    ex->wgtx2 = x2;
    ex->logvals = 7;
    auto m = std::make_shared<WMove>(date, 1, ex);
    m->wgtunit = 1;
    m->actLogVals = 7;
    m->sets = WMove::SetList();
    for (double w : weights) {
        auto s = std::make_shared<WSet>();
        s->weight = w;
        s->reps = 5;
        m->sets->push_back(s);
    }
    return m;
}

TEST_F(PcntTest, SetWeightsListOtherSetsThenHistoryWithoutZeros) {
    const double day = 800000000;
    auto move = pcntMove(2, false, {60, 0, 70}, day);
    auto older = pcntMove(2, false, {50, 55}, day - 86400 * 3);
    auto sameDay = pcntMove(2, false, {40}, day);
    auto shortLog = pcntMove(2, false, {45}, day - 86400 * 5);  // has no second set
    // Set index 1 is edited, so the other sets give 60 and 70, and the history gives only its
    // second set, 55 from the older log.
    auto b = ExLogPcntBases::forSetWeights(*move, 1, {sameDay, older, shortLog}, 2000);
    // The edited set holds 0 and is left out.
    ASSERT_TRUE(b);
    ASSERT_EQ(b->vals, (std::vector<double>{60, 70, 55}));
    EXPECT_EQ(b->names[0], "Set 1");
    EXPECT_EQ(b->names[1], "Set 3");
    EXPECT_FALSE(b->names[2].empty());

    auto x2 = pcntMove(2, true, {60, 80}, day);
    // For a doubled exercise each base is half the logged weight: 60 and 80 become 30 and 40. Here
    // the edited set has a weight, so it comes first, without a name.
    auto halves = ExLogPcntBases::forSetWeights(*x2, 0, {}, 2000);
    ASSERT_TRUE(halves);
    EXPECT_EQ(halves->vals, (std::vector<double>{30, 40}));
    EXPECT_EQ(halves->names[0], "");

    // Type 4 has no set weights to offer, and a move whose weights are all 0 has no base; both
    // give no list.
    EXPECT_FALSE(ExLogPcntBases::forSetWeights(*pcntMove(4, false, {60}, day), 0, {}, 2000));
    EXPECT_FALSE(ExLogPcntBases::forSetWeights(*pcntMove(2, false, {0, 0}, day), 0, {}, 2000));
}

TEST_F(PcntTest, OrmsOfAnAssistedAndADoubledExercise) {
    const double day = 800000000;
    DatedVals none;
    // Builds a maximum in kg for the move's day; callers change the date to make it older.
    auto estimate = [&](double kg) {
        DatedVals e;
        e.date = day;
        e.getVals()[0] = kg;
        return e;
    };
    auto assisted = pcntMove(2, false, {20}, day);
    // These bits mark the move as assisted, so the base is body weight minus the estimate: 70 - 60
    // is 10. An estimate of 80 would give -10, and no list is returned.
    assisted->actLogVals = 2048 | 2;
    auto b = ExLogPcntBases::forOrms(*assisted, 20, none, estimate(60), 70, day, 2000);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->vals, (std::vector<double>{10}));
    EXPECT_FALSE(ExLogPcntBases::forOrms(*assisted, 20, none, estimate(80), 70, day, 2000));

    auto doubled = pcntMove(2, true, {50}, day);
    auto d = ExLogPcntBases::forOrms(*doubled, 50, none, estimate(100), 0, day, 2000);
    ASSERT_TRUE(d);
    // Base and starting value are both halved: 100 becomes 50 and 50 becomes 25, so the percentage
    // is still 50.
    EXPECT_EQ(d->vals, (std::vector<double>{50}));
    PcntLogic p(d->startVal, d->vals, d->names, 1, {}, 0);
    EXPECT_EQ(p.startPcntText(), "50");

    // The actual maximum of a pound move is converted; an older estimate carries its date.
    auto pounds = pcntMove(2, false, {100}, day);
    pounds->wgtunit = 0;
    DatedVals act = estimate(100);
    DatedVals old = estimate(90);
    // Forty days back, so that this estimate is listed separately from the move's own and gets a
    // date in its name.
    old.date = day - 86400 * 40;
    pounds->orm = 95;
    auto lb = ExLogPcntBases::forOrms(*pounds, 100, act, old, 0, day, 2000);
    ASSERT_TRUE(lb);
    ASSERT_EQ(lb->vals.size(), 3u);  // actual, the move's own estimate, the lower older one
    // All maximums are stored in kg and converted to the move's pounds: 100 / 0.45359237 is about
    // 220.462.
    EXPECT_NEAR(lb->vals[0], 220.462, 1e-3);
    EXPECT_NEAR(lb->vals[1], 95 / 0.45359237, 1e-9);
    EXPECT_NE(lb->names[2].find(", "), std::string::npos);
}

}  // namespace
