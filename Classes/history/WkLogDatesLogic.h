#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/data/DataChanges.h"
#include "Classes/entities/IdNameTag.h"
#include "Classes/history/WkLogYear.h"

class LogDay;
class LogMonth;

// The rules of the workout log list: in days mode the year's months with the day rows of the
// expanded ones and the year, cardio and period report rows after them; in muscles mode the
// number of sessions per muscle over a period. It opens what a row leads to, deletes sessions
// (written when editing ends) and keeps open months across reloads. No views.
class WkLogDatesLogic {
  public:
    enum class Kind { Month, Day, Year, Cardio, Pro, Muscle };
    // Days mode and muscles mode: the report segments' index.
    static constexpr int kDays = 0, kMuscles = 1;
    // The muscles of the muscles mode, by section and row; -1 stands for cardio.
    static constexpr int kMuscleIds[2][11] = {{30, 15, 17, 34, 9, 3, 2, 20, 28, 36, -1},
                                              {12, 32, 31, 8, 11, 13, 24, 21, 22, 19, 26}};
    static constexpr double k90Days = 7862400, k30Days = 2678401;

    // `initialDate`: a session key whose year and month are shown; 0 for today.
    WkLogDatesLogic(const KVScreenContext& context, double initialDate);

    bool readOnly() const { return readOnly_; }
    int reportType() const { return reportType_; }
    bool moreForMs() const { return moreForMs_; }
    std::int64_t selectedYear() const { return selectedYear_; }
    int selectedMonth() const { return selectedMonth_; }
    int selectedPeriod() const { return selectedPeriod_; }
    bool limit3Y() const { return limit3Y_; }
    double tmFirst() const { return tmFirst_; }
    double timePeriodStart() const { return timePeriodStart_; }
    double timePeriodEnd() const { return timePeriodEnd_; }
    const WkLogYear& year() const { return year_; }

    // ---- Rows: one section in days mode, two of eleven muscles in muscles mode.
    int sectionCount() const { return reportType_ == kMuscles ? 2 : 1; }
    int rowCount(int section) const;
    // The line under a days list without sessions; empty when there are rows.
    std::string emptyText() const;
    Kind kindAt(int section, int row) const;
    // Null when the row is of another kind.
    LogMonth* monthAt(int row) const;
    LogDay* dayAt(int row) const;
    const IdNameTag& muscleAt(int section, int row) const;

    // The month row's button: its count of days ("17 days").
    std::string monthButtonTitle(int row) const;
    struct DayTexts {
        std::string dayOfMonth, weekday, title, subtitle;
        bool cardio = false, weights = false;
    };
    // Day and weekday only on the first row of a calendar day.
    DayTexts dayTexts(int row) const;
    // The year, cardio and period report rows' titles.
    std::string reportTitle(Kind kind) const;
    // The muscle's name (cardio: "exCar"); empty when the file lacks the muscle.
    std::string muscleName(int id) const;

    // ---- What the user does
    // Days mode: segment 0 a year back, 2 a year forward, 1 the same year again; muscles
    // mode: the period.
    void switchYear(int segment);
    void switchReport(int type);
    // Saved in the preferences.
    void switchMsRule(bool more);
    // Collapses or expands the month of that row; false when the row is no month or editing.
    bool toggleMonth(int row);
    // Opens what the row leads to; nothing while editing or for a muscle without sessions.
    void select(int section, int row);
    // The start-of-log dialog, with no routine and no exercise current.
    void newLog();

    // ---- Deleting
    bool editing() const { return editing_; }
    // Entering editing (days mode only); leaving it writes the deletions.
    void setEditing(bool editing);
    bool canDelete(int section, int row) const;
    // Takes the day row out (written when editing ends, at once outside editing; dropped when
    // the list goes while editing); false when it cannot be deleted.
    bool deleteRow(int row);

    // Loads the year again, keeping the open months.
    void reload();
    // Reloads when marked; true when it did.
    bool reloadIfNeeded();

    // ---- Enable states
    bool actionEnabled() const;
    bool editEnabled() const { return reportType_ == kDays; }
    bool newLogEnabled() const { return reportType_ == kDays && !editing_; }
    bool segmentsEnabled() const { return !editing_; }

    // The row of the initial date, once (cleared when asked); nullopt when none.
    std::optional<int> takeInitialRow();

  private:
    using Row = std::variant<std::shared_ptr<LogMonth>, std::shared_ptr<LogDay>>;

    void loadYear();
    void expandMonth(int number);
    void initTableData();
    void writeDeletions();
    int tableCount() const { return static_cast<int>(table_.size()); }

    KVScreenContext ctx_;
    bool readOnly_ = false;
    int reportType_ = kDays;
    bool moreForMs_ = false;
    std::int64_t selectedYear_ = 0;
    int selectedMonth_ = 0;
    int selectedPeriod_ = 3;
    double initialDate_ = 0;
    double timePeriodEnd_ = 0;
    double tmYearAgo_ = 0;
    double tmFirst_ = 0;
    bool limit3Y_ = true;
    double timePeriodStart_ = 0;
    bool editing_ = false;
    bool needReload_ = false;

    WkLogYear year_;
    std::vector<Row> table_;
    std::vector<std::shared_ptr<LogDay>> tableDeleted_;
    std::vector<IdNameTag> muscles_[2];
    std::shared_ptr<DataChanges::Listener> changesHeard_;
};
