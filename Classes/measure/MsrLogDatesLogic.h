#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/LogMonthRows.h"
#include "Classes/entities/TimeRange.h"
#include "Classes/measure/MsrHistoryLogic.h"

class LogDay;

class LogMonth;
struct MsrGoalStruct;

// The rules of one measurement's history as a year table: the months that hold values of the
// side shown, each opening into one row per saved value with the distance to the goal in force
// today; the year, units and side switches; the goal of the side; which screen opens a value;
// and the deletion of values (kept until applied, both sides of a pair, body-weight statistics
// recomputed over the dates deleted). No views.
class MsrLogDatesLogic : public MsrHistoryLogic {
  public:
    enum class Kind { Month, Day };
    struct DayTexts {
        std::string dayOfMonth, weekday, distance, value;
        // The health-store mark; empty for a value entered here.
        std::string sourceImage;
    };
    // What deleting the values removed from the table asks of the store.
    struct DeletePlan {
        // Measurement id and date-time of every value to delete.
        std::vector<std::pair<int, double>> values;
        // The body-weight statistics to recompute, from and to (both 0: nothing deleted).
        std::optional<TimeRange> recalc;
    };

    MsrLogDatesLogic(const KVScreenContext& context, int msrIdn, int side);

    bool isFat() const { return isFat_; }
    bool readOnly() const { return readOnly_; }
    std::int64_t selectedYear() const { return year_; }
    const std::vector<std::shared_ptr<LogMonth>>& months() const { return months_; }

    // ---- Rows
    int rowCount() const { return rows_.count(); }
    Kind kindAt(int row) const;
    // Null when the row is of the other kind or beyond the rows.
    LogMonth* monthAt(int row) const;
    LogDay* dayAt(int row) const;
    DayTexts dayTexts(int row) const;
    // "msrGoalRemains" on an open month while a goal is in force.
    std::string monthGoalText(int row) const;

    // ---- Switches
    // 0 a year back, 2 a year forward, 1 the same again.
    void switchYear(int segment);
    void switchSide(int side);
    // Loads the year again, keeping the open months and opening today's month when it is new.
    void reload();
    // Collapses or expands a month row; false for a day row.
    bool toggleMonth(int row);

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

  private:
    void loadYear(bool initUnits);
    const MsrLog& currentLog() const;
    void expand(int number);
    void initTableArray();
    void afterDeletes();

    bool isFat_ = false;
    bool readOnly_ = false;
    bool recentFirst_ = false;
    std::int64_t year_ = 0;
    int todayMonth_ = 1;
    TimeRange cacheBounds_;
    MsrLog rawL_, rawR_, rawA_;
    std::vector<std::shared_ptr<LogMonth>> months_;
    LogMonthRows rows_;
    std::vector<std::shared_ptr<LogDay>> deleted_;
};
