#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Classes/context/KVScreenContext.h"

class KVAppData;
class KVModel;
class Msr;

// The rules of the basic user data dialog: what it opens with, what it accepts and what it
// stores. Age and gender go into the open user file's profile (kept with the preferences) and
// its profile measurements birthday (1000) and gender (1001); body weight (0, kg) and height
// (15, cm) are stored twice, as the profile value (dated 1.0) and dated on the dialog's date.
class UserBasicStatsLogic {
  public:
    static constexpr double kKgPerLb = 0.45359237;
    static constexpr int kWeightIdn = 0, kHeightIdn = 15, kBirthdayIdn = 1000, kGenderIdn = 1001;
    // The unit switch's segments.
    static constexpr int kImperial = 0, kMetric = 1;

    enum class Field { Age, Weight, HeightM, HeightCm };

    // What the dialog's controls hold; a switch without a selected segment is -1.
    struct Entries {
        std::string age, weight, heightM, heightCm;
        int gender = -1;
        int units = -1;
        // A stored value no field shows, offered as none (`KVNumberFields::showStored`).
        bool weightUnshown = false, heightUnshown = false;
    };
    struct Check {
        bool age = false, weight = false, height = false;
        // The three and both switches chosen: OK may be tapped.
        bool all = false;
        // The range of the first value typed outside it; empty when none is.
        std::string rangeText;
    };

    // `dtPerformed`: the day the entries are for; today's when 0.
    UserBasicStatsLogic(const KVScreenContext& context, double dtPerformed);
    ~UserBasicStatsLogic();

    double dtPerformed() const { return dtPerformed_; }
    // The profile lacks age or gender: the dialog asks rather than offers to edit.
    bool needsInfo() const;
    // " (short date)" unless the dialog's day is today.
    std::string dateSuffix() const;
    // The title's file number (the user file's id + 1).
    int fileNumber() const;
    // The controls' first contents: the profile's age and gender, the weight and height on the
    // dialog's day (else the latest before it, else the profile value) in the units of the
    // weight when known, else the file's usual units.
    Entries initialEntries() const;

    // Age, weight and height are valid within their plausible ranges.
    static Check check(const Entries& entries);
    // A deletion always; else the text within its field's length: age 3, weight 9, metres or
    // feet 2, centimetres or inches 5 (a
    // decimal of either mark).
    static bool acceptsEdit(Field field, const std::string& newText, bool deletion);
    static std::size_t maxChars(Field field);
    // The entered weight in kg and height in cm, from the units of the entries.
    static double weightKgOf(const Entries& entries);
    static double heightCmOf(const Entries& entries);

    // Stores what changed; nothing, and false, when the entries are not valid. A height shown
    // and left as it was keeps its stored value (the texts show it to the nearest half).
    bool save(const Entries& entries);

    // The log asks for these before it is used: no body weight or no height up to the day, or
    // a profile without age or gender. `day` 0 means today.
    static bool isIncomplete(KVAppData& data, double day);

  private:
    // The value on the dialog's day, else a value taken over from an earlier day (its units not
    // known), else the profile value; never null.
    std::shared_ptr<Msr> loadValue(int idn) const;
    // Writes the value as the profile value and on the dialog's day, unless the day's value is
    // already the same.
    void saveValue(Msr& msr, double value, int units);

    KVScreenContext ctx_;
    double dtPerformed_ = 0;
    std::shared_ptr<Msr> msrWgt_, msrHgt_;
};
