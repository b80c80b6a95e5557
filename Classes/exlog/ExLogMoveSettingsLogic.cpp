/*
 * Decides what the move settings list shows and what a choice in it means. The constructor fixes
 * which kinds of section exist, `sectionType` turns an index into a kind, and `moveForSection`
 * finds the move that a maximum section speaks of. The estimated and actual maximums are then
 * built from that move and its exercise's history. Weights stay in kilograms until a text is made,
 * where `wgtunit` 0 turns them into pounds.
 */
#include "Classes/exlog/ExLogMoveSettingsLogic.h"

#include <algorithm>

#include "Classes/entities/AppShared.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogDates.h"
#include "Platform/foundation/Bundle.h"

namespace {

// Kilograms divided by this give pounds: 100 kg becomes about 220.5 lb.
constexpr double kMoveSettingsKgPerLb = 0.45359237;

std::string moveSettingsNum(double v) {
    return WsUtils::doubleNot0ToLocalizedStr(v, 1, false);
}

}  // namespace

ExLogMoveSettingsLogic::ExLogMoveSettingsLogic(const CDay* day, std::shared_ptr<WMove> move,
                                               std::map<int, MoveList> history,
                                               std::vector<DatedVals> actOrms,
                                               std::function<double(double)> bdyWgtForDate,
                                               std::int32_t ormMaxReps, bool isWk)
    : day_(day),
      wmove_(std::move(move)),
      history_(std::move(history)),
      actOrms_(std::move(actOrms)),
      bdyWgtForDate_(std::move(bdyWgtForDate)),
      ormMaxReps_(ormMaxReps),
      isWk_(isWk) {
    // Without a move the superset and maximum flags stay false, so only the workout section can
    // remain.
    if (!wmove_) return;
    isSupSet_ = wmove_->supset != 0;
    if (day_) supsetStats_ = day_->querySupsetMove(wmove_.get());
    // Judged on the opened move alone; either the weight or the body bit is enough. In a superset
    // the answer then holds for all its moves.
    isORM_ = wmove_->ex && wmove_->ex->getExType() == 2 &&
             (wmove_->actLogVals & (LogVal::Weight | LogVal::Body)) != 0;
}

// A superset of three moves with maximums, opened in a workout, has 1 + 1 + 3 = 5 sections; a
// single move with maximums outside a workout has 1.
int ExLogMoveSettingsLogic::sectionCount() const {
    int n = (isSupSet_ ? 1 : 0) + (isWk_ ? 1 : 0);
    if (isORM_) n += isSupSet_ ? supsetStats_.movesCount : 1;
    return n;
}

// The order is fixed: superset, workout, maximums. An index past the first two kinds is taken for
// a maximum without a range check, so callers must keep to `sectionCount`.
ExLogMoveSettingsLogic::SectionType ExLogMoveSettingsLogic::sectionType(int section) const {
    if (isSupSet_ && section == 0) return kSuperset;
    if (isWk_ && section == (isSupSet_ ? 1 : 0)) return kWorkout;
    return kMax;
}

int ExLogMoveSettingsLogic::rowCount(int section) const {
    switch (sectionType(section)) {
        case kSuperset:
            return 1;
        case kWorkout:
            return 3;
        case kMax:
            return 2;
    }
    return 0;
}

double ExLogMoveSettingsLogic::headerHeight(int section) const {
    return sectionType(section) == kMax && isSupSet_ ? 42 : 30;
}

// Meant for supersets only, where one or two sections come before the maximums. In a workout, with
// the superset starting at move 4, section 3 gives 4 + (3 - 2) = 5. Earlier sections are clamped
// to the first move.
int ExLogMoveSettingsLogic::maxSectionIndex(int section) const {
    const int k = std::max(0, section - (isWk_ ? 2 : 1));
    return supsetStats_.firstMoveInd + k;
}

// Falls back to the opened move when there is no superset, no day list or no such index, so the
// result is null only if a stored pointer is.
std::shared_ptr<WMove> ExLogMoveSettingsLogic::moveForSection(int section) const {
    if (!isSupSet_ || !day_ || !day_->moves) return wmove_;
    const int i = maxSectionIndex(section);
    if (i < 0 || i >= static_cast<int>(day_->moves->size())) return wmove_;
    return (*day_->moves)[static_cast<size_t>(i)];
}

std::string ExLogMoveSettingsLogic::headerText(int section) const {
    switch (sectionType(section)) {
        case kSuperset:
            return fnd::localized("Supersets");
        case kWorkout:
            return fnd::localized("Workout");
        case kMax:
            break;
    }
    if (!isSupSet_) return AppShared::exStatName(0, false);
    std::string name;
    const int i = maxSectionIndex(section);
    if (day_ && day_->moves && i >= 0 && i < static_cast<int>(day_->moves->size())) {
        const auto& m = (*day_->moves)[static_cast<size_t>(i)];
        if (m->ex) name = m->ex->getName();
    }
    return AppShared::exStatName(0, true) + ": " + name;
}

bool ExLogMoveSettingsLogic::restOn() const {
    return wmove_ && wmove_->supsetOpt == 1;
}

void ExLogMoveSettingsLogic::setRest(bool on) {
    if (!wmove_) return;
    // Written to the shared move at once. `changed_` stays true even if the switch is turned back,
    // and `code_` is left as it was.
    wmove_->supsetOpt = on ? 1 : 0;
    changed_ = true;
}

void ExLogMoveSettingsLogic::chooseWorkoutRow(int row) {
    if (row < 0 || row > 2) return;
    changed_ = true;
    // Rows 0, 1 and 2 become `kInsert`, `kReplace` and `kFinish`, so the row order and the enum
    // must change together.
    code_ = row + 1;
}

bool ExLogMoveSettingsLogic::chooseActual(int section) {
    auto m = moveForSection(section);
    if (!m || historyOf(*m).empty()) return false;
    changed_ = true;
    code_ = kActual;
    // In a superset the chosen section may belong to another move than the opened one; `wmove()`
    // must then name the chosen move.
    if (isSupSet_) wmove_ = m;
    return true;
}

const ExLogMoveSettingsLogic::MoveList& ExLogMoveSettingsLogic::historyOf(const WMove& move) const {
    // A lasting empty list, so that a reference can be returned when the move has no exercise or
    // no history.
    static const MoveList none;
    if (!move.ex) return none;
    auto it = history_.find(move.ex->getIdn());
    return it == history_.end() ? none : it->second;
}

std::string ExLogMoveSettingsLogic::show1RM(double value, bool wgtx2, double share,
                                            const std::string& unit) {
    // The body's share goes before doubling. A value of 120 with a share of 56 reads "56+64"; with
    // a value of 50 the rest is -6 and brings its own sign, so no plus is added.
    if (share > 0) {
        const double rest = value - share;
        return moveSettingsNum(share) + (rest >= 0 ? "+" : "") + moveSettingsNum(rest) + " " + unit;
    }
    if (wgtx2) return moveSettingsNum(value / 2) + "×2 " + unit;
    return moveSettingsNum(value) + " " + unit;
}

// The unit is taken from `unitMove`, so two maximums shown together can share one, while the body
// weight is that of the move's own date. `orm` already contains the body's share: 100 kg at 80 kg
// body weight and 50 percent reads "40+60".
std::string ExLogMoveSettingsLogic::show1RMForMove(const WMove& move, const WMove& unitMove) const {
    const bool lb = unitMove.wgtunit == 0;
    const std::string unit = fnd::localized(lb ? "lb" : "kg");
    const double v = lb ? move.orm / kMoveSettingsKgPerLb : move.orm;
    double share = 0;
    const double bw = bdyWgtForDate_ ? bdyWgtForDate_(move.date) : 0;
    if (bw > 0 && move.ex) {
        share = bw * move.ex->getBdyPcnt() / 100;
        if (lb) share /= kMoveSettingsKgPerLb;
    }
    return show1RM(v, move.ex && move.ex->getWgtx2(), share, unit);
}

ExLogMoveSettingsLogic::EstimTexts ExLogMoveSettingsLogic::estimTexts(int section) const {
    EstimTexts out;
    auto m = moveForSection(section);
    if (!m) return out;
    const bool performed = m->isPerformed();
    const double t = performed ? m->date : 0;
    std::shared_ptr<WMove> best;
    for (const auto& h : historyOf(*m)) {
        // A performed move must not compete with itself, so entries of its date are passed over.
        if (!h || h->date == t) continue;
        // Each entry is worked out with the body weight of its own day before `orm` is compared;
        // on a tie the earlier one in the list stays.
        h->calcStatsForBdyWgt(bdyWgtForDate_ ? bdyWgtForDate_(h->date) : 0, ormMaxReps_);
        if (!best || h->orm > best->orm) best = h;
    }
    // A move not yet performed borrows the unit of the best entry, so both texts can be compared.
    const WMove& unitMove = performed || !best ? *m : *best;
    if (best) {
        out.date = ExLogDates::shortDate(best->date);
        out.dateVal = show1RMForMove(*best, unitMove);
    }
    if (m->orm == 0) {
        out.today = "-";
    } else {
        out.today = show1RMForMove(*m, unitMove);
        out.todayRed = m->orm > 0;
    }
    return out;
}

ExLogMoveSettingsLogic::ActTexts ExLogMoveSettingsLogic::actTexts(int section) const {
    ActTexts out;
    auto m = moveForSection(section);
    if (!m || !m->ex) return out;
    // `actOrms_` counts from the superset's first move: day index 6 with a first index of 4 reads
    // record 2. Outside a superset it is record 0.
    size_t idx = 0;
    if (isSupSet_ && day_ && day_->moves)
        for (size_t i = 0; i < day_->moves->size(); ++i)
            if ((*day_->moves)[i] == m)
                idx = static_cast<size_t>(
                    std::max<int64_t>(0, static_cast<int64_t>(i) - supsetStats_.firstMoveInd));
    if (idx >= actOrms_.size()) return out;
    const DatedVals& record = actOrms_[idx];
    double value = record.getVals()[0];
    // For a `BodyLess` exercise the recorded figure counts against the body: 20 becomes -20, and
    // with a share of 60 the text is "60-20".
    if ((m->ex->getLogvals() & LogVal::BodyLess) != 0) value = -value;
    if (value == 0) return out;

    const auto& history = historyOf(*m);
    const WMove* unitMove = nullptr;
    // The unit is looked for in steps, each only if the one before found nothing: the performed
    // move, another entry of the record's date, the first entry with an actual maximum, then the
    // move itself.
    if (m->isPerformed()) unitMove = m.get();
    for (size_t i = 0; !unitMove && i < history.size(); ++i)
        if (history[i]->date == record.date && history[i] != m) unitMove = history[i].get();
    for (size_t i = 0; !unitMove && i < history.size(); ++i)
        if (history[i]->ormact != 0) unitMove = history[i].get();
    if (!unitMove) unitMove = m.get();

    const bool lb = unitMove->wgtunit == 0;
    double share = 0;
    const double bw = bdyWgtForDate_ ? bdyWgtForDate_(record.date) : 0;
    if (bw > 0) share = bw * m->ex->getBdyPcnt() / 100;
    if (lb) {
        share /= kMoveSettingsKgPerLb;
        value /= kMoveSettingsKgPerLb;
    }
    out.date = ExLogDates::shortDate(record.date);
    // Unlike `orm`, the record lacks the body's share, so it is added here and `show1RM` splits it
    // off again.
    out.val = show1RM(value + share, m->ex->getWgtx2(), share, fnd::localized(lb ? "lb" : "kg"));
    return out;
}
