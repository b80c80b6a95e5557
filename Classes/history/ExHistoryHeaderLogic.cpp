/*
 * Keeps a statistic code, its measurement kind and the selected units, and derives value texts,
 * goal and picker rows from them. The constructor first works out what the exercise offers and
 * then chooses a statistic; later changes run through setStatsType(), which keeps the kind and the
 * application's remembered statistic in step. Codes 4 to 23 form groups of four that the picker
 * shows as two wheels; selectedRows() splits a code into rows and pick() joins them again.
 */
#include "Classes/history/ExHistoryHeaderLogic.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/MsrGoalStruct.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/history/HistoryPrefs.h"
#include "Classes/history/HistorySelection.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"

namespace {

constexpr int kTextLog = 27;
constexpr int kTypeWeights = 2;
constexpr int kTypePlyo = 5;

}  // namespace

ExHistoryHeaderLogic::ExHistoryHeaderLogic(const KVScreenContext& context,
                                           std::shared_ptr<Exercise> exercise, Settings settings)
    : ctx_(context),
      settings_(settings),
      exercise_(std::move(exercise)),
      stats_(
          [ctx = context](double date) mutable {
              // The model is asked for at each call, not held from construction, so the lookup
              // follows the application's data; without a model the body weight is 0.
              KVModel* kv = ctx.data.kv();
              return kv ? MsrProfile::cachedBdyWgtForDt(kv->measurements().bodyWeights(), date)
                        : 0.0;
          },
          exercise_) {
    if (exercise_) {
        const int mask = exercise_->logvals;
        bOrmAct_ = (mask & (LogVal::Weight | LogVal::Body)) && (mask & LogVal::Reps);
        bSets_ = exercise_->exType == kTypeWeights || exercise_->exType == kTypePlyo;
        exTmType_ = exercise_->tmType;
        MoveStats::listChartedStatsForEx(*exercise_, bOrmAct_, chartedStats_, nullptr, nullptr);
    } else {
        // The list needs at least one entry, because chooseStatsType() falls back on front().
        chartedStats_ = {kTextLog};
    }
    chooseStatsType();
}

int ExHistoryHeaderLogic::exType() const {
    return exercise_ ? exercise_->exType : 0;
}

void ExHistoryHeaderLogic::chooseStatsType() {
    const int last = ctx_.open.history.state().lastExHistoryStatsType;
    const auto offered = [this](int stats) {
        return std::find(chartedStats_.begin(), chartedStats_.end(), stats) != chartedStats_.end();
    };
    int stats = last;
    // A weights or plyometrics exercise keeps, say, the lowest of a group it offers.
    const bool kept = offered(last) || (bSets_ && groupBase(last) != 0 && offered(groupBase(last)));
    // The second entry is preferred as the fallback, the first serves a list of one. With `bSets_`
    // and 8 on offer, a remembered 9 is kept; without `bSets_` it is kept only if 9 itself is
    // listed.
    if (!kept) stats = chartedStats_.size() > 1 ? chartedStats_[1] : chartedStats_.front();
    setStatsType(stats);
}

void ExHistoryHeaderLogic::setStatsType(int stats) {
    statsType_ = stats;
    msrType_ = MoveStats::kindOfStats(stats);
    historySelection(ctx_.open.history).lastExHistoryStatsType = stats;
}

int ExHistoryHeaderLogic::groupBase(int stats) {
    // Integer division drops the place within the group: 10 / 4 * 4 = 8, 23 / 4 * 4 = 20.
    return stats >= 4 && stats <= 23 ? stats / 4 * 4 : 0;
}

std::string ExHistoryHeaderLogic::statName(bool shrt) const {
    return AppShared::exStatName(statsType_, shrt);
}

bool ExHistoryHeaderLogic::unitsWired() const {
    return settings_.modeIndex == 0 || exType() == kTypeWeights;
}

// ---------------------------------------------------------------- values

double ExHistoryHeaderLogic::value(const WMove& move, bool* warn0) const {
    return stats_.elMove(move, statsType_, selectedUnits_, warn0);
}

std::string ExHistoryHeaderLogic::valueText(double value, double span) const {
    const int stats = statsType_;
    if (isTimeStats(stats)) {
        // This form comes before the rule for narrow spans, so for such an exercise the span
        // doesn't matter.
        if (exTmType_ == 1) return WsUtils::strMSOfSeconds(value, true, 1, false);
        // Lines of a narrow span's grid between whole seconds need their tenths to differ; a
        // whole second reads as the table writes it.
        const bool tenth = std::fmod(std::round(std::fabs(value) * 10), 10) != 0;
        // 2.5 rounds to 25 tenths, remainder 5, and shows its tenth; 3.02 rounds to 30, remainder
        // 0, and reads as a clock time. The default span of 1e9 keeps callers that give none out
        // of this branch.
        if (settings_.msForNarrowSpan && span < 5 && tenth)
            return WsUtils::strMSOfSeconds(value, false, 1, false);
        return WsUtils::strClockOfSeconds(value);
    }
    if (isDistStats(stats)) return CellNumber::fixed(value, 2);
    if (stats == 25 || stats == 26) return CellNumber::fixed(value, 0);
    if (stats == 24) return CellNumber::fixed(value, settings_.caloriesDigits);
    return CellNumber::fixed(value, 1);
}

// ---------------------------------------------------------------- goal

MsrGoalStruct* ExHistoryHeaderLogic::goalRecord() const {
    // The statistic code is itself the index into the goals. The pointer leads into the exercise
    // and is good only as long as that lives.
    if (!exercise_ || statsType_ < 0 || statsType_ >= Exercise::kGoalCount) return nullptr;
    return &exercise_->goals[static_cast<size_t>(statsType_)];
}

std::optional<double> ExHistoryHeaderLogic::goalValue() const {
    // The goal depends on the reference day, which is 0 until setReferenceDay() is called. A `dt`
    // of 0 means that none is in force.
    const MsrCurrentGoalStruct goal = Msr::currentGoal(goalRecord(), tmToday_);
    if (goal.dt == 0) return std::nullopt;
    return Msr::metricVal(goal.val, msrType_, selectedUnits_);
}

std::string ExHistoryHeaderLogic::goalValueText(double value) const {
    return valueText(value);
}

std::pair<std::string, std::string> ExHistoryHeaderLogic::goalTexts() const {
    const MsrCurrentGoalStruct goal = Msr::currentGoal(goalRecord(), tmToday_);
    if (goal.dt == 0) return {"-", "-"};
    const double value = Msr::metricVal(goal.val, msrType_, selectedUnits_);
    return {goalValueText(value),
            fnd::DateFormatter::withPattern(ctx_.data.dateFormats().fmtDtShort).format(goal.dt)};
}

// ---------------------------------------------------------------- picker

int ExHistoryHeaderLogic::rowCount(int component) const {
    return component == 0 ? static_cast<int>(chartedStats_.size()) : 4;
}

std::string ExHistoryHeaderLogic::rowTitle(int row, int component) const {
    if (component == 1) {
        // The order must match the codes, since a row here is the offset added to the group's
        // base: row 2, the highest, turns 8 into 10.
        static const char* const kOffsets[] = {"msrTtl_", "msrMin_", "msrMax_", "msrAvg_"};
        return row >= 0 && row < 4 ? fnd::localized(kOffsets[row]) : std::string();
    }
    if (row < 0 || row >= rowCount(0)) return {};
    const int stats = chartedStats_[static_cast<size_t>(row)];
    if (groupBase(stats) == 0) return AppShared::exStatName(stats, false);
    return fnd::localized("ExStatsType" + std::to_string(stats) + "g");
}

double ExHistoryHeaderLogic::componentWidth(int component, double viewWidth) const {
    if (componentCount() == 1) return viewWidth;
    // A width of 320 gives 213 and 107.
    return std::round(component == 0 ? viewWidth * 2 / 3 : viewWidth / 3);
}

std::vector<int> ExHistoryHeaderLogic::selectedRows() const {
    const int base = groupBase(statsType_);
    // The list holds a group under its base, so 10 is looked up as 8 and gives that entry's row
    // with offset 2. An entry not found falls back on row 0.
    const int entry = base != 0 ? base : statsType_;
    const auto it = std::find(chartedStats_.begin(), chartedStats_.end(), entry);
    const int row = it == chartedStats_.end() ? 0 : static_cast<int>(it - chartedStats_.begin());
    if (base == 0) return {row};
    return {row, statsType_ - base};
}

bool ExHistoryHeaderLogic::pick(int row, int component, int otherRow) {
    // Counted before setStatsType() below, which may change it.
    const int components = componentCount();
    const int entryRow = component == 0 ? row : otherRow;
    if (entryRow < 0 || entryRow >= rowCount(0)) return false;
    // The offset survives a change of group: at 10, turning the first wheel to 12 gives 12 + 2 =
    // 14. Coming from a single statistic there is no second wheel, and 12 is taken as it is.
    int offset = 0;
    if (component == 1)
        offset = row;
    else if (components == 2)
        offset = std::max(otherRow, 0);
    const int entry = chartedStats_[static_cast<size_t>(entryRow)];
    // Only an entry that is its group's base takes an offset; any other code is set unchanged.
    const bool group = groupBase(entry) != 0 && groupBase(entry) == entry;
    setStatsType(group ? entry + std::clamp(offset, 0, 3) : entry);
    return componentCount() != components;
}

// ---------------------------------------------------------------- goal editing

ExHistoryHeaderLogic::GoalEdit ExHistoryHeaderLogic::goalEdit() const {
    GoalEdit edit;
    edit.goal = goalRecord();
    edit.msrType = msrType_;
    edit.name = statName(true);
    edit.units = selectedUnits_;
    KVModel* kv = ctx_.data.kv();
    if (kv && exercise_) {
        if (auto last = kv->log().exlogLastStat(statsType_, exercise_)) {
            // Always taken in metric units, while `edit.units` carries the user's choice. With no
            // logged move, value and date stay 0.
            edit.lastVal = stats_.elMove(*last, statsType_, 1, nullptr);
            edit.lastDt = last->date;
        }
    }
    return edit;
}

bool ExHistoryHeaderLogic::saveGoal() {
    KVModel* kv = ctx_.data.kv();
    const MsrGoalStruct* goal = goalRecord();
    // A record exists only with an exercise, so this check also covers the use of `exercise_`
    // below.
    if (!kv || !goal) return false;
    return kv->exercises().exSaveGoal(*goal, exercise_->idn, statsType_);
}

// ---------------------------------------------------------------- mode switch

ExHistoryHeaderLogic::Mode ExHistoryHeaderLogic::modeFor(int segment) const {
    if (segment == 0) return Mode::Table;
    if (segment == 1) return Mode::Chart;
    // Only exactly 1 skips the question; any other value asks.
    return ctx_.data.prefsRef().srvStatsOn == 1 ? Mode::Compare : Mode::AskCompare;
}

bool ExHistoryHeaderLogic::answerCompare(bool yes) {
    // A "No" is saved as 0, so the next tap on the comparison asks again.
    historyPrefs(ctx_.data).srvStatsOn = yes ? 1 : 0;
    ctx_.data.prefsSave();
    return yes;
}

void ExHistoryHeaderLogic::switchToCompare(ui::ViewController* from) {
    ctx_.open.history.switchToExLogCompareWithUnits(selectedUnits_, from);
}

void ExHistoryHeaderLogic::switchTo(Mode mode) {
    // The comparison modes do nothing here; they go through switchToCompare(), which needs the
    // screen to start from.
    if (mode == Mode::Table)
        ctx_.open.history.switchToExLogTableWithUnits(selectedUnits_);
    else if (mode == Mode::Chart)
        ctx_.open.history.switchToExLogChartWithUnits(selectedUnits_);
}
