#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/data/DataChanges.h"
#include "Classes/entities/LogMonthRows.h"
#include "Classes/history/ExHistoryHeaderLogic.h"

class LogDay;
class LogMonth;
class WMove;

// The rules of one exercise's history as a table: the moves of a year in month rows that open
// into one row per logged move, with the chosen statistic's value and the distance to the
// goal, or, for the text log, the history page of one month. Keeps the open months and the
// month of the page across reloads. No views.
class ExLogDatesLogic {
  public:
    enum class Kind { Month, Day, TextLog };
    // What a tap on a row did or asks the screen to do.
    enum class Tap { None, Toggled, OrmAct, DayPage };
    struct DayTexts {
        std::string dayOfMonth, weekday, remainder, value, unit;
    };
    // The month switch's caption and arrows.
    struct MonthHeader {
        std::string name;
        bool leftEnabled = false, rightEnabled = false;
    };
    // A link of the month page.
    struct Link {
        enum class Kind { Unhandled, Date, Note } kind = Kind::Unhandled;
        std::optional<std::string> note;
    };

    // `initialDate`: the session to select once, whose day is the goal's reference day; 0 for
    // today.
    ExLogDatesLogic(const KVScreenContext& context, std::shared_ptr<Exercise> exercise,
                    double initialDate);

    ExHistoryHeaderLogic& header() { return header_; }
    const ExHistoryHeaderLogic& header() const { return header_; }
    bool readOnly() const { return readOnly_; }
    std::int64_t selectedYear() const { return selectedYear_; }
    int selectedMonth() const { return selectedMonth_; }
    bool textLog() const { return header_.statsType() == 27; }
    const std::vector<std::shared_ptr<WMove>>& rawLog() const { return rawLog_; }
    const std::vector<std::shared_ptr<LogMonth>>& months() const { return months_; }

    // ---- Rows
    int rowCount() const;
    Kind kindAt(int row) const;
    // Null when the row is of another kind.
    LogMonth* monthAt(int row) const;
    LogDay* dayAt(int row) const;
    const WMove* moveAt(int row) const;
    DayTexts dayTexts(int row) const;
    // "msrGoalRemains" on an open month while a goal is in force.
    std::string monthGoalText(int row) const;
    // Day rows lead somewhere: the actual maximum's dialog, outside the friend's file.
    bool dayDisclosure() const { return header_.statsType() == 2 && !readOnly_; }
    // Rebuilds the rows after the statistic changed.
    void initTableData();

    // ---- What the user does
    // Collapses or expands a month row; a day row asks for its dialog.
    Tap tap(int row);
    // The training day's page of a day row and its title.
    std::pair<std::string, std::string> dayPage(int row) const;
    // Segment 0 a year back, 2 a year forward, 1 the same year again.
    void switchYear(int segment);
    // The text log's month: segment 0 the previous entry, 1 the next.
    void switchMonth(int segment);
    // Nullopt when the selected month has no entry.
    std::optional<MonthHeader> monthHeader() const;
    // The history page of the selected month, built once per year and month.
    const std::string& monthPage();
    // Follows a page link: a date opens its log, a note is read for an alert.
    Link link(const std::string& address);

    // Reloads when marked, keeping the open months; true when it did.
    bool reloadIfNeeded();
    // The row of the initial date, once; nullopt when none (or for the text log).
    std::optional<int> takeInitialRow();

  private:
    void loadYear();
    LogMonth* month(int number) const;
    void expand(int number);
    int chooseUnits() const;

    KVScreenContext ctx_;
    ExHistoryHeaderLogic header_;
    bool readOnly_ = false;
    bool recentFirst_ = false;
    std::int64_t selectedYear_ = 0;
    int selectedMonth_ = 1;
    double initialDate_ = 0;
    bool needReload_ = false;
    std::vector<std::shared_ptr<WMove>> rawLog_;
    std::vector<std::shared_ptr<LogMonth>> months_;
    LogMonthRows table_;
    std::optional<std::string> htmlHist_;
    std::int64_t histYear_ = 0;
    std::shared_ptr<DataChanges::Listener> changesHeard_;
};
