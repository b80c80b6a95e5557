#include <gtest/gtest.h>

#include <vector>

#include "Classes/data/MsrProfile.h"
#include "Classes/entities/DatedVals.h"

namespace {

constexpr double kDay = 86400;

// Body-weight entries as the data layer lists them: oldest first, kilograms second.
std::vector<DatedVals> weights(std::initializer_list<std::pair<double, double>> entries) {
    std::vector<DatedVals> out;
    for (auto [day, kg] : entries) {
        DatedVals& v = out.emplace_back();
        v.date = day * kDay;
        v.getVals()[1] = kg;
    }
    return out;
}

}  // namespace

TEST(CachedBdyWgt, TheWeightInForceAtADate) {
    // Day 60 is 1 March, day 91 is 1 April.
    const auto log = weights({{60, 80}, {91, 82}});
    const auto zeroFirst = weights({{60, 0}, {91, 82}});
    const struct {
        const std::vector<DatedVals>* log;
        double day;
        double kg;
    } cases[] = {
        {&log, 74, 80},        // between entries: the earlier one
        {&log, 91, 82},        // on an entry's date
        {&log, 121, 82},       // after the last
        {&log, 32, 80},        // before the first: the first
        {&zeroFirst, 74, 82},  // an entry of 0 passes to the first later one
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(MsrProfile::cachedBdyWgtForDt(*c.log, c.day * kDay), c.kg) << c.day;
    EXPECT_EQ(MsrProfile::cachedBdyWgtForDt({}, 74 * kDay), 0);
}
