/*
 * Fills a RoutinesState, calls forgetFile and checks which values are reset and which survive.
 */
#include "Classes/context/RoutinesState.h"

#include <gtest/gtest.h>

namespace {

TEST(RoutinesState, LeavingTheFileForgetsItsRoutineFilterConditionsAndResumeEntry) {
    RoutinesState state;
    state.workout = std::make_shared<Workout>();
    // Each field differs from its reset value, so one that forgetFile missed would show; extype
    // resets to 0, the other numbers to -1.
    state.wkFilter = KVWkFilter{.split = 3, .equip = 1, .dif = 2, .allCustom = true, .extype = 4};
    state.lastWkNavData = "700000000;1;0;0;0;";
    state.lastWkExitTime = 700000000;
    state.wkFavGrpIdn = 2;
    state.forgetFile();
    EXPECT_FALSE(state.workout);
    EXPECT_EQ(state.wkFilter.split, -1);
    EXPECT_EQ(state.wkFilter.equip, -1);
    EXPECT_EQ(state.wkFilter.dif, -1);
    EXPECT_EQ(state.wkFilter.extype, 0);
    // "My routines" is the person's choice, kept across files.
    EXPECT_TRUE(state.wkFilter.allCustom);
    EXPECT_TRUE(state.lastWkNavData.empty());
    EXPECT_EQ(state.lastWkExitTime, 0);
    // The favourite group survives the change of file too.
    EXPECT_EQ(state.wkFavGrpIdn, 2);
}

}  // namespace
