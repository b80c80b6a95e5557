#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/data/DataChanges.h"
#include "Classes/entities/LogMonthRows.h"

class ELDay;
class LogDay;
class LogMonth;

// The rules of the workout totals table: the sessions of a year in month rows that open into
// one row per session with its total, cardio part and rest for one data type (0 time,
// 1 calories, 2 lifted weight). Keeps the open months across reloads. No views.
class WkTimeDatesLogic {
  public:
    enum class Kind { Month, Day };
    struct DayTexts {
        std::string dayOfMonth, weekday, title, subtitle, total, cardio, rest;
    };

    // `initialDate`: the session to select once, whose month opens; 0 for today.
    WkTimeDatesLogic(const KVScreenContext& context, double initialDate, int dataType);

    int dataType() const { return dataType_; }
    // Another data type, without reading the log again.
    void setDataType(int dataType) { dataType_ = dataType; }
    int wgtunit() const { return wgtunit_; }
    std::int64_t selectedYear() const { return selectedYear_; }
    int selectedMonth() const { return selectedMonth_; }
    const std::vector<std::shared_ptr<LogMonth>>& months() const { return months_; }
    std::vector<std::string> legendNames() const;

    int rowCount() const { return table_.count(); }
    Kind kindAt(int row) const;
    LogMonth* monthAt(int row) const;
    LogDay* dayAt(int row) const;
    DayTexts dayTexts(int row) const;

    // Segment 0 a year back, 2 a year forward, 1 the same year again.
    void switchYear(int segment);
    // Opens or closes a month; a session row opens its day. False beyond the rows.
    bool select(int row);
    // Segment 0 the table, 1 the chart, in place of the screen.
    void switchTo(int segment);

    bool reloadIfNeeded();
    std::optional<int> takeInitialRow();

  private:
    void loadYear();
    LogMonth* month(int number) const;
    void expand(int number);
    void initTableData();

    KVScreenContext ctx_;
    int dataType_ = 0;
    int wgtunit_ = 1;
    std::int64_t selectedYear_ = 0;
    int selectedMonth_ = 1;
    double initialDate_ = 0;
    bool needReload_ = false;
    std::vector<std::shared_ptr<ELDay>> rawLog_;
    std::vector<std::shared_ptr<LogMonth>> months_;
    LogMonthRows table_;
    std::shared_ptr<DataChanges::Listener> changesHeard_;
};
