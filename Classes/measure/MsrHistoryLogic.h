#pragma once

#include <optional>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/entities/MsrCurrentGoalStruct.h"
#include "Classes/entities/MsrGoalStruct.h"

namespace ui {
class ViewController;
}

// What the history screens of one measurement (table, chart) share: the measurement's kind and
// sides, the units and side shown, the value's written form, the goal in force today on the side
// shown, and the view switch between them with the question whether statistics may be shared.
class MsrHistoryLogic {
  public:
    // Sides: 0 left (or the only one), 1 the average of both, 2 right.
    enum Side { kLeft = 0, kAverage = 1, kRight = 2 };
    // The view switch: 0 table, 1 chart, 2 comparison.
    enum class ViewChoice { Table, Chart, Compare, AskToShare };
    struct GoalTexts {
        std::string value, date;
    };

    MsrHistoryLogic(const KVScreenContext& context, int msrIdn, int side);
    virtual ~MsrHistoryLogic() = default;

    int msrIdn() const { return msrIdn_; }
    int msrType() const { return msrType_; }
    bool hasSides() const { return hasSides_; }
    const std::string& name() const { return name_; }
    int selectedUnits() const { return units_; }
    int selectedSide() const { return side_; }
    // Units are offered for weights and lengths.
    bool showUnits() const { return msrType_ == 0 || msrType_ == 1; }
    virtual void setSelectedUnits(int units) { units_ = units == 0 ? 0 : 1; }

    // The value in the selected units, written with the measurement's decimals (none above
    // 10000 for a value without unit).
    std::string valueText(double value) const;
    double converted(double metric) const;

    // ---- Goal
    // The goal record of the side shown; on the average side the record of the side with a
    // goal in force, each of its values the mean with the other side's of the same kind.
    std::optional<MsrGoalStruct> goalOfSide() const;
    MsrCurrentGoalStruct currentGoal() const;
    // "-" twice without a goal.
    GoalTexts goalTexts() const;
    // The id whose goal record the goal button edits; none on the average side.
    std::optional<int> goalIdnForEdit() const;
    MsrGoalStruct* goalRecord(int idn) const;
    // Stores the goal records of the measurement (both sides of a pair).
    void saveGoals();

    // ---- View switch
    ViewChoice viewFor(int segment) const;
    // Stores the answer to the sharing question; true when it was yes.
    bool answerShare(bool yes);
    // Replaces the screen by the table or the chart of the same measurement, units and side.
    void switchTo(ViewChoice choice);
    // The comparison, after the user's age and gender are asked when unknown.
    void switchToCompare(ui::ViewController* from);

  protected:
    KVScreenContext ctx_;
    int msrIdn_;
    int msrType_ = 5;
    bool hasSides_ = false;
    std::string name_;
    int units_ = 1;
    int side_ = 0;
    double tmToday_ = 0;
    int decimals_ = 1;
};
