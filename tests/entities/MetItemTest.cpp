/*
 * Checks the correction of MET values for a person's build and the choice of a variant by speed.
 */
#include "Classes/entities/MetItem.h"

#include <gtest/gtest.h>

TEST(MetItem, CorrectedMet) {
    // A zero age, height or weight leaves the value at 8. Otherwise it is scaled: 1864.545 / 1440
    // / 5 / 80 * 1000 is about 3.237, and 8 * 3.5 / 3.237 gives 8.650.
    struct Case {
        int32_t gender;
        int64_t age;
        double height, weight, expected;
    } cases[] = {
        {0, 0, 180, 80, 8},
        {0, 30, 0, 80, 8},
        {0, 30, 180, 0, 8},
        {0, 30, 180, 80, 8 * 3.5 / (1864.545 / 1440 / 5 / 80 * 1000)},
        {2, 30, 165, 60,
         8 * 3.5 / ((655.0955 + 9.5634 * 60 + 1.8496 * 165 - 4.6756 * 30) / 1440 / 5 / 60 * 1000)},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(MetItem::correctMet(8, c.gender, c.age, c.height, c.weight), c.expected, 1e-9);
    }
    EXPECT_NEAR(MetItem::correctMet(8, 0, 30, 180, 80), 8.650, 5e-4);
}

TEST(MetItem, VariantForSpeed) {
    auto run = MetItem::create(12000, "run", 8, true, 0, nullptr);
    EXPECT_EQ(run->metItemForSpeed(7.5), run.get());
    auto v0 = MetItem::create(12001, "slow", 6, true, 0, run.get());
    auto v6 = MetItem::create(12002, "jog", 8, true, 6, run.get());
    auto v9 = MetItem::create(12003, "fast", 11, true, 9, run.get());
    // The variant with the highest starting speed not above the given one wins: 7.5 picks 6, 10
    // picks 9.
    EXPECT_EQ(run->metItemForSpeed(7.5), v6.get());
    EXPECT_EQ(run->metItemForSpeed(10), v9.get());
    EXPECT_EQ(run->metForSpeed(3), 6);
    EXPECT_EQ(v6->getParent(), run.get());
    EXPECT_EQ(run->getGrpCode(), 12);
    // Clearing the parent also takes the child out of the parent's list.
    v6->setParent(nullptr);
    EXPECT_EQ(run->children().size(), 2u);
    EXPECT_EQ(v6->getParent(), nullptr);
}
