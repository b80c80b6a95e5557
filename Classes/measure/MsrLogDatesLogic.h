#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/entities/MsrCurrentGoalStruct.h"
#include "Classes/entities/TimeRange.h"
#include "Classes/shell/KVScreenContext.h"

class LogDay;
namespace ui {
class ViewController;
}
class LogMonth;
struct MsrGoalStruct;

// The rules of one measurement's history as a year table: the months that hold values of the
// side shown, each opening into one row per saved value with the distance to the goal in force
// today; the year, units and side switches; the goal of the side; which screen opens a value;
// and the deletion of values (kept until applied, both sides of a pair, body-weight statistics
// recomputed over the dates deleted). No views.
class MsrLogDatesLogic {
  public:
    enum class Kind { Month, Day };
    // Sides: 0 left (or the only one), 1 the average of both, 2 right.
    enum Side { kLeft = 0, kAverage = 1, kRight = 2 };
    struct DayTexts {
        std::string dayOfMonth, weekday, distance, value;
        // The health-store mark; empty for a value entered here.
        std::string sourceImage;
    };
    struct GoalTexts {
        std::string value, date;
    };
    // What deleting the values removed from the table asks of the store.
    struct DeletePlan {
        // Measurement id and date-time of every value to delete.
        std::vector<std::pair<int, double>> values;
        // The body-weight statistics to recompute, from and to (both 0: nothing deleted).
        std::optional<TimeRange> recalc;
    };

    MsrLogDatesLogic(const KVScreenContext& context, int msrIdn, int side);

    int msrIdn() const { return msrIdn_; }
    int msrType() const { return msrType_; }
    bool hasSides() const { return hasSides_; }
    bool isFat() const { return isFat_; }
    bool readOnly() const { return readOnly_; }
    const std::string& name() const { return name_; }
    int selectedUnits() const { return units_; }
    int selectedSide() const { return side_; }
    std::int64_t selectedYear() const { return year_; }
    // Units and sides are offered for weights and lengths, and for left-right pairs.
    bool showUnits() const { return msrType_ == 0 || msrType_ == 1; }
    const std::vector<std::shared_ptr<LogMonth>>& months() const { return months_; }

    // ---- Rows
    int rowCount() const { return static_cast<int>(rows_.size()); }
    Kind kindAt(int row) const;
    // Null when the row is of the other kind or beyond the rows.
    LogMonth* monthAt(int row) const;
    LogDay* dayAt(int row) const;
    DayTexts dayTexts(int row) const;
    // "msrGoalRemains" on an open month while a goal is in force.
    std::string monthGoalText(int row) const;

    // ---- Goal
    MsrCurrentGoalStruct currentGoal() const;
    // "-" twice without a goal.
    GoalTexts goalTexts() const;
    // The id whose goal record the goal button edits; none on the average side.
    std::optional<int> goalIdnForEdit() const;
    MsrGoalStruct* goalRecord(int idn) const;
    // Stores the goal records of the measurement (both sides of a pair).
    void saveGoals();

    // ---- Switches
    // 0 a year back, 2 a year forward, 1 the same again.
    void switchYear(int segment);
    void setSelectedUnits(int units) { units_ = units == 0 ? 0 : 1; }
    void switchSide(int side);
    // Loads the year again, keeping the open months and opening today's month when it is new.
    void reload();
    // Collapses or expands a month row; false for a day row.
    bool toggleMonth(int row);

    // ---- The view switch: 0 table, 1 chart, 2 comparison
    enum class ViewChoice { Table, Chart, Compare, AskToShare };
    // The comparison asks first until the user agreed to share statistics.
    ViewChoice viewFor(int segment) const;
    // Stores the answer to the sharing question; true when it was yes.
    bool answerShare(bool yes);
    // Replaces the screen by the table or the chart of the same measurement, units and side.
    void switchTo(ViewChoice choice);
    // The comparison, after the user's age and gender are asked when unknown.
    void switchToCompare(ui::ViewController* from);

    // ---- Actions on values
    // The body-fat screen that opens a body-fat value saved at that date-time: the method itself,
    // or for a skinfold site the first method saved then that uses the site (else the manual
    // entry, 100).
    int fatMethodAt(double date) const;
    // Takes a day row off the table until the deletions are applied; false for any other row.
    bool removeRow(int row);
    bool hasPendingDeletes() const { return !deleted_.empty(); }
    DeletePlan deletePlan() const;
    // Deletes the rows taken off and the values of both sides at their date-times, recomputes
    // the body-weight statistics, and reloads.
    void applyDeletes();
    // Deletes everything the body-fat screens saved at that row's date-time, then reloads.
    void deleteAllSavedWith(int row);

    // The value in the selected units, written with the measurement's decimals.
    std::string valueText(double value) const;

  private:
    using Row = std::variant<std::shared_ptr<LogMonth>, std::shared_ptr<LogDay>>;
    void loadYear(bool initUnits);
    const KVModel::MsrLog& currentLog() const;
    LogMonth* findMonth(int number) const;
    void expand(int number);
    void initTableArray();
    double converted(double metric) const;
    void afterDeletes();

    KVScreenContext ctx_;
    int msrIdn_;
    int msrType_ = 5;
    bool hasSides_ = false;
    bool isFat_ = false;
    bool readOnly_ = false;
    bool recentFirst_ = false;
    std::string name_;
    int units_ = 1;
    int side_ = 0;
    std::int64_t year_ = 0;
    int todayMonth_ = 1;
    double tmToday_ = 0;
    TimeRange cacheBounds_;
    int decimals_ = 1;
    KVModel::MsrLog rawL_, rawR_, rawA_;
    std::vector<std::shared_ptr<LogMonth>> months_;
    std::vector<Row> rows_;
    std::vector<std::shared_ptr<LogDay>> deleted_;
};
