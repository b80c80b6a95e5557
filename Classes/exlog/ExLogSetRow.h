#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/entities/LogVal.h"
#include "Classes/entities/PlausibleRange.h"
#include "Platform/foundation/TypedNumber.h"

class WMove;
class WSet;
class KVEx;

// The draft of one set as its row shows it, without views: the texts of its value fields, which of
// them the person changed, and storing them into the set. A weight logged per side (`wgtx2`) is
// shown as one side and stored as the total.
class ExLogSetRow {
  public:
    ExLogSetRow(std::shared_ptr<WMove> move, std::shared_ptr<WSet> set);

    const std::shared_ptr<WMove>& move() const { return move_; }
    const std::shared_ptr<WSet>& set() const { return set_; }
    bool perSide() const;

    // The text a value column shows for the set (bit of the logged-value mask); "" for 0; none
    // for a stored value no field shows (`KVNumberFields::showStored`).
    std::optional<std::string> textForField(int32_t idn) const;
    // Takes typed text into a field when it may become a number of the field (`entryOf`):
    // digits with at most one "." or "," where the field takes decimals; anything else is
    // refused and the field keeps its text. The time is never typed.
    bool setText(int32_t idn, std::string_view text);
    static bool isDecimalText(std::string_view text);
    // What a field takes: rest and heart rates whole numbers, the others decimals.
    static fnd::NumberEntry entryOf(int32_t idn);
    // Why the field's typed text is not stored, after the field's name: no number of the field
    // ("Rest: Whole numbers only.") or outside its range (`rangeText`); none when it is stored.
    std::optional<std::string> refusal(int32_t idn) const;
    // The most characters a field takes.
    static int32_t maxCharsForField(int32_t idn);
    // The range a typed weight or repetitions is held to, as the field shows it: in
    // the move's weight unit, one side of a weight logged per side. None for the other fields.
    std::optional<PlausibleRange> rangeOf(int32_t idn) const;
    // What a field takes with the ends of its range as the field shows them (a weight in the
    // move's unit), which the range text names; `entryOf` for a field without a range.
    fnd::NumberEntry boundedEntry(int32_t idn) const;
    // The field's typed value lies outside the ends of `boundedEntry`: saveSet never stores it.
    bool outOfRange(int32_t idn) const;
    // "Weight: enter a value from 0 to 3306.9 lb."
    std::string rangeText(int32_t idn) const;
    // Forgets what was typed into one field: the stored value shows again.
    void dropText(int32_t idn);

    // A weight field of a move logged in pounds.
    bool inPounds(int32_t idn) const;
    // The unit after the weight field: " kg " or " lb ".
    std::string weightUnitText() const;
    // The mark inside the weight field for the layout's logged values: the weight subtracted from
    // the body weight, added to it, or counted for both sides.
    enum class WeightMark { None, Minus, Plus, Both };
    WeightMark weightMark(int32_t exVals) const;
    // The line over the fields: the step from the set before's weight (up or down), and the
    // same set of up to four earlier logs, newest first.
    struct InfoLine {
        std::string step;
        bool stepUp = false;
        std::string earlier;
    };
    InfoLine infoLine(const std::vector<std::shared_ptr<WMove>>& history, int32_t exVals) const;
    // The set's note after a mark: filled for a colour-labelled set.
    std::string noteText() const;
    // The value columns the set number's colour checks, in order: the first of them the row
    // shows decides whether the set holds a value.
    static constexpr int32_t kValidatedFields[] = {LogVal::Weight, LogVal::Reps,  LogVal::Distance,
                                                   LogVal::Time,   LogVal::Angle, LogVal::Calories,
                                                   LogVal::HrAvg,  LogVal::HrMax};

    // The distance unit the row shows: the one chosen in it, else its move's.
    int32_t distUnit() const;
    // A unit chosen in the row; saveSet gives it to the move (all its sets share one unit).
    void setDistUnit(int32_t unit);
    // Forgets a unit chosen but not stored.
    void dropDistUnit() { unit_.reset(); }
    // Heard when saveSet has given the move another distance unit.
    std::function<void(ExLogSetRow&)> onDistUnitStored;

    // The set's time in milliseconds: the one chosen in the time picker, else the stored one.
    int64_t timeMs() const;
    // A time chosen in the picker; saveSet stores it into the set.
    void setTimeMs(int64_t ms);
    // Whether a chosen time differs from the stored one.
    bool timeChanged() const;
    // The time as the row shows it: minutes, seconds and tenths with `tmType` 1, else hours,
    // minutes and optional seconds (a single 0 for zero minutes or seconds in a narrow field);
    // "" for no time.
    std::string timeText(bool narrow) const;

    bool dirty() const { return dirty_; }
    // Forgets what was typed or chosen: the stored set shows again.
    void discard();
    // Stores the changed fields into the set (and a chosen unit into the move) and clears
    // `dirty`.
    void saveSet();

  private:
    std::shared_ptr<WMove> move_;
    std::shared_ptr<WSet> set_;
    std::map<int32_t, std::string> typed_;
    std::optional<int32_t> unit_;
    std::optional<int64_t> timeMs_;
    bool dirty_ = false;
};
