/*
 * Holds the measurement, side and units a history screen works with, and answers for its goal and
 * its view switch. A goal starts as a record in the store, is picked or averaged by goalOfSide(),
 * narrowed to today by currentGoal() and made into text by goalTexts(). The switch functions pass
 * the same units, id and side to the next screen, so the user's choice carries over.
 */
#include "Classes/measure/MsrHistoryLogic.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/MeasureOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/MsrGoalStruct.h"
#include "Classes/entities/MsrInfo.h"
#include "Classes/measure/MsrDisplay.h"
#include "Classes/measure/MsrList.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"

namespace {

constexpr double kMsrHistLargeValue = 10000;

}  // namespace

MsrHistoryLogic::MsrHistoryLogic(const KVScreenContext& context, int msrIdn, int side)
    : ctx_(context), msrIdn_(msrIdn) {
    msrType_ = Msr::typeOfMsr(msrIdn);
    // Side 1 is the first of a pair, and the other side has the next id, msrIdn + 1. The history
    // of a pair is therefore opened with the first id.
    hasSides_ = Msr::sideOfMsr(msrIdn) == 1;
    name_ = MsrList(ctx_.data).msrInfoByIdn(msrIdn)->name;
    // Clamped, so a side of 5 becomes 2 and -1 becomes 0. A measurement without sides ignores the
    // argument.
    side_ = hasSides_ ? std::clamp(side, 0, 2) : kLeft;
    decimals_ = MsrDisplay::decimals(msrIdn);
    tmToday_ = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
}

double MsrHistoryLogic::converted(double metric) const {
    return Msr::metricVal(metric, msrType_, units_);
}

std::string MsrHistoryLogic::valueText(double value) const {
    // The test is strict and works on either sign: for type 5, 10000 keeps its decimals and
    // 10000.5 is shown with none.
    const bool large = msrType_ == 5 && std::fabs(value) > kMsrHistLargeValue;
    return CellNumber::fixed(value, large ? 0 : decimals_);
}

// ---------------------------------------------------------------- goal

MsrGoalStruct* MsrHistoryLogic::goalRecord(int idn) const {
    // The result points into the store's own array, so writing through it changes the stored goal.
    // The range test also covers msrIdn_ + 1, which callers pass for the right side.
    KVModel* kv = ctx_.data.kv();
    if (!kv || idn < 0 || idn >= MeasurementStore::kMsrGoalCount) return nullptr;
    return kv->measurements().msrgoalsRef() + idn;
}

std::optional<MsrGoalStruct> MsrHistoryLogic::goalOfSide() const {
    const MsrGoalStruct* left = goalRecord(msrIdn_);
    if (!hasSides_ || side_ == kLeft) return left ? std::optional(*left) : std::nullopt;
    const MsrGoalStruct* right = goalRecord(msrIdn_ + 1);
    if (side_ == kRight) return right ? std::optional(*right) : std::nullopt;
    // An average needs both records, even if one of them holds no goal.
    if (!left || !right) return std::nullopt;
    // The side with a goal in force today, its values meeting the other side's of each kind.
    const bool leftRules = Msr::currentGoal(left, tmToday_).dt != 0;
    // A copy, so the averaging below leaves the store alone. Dates stay those of the ruling side,
    // and a value is averaged where the other side has a date for it: 40 and 42 give 41, but 40
    // stays when the other date is 0.
    MsrGoalStruct goal = leftRules ? *left : *right;
    const MsrGoalStruct& other = leftRules ? *right : *left;
    for (auto [val, otherVal, otherDt] : {std::tuple{&goal.startval, other.startval, other.startdt},
                                          std::tuple{&goal.shortval, other.shortval, other.shortdt},
                                          std::tuple{&goal.longval, other.longval, other.longdt}})
        if (otherDt != 0) *val = (*val + otherVal) / 2;
    return goal;
}

MsrCurrentGoalStruct MsrHistoryLogic::currentGoal() const {
    const auto goal = goalOfSide();
    return goal ? Msr::currentGoal(&*goal, tmToday_) : MsrCurrentGoalStruct{};
}

MsrHistoryLogic::GoalTexts MsrHistoryLogic::goalTexts() const {
    const auto goal = currentGoal();
    // A date of 0 means that no goal is in force.
    if (goal.dt == 0) return {"-", "-"};
    return {valueText(converted(goal.val)),
            fnd::DateFormatter::withPattern(ctx_.data.dateFormats().fmtDtShort).format(goal.dt)};
}

// An average has no record of its own to edit.
std::optional<int> MsrHistoryLogic::goalIdnForEdit() const {
    if (hasSides_ && side_ == kAverage) return std::nullopt;
    return hasSides_ && side_ == kRight ? msrIdn_ + 1 : msrIdn_;
}

void MsrHistoryLogic::saveGoals() {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    kv->measurements().msrSaveGoal(msrIdn_);
    // Both sides are saved, whichever was edited. Without sides the next id is another measurement
    // and must be left out.
    if (hasSides_) kv->measurements().msrSaveGoal(msrIdn_ + 1);
}

// ---------------------------------------------------------------- the view switch

MsrHistoryLogic::ViewChoice MsrHistoryLogic::viewFor(int segment) const {
    if (segment == 0) return ViewChoice::Table;
    if (segment == 1) return ViewChoice::Chart;
    // Any setting other than 1 leads to the question.
    return ctx_.data.prefsRef().srvStatsOn == 1 ? ViewChoice::Compare : ViewChoice::AskToShare;
}

bool MsrHistoryLogic::answerShare(bool yes) {
    ctx_.open.history.setStatsCompared(yes);
    // Saved after the answer is set, so that the stored preferences include it.
    ctx_.data.prefsSave();
    return yes;
}

// The other two choices do nothing here; the comparison needs the screen it starts from and goes
// through switchToCompare().
void MsrHistoryLogic::switchTo(ViewChoice choice) {
    if (choice == ViewChoice::Table)
        ctx_.open.measure.switchToMsrLogTableWithUnits(units_, msrIdn_, side_);
    else if (choice == ViewChoice::Chart)
        ctx_.open.measure.switchToMsrLogChartWithUnits(units_, msrIdn_, side_);
}

void MsrHistoryLogic::switchToCompare(ui::ViewController* from) {
    ctx_.open.measure.switchToMsrLogCompareWithUnits(units_, msrIdn_, side_, from);
}
