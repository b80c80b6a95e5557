/*
 * Checks that copy(), called on a subclass, returns an object of that subclass with its id, name
 * and tag.
 */
#include "Classes/entities/IdNameTag.h"

#include <gtest/gtest.h>

#include "Classes/entities/ExFavGrp.h"
#include "Classes/entities/ExWk.h"

TEST(IdNameTag, CopiesKeepTheirOwnClass) {
    ExFavGrp grp(4, "Legs");
    grp.tag = 2;
    grp.exCount = 9;
    auto c = std::dynamic_pointer_cast<ExFavGrp>(grp.copy());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->idn, 4);
    EXPECT_EQ(c->name, "Legs");
    EXPECT_EQ(c->tag, 2);
    EXPECT_EQ(c->exCount, 9);

    ExWk wk(7, "Split");
    wk.dayNum = 3;
    auto w = std::dynamic_pointer_cast<ExWk>(wk.copy());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->name, "Split");
    // The day number is not carried over: 3 in the source becomes 0.
    EXPECT_EQ(w->dayNum, 0);
}
