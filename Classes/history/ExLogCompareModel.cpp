/*
 * Turns the stored comparison data and the user's own figures into what the comparison page and
 * its picker show. The current statistic steers nearly everything: its value kind, whether units
 * apply, which own values are used and which variables are read from the store. The constructor
 * settles the statistic, reads the own values and then counts their decimals, in that order.
 * openFile has to run before valueSet, as it opens the store and lets choice_ settle the gender
 * and age range that valueSet asks for.
 */
#include "Classes/history/ExLogCompareModel.h"

#include <algorithm>
#include <cstdio>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/ComparisonStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/history/HistoryPrefs.h"
#include "Classes/history/HistorySelection.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Clock.h"

namespace {

constexpr int kCmpWeightsExType = 2;

}  // namespace

// The position in the array is the picker row, so statRow and pickStat convert through it. Both
// lists must keep five entries, the count that statRows and pickStat use.
const std::array<int, 5>& ExLogCompareModel::statTypes(int exType) {
    static constexpr std::array<int, 5> kWeights{0, 4, 6, 12, 14};
    static constexpr std::array<int, 5> kOthers{16, 20, 24, 25, 26};
    return exType == kCmpWeightsExType ? kWeights : kOthers;
}

// The history's last statistic may come from an exercise of another type. With 16 remembered and
// an exercise of type 2, 16 is not among 0, 4, 6, 12 and 14, so the result is 0.
int ExLogCompareModel::validCmpStatsType(int statsType, int exType) {
    const auto& valid = statTypes(exType);
    return std::find(valid.begin(), valid.end(), statsType) != valid.end() ? statsType : valid[0];
}

// Goes by ranges, so numbers outside the compared lists get a kind too: 6 gives 0, 14 gives 5, 16
// gives 3, 20 gives 4 and 24 gives 5.
int ExLogCompareModel::msrTypeOf(int statsType) {
    if (statsType < 12) return 0;
    if (statsType < 16) return 5;
    if (statsType < 20) return 3;
    if (statsType < 24) return 4;
    return 5;
}

int ExLogCompareModel::defAgrOf(int statsType) {
    static constexpr std::array<int, 28> kDefAgr{1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1,
                                                 1, 1, 2, 0, 1, 2, 2, 0, 1, 2, 1, 2, 2, 2};
    // The statistic is the index; one outside the table gives 1, the highest. Among the compared
    // ones, 16, 20, 25 and 26 start with the average and the others with the highest.
    return statsType >= 0 && statsType < 28 ? kDefAgr[static_cast<size_t>(statsType)] : 1;
}

StatsDbl ExLogCompareModel::statsDblFromText(std::string_view text) {
    const auto v = CmpChoice::triple(text);
    StatsDbl s;
    s.min = v[0];
    s.max = v[1];
    s.avg = v[2];
    return s;
}

StatsInt ExLogCompareModel::statsIntFromText(std::string_view text) {
    const auto v = CmpChoice::triple(text);
    // Converting a double beyond the range of int32 is undefined, so the value is clamped first;
    // 2e9 lies just inside the limit of 2147483647. The cast drops the fraction: 72.6 becomes 72.
    auto whole = [](double d) { return static_cast<std::int32_t>(std::clamp(d, -2e9, 2e9)); };
    StatsInt s;
    s.min = whole(v[0]);
    s.max = whole(v[1]);
    s.avg = whole(v[2]);
    return s;
}

ExLogCompareModel::ExLogCompareModel(const KVScreenContext& context, const Exercise* exercise)
    : ctx_(context) {
    if (exercise != nullptr) {
        exId_ = exercise->getIdn();
        exType_ = exercise->getExType();
    }
    // Without an exercise the type stays 0 and the list for other types applies. setStatsType also
    // writes the checked statistic back to the history.
    setStatsType(validCmpStatsType(ctx_.open.history.state().lastExHistoryStatsType, exType_));
    initMyGndrAge();
    dtlLvl_ = ctx_.data.prefsRef().srvStatsMore;
    readOwnValues();
    adjustValFormat();
}

// Keeps the value kind and the convertable flag in step with the statistic; only kind 0 can be
// converted. The decimals are not touched, so adjustValFormat has to follow.
void ExLogCompareModel::setStatsType(int type) {
    statsType_ = type;
    msrType_ = msrTypeOf(type);
    convertable_ = msrType_ < 2;
    historySelection(ctx_.open.history).lastExHistoryStatsType = type;
}

void ExLogCompareModel::readOwnValues() {
    KVModel* kv = ctx_.data.kv();
    const std::string text =
        kv ? kv->comparison().cmpExOut(exId_, false, false).value_or("") : std::string();
    // The parts are views into text, which must live until the last of them has been parsed.
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    while (!rest.empty()) {
        // Empty parts keep their place: "7,,1~2~3" gives an empty part 1 and puts 1~2~3 into part
        // 2. Parts beyond the end read as empty and so as zeros.
        const size_t comma = rest.find(',');
        parts.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // The exercise's id first, then the ten statistics.
    auto part = [&parts](size_t i) { return i < parts.size() ? parts[i] : std::string_view(); };
    lastOrm_ = statsDblFromText(part(1));
    lastTtlwgt_ = statsDblFromText(part(2));
    lastMaxwgt_ = statsDblFromText(part(3));
    lastTtlrep_ = statsIntFromText(part(4));
    lastMaxrep_ = statsIntFromText(part(5));
    lastTtldst_ = statsDblFromText(part(6));
    lastTtltm_ = statsIntFromText(part(7));
    lastTtlcal_ = statsDblFromText(part(8));
    lastHravg_ = statsIntFromText(part(9));
    lastHrmax_ = statsIntFromText(part(10));
}

// Must name the statistics that ownStats takes from StatsDbl members. 24 belongs here although its
// value kind is 5, as its own values may have decimals.
bool ExLogCompareModel::isDbl() const {
    return statsType_ == 0 || statsType_ == 4 || statsType_ == 6 || statsType_ == 20 ||
           statsType_ == 24;
}

// Brings both kinds of stored statistics into one form, so the callers needn't tell them apart.
// Only lowest, highest and average are copied from the whole-number ones; a statistic that isn't
// listed gives a default StatsDbl.
StatsDbl ExLogCompareModel::ownStats() const {
    auto asDbl = [](const StatsInt& s) {
        StatsDbl d;
        d.min = s.min;
        d.max = s.max;
        d.avg = s.avg;
        return d;
    };
    switch (statsType_) {
        case 0:
            return lastOrm_;
        case 4:
            return lastTtlwgt_;
        case 6:
            return lastMaxwgt_;
        case 12:
            return asDbl(lastTtlrep_);
        case 14:
            return asDbl(lastMaxrep_);
        case 16:
            return asDbl(lastTtltm_);
        case 20:
            return lastTtldst_;
        case 24:
            return lastTtlcal_;
        case 25:
            return asDbl(lastHravg_);
        case 26:
            return asDbl(lastHrmax_);
        default:
            return {};
    }
}

void ExLogCompareModel::adjustValFormat() {
    maxPrecision_ = 0;
    if (!isDbl()) return;
    const StatsDbl s = ownStats();
    // The value with the most decimals decides for all three, so 60, 62.5 and 61.25 give 2. Three
    // or more are cut to 2. The count is made on the stored values, before ownValues converts
    // them.
    for (double v : {s.min, s.max, s.avg})
        maxPrecision_ = std::max(maxPrecision_, KVUtils::countDecPlaces(v));
    if (maxPrecision_ >= 3) maxPrecision_ = 2;
}

bool ExLogCompareModel::openFile() {
    KVModel* kv = ctx_.data.kv();
    // Cleared before the check, so this also happens when no user file is open.
    choice_.clear();
    if (!kv) return false;
    kv->comparison().cmpOpenDb(exId_);
    // Each statistic has three variables in a row, one per value kind. The genders and ages are
    // looked up by the first of them: statistic 4 asks for variable 12, while valueSet reads 12,
    // 13 and 14.
    const int var = statsType_ * 3;
    return choice_.choose(kv->comparison().cmpGendersForEx(exId_, var), [this, kv, var](int g) {
        return kv->comparison().cmpAgesForEx(exId_, var, g, choice_.age());
    });
}

void ExLogCompareModel::closeFile() {
    if (KVModel* kv = ctx_.data.kv()) kv->comparison().cmpCloseDb();
}

ExLogCompareModel::OwnValues ExLogCompareModel::ownValues() const {
    const StatsDbl s = ownStats();
    OwnValues v{s.min, s.max, s.avg, {}, {}, {}};
    // Statistic 16 is written as a time and returns early; its numbers stay in seconds.
    if (statsType_ == 16) {
        v.sLow = WsUtils::strHMOfSeconds(v.low, true, false);
        v.sHigh = WsUtils::strHMOfSeconds(v.high, true, false);
        v.sAvg = WsUtils::strHMOfSeconds(v.avg, true, false);
        return v;
    }
    // The numbers themselves are converted and the texts made from them afterwards, so both are in
    // the selected units.
    if (convertable_)
        for (double* d : {&v.low, &v.high, &v.avg})
            *d = Msr::metricVal(*d, msrType_, selectedUnits_);
    v.sLow = WsUtils::doubleToLocalizedStr(v.low, maxPrecision_, true);
    v.sHigh = WsUtils::doubleToLocalizedStr(v.high, maxPrecision_, true);
    v.sAvg = WsUtils::doubleToLocalizedStr(v.avg, maxPrecision_, true);
    return v;
}

std::optional<ExLogCompareModel::ValueSet> ExLogCompareModel::valueSet() const {
    // The total distance is never compared: the page says there is no data.
    if (statsType_ == 20) return std::nullopt;
    // Without an open user file the result is still a full set: three kinds with seven maps each,
    // all empty. That differs from the missing set returned for statistic 20.
    KVModel* kv = ctx_.data.kv();
    ValueSet set;
    for (int k = 0; k < kKinds; ++k) {
        auto& maps = set[static_cast<size_t>(k)];
        const int var = statsType_ * 3 + k;
        ValueMap all;
        for (int team = 0; team < kTeams; ++team) {
            ValueMap map;
            if (kv) {
                map =
                    choice_.cmpGender() == 2
                        ? merged(
                              kv->comparison().cmpValsForEx(exId_, var, 0, team, choice_.cmpAge()),
                              kv->comparison().cmpValsForEx(exId_, var, 1, team, choice_.cmpAge()))
                        : kv->comparison().cmpValsForEx(exId_, var, choice_.cmpGender(), team,
                                                        choice_.cmpAge());
            }
            if (selectedUnits_ == 0 && convertable_) {
                ValueMap pounds;
                // Converts the keys and keeps the counts. Adding instead of assigning matters when
                // two stored values turn into the same number of pounds. This comes before the
                // merge below, so the total is in pounds as well.
                for (const auto& [value, count] : map)
                    pounds[Msr::metricVal(value, msrType_, 0)] += count;
                map = std::move(pounds);
            }
            all = merged(all, map);
            maps.push_back(std::move(map));
        }
        // The total goes in last, so the index of a team's map is the team's number and the total
        // is at index 6.
        maps.push_back(std::move(all));
    }
    return set;
}

std::string ExLogCompareModel::statName(int n, bool shrt) const {
    return exType_ == kCmpWeightsExType ? AppShared::cmpWgtExStatName(n, shrt)
                                        : AppShared::cmpCarExStatName(n, shrt);
}

std::vector<std::string> ExLogCompareModel::statRows() const {
    std::vector<std::string> rows;
    for (int n = 0; n < 5; ++n) rows.push_back(statName(n, false));
    return rows;
}

int ExLogCompareModel::statRow() const {
    const auto& types = statTypes(exType_);
    const auto it = std::find(types.begin(), types.end(), statsType_);
    // A statistic outside the list shows as row 0. For an exercise that isn't of type 2, statistic
    // 24 is row 2.
    return it == types.end() ? 0 : static_cast<int>(it - types.begin());
}

void ExLogCompareModel::pickStat(int row) {
    // A row outside the list leaves the statistic as it was.
    if (row < 0 || row >= 5) return;
    setStatsType(statTypes(exType_)[static_cast<size_t>(row)]);
}

void ExLogCompareModel::toggleMore() {
    // A level above 1 goes to 1 and any other to 2, so the preferences hold 1 or 2 after the first
    // switch, whatever was loaded before.
    dtlLvl_ = dtlLvl_ > 1 ? 1 : 2;
    historyPrefs(ctx_.data).srvStatsMore = dtlLvl_;
    ctx_.data.prefsSave();
}

std::string ExLogCompareModel::statShortName() const {
    return statName(statRow(), true);
}

std::string ExLogCompareModel::statLongName() const {
    return statName(statRow(), false);
}

bool ExLogCompareModel::showsUnits() const {
    // Statistics 12 and 14 of a weights exercise are counts, so the switch is hidden for them.
    return exType_ == kCmpWeightsExType &&
           (statsType_ == 0 || statsType_ == 4 || statsType_ == 5 || statsType_ == 6);
}
