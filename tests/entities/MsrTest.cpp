/*
 * Checks the rules attached to measurement ids in Msr, namely plausible ranges, the goal in force,
 * fat methods and unit conversion, together with the text form of MsrInfo. The tables work with
 * bare ids and values, so a changed range or id list shows up here.
 */
#include "Classes/entities/Msr.h"

#include <gtest/gtest.h>

#include "Classes/entities/MsrInfo.h"

TEST(Msr, PlausibilityByAgeAndId) {
    struct Case {
        int32_t idn;
        double val;
        int64_t age;
        bool valid;
    } cases[] = {
        {0, 12, 30, false},
        {0, 12, 9, true},
        {8, 0, 30, true},
        {19, 900, 30, false},
        {15, 250, 30, true},
        {15, 251, 30, false},
        {16, 9.9, 40, false},
        {0, 15, 30, true},
        // A child's values are held to what any person can measure.
        {0, 1e308, 5, false},
        {15, 602, 5, false},
        {19, 20, 5, true},
        {25, 1e6, 30, true},
    };
    // Limits depend on age as well as id: 12 for id 0 is refused at 30 but accepted at 9. Upper
    // limits are inclusive, as 250 passes for id 15 and 251 doesn't.
    for (const auto& c : cases) {
        auto m = Msr::msrWithIdn(c.idn);
        m->val = c.val;
        EXPECT_EQ(m->isValidForAge(c.age), c.valid) << c.idn << " " << c.val;
    }
}

TEST(Msr, GoalInForce) {
    MsrGoalStruct g;
    // A `dt` of 0 means that there is no goal.
    EXPECT_EQ(Msr::currentGoal(&g, 1000).dt, 0);
    g.shortval = 80;
    g.shortdt = 500;
    // At 1000 the short goal's date of 500 has passed, but with no long goal set it still counts.
    auto cur = Msr::currentGoal(&g, 1000);
    EXPECT_EQ(cur.goalType, 0);
    EXPECT_EQ(cur.val, 80);
    g.longval = 75;
    g.longdt = 2000;
    // Now the long goal, due at 2000, replaces the expired short one. At 400 both lie ahead and
    // the short one comes first.
    cur = Msr::currentGoal(&g, 1000);
    EXPECT_EQ(cur.goalType, 1);
    EXPECT_EQ(cur.val, 75);
    EXPECT_EQ(Msr::currentGoal(&g, 400).goalType, 0);
}

TEST(Msr, FactsOfIds) {
    EXPECT_EQ(Msr::sideOfMsr(4), 2);
    EXPECT_EQ(Msr::sideOfMsr(13), 1);
    EXPECT_EQ(Msr::sideOfMsr(205), 0);
    EXPECT_EQ(Msr::typeOfMsr(18), 2);
    EXPECT_EQ(Msr::typeOfMsr(2011), 0);
    EXPECT_EQ(Msr::typeOfMsr(201), 5);
    EXPECT_EQ(Msr::statsDefAgrOfMsr(8), 0);
    EXPECT_EQ(Msr::statsDefAgrOfMsr(1000), 1);
}

TEST(Msr, MeasurementsOfFatMethods) {
    const auto ids = [](int32_t method, int32_t gender) {
        std::vector<int32_t> out;
        if (auto list = Msr::msrsForFatMethod(method, gender)) {
            for (const auto& m : *list) out.push_back(m->idn);
        }
        return out;
    };
    // The method's own id leads the list and the order counts; gender changes the two ids after
    // it.
    EXPECT_EQ(ids(102, 1), (std::vector<int32_t>{102, 201, 203, 205}));
    EXPECT_EQ(ids(102, 0), (std::vector<int32_t>{102, 206, 204, 205}));
    EXPECT_EQ(ids(18, 2), (std::vector<int32_t>{18, 15, 1, 8, 10}));
    // Tested on the optional itself, because the helper turns a missing list into an empty one.
    EXPECT_FALSE(Msr::msrsForFatMethod(105, 0));
}

TEST(MsrInfo, TextForm) {
    MsrInfo info(7, true, true, true, true, true);
    // A name equal to the default is written as an empty last field.
    info.name = info.defName = "Chest";
    EXPECT_EQ(info.encode(), "7^1^1^1^1^1^");
    // "^" separates the fields, so it can't stay in a name; it and "~" become spaces.
    info.name = "My~chest^x";
    EXPECT_EQ(info.encode(), "7^1^1^1^1^1^My chest x");

    MsrInfo back;
    back.decode("12^1^0^1^0^1^Thigh");
    EXPECT_EQ(back.kvmsr(), 12);
    EXPECT_TRUE(back.canList());
    EXPECT_FALSE(back.canRename());
    EXPECT_TRUE(back.visible);
    EXPECT_EQ(back.name, "Thigh");
    // A text that ends early is accepted, and the name it lacks keeps its earlier value.
    back.decode("3^0");
    EXPECT_EQ(back.kvmsr(), 3);
    EXPECT_FALSE(back.canList());
    EXPECT_TRUE(back.canHide());
    EXPECT_EQ(back.name, "Thigh");
}

TEST(Msr, MetricValuesShownInImperialUnits) {
    const struct {
        double val;
        int kind;
        int convertTo;
        double shown;
    } cases[] = {
        {45.359237, 0, 0, 100},  // kilograms as pounds
        {254, 1, 0, 100},        // centimetres as inches
        {45.359237, 0, 1, 45.359237},
        {254, 1, 2, 254},  // any value but 0 keeps metric
        {30, 3, 0, 30},    // other kinds are never converted
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Msr::metricVal(c.val, c.kind, c.convertTo), c.shown, 1e-9) << c.kind;
}
