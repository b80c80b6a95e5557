/*
 * Asks DbUpgradeLadder for the steps that remain from a stored version and compares their labels
 * with a table. The table gives the labels that must open the run and those that must be absent,
 * so it pins the boundaries between versions without repeating the whole ladder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/data/DbUpgradeLadder.h"

namespace {

std::vector<std::string> labelsFor(int version) {
    std::vector<std::string> labels;
    for (const DbUpgradeLadder::Step* step : DbUpgradeLadder::stepsFor(version)) {
        labels.push_back(step->label);
    }
    return labels;
}

bool has(const std::vector<std::string>& labels, const std::string& label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

struct Selection {
    int version;
    std::vector<std::string> first;  // the steps that open the run, in order
    std::vector<std::string> absent;
};

// The daylight repair belongs to version 43 alone: 43 opens with it and goes on to "de S44", while
// 42 goes straight to "de S44" and 4 does not have it either.
const Selection kSelections[] = {
    {4, {"S5", "U6 move stats", "S7", "U8 mail", "server props", "S10"}, {"daylight repair"}},
    {5, {"U6 move stats", "S7"}, {"S5"}},
    {16, {"S18", "S19"}, {"S16", "S17"}},
    {29, {"all exercises", "S30", "lang en S31"}, {"S29"}},
    {42, {"de S44", "S45"}, {"daylight repair"}},
    {43, {"daylight repair", "de S44", "S45"}, {"S43"}},
    {63, {"lang S65", "lang S66", "S67"}, {"lang S63", "S64"}},
    {70, {"birthday", "S71", "S72"}, {"v70"}},
    {75, {"routine 3001", "S76", "S77 ru"}, {"S75"}},
    {77, {"v78 scripts", "muscles v79"}, {"S77 ru"}},
    {78, {"muscles v79"}, {"v78 scripts"}},
};

TEST(DbUpgradeLadder, VersionSelectsTheRemainingStepsInOrder) {
    for (const Selection& c : kSelections) {
        std::vector<std::string> labels = labelsFor(c.version);
        // std::equal reads as many labels as `first` holds, so a shorter run has to stop the test
        // here. It also makes sure that back() has an element.
        ASSERT_GE(labels.size(), c.first.size()) << c.version;
        EXPECT_TRUE(std::equal(c.first.begin(), c.first.end(), labels.begin())) << c.version;
        for (const std::string& label : c.absent) EXPECT_FALSE(has(labels, label)) << c.version;
        EXPECT_EQ(labels.back(), "muscles v79") << c.version;
    }
}

TEST(DbUpgradeLadder, CurrentVersionHasNoSteps) {
    EXPECT_TRUE(labelsFor(79).empty());
    EXPECT_TRUE(labelsFor(120).empty());
}

TEST(DbUpgradeLadder, OldestSupportedVersionRunsEveryStepButTheOneReleaseRepair) {
    // The step left out is the daylight repair, which the table above expects at version 43 only.
    EXPECT_EQ(labelsFor(4).size(), DbUpgradeLadder::steps().size() - 1);
}

}  // namespace
