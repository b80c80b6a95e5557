/*
 * Checks the arithmetic and bookkeeping of one exercise within a workout: totals, extremes and the
 * one-repetition estimate worked out from its sets, unit changes, links, copying, and the form
 * sent to the watch. Small helpers build an exercise and its sets, and a test then runs one
 * calculation and reads the fields it leaves on the move. The exercise's type and its logvals bits
 * steer most results, deciding whether sets or totals count and whether body weight enters the
 * load. The final tests turn a move into its watch form, through JSON and back.
 */
#include "Classes/entities/WMove.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "Classes/entities/Exercise.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/WsEx.h"
#include "Classes/entities/WsWMove.h"

namespace {

// logvals is a set of bits for what the exercise records. The fixed idn of 12 is what the watch
// form tests look for later.
std::shared_ptr<Exercise> exercise(int32_t type, int32_t logvals, int32_t bdyPcnt = 0) {
    auto ex = std::make_shared<Exercise>();
    ex->idn = 12;
    ex->exType = type;
    ex->logvals = logvals;
    ex->bdyPcnt = bdyPcnt;
    return ex;
}

// A settype of 1 keeps the set out of the weight and repetition statistics.
std::shared_ptr<WSet> set(double weight, double reps, int32_t settype = 0) {
    auto s = std::make_shared<WSet>();
    s->weight = weight;
    s->reps = reps;
    s->settype = settype;
    return s;
}

// A wgtunit of 1 means the weights are in kilograms, 0 in pounds.
WMove moveWith(std::shared_ptr<Exercise> ex, std::vector<std::shared_ptr<WSet>> sets,
               int32_t wgtunit = 1) {
    WMove m(0, 0, std::move(ex));
    m.wgtunit = wgtunit;
    m.sets = std::move(sets);
    return m;
}

}  // namespace

// With no sets there is nothing to add up, so the typed totals must survive, and the minimum and
// maximum are both taken from them.
TEST(WMove, MoveWithoutSetsKeepsTotalsAndOrm) {
    WMove m(0, 0, exercise(4, 944));
    m.ttldst = 5;
    m.ttltm = 1200;
    m.ttlrep = 3;
    m.orm = 42;
    m.calcStatsForBdyWgt(80, kOrmMaxRepsDefault);
    EXPECT_EQ(m.mindst, 5);
    EXPECT_EQ(m.maxdst, 5);
    EXPECT_EQ(m.mintm, 1200);
    EXPECT_EQ(m.maxrep, 3);
    EXPECT_EQ(m.orm, 42);
}

struct OrmCase {
    // Also becomes the last part of the test's name, so it must be unique and free of spaces.
    const char* name;
    int32_t logvals;
    // Percentage of the body weight, 80 in this test, that counts towards the load.
    int32_t bdyPcnt;
    int32_t wgtunit;
    double weight;
    double reps;
    double expOrm;
    double expTtlwgt;
    int32_t expTtlrep;
};

// gtest finds this by argument type and prints the name in failures instead of the raw bytes of
// the struct.
void PrintTo(const OrmCase& c, std::ostream* os) {
    *os << c.name;
}

class WMoveOrm : public testing::TestWithParam<OrmCase> {};

// The estimate is weight / (1.0278 - 0.0278 * reps). Ten repetitions of 100 give 100 / 0.7498 =
// 133.3689, and one repetition divides by 1 and returns the weight. Pounds are converted first, so
// the results are in kilograms.
TEST_P(WMoveOrm, EstimatesFromOneSet) {
    const OrmCase& c = GetParam();
    WMove m = moveWith(exercise(2, c.logvals, c.bdyPcnt), {set(c.weight, c.reps)}, c.wgtunit);
    m.calcStatsForBdyWgt(80, kOrmMaxRepsDefault);
    EXPECT_NEAR(m.orm, c.expOrm, 1e-4);
    EXPECT_NEAR(m.ttlwgt, c.expTtlwgt, 1e-6);
    EXPECT_EQ(m.ttlrep, c.expTtlrep);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WMoveOrm,
    testing::Values(OrmCase{"OneRepIsTheWeight", 7, 0, 1, 80, 1, 80, 80, 1},
                    OrmCase{"TenRepsAtLimit", 7, 0, 1, 100, 10, 133.3689, 1000, 10},
                    OrmCase{"AboveLimitNoEstimate", 7, 0, 1, 100, 12, 0, 1200, 12},
                    OrmCase{"PoundsToKg", 7, 0, 0, 100, 5, 45.359237 / (1.0278 - 0.139), 226.796185,
                            5},
                    OrmCase{"BodyWeightLessWeight", 2048 | 2, 100, 1, 20, 1, 60, 60, 1},
                    OrmCase{"BodyWeightLessHeavierWeightIsZero", 2048 | 2, 100, 1, 90, 1, 0, 0, 1},
                    OrmCase{"WeightPlusBodyShare", 4096 | 2, 50, 1, 10, 1, 50, 50, 1},
                    OrmCase{"ZeroRepsWithWeightCountsOne", 7, 0, 1, 50, 0, 0, 50, 1},
                    OrmCase{"HalfRepRoundsAway", 7, 0, 1, 80, 0.5, 80, 80, 1}),
    [](const auto& info) { return info.param.name; });

TEST(WMove, SetsOfKindOneStayOutOfStatsButCountInHeartRateDivisor) {
    auto warm = set(200, 3, 1);
    warm->hrAvg = 100;
    auto work = set(100, 1);
    work->hrAvg = 100;
    WMove m = moveWith(exercise(2, 7), {warm, work});
    m.calcStatsForBdyWgt(80, kOrmMaxRepsDefault);
    EXPECT_EQ(m.maxwgt, 100);
    EXPECT_EQ(m.minwgt, 100);
    EXPECT_EQ(m.ttlrep, 1);
    EXPECT_EQ(m.orm, 100);
    // The warm set's heart rate is left out of the sum but the set still counts in the divisor:
    // 100 / 2 = 50.
    EXPECT_EQ(m.hrAvg, 50);
    // The search for the best set does consider kind 1: 200 for 3 repetitions is worth about
    // 211.8, more than the 100 of the work set.
    EXPECT_EQ(m.bestSetIndForBdyWgt(80, kOrmMaxRepsDefault), 0);
}

// A set added with "+" and left empty adds no repetition, though a body-weight exercise lends
// it a weight; a weight typed without repetitions still counts one.
TEST(WMove, AnEmptySetCountsNoRepetitionWhateverTheBodyWeight) {
    struct Case {
        const char* what;
        int32_t logvals;
        double typedWeight;
        // Expected total: the 9 repetitions of the first set, plus one if the second set counts.
        int32_t reps;
    };
    const Case cases[] = {
        {"pull-ups, body weight and more, empty", 7 | LogVal::BodyPlus, 0, 9},
        {"assisted pull-ups, empty", 7 | LogVal::BodyLess, 0, 9},
        {"bench press, empty", 7, 0, 9},
        {"pull-ups, 10 kg typed without repetitions", 7 | LogVal::BodyPlus, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second set has 0 repetitions throughout, so what varies is the typed weight. The
        // decision has to rest on that weight, because the load including body weight is 80 kg for
        // the empty pull-up set too.
        WMove m = moveWith(exercise(2, c.logvals, 100), {set(0, 9), set(c.typedWeight, 0)});
        m.calcStatsForBdyWgt(80, kOrmMaxRepsDefault);
        EXPECT_EQ(m.ttlrep, c.reps);
    }
}

// The one set is of kind 1, so no set feeds the minima. They must then read 0 and not a leftover
// starting value.
TEST(WMove, UnsetMinimaBecomeZero) {
    WMove m = moveWith(exercise(2, 7), {set(100, 5, 1)});
    m.calcStatsForBdyWgt(80, kOrmMaxRepsDefault);
    EXPECT_EQ(m.minwgt, 0);
    EXPECT_EQ(m.minrep, 0);
    EXPECT_EQ(m.mintm, 0);
}

// The same 12 repetitions of 100 give no estimate under the default limit; with the limit raised
// to 12 they give about 144.05.
TEST(WMove, RepetitionsLimitIsRead) {
    WMove m = moveWith(exercise(2, 7), {set(100, 12)});
    m.calcStatsForBdyWgt(80, 12);
    EXPECT_NEAR(m.orm, 100 / (1.0278 - 0.0278 * 12), 1e-9);
}

// From 37 repetitions on the divisor is below zero: 1.0278 - 0.0278 * 37 = -0.0008. A limit of 40
// lets such sets through, so the formula itself has to turn them away, and neither set may be
// named best.
TEST(WMove, RepetitionsLimitAboveThirtySixEstimatesNothingNegative) {
    WMove m = moveWith(exercise(2, 7), {set(100, 37), set(100, 40)});
    m.calcStatsForBdyWgt(80, 40);
    const int32_t best = m.bestSetIndForBdyWgt(80, 40);
    EXPECT_EQ(m.orm, 0);
    EXPECT_EQ(best, -1);
}

TEST(WMove, BestSetKeepsEarlierOnTiesAndSkipsOutOfRange) {
    WMove m = moveWith(exercise(2, 7), {set(100, 20), set(80, 1), set(80, 1), set(90, 1)});
    // The 20 repetitions at index 0 are over the limit, so the heaviest set does not win; 90 at
    // index 3 beats the two 80s.
    EXPECT_EQ(m.bestSetIndForBdyWgt(80, kOrmMaxRepsDefault), 3);
    m.sets = WMove::SetList{set(80, 1), set(80, 1)};
    // Equal estimates keep the first index, so the result does not move when the same set is
    // repeated.
    EXPECT_EQ(m.bestSetIndForBdyWgt(80, kOrmMaxRepsDefault), 0);
    m.sets = WMove::SetList{set(80, 0)};
    // -1 stands for no usable set, whether the sets yield no estimate or there is no list at all.
    // Test for it before using the result as an index.
    EXPECT_EQ(m.bestSetIndForBdyWgt(80, kOrmMaxRepsDefault), -1);
    m.sets.reset();
    EXPECT_EQ(m.bestSetIndForBdyWgt(80, kOrmMaxRepsDefault), -1);
}

struct DstCase {
    // Units are 0 for miles, 1 for kilometres, 5 for metres and 7 for yards.
    int32_t from, to;
    double in, out;
    bool ok;
};

TEST(WMove, ConvertsDistancesBetweenAllUnitPairs) {
    // Must be the same figure the conversion uses: EXPECT_DOUBLE_EQ allows a difference of just a
    // few units in the last place, so 1609.344 would already fail.
    const double mile = 1609.343989;
    // Metres and yards do not convert into each other directly. Those two rows return the input
    // unchanged and report false, so a caller who ignores the flag would take metres for yards.
    const DstCase cases[] = {
        {0, 0, 2, 2, true},
        {0, 1, 2, 2 * mile / 1000, true},
        {0, 5, 2, 2 * mile, true},
        {0, 7, 2, 3520, true},
        {1, 0, 2, 2 / mile * 1000, true},
        {1, 1, 2, 2, true},
        {1, 5, 5, 5000, true},
        {1, 7, 2, 2 / 3.0 / 0.3048 * 1000, true},
        {5, 0, 2, 2 / mile, true},
        {5, 1, 2000, 2, true},
        {5, 5, 2, 2, true},
        {5, 7, 2, 2, false},
        {7, 0, 1760, 1, true},
        {7, 1, 2, 2 * 3 * 0.3048 / 1000, true},
        {7, 5, 2, 2, false},
        {7, 7, 2, 2, true},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected flag, so a conversion that forgets to set it
        // fails the check.
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(WMove::convertDst(c.in, c.from, c.to, &ok), c.out)
            << c.from << "->" << c.to;
        EXPECT_EQ(ok, c.ok) << c.from << "->" << c.to;
    }
    bool ok = true;
    // An unknown unit is refused even when both sides are the same.
    EXPECT_EQ(WMove::convertDst(3, 3, 3, &ok), 3);
    EXPECT_FALSE(ok);
    // The flag is optional; a null pointer must not stop the conversion.
    EXPECT_EQ(WMove::convertDst(3, 0, 1, nullptr), 3 * mile / 1000);
}

TEST(WMove, UnsupportedUnitChangeLeavesMoveAlone) {
    WMove m;
    m.dstunit = 5;
    m.ttldst = 800;
    // Amount and unit change together or not at all. A refused change leaves 800 m as it was, and
    // an accepted one turns it into 0.8 km.
    EXPECT_FALSE(m.convertToDstUnit(7));
    EXPECT_EQ(m.ttldst, 800);
    EXPECT_EQ(m.dstunit, 5);
    EXPECT_TRUE(m.convertToDstUnit(1));
    EXPECT_EQ(m.ttldst, 0.8);
    EXPECT_EQ(m.dstunit, 1);
}

TEST(WMove, SpeedInKmH) {
    WMove m;
    m.dstunit = 5;
    m.ttldst = 5000;
    m.ttltm = 1800;
    // 5000 m in 1800 s is 5 km in half an hour, hence 10 km/h.
    EXPECT_EQ(m.speedKmH(), 10.0);
    m.dstunit = 7;
    EXPECT_EQ(m.speedKmH(), 0);
    m.dstunit = 1;
    m.ttltm = 0;
    // A time of 0 gives a speed of 0 instead of a division by zero.
    EXPECT_EQ(m.speedKmH(), 0);
}

TEST(WMove, LinkPerDomainIsReplacedAndSharedWithCopies) {
    WMove m;
    EXPECT_FALSE(m.linkForDomain("rk"));
    m.setLink("a1", "rk");
    m.setLink("b2", "ua");
    m.setLink("a2", "rk");
    ASSERT_EQ(m.links->size(), 2u);
    // A link is stored with its domain in front, as "_rk:a2". Setting a second link for "rk"
    // replaces the first, which is why the list holds two entries and not three.
    EXPECT_EQ(m.linkForDomain("rk"), "_rk:a2");
    auto c = m.copy();
    c->setLink("c3", "search");
    // The copy shares the list of links with its source, so a link set on the copy appears on the
    // original as well. Sets, by contrast, are duplicated.
    EXPECT_EQ(m.linkForDomain("search"), "_search:c3");
}

TEST(WMove, CopyDuplicatesSetsButNotPlanOrMask) {
    WMove m = moveWith(exercise(2, 7), {set(50, 10)});
    m.mvPlan = std::make_shared<WMove>();
    m.actLogVals = 7;
    m.descr = "d";
    auto c = m.copy();
    ASSERT_TRUE(c->sets);
    ASSERT_EQ(c->sets->size(), 1u);
    EXPECT_NE((*c->sets)[0], (*m.sets)[0]);
    EXPECT_EQ((*c->sets)[0]->weight, 50);
    EXPECT_EQ(c->mvPlan, nullptr);
    EXPECT_EQ(c->actLogVals, 0);
    EXPECT_EQ(c->descr, "d");
    WMove keeps = moveWith(exercise(2, 7), {set(1, 1), set(2, 2)});
    // Assigning from a move that has no sets leaves the target's own sets in place.
    keeps.assignMove(WMove());
    EXPECT_EQ(keeps.sets->size(), 2u);
}

TEST(WMove, CardioInSupersetCollectsFixedMaskPlusSetValues) {
    auto s = set(0, 0);
    s->cal = 12;
    WMove m = moveWith(exercise(4, 944), {s});
    m.supset = 1;
    m.collectActLogVals();
    // In a superset the fixed mask 54 replaces the exercise's own 944, and the calories of the set
    // add bit 128.
    EXPECT_EQ(m.actLogVals, 54 | 128);
}

TEST(WMove, CollectActLogValsFromTotalsOrBodyWeightSets) {
    WMove totals(0, 0, exercise(3, 34));
    totals.ttlwgt = 5;
    totals.hrMax = 150;
    totals.collectActLogVals();
    // Without sets the totals decide: the exercise's 34 is kept, the weight adds bit 1 and the
    // heart rate adds bit 512.
    EXPECT_EQ(totals.actLogVals, 34 | 1 | 512);
    WMove bodyWeight = moveWith(exercise(2, 2048 | 2), {set(10, 5)});
    bodyWeight.collectActLogVals();
    // For a body-weight exercise the typed weight belongs to bit 2048, so the 10 does not add bit
    // 1.
    EXPECT_EQ(bodyWeight.actLogVals, 2048 | 2);
    WMove none;
    none.ttltm = 5;
    none.collectActLogVals();
    // With no exercise the mask stays 0, even though a time is present.
    EXPECT_EQ(none.actLogVals, 0);
}

TEST(WMove, EnforceExLogValsErasesWhatTheExerciseDoesNotLog) {
    auto s = set(50, 10);
    s->rest = 60;
    s->tm = 30;
    WMove m = moveWith(exercise(2, 3), {s});
    m.ttltm = 30;
    m.maxtm = 30;
    // A logvals of 3 covers weight and repetitions, so the rest and time of the set and the total
    // time are wiped. The maximum time is not touched by this step.
    m.enforceExLogVals();
    EXPECT_EQ(m.actLogVals, 3);
    EXPECT_EQ(s->weight, 50);
    EXPECT_EQ(s->rest, 0);
    EXPECT_EQ(s->tm, 0);
    EXPECT_EQ(m.ttltm, 0);
    EXPECT_EQ(m.maxtm, 30);
}

TEST(WMove, PerformedAndMissingSets) {
    WMove weights(0, 0, exercise(2, 7));
    // A weight exercise counts as performed through its sets. Cardio goes by its totals, so the
    // same set does not help it, but a heart rate does.
    EXPECT_TRUE(weights.hasMissingSets());
    EXPECT_FALSE(weights.isPerformed());
    weights.sets = WMove::SetList{set(10, 1)};
    EXPECT_FALSE(weights.hasMissingSets());
    EXPECT_TRUE(weights.isPerformed());
    WMove cardio(0, 0, exercise(4, 944));
    cardio.sets = WMove::SetList{set(10, 1)};
    EXPECT_FALSE(cardio.isPerformed());
    cardio.hrMax = 120;
    EXPECT_TRUE(cardio.isPerformed());
    // Clears the heart rate along with the sets; otherwise the cardio move would still count as
    // performed.
    cardio.clearPerformance();
    EXPECT_FALSE(cardio.sets);
    EXPECT_FALSE(cardio.isPerformed());
}

TEST(WMove, WatchFormCarriesExerciseSetsAndCollectedMask) {
    WMove m = moveWith(exercise(2, 2), {set(50, 10.06)});
    m.num = 2;
    // Building the watch form also updates the move: it collects the mask first, and the weight of
    // 50 turns the exercise's 2 into 3 on both objects.
    auto f = m.ws();
    EXPECT_EQ(m.actLogVals, 3);
    EXPECT_EQ(f->actLogVals, 3);
    ASSERT_TRUE(f->sets);
    ASSERT_EQ(f->sets->size(), 1u);
    EXPECT_EQ((*f->sets)[0]->reps, 10.06);
    ASSERT_TRUE(f->ex);
    EXPECT_EQ(f->ex->getIdn(), 12);
    WMove header;
    auto hf = header.ws();
    EXPECT_FALSE(hf->ex);
    // A move without sets gives the form an empty list, not a missing one, so the receiver can
    // loop over it.
    EXPECT_TRUE(hf->sets && hf->sets->empty());
}

TEST(WMove, WatchFormRoundTripKeepsWhatTheWatchReads) {
    auto ex = exercise(4, 944);
    ex->name = "Rowing";
    ex->tmType = 1;
    ex->wgtx2 = true;
    ex->bdyPcnt = 30;
    WMove m(700, 3, ex);
    m.supset = 2;
    m.supsetOpt = 1;
    m.dstunit = 5;
    m.wgtunit = 1;
    m.descr = "steady";
    m.ttlwgt = 12.3456789;
    m.ttlrep = 14;
    m.ttldst = 2000.1234567;
    m.ttltm = 601.23456;
    m.ttlcal = 88.5;
    // These options, and tmType above, are set away from their defaults on purpose; otherwise the
    // checks at the end could not tell a value left out from one that was sent.
    m.caltype = 2;
    m.hrauto = m.dstauto = true;
    m.tmStart = 100.6;
    m.tmEnd = 702.4;
    m.hrAvg = 131;
    m.hrMax = 160;
    m.angle = 3.5;
    m.metWgt = 71.25;
    m.hkWkType = 35;
    m.hkLocType = 2;
    auto s = set(0, 0);
    s->dst = 500;
    s->tm = 150.5;
    s->note = "first";
    m.sets = WMove::SetList{s};

    // Iterating a nlohmann::json object gives its keys in sorted order, so the expected list is
    // alphabetical. A new field in the form has to be added to it in that order.
    const nlohmann::json dic = m.ws()->propsToDic();
    std::vector<std::string> keys;
    for (const auto& [key, value] : dic.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"a",  "ad", "ah", "av", "ct", "ds", "du", "e",  "ha",
                                              "hl", "hm", "hw", "mw", "n",  "s",  "so", "ss", "tc",
                                              "td", "te", "tr", "ts", "tt", "tw", "wu"}));

    auto back = WsWMove::fromString(m.ws()->toString());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->num, 3);
    EXPECT_EQ(back->supset, 2);
    EXPECT_EQ(back->supsetOpt, 1);
    EXPECT_EQ(back->dstunit, 5);
    EXPECT_EQ(back->wgtunit, 1);
    EXPECT_EQ(back->descr, "steady");
    // Weight and distance are kept to six decimals and the time to three, while the start and end
    // are whole seconds: 100.6 becomes 101 and 702.4 becomes 702.
    EXPECT_EQ(back->ttlwgt, 12.345679);
    EXPECT_EQ(back->ttlrep, 14);
    EXPECT_EQ(back->ttldst, 2000.123457);
    EXPECT_EQ(back->ttltm, 601.235);
    EXPECT_EQ(back->ttlcal, 88.5);
    EXPECT_EQ(back->tmStart, 101);
    EXPECT_EQ(back->tmEnd, 702);
    EXPECT_EQ(back->hrAvg, 131);
    EXPECT_EQ(back->hrMax, 160);
    EXPECT_EQ(back->angle, 3.5);
    EXPECT_EQ(back->actLogVals, m.actLogVals);
    // Guards the line above, which would also hold if both masks were 0.
    EXPECT_NE(back->actLogVals, 0);
    EXPECT_EQ(back->metWgt, 71.25);
    EXPECT_EQ(back->hkWkType, 35);
    EXPECT_EQ(back->hkLocType, 2);
    // The phone sends the cardio options and the exercise's time format at their defaults.
    EXPECT_EQ(back->caltype, 0);
    EXPECT_FALSE(back->hrauto);
    EXPECT_FALSE(back->dstauto);
    ASSERT_TRUE(back->ex);
    EXPECT_EQ(back->ex->getIdn(), 12);
    EXPECT_EQ(back->ex->getName(), "Rowing");
    EXPECT_EQ(back->ex->getExType(), 4);
    EXPECT_EQ(back->ex->getLogvals(), 944);
    EXPECT_TRUE(back->ex->getWgtx2());
    EXPECT_EQ(back->ex->getBdyPcnt(), 30);
    EXPECT_EQ(back->ex->getTmType(), 0);
    ASSERT_TRUE(back->sets);
    ASSERT_EQ(back->sets->size(), 1u);
    EXPECT_EQ((*back->sets)[0]->dst, 500);
    EXPECT_EQ((*back->sets)[0]->tm, 150.5);
    EXPECT_EQ((*back->sets)[0]->note, "first");
    // The form is a copy: the move's own sets stay its own.
    EXPECT_NE((*m.ws()->sets)[0], s);
    // Read back, the form sends the same dictionary again.
    EXPECT_EQ(back->propsToDic(), dic);
}
