#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The one table of the values a person may log, whatever path they come by: typed on an entry
// screen, in a calculator, in the session editor or the basic data, read from a device file or
// taken from the health store or a web service. Nothing outside its range is stored: a screen
// marks the field and says the range (`message`), an import skips the value and counts it.
//
// The ranges are what a human body and a training log can hold, wide enough for every real
// person and narrow enough to catch a unit typed wrongly or an absurd import:
//
//   value                      range                why
//   body weight, lean and      2 .. 650 kg          a small newborn .. the heaviest recorded
//     fat mass                 0.5 .. 650 kg        (lean or fat part alone)
//   height                     30 .. 272 cm         an infant .. the tallest recorded
//   girths (neck .. calves)    5 .. 300 cm          an infant's wrist .. the widest waist
//   skinfolds                  1 .. 150 mm          what a calliper can hold
//   body fat                   1 .. 75 %            below: no life; above: none measured
//   body-mass index            5 .. 250             from the two ranges above, rounded out
//   basal metabolic rate       50 .. 15000 kcal a day   a newborn .. the heaviest
//   calories per hour          0 .. 3000 kcal       twice an elite cyclist's hour
//   heart rate                 20 .. 250 bpm        a trained sleeper .. the fastest measured
//   set weight                 0 .. 1500 kg         three times the heaviest lift, for sleds
//   repetitions                0 .. 9999            a set's counter field
//   distance of a set          0 .. 10000 km        a quarter round the earth
//   time of a set              0 .. 7 days          a week without a stop, beyond every race
//   age                        1 .. 140 years
//
// A person aged 10 or more, or of unknown age, is also held to the narrower ranges of
// `adultOfMsr` wherever they type a value (the entry screen, the calculators): they catch a
// value typed in the wrong unit. `ofMsrForAge` is that one range of a person.
class PlausibleRange {
  public:
    enum class Kind {
        BodyWeight,
        BodyMassPart,
        Height,
        Girth,
        Skinfold,
        BodyFat,
        Bmi,
        Bmr,
        CaloriesPerHour,
        HeartRate,
        SetWeight,
        Reps,
        Distance,
        Duration,
        Age,
    };

    double min = 0;
    double max = 0;
    Kind kind = Kind::BodyWeight;

    static PlausibleRange of(Kind kind);
    // The range of a measurement id, in the stored (metric) unit; none for ids without one
    // (the values a person names and the profile's birthday and gender).
    static std::optional<PlausibleRange> ofMsr(std::int32_t idn);
    // The entry screen's narrower range of ids 0 to 17 for a person aged 10 or more.
    static std::optional<PlausibleRange> adultOfMsr(std::int32_t idn);

    // The range a person's typed value is held to on every screen: the adult range for ids 0 to
    // 17 from the age of 10 or when the age is unknown, else the id's range.
    static std::optional<PlausibleRange> ofMsrForAge(std::int32_t idn,
                                                     std::optional<std::int64_t> age);

    // Finite and within the range, ends included.
    bool contains(double value) const;
    // A measurement value that may be stored: 0 (no value) or within the id's range.
    static bool msrStorable(std::int32_t idn, double value);
    // The most calories a person burns in `seconds`, counted as an hour at least.
    static double maxCalories(double seconds);
    // Says in the log how many values an import left out as outside their range ("Heart rate: 3
    // value(s) outside the plausible range skipped"); nothing when none were.
    static void logSkipped(const std::string& source, int skipped,
                           const std::string& what = "value(s)");

    // The ends `message` names, in the unit a field shows: pounds and inches when `imperial`
    // for masses and lengths, rounded inwards to two decimals (a height in inches).
    struct Ends {
        double min = 0, max = 0;
    };
    Ends shownEnds(bool imperial) const;
    // "Height: enter a value from 30 to 272 cm.", the ends in the unit a field shows: pounds
    // and inches when `imperial` for masses and lengths, with two decimals rounded inwards so
    // that the ends named are taken; a height, typed in feet and inches when `imperial`, in
    // whole feet and inches ("from 1 ft 0 in to 8 ft 11 in").
    // `feetAndInches` false says a height's ends in inches, for a field of one number.
    std::string message(const std::string& name, bool imperial, bool feetAndInches = true) const;
};
