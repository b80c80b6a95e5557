/*
 * Checks the limits put on body measurements and logged values, and the text that tells a person
 * what those limits are. A range is held in metric units and looked up by a measurement's number,
 * by that number and an age, or by a kind of logged value; contains() and message() then work from
 * the same two ends. The tests tie the two together: the imperial ends a message prints are
 * converted back to metric and must be accepted, while a step beyond them must be refused.
 */
#include "Classes/entities/PlausibleRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "tests/entities/BundleScope.h"

namespace {

// Zero passes for number 0 although its range starts at 2, so 0 and 2 are storable and 1.9 is not.
// NaN and infinity fail, the latter even for number 25, which takes 123456.
TEST(PlausibleRange, MeasurementsTakeZeroOrAValueWithinTheirRange) {
    struct Case {
        int idn;
        double val;
        bool storable;
    } cases[] = {
        {0, 0, true},
        {0, 2, true},
        {0, 650, true},
        {0, 1e308, false},
        {0, 1.9, false},
        {15, 272, true},
        {15, 602, false},
        {1, 39.7, true},
        {9, 500, false},
        {100, 5e10, false},
        {18, 75, true},
        {105, 0.5, false},
        {19, 5.5, true},
        {19, 1e6, false},
        {20, 3308658, false},
        {203, 12, true},
        {2010, 1e308, false},
        {1000, 7e8, true},
        {25, 123456, true},
        {0, std::numeric_limits<double>::quiet_NaN(), false},
        {25, std::numeric_limits<double>::infinity(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlausibleRange::msrStorable(c.idn, c.val), c.storable) << c.idn << " " << c.val;
}

TEST(PlausibleRange, LoggedValuesHaveTheirRanges) {
    using Kind = PlausibleRange::Kind;
    EXPECT_TRUE(PlausibleRange::of(Kind::HeartRate).contains(20));
    EXPECT_FALSE(PlausibleRange::of(Kind::HeartRate).contains(251));
    EXPECT_FALSE(PlausibleRange::of(Kind::CaloriesPerHour).contains(999999));
    EXPECT_TRUE(PlausibleRange::of(Kind::SetWeight).contains(0));
    EXPECT_FALSE(PlausibleRange::of(Kind::Reps).contains(-1));
    // Zero is decided kind by kind: a set weight of 0 is accepted above, an age of 0 is not.
    EXPECT_FALSE(PlausibleRange::of(Kind::Age).contains(0));
}

TEST(PlausibleRange, MessageNamesTheRangeInTheFieldsUnits) {
    // %4$@ follows %3$@ without a space, so the unit has to bring its own: 272 ends as "272 cm.",
    // while an age, which has no unit, ends as "140." with no gap.
    kvtest::BundleScope bundle({{"valOutOfRange", "%1$@: enter a value from %2$@ to %3$@%4$@."},
                                {"kg", "kg"},
                                {"lb", "lb"},
                                {"cm", "cm"},
                                {"in", "in"},
                                {"ft", "ft"},
                                {"Cal", "Cal"}});
    const auto height = *PlausibleRange::ofMsr(15);
    EXPECT_EQ(height.message("Height", false), "Height: enter a value from 30 to 272 cm.");
    // The ends named are the ones applied: 4.41 lb is taken, 4.4 lb is not.
    // A height is typed in feet and inches, and its ends are said so, in the tenths of an inch
    // a person types: 3 ft 3.4 in (100.08 cm) is taken, 3 ft 3.3 in (99.82 cm) is not.
    EXPECT_EQ(height.message("Height", true),
              "Height: enter a value from 0 ft 11.9 in to 8 ft 11 in.");
    const auto adult = *PlausibleRange::adultOfMsr(15);
    EXPECT_EQ(adult.message("Height", true),
              "Height: enter a value from 3 ft 3.4 in to 8 ft 2.4 in.");
    EXPECT_TRUE(adult.contains(39.4 * 2.54));
    EXPECT_FALSE(adult.contains(39.3 * 2.54));
    // 98.4 in is 249.94 cm and lies within the adult end of 250 cm; 98.5 in is 250.19 cm and lies
    // past it.
    EXPECT_TRUE(adult.contains(98.4 * 2.54));
    EXPECT_FALSE(adult.contains(98.5 * 2.54));
    EXPECT_EQ(PlausibleRange::ofMsr(3)->message("Waist", true),
              "Waist: enter a value from 1.97 to 118.11 in.");
    EXPECT_EQ(PlausibleRange::ofMsr(0)->message("Weight", true),
              "Weight: enter a value from 4.41 to 1433 lb.");
    // Ends are rounded inwards, not to the nearest digit: 400 kg is 881.849 lb, and 881.85 lb
    // would already be over 400 kg, so the message says 881.84. The lower end goes up instead,
    // from 33.069 to 33.07.
    EXPECT_EQ(PlausibleRange::adultOfMsr(0)->message("Weight", true),
              "Weight: enter a value from 33.07 to 881.84 lb.");
    EXPECT_EQ(PlausibleRange::of(PlausibleRange::Kind::Age).message("Age", true),
              "Age: enter a value from 1 to 140.");
    EXPECT_EQ(PlausibleRange::of(PlausibleRange::Kind::CaloriesPerHour).message("Calories", false),
              "Calories: enter a value from 0 to 3000 Cal.");
}

TEST(PlausibleRange, TheImperialEndsAMessageNamesAreTakenAndNoLess) {
    constexpr double kKgPerLb = 0.45359237, kCmPerIn = 2.54;
    struct Case {
        PlausibleRange range;
        double perUnit;
        double low, high;  // the ends the message names, in pounds or inches
        double step;       // the message's last digit: hundredths, whole inches for heights
    } cases[] = {
        {*PlausibleRange::ofMsr(0), kKgPerLb, 4.41, 1433, 0.01},
        {*PlausibleRange::adultOfMsr(0), kKgPerLb, 33.07, 881.84, 0.01},
        {*PlausibleRange::ofMsr(15), kCmPerIn, 12, 107, 1},
        {*PlausibleRange::adultOfMsr(15), kCmPerIn, 40, 98, 1},
        {*PlausibleRange::ofMsr(3), kCmPerIn, 1.97, 118.11, 0.01},
    };
    // For heights the step is a whole inch: 12 in is 30.48 cm and passes, 11 in is 27.94 cm and
    // falls below 30.
    for (const auto& c : cases) {
        EXPECT_TRUE(c.range.contains(c.low * c.perUnit)) << c.low;
        EXPECT_TRUE(c.range.contains(c.high * c.perUnit)) << c.high;
        EXPECT_FALSE(c.range.contains((c.low - c.step) * c.perUnit)) << c.low;
        EXPECT_FALSE(c.range.contains((c.high + c.step) * c.perUnit)) << c.high;
    }
}

// One range per value for one person, whatever screen they type it on.
TEST(PlausibleRange, APersonsRangeIsTheAdultOneFromTheAgeOfTenOrWhenUnknown) {
    struct Case {
        int idn;
        std::optional<std::int64_t> age;
        double min, max;
    } cases[] = {
        {0, std::nullopt, 15, 400}, {0, 30, 15, 400}, {0, 10, 15, 400}, {0, 9, 2, 650},
        {15, 40, 100, 250},         {15, 4, 30, 272}, {18, 40, 1, 75},  // body fat has no adult
                                                                        // range
    };
    for (const auto& c : cases) {
        const auto range = PlausibleRange::ofMsrForAge(c.idn, c.age);
        // Stops the test on an empty result, because the lines below dereference it.
        ASSERT_TRUE(range) << c.idn;
        EXPECT_EQ(range->min, c.min) << c.idn << " at " << c.age.value_or(-1);
        EXPECT_EQ(range->max, c.max) << c.idn << " at " << c.age.value_or(-1);
    }
    // Number 1000 has no range to return, yet msrStorable accepts 7e8 for it above; a missing
    // range does not mean that a value is refused.
    EXPECT_FALSE(PlausibleRange::ofMsrForAge(1000, 30));
}

}  // namespace
