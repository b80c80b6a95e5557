#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "Classes/context/KVScreenContext.h"
#include "Platform/foundation/Time.h"
#include "Platform/ui/TextRange.h"

// What every calculator form does alike, held by each calculator's logic: the input filter,
// the units, gender, height, weight and age it starts with, the marks on the values a
// calculation will store, the saving of results as measurements of the open user file, and the
// short delays that let the activity indicator or the keyboard go before the work runs.
class CalcFormLogic {
  public:
    static constexpr int kWeightIdn = 0, kHeightIdn = 15, kBmiIdn = 19, kBmrIdn = 20;
    static constexpr int kBirthdayIdn = 1000, kGenderIdn = 1001;
    // Calculations that save wait this long after the indicator; live results after a change.
    static constexpr double kDelay = 0.1;
    static constexpr int kActIndOptions = 4;

    // A form that `saves` stores its results while the preferences say so.
    explicit CalcFormLogic(const KVScreenContext& context, bool saves = true);

    const KVScreenContext& context() const { return ctx_; }
    // Results are also stored; taken from the preferences when the form is made.
    bool shouldLog() const { return shouldLog_; }
    // A form opened for a given date saves whatever the preferences say.
    void saveAlways() { shouldLog_ = true; }

    // A deletion always passes; a decimal field (a decimal or number pad) takes at most one
    // "." or ","; the resulting text must stay within `maxChars` (0: any length).
    static bool acceptsEdit(const std::string& oldText, ui::TextRange range,
                            const std::string& replacement, int keyboardType, std::size_t maxChars);
    // Heights and ages: the whole number of the text; empty and a text that is none read 0.
    static double plainValue(const std::string& text);
    // Decimal fields, with either decimal mark; empty and a text that is no number read 0.
    static double decimalValue(const std::string& text);

    int defaultUnits() const;
    // The profile slot's gender, else the gender measurement; male when neither says.
    int defaultGender() const;
    // The whole years since the profile birthday when one is stored, else the profile's age.
    std::int64_t defaultAge() const;
    // The latest value on or before today, else the profile value.
    double latestOrProfile(int idn) const;
    // Height fields (metres and centimetres, or feet and inches) and the weight field, in the
    // units, for a height in cm and a weight in kg; a value of 0 leaves its fields empty, and so
    // does a value no field shows (`CellNumber::typed`), marked `unshown`.
    struct BodyTexts {
        std::string big, small, weight;
        bool heightUnshown = false, weightUnshown = false;
    };
    static BodyTexts bodyTexts(int units, double heightCm, double weightKg);

    // The gender, units, height and weight part of a form, as its controls hold it.
    struct BodyEntries {
        int gender = 0;
        int units = 1;
        std::string heightBig, heightSmall, weight;
        // The form opened on a stored value no field shows: its fields say so.
        bool heightUnshown = false, weightUnshown = false;
    };
    // The defaults above, in the units the file uses.
    BodyEntries defaultBodyEntries() const;
    // The stored height (cm) and weight (kg) the entries still show as the form opened with
    // them, in the entries' units; 0 where a field shows another value. A value a person could
    // store is used as stored and never held to the range a typed one is.
    struct StoredShown {
        double heightCm = 0, weightKg = 0;
        // Either lies outside the range of a person of `age` (`outOfRange`).
        bool beyondRange(int units, std::optional<double> age) const;
    };
    StoredShown storedShown(const BodyEntries& entries) const;
    // The typed height in cm and weight in kg, read in the entries' units.
    static double heightCmOf(const BodyEntries& entries);
    static double weightKgOf(const BodyEntries& entries);
    // The result text that names the missing height or weight; none when both are there.
    static std::optional<std::string> missingBodyText(bool hasHeight, bool hasWeight);

    // A value outside its plausible range: the measurement (or -1 for a value that is not one,
    // such as an age) and the text that names the range in the form's units.
    struct OutOfRange {
        int idn = -1;
        std::string text;
    };
    // The first of the measurement values (id, metric value) that is neither 0 nor within the
    // range a person of that age is held to on every screen (`PlausibleRange::ofMsrForAge`; an
    // age of 0 or none is unknown); none when all may be stored.
    static std::optional<OutOfRange> outOfRange(
        std::initializer_list<std::pair<int, double>> values, int units, std::optional<double> age);
    // Inches past 11.9 beside feet, centimetres past 99.9 beside metres (`HeightParts`).
    static std::optional<OutOfRange> heightPartsOutOfRange(const std::string& big,
                                                           const std::string& small, int units);
    // A typed text of a field, with its measurement (-1 none) and name.
    struct Typed {
        int idn = -1;
        std::string name;
        const std::string& text;
        bool whole = false;
    };
    // The first text that is no number of its field ("Weight: One decimal mark only."): none
    // of it is read or stored.
    static std::optional<OutOfRange> typedRefusal(std::initializer_list<Typed> fields);
    // The same for the height parts (and their fit) and the weight of a form.
    static std::optional<OutOfRange> bodyRefusal(const BodyEntries& entries);
    // The same for the typed age; 0 is no age.
    static std::optional<OutOfRange> ageOutOfRange(double age);
    // An age a calculation needs: whole years from 1 to 140, 0 refused.
    static std::optional<OutOfRange> requiredAgeOutOfRange(double age);

    // The captions of the values a calculation will store are marked while saving is on.
    void markChanged(int idn);
    bool isMarked(int idn) const { return marked_.count(idn) != 0; }
    void resetChangedFlags() { marked_.clear(); }

    // Runs the calculation at once, or, while saving, 0.1 s after the activity indicator shows.
    void runCalculation(std::function<void()> work, std::weak_ptr<void> owner) const;
    // Runs the work 0.1 s later (a live result).
    static void afterDelay(std::function<void()> work, std::weak_ptr<void> owner);

    // One calculation's values to store.
    struct Saving {
        int gender = 0;
        int units = 1;
        double heightCm = 0;
        double weightKg = 0;
        int resultIdn = kBmiIdn;
        double result = 0;
        // The gender also gets its dated copy.
        bool datedGender = false;
        // A typed age that replaces the profile's age and birthday when it differs from the
        // birthday's; none leaves both as they are.
        std::optional<std::int64_t> age;
    };
    // Profile values, preferences, today's dated copies, then the pending statements, the
    // health-store sync and the body-weight exercise statistics; hides the indicator. Nothing
    // unless saving is on. A height or weight is stored only when it was typed (its caption
    // marked) and is not 0: a value the form opened with keeps its own date. The marks go in
    // every case.
    void save(const Saving& saving);
    // A calculation without a result: nothing is stored and the marks stay; the indicator goes.
    void storeNothing();
    // Before a typed weight (kg) is stored for `day`: when the day already holds another
    // weight, a note that says it is replaced ("The body weight of 17 Dec 2026, 80.5 kg, is
    // replaced by 82 kg."), in the form's units, for the screen to show (`takeNote`).
    void noteWeightReplaced(double weightKg, fnd::AbsTime day, int units);
    // A typed age that changes the stored birthday adds a note that says the birthday stored.
    // The note of the last save, once.
    std::optional<std::string> takeNote();

    fnd::AbsTime now() const;
    fnd::AbsTime todayMidnight() const;
    // The birthday of a typed age: that many years before the start of today, so that every
    // screen counting to a day's midnight finds the same age.
    fnd::AbsTime birthdayFromAge(std::int64_t age) const;
    // Whether storing the age would store another birthday than the one stored.
    bool birthdayChangesFor(std::int64_t age) const;
    // Whether storing the age would change the age every screen's ranges count with: the
    // stored birthday's on the date (today when none), else the profile's; none known counts
    // as a change.
    bool rangesAgeChangesFor(std::int64_t age, std::optional<fnd::AbsTime> on = {}) const;
    // The question to ask before a calculation stores a typed age as another birth date ("Store
    // 18 Dec 2025 as the birth date, from the age 1 typed? ..."): the age holds every screen's
    // ranges, so it changes only when the person agrees. None while results are not saved, for
    // an age outside 1 to 140 and for the one the ranges count with on the date (today when
    // none).
    std::optional<std::string> birthdayQuestion(std::int64_t age,
                                                std::optional<fnd::AbsTime> on = {}) const;
    // "18 Dec 2025" in the locale's medium date.
    static std::string mediumDate(fnd::AbsTime day);

  private:
    void storeProfile(int idn, double value, std::optional<int> units);
    void addNote(const std::string& text);

    KVScreenContext ctx_;
    bool shouldLog_ = false;
    std::set<int> marked_;
    std::optional<std::string> note_;
};
