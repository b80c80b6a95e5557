/*
 * Holds the year log of one measurement and the month and day rows made from it, and carries out
 * deletions. loadYear reads the logs for the left, right and average side and derives months_ from
 * the one being shown; expand then opens months, and initTableArray flattens the result into
 * rows_. Each change of year, side or open month has to end with initTableArray, or rows_ no
 * longer matches months_. Removed days wait in deleted_ until applyDeletes writes them, after
 * which everything is read again.
 */
#include "Classes/measure/MsrLogDatesLogic.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/LogDay.h"
#include "Classes/entities/LogMonth.h"
#include "Classes/entities/Msr.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"

namespace {

constexpr int kMsrLogWeight = 0;
constexpr int kMsrLogTape = 18;
constexpr int kMsrLogManual = 100;
constexpr int kMsrLogLastMethod = 105;
constexpr int kMsrLogFirstSite = 200;
constexpr int kMsrLogLastSite = 207;
constexpr int kMsrLogGender = 1001;
constexpr double kMsrLogDay = 86400;

// Both ends of each range count: 18, 100 to 105 and 200 to 207 are body fat, while 106 and 199 are
// not.
bool msrLogIsFat(int idn) {
    return idn == kMsrLogTape || (idn >= kMsrLogManual && idn <= kMsrLogLastMethod) ||
           (idn >= kMsrLogFirstSite && idn <= kMsrLogLastSite);
}

}  // namespace

MsrLogDatesLogic::MsrLogDatesLogic(const KVScreenContext& context, int msrIdn, int side)
    : MsrHistoryLogic(context, msrIdn, side) {
    isFat_ = msrLogIsFat(msrIdn);
    const KVPrefsStruct& prefs = ctx_.data.prefsRef();
    readOnly_ = msrIdn == 2010 || msrIdn == 2011 || prefs.fileId == KVPrefs::kFriendSlot;
    // Needed before loadYear, which orders the months by it.
    recentFirst_ = prefs.scrRecentFirst;
    if (KVModel* kv = ctx_.data.kv()) cacheBounds_ = kv->measurements().msrCacheBounds();

    const fnd::Calendar cal = fnd::Calendar::current();
    const double now = fnd::mainLoop().now();
    const auto today = cal.components(now);
    year_ = today.year;
    todayMonth_ = today.month;

    // The only load that picks the units. Later ones pass false, so a choice made by the user
    // survives a change of year or side.
    loadYear(true);
    expand(todayMonth_);
    initTableArray();
}

// ---------------------------------------------------------------- the year

const MsrLog& MsrLogDatesLogic::currentLog() const {
    return side_ == kAverage ? rawA_ : side_ == kRight ? rawR_ : rawL_;
}

void MsrLogDatesLogic::loadYear(bool initUnits) {
    // Cleared first, so that without a model the year is simply empty and does not keep the
    // entries of the previous one.
    rawL_.clear();
    rawR_.clear();
    rawA_.clear();
    KVModel* kv = ctx_.data.kv();
    if (kv) kv->measurements().msrlogForYear(msrIdn_, year_, rawL_, &rawR_, &rawA_);
    const auto& log = currentLog();
    if (initUnits) {
        // The last entry of the log decides: a third number that rounds to 0 gives units 0,
        // anything else gives 1. An empty log falls back to the profile's default, or to 1 without
        // a model.
        if (!log.empty())
            units_ = std::lround(log.back().getVals()[2]) == 0 ? 0 : 1;
        else
            units_ = kv ? MsrProfile::defMetricOrImperial(kv->measurements(), ctx_.ui.lang()) : 1;
    }
    months_ = LogMonthRows::monthsWithEntries(year_, recentFirst_, log);
}

void MsrLogDatesLogic::expand(int number) {
    LogMonthRows::expand(months_, number, currentLog(), recentFirst_);
}

void MsrLogDatesLogic::initTableArray() {
    // Days taken out but not yet written are forgotten here, so pending deletions have to be
    // applied before the rows are rebuilt.
    deleted_.clear();
    rows_.build(months_);
}

void MsrLogDatesLogic::switchYear(int segment) {
    // Segment 0 goes back and 2 goes forward, so 2024 becomes 2023 or 2025. Segment 1 keeps the
    // year and only reads it again.
    if (segment == 0) --year_;
    if (segment == 2) ++year_;
    loadYear(false);
    // The current calendar month is the one opened, whichever year is shown.
    expand(todayMonth_);
    initTableArray();
}

void MsrLogDatesLogic::switchSide(int side) {
    if (!hasSides_) return;
    // Collected before loadYear replaces months_, so the same months can be opened again for the
    // other side.
    const std::set<int> open = LogMonthRows::openMonths(months_);
    side_ = std::clamp(side, 0, 2);
    loadYear(false);
    for (int number : open) expand(number);
    initTableArray();
}

void MsrLogDatesLogic::reload() {
    LogMonthRows::reload(
        months_, todayMonth_, [this] { loadYear(false); }, [this](int number) { expand(number); });
    initTableArray();
}

bool MsrLogDatesLogic::toggleMonth(int row) {
    LogMonth* m = monthAt(row);
    if (!m) return false;
    LogMonthRows::toggle(*m, [this](int number) { expand(number); });
    initTableArray();
    return true;
}

// ---------------------------------------------------------------- rows

MsrLogDatesLogic::Kind MsrLogDatesLogic::kindAt(int row) const {
    // A row that does not exist also counts as Month, so callers still have to check monthAt for
    // null.
    return dayAt(row) ? Kind::Day : Kind::Month;
}

LogMonth* MsrLogDatesLogic::monthAt(int row) const {
    return rows_.monthAt(row);
}

LogDay* MsrLogDatesLogic::dayAt(int row) const {
    return rows_.dayAt(row);
}

MsrLogDatesLogic::DayTexts MsrLogDatesLogic::dayTexts(int row) const {
    DayTexts texts;
    const LogDay* day = dayAt(row);
    const DatedVals* entry = day ? day->loggedValue() : nullptr;
    // Without a logged value all texts stay empty, the image name included.
    if (!entry) return texts;
    texts.dayOfMonth = fnd::DateFormatter::withPattern("d").format(day->date);
    texts.weekday = fnd::DateFormatter::withPattern("EEE").format(day->date);
    const double value = converted(entry->getVals()[1]);
    texts.value = valueText(value);
    const auto goal = currentGoal();
    // A goal date of 0 means no goal, and the distance stays empty. Both numbers are converted
    // before subtracting, and the sign is dropped: with a goal of 70, both 72.5 and 67.5 are 2.5
    // away.
    if (goal.dt != 0) texts.distance = valueText(std::fabs(converted(goal.val) - value));
    if (entry->getVals()[3] != 0) {
        // The start belongs to the range and the end does not: an entry dated exactly
        // cacheBounds_.to gets "TPicHK.png".
        const bool cached = entry->date >= cacheBounds_.from && entry->date < cacheBounds_.to;
        texts.sourceImage = cached ? "TPicHKAct.png" : "TPicHK.png";
    }
    return texts;
}

std::string MsrLogDatesLogic::monthGoalText(int row) const {
    const LogMonth* m = monthAt(row);
    // The caption appears only over an open month, where the distances it describes are visible.
    if (!m || !m->expanded || currentGoal().dt == 0) return {};
    return fnd::localized("msrGoalRemains");
}

// ---------------------------------------------------------------- values

int MsrLogDatesLogic::fatMethodAt(double date) const {
    // Numbers below 200 already name the method, so 103 gives 103. From 200 on it is a single
    // site, and the method has to be found.
    if (msrIdn_ < kMsrLogFirstSite) return msrIdn_;
    KVModel* kv = ctx_.data.kv();
    if (!kv) return kMsrLogManual;
    const int gender = static_cast<int>(
        MsrProfile::defMsr(kv->measurements(), kMsrLogGender, ctx_.ui.lang())->val);
    for (const auto& msr : kv->measurements().msrAllFatMsrsSavedOn(date)) {
        // Only 101 to 105 are candidates; 100 is the fallback at the end.
        if (msr->idn <= kMsrLogManual || msr->idn > kMsrLogLastMethod) continue;
        const auto sites = Msr::msrsForFatMethod(msr->idn, gender);
        if (!sites) continue;
        // The first method saved on that date whose sites include this one wins. If 102 was saved
        // then and lists site 203, the result for 203 is 102; with no match it is 100.
        if (std::any_of(sites->begin(), sites->end(),
                        [this](const auto& site) { return site->idn == msrIdn_; }))
            return msr->idn;
    }
    return kMsrLogManual;
}

bool MsrLogDatesLogic::removeRow(int row) {
    auto day = rows_.takeDay(row);
    if (!day) return false;
    // The day moves from the rows to deleted_, and the store stays unchanged until applyDeletes.
    deleted_.push_back(std::move(day));
    return true;
}

MsrLogDatesLogic::DeletePlan MsrLogDatesLogic::deletePlan() const {
    DeletePlan plan;
    double first = 0, last = 0;
    for (const auto& day : deleted_) {
        plan.values.emplace_back(msrIdn_, day->date);
        // The other side is stored under the next number, so a measurement 10 with sides gives
        // deletions for 10 and 11 on the same date.
        if (hasSides_) plan.values.emplace_back(msrIdn_ + 1, day->date);
        // Here 0 stands for "not set yet", so the first day always sets both ends.
        if (first == 0 || day->date < first) first = day->date;
        if (last == 0 || day->date > last) last = day->date;
    }
    // Only weight needs its statistics worked out again. Deleted days at 1000000 and 1086400 give
    // the range 1000000 to 1172800, one day past the last.
    if (msrIdn_ == kMsrLogWeight)
        plan.recalc = deleted_.empty() ? TimeRange{0, 0} : TimeRange{first, last + kMsrLogDay};
    return plan;
}

void MsrLogDatesLogic::applyDeletes() {
    KVModel* kv = ctx_.data.kv();
    // Must be made before afterDeletes, which empties deleted_.
    const DeletePlan plan = deletePlan();
    if (kv) {
        for (const auto& [idn, date] : plan.values) {
            Msr msr;
            msr.idn = idn;
            msr.date = date;
            kv->measurements().msrDelete(msr);
        }
        if (plan.recalc)
            kv->maximums().recalcBdyWgtExStatsFromDate(plan.recalc->from, plan.recalc->to);
    }
    afterDeletes();
}

void MsrLogDatesLogic::deleteAllSavedWith(int row) {
    const LogDay* day = dayAt(row);
    KVModel* kv = ctx_.data.kv();
    if (!day || !kv) return;
    const double date = day->date;
    bool weight = false;
    for (const auto& msr : kv->measurements().msrAllFatMsrsSavedOn(date)) {
        kv->measurements().msrDelete(*msr);
        // Weight may be among the values saved on that date, and its statistics are recalculated
        // once after the loop, from a day before the date to a day after.
        weight = weight || msr->idn == kMsrLogWeight;
    }
    if (weight) kv->maximums().recalcBdyWgtExStatsFromDate(date - kMsrLogDay, date + kMsrLogDay);
    afterDeletes();
}

// Shared end of both ways of deleting. The rows are rebuilt from the changed store, and the health
// sync is asked for last, when the deletions are already in place.
void MsrLogDatesLogic::afterDeletes() {
    deleted_.clear();
    reload();
    ctx_.web.hkSyncMeasurements();
}
