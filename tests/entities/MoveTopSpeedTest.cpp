/*
 * Checks the top speed chosen for comma-separated codes: the fastest group among them decides, so
 * 01010 beside 12150 gives cycling, while unmatched codes and empty pieces fall back to kAny.
 */
#include "Classes/entities/MoveTopSpeed.h"

#include <gtest/gtest.h>

TEST(MoveTopSpeed, TheFastestGroupOfTheCodesElseAnyMove) {
    const struct {
        const char* codes;
        double top;
    } cases[] = {
        {"12150,12010,12020", MoveTopSpeed::kOnFoot},
        {"17190", MoveTopSpeed::kOnFoot},
        {"01010,12150", MoveTopSpeed::kCycling},
        {"19150", MoveTopSpeed::kWinter},
        {"02050,02052", MoveTopSpeed::kAny},
        {"", MoveTopSpeed::kAny},
        {",,1", MoveTopSpeed::kAny},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(MoveTopSpeed::ofMetCodes(c.codes), c.top) << c.codes;
}
