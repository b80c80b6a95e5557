#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Classes/context/KVScreenContext.h"
#include "Platform/foundation/TypedNumber.h"

class Msr;

// The rules of the entry of one measurement value for one date: the stored value and its
// pair, reading the fields in the screen's unit system, the change test, the health-store mark,
// the plausibility check and what a save writes. A new value (date 0) is entered for today from
// the profile value; a logged one can be changed, cleared, moved or copied to another date.
class MsrEntryLogic {
  public:
    enum class Layout { Weight, Height, Double, Single };
    // Which value fields a save marks as implausible.
    struct Marks {
        bool field1 = false;
        bool field2 = false;
        bool any() const { return field1 || field2; }
    };

    // `msrSys` 0 imperial, 1 metric, 4 no unit.
    MsrEntryLogic(const KVScreenContext& context, int idn, int msrSys, double dtPerformed);
    ~MsrEntryLogic();

    static Layout layoutFor(int idn);
    static const char* layoutName(int idn);

    int idn() const { return idn_; }
    int msrSys() const { return msrSys_; }
    Layout layout() const { return layoutFor(idn_); }
    bool isLogged() const { return dtPerformed_ != 0; }
    double dtPerformed() const { return dtPerformed_; }
    double curDtPerformed() const { return curDtPerformed_; }
    const Msr& curMsr() const { return *curMsr_; }
    const Msr* curMsr1() const { return curMsr1_.get(); }

    // The list's name of the measurement.
    std::string title() const;
    // The string key of the unit of a value field (0 the first, 1 the second); empty for none.
    std::string unitKey(int field) const;
    // The texts of the two value fields of the stored value; empty for none.
    std::array<std::string, 2> prefill() const;
    // The tip page ("msrWEIGHT" and the like) when the bundle has one.
    std::optional<std::string> tipPage() const;

    // Whether typing `replacement` over [location, location + length) of a field's text may
    // happen: the decimal rule and the length of each field.
    bool shouldChange(int field, const std::string& text, std::size_t location, std::size_t length,
                      const std::string& replacement) const;

    // What a value field takes: a decimal within the range the save holds it to, in the unit
    // it shows (none for a height's parts, held to their sum, and for a value without a range).
    fnd::NumberEntry numberEntry() const;

    // Reads the fields' texts (the second is ignored where the layout has none) by the one
    // reading of typed numbers, however they came into the fields: a text that is no number
    // reads 0 and refuses the save with its reason ("Chest: One decimal mark only.").
    void parse(const std::string& text1, const std::string& text2);
    bool isDirty() const;
    // The health-store mark: "TPicHKAct.png" inside the data layer's cache range,
    // "TPicHK.png" outside, empty for a value typed here or changed.
    std::string srcImageName() const;

    // The date picked: its local midnight.
    void pickDate(double date);
    void resetDate();

    // Whether the save (`move` true: the move) would delete a stored value: a field read 0 where
    // a row is stored at the target date, or, for a move, at the opened date.
    bool deletesStored(bool move) const;
    // Checks, then writes the rows and the profile values; marks when a value is implausible
    // (outside the person's range unless it is the logged value opened, or a height's inches
    // past 11.9 or centimetres past 99.9 beside feet or metres), and then nothing is written.
    Marks save();
    // The range the marked value lies outside, in the screen's units, to tell the person.
    std::string rangeText() const;
    // Save at the picked date and delete the rows of the opened date, all or nothing; saves
    // in place when the date did not change.
    Marks move();

  private:
    // Held to the person's range, unless it is the logged value opened.
    bool fails(const Msr& cur, const Msr* orig, std::int64_t age) const;
    Marks check() const;
    bool writeRows();
    void writeProfile(const Msr& value);
    // Whole years from the profile birthday, else the profile's age; none when neither is known.
    std::optional<std::int64_t> ageOn(double date) const;

    KVScreenContext ctx_;
    int idn_;
    int msrType_;
    int msrSide_;
    int msrSys_;
    double dtPerformed_;
    double curDtPerformed_;
    std::shared_ptr<Msr> origMsr_, origMsr1_;
    std::shared_ptr<Msr> curMsr_, curMsr1_;
    // A height's parts as typed, and whether the smaller fits beside the larger.
    std::array<std::string, 2> heightTexts_;
    bool heightFits_ = true;
    // The field (1 or 2) whose text is no number, and why.
    std::optional<std::pair<int, std::string>> refused_;
};
