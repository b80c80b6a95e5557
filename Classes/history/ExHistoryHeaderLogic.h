#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/history/MoveStats.h"

class Exercise;
class WMove;
struct MsrGoalStruct;
namespace ui {
class ViewController;
}

// The rules both history screens of one exercise share in their header: which statistic is
// shown and how it is picked (in groups of total, lowest, highest and average), the unit
// system, the texts of values and of the goal in force, the goal editor's inputs, and the
// table, chart and comparison switch. The screens differ only as their settings say. No views.
class ExHistoryHeaderLogic {
  public:
    struct Settings {
        // The screen's segment of the mode switch: 0 table, 1 chart.
        int modeIndex = 0;
        int caloriesDigits = 2;
        // Times are shown as minutes, seconds and tenths also when the shown values span
        // less than 5 s.
        bool msForNarrowSpan = false;

        static Settings table() { return {}; }
        static Settings chart() { return {1, 0, true}; }
    };
    // What the mode switch leads to.
    enum class Mode { Table, Chart, Compare, AskCompare };
    // The goal editor's inputs.
    struct GoalEdit {
        MsrGoalStruct* goal = nullptr;
        int msrType = 0;
        std::string name;
        int units = 0;
        double lastVal = 0;
        double lastDt = 0;
    };

    // The statistic is chosen for `exercise` at once (none: the header of no exercise).
    ExHistoryHeaderLogic(const KVScreenContext& context, std::shared_ptr<Exercise> exercise,
                         Settings settings);

    const Settings& settings() const { return settings_; }
    const std::shared_ptr<Exercise>& exercise() const { return exercise_; }
    int exType() const;
    bool bOrmAct() const { return bOrmAct_; }
    bool bSets() const { return bSets_; }
    int exTmType() const { return exTmType_; }
    const std::vector<int>& chartedStats() const { return chartedStats_; }

    // ---- The statistic
    int statsType() const { return statsType_; }
    int msrType() const { return msrType_; }
    // Also kept as the application's last history statistic.
    void setStatsType(int stats);
    // 4, 8, 12, 16 or 20 for a statistic of a group of four; 0 for the others.
    static int groupBase(int stats);
    static bool isTimeStats(int stats) { return stats >= 16 && stats <= 19; }
    static bool isDistStats(int stats) { return stats >= 20 && stats <= 23; }
    std::string statName(bool shrt) const;

    // ---- Units: 0 imperial, 1 metric
    int selectedUnits() const { return selectedUnits_; }
    void setSelectedUnits(int units) { selectedUnits_ = units; }
    bool unitsHidden() const { return statsType_ > 11; }
    // The unit switch calls back on a weights exercise only, when the settings say so.
    bool unitsWired() const;

    // ---- Values
    // The statistic's value of the move in the selected units; `warn0` as MoveStats says.
    double value(const WMove& move, bool* warn0 = nullptr) const;
    // The text of a value already in the shown units, a time read the same on every screen.
    // `span`: how far the shown values lie apart.
    std::string valueText(double value, double span = 1e9) const;

    // ---- The goal in force at the reference day
    void setReferenceDay(double day) { tmToday_ = day; }
    double referenceDay() const { return tmToday_; }
    // The exercise's goal record of the statistic; null without an exercise.
    MsrGoalStruct* goalRecord() const;
    // The goal's value in the selected units; nullopt when no goal is in force.
    std::optional<double> goalValue() const;
    // The goal label texts: value and date ("-" and "-" without a goal).
    std::pair<std::string, std::string> goalTexts() const;
    // The value text of the goal value or of a remainder from it.
    std::string goalValueText(double value) const;

    // ---- The statistic picker
    int componentCount() const { return groupBase(statsType_) != 0 ? 2 : 1; }
    int rowCount(int component) const;
    std::string rowTitle(int row, int component) const;
    double componentWidth(int component, double viewWidth) const;
    // The rows that show the current statistic, by component.
    std::vector<int> selectedRows() const;
    // A turn of the picker: `row` in `component`, `otherRow` the current row of the other
    // component (-1 none). True when the number of components changed.
    bool pick(int row, int component, int otherRow);

    // ---- Goal editing
    GoalEdit goalEdit() const;
    // Stores the edited goal record of the statistic.
    bool saveGoal();

    // ---- Mode switch
    Mode modeFor(int segment) const;
    // The answer to the comparison question, kept in the preferences; true goes on.
    bool answerCompare(bool yes);
    // The comparison in place of `from`, or the profile dialog over it.
    void switchToCompare(ui::ViewController* from);
    // The table or the chart in place of the screen, in the selected units.
    void switchTo(Mode mode);

  private:
    void chooseStatsType();

    KVScreenContext ctx_;
    Settings settings_;
    std::shared_ptr<Exercise> exercise_;
    MoveStats stats_;
    std::vector<int> chartedStats_;
    bool bOrmAct_ = false;
    bool bSets_ = false;
    int exTmType_ = 0;
    int statsType_ = 27;
    int msrType_ = 5;
    int selectedUnits_ = 1;
    double tmToday_ = 0;
};
