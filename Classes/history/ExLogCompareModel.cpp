#include "Classes/history/ExLogCompareModel.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "Classes/data/KVModel.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/measure/MsrProfile.h"
#include "Classes/shell/KVAppData.h"
#include "Classes/shell/KVAppState.h"
#include "Classes/shell/KVPrefsStruct.h"
#include "Classes/shell/KVUiServices.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Clock.h"

namespace {

constexpr int kCmpWeightsExType = 2;
constexpr int kCmpGenderIdn = 1001, kCmpBirthdayIdn = 1000;
constexpr int kCmpDefaultAge = 30;

// The "~"-separated numbers of a text, three at most; what is missing or unreadable is 0.
std::array<double, 3> cmpTriple(std::string_view text) {
    std::array<double, 3> out{};
    for (size_t i = 0; i < out.size() && !text.empty(); ++i) {
        const size_t end = text.find('~');
        const std::string_view part = text.substr(0, end);
        double v = 0;
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        if (ec == std::errc() && ptr == part.data() + part.size()) out[i] = v;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace

const std::array<int, 5>& ExLogCompareModel::statTypes(int exType) {
    static constexpr std::array<int, 5> kWeights{0, 4, 6, 12, 14};
    static constexpr std::array<int, 5> kOthers{16, 20, 24, 25, 26};
    return exType == kCmpWeightsExType ? kWeights : kOthers;
}

int ExLogCompareModel::validCmpStatsType(int statsType, int exType) {
    const auto& valid = statTypes(exType);
    return std::find(valid.begin(), valid.end(), statsType) != valid.end() ? statsType : valid[0];
}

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
    return statsType >= 0 && statsType < 28 ? kDefAgr[static_cast<size_t>(statsType)] : 1;
}

StatsDbl ExLogCompareModel::statsDblFromText(std::string_view text) {
    const auto v = cmpTriple(text);
    StatsDbl s;
    s.min = v[0];
    s.max = v[1];
    s.avg = v[2];
    return s;
}

StatsInt ExLogCompareModel::statsIntFromText(std::string_view text) {
    const auto v = cmpTriple(text);
    auto whole = [](double d) { return static_cast<std::int32_t>(std::clamp(d, -2e9, 2e9)); };
    StatsInt s;
    s.min = whole(v[0]);
    s.max = whole(v[1]);
    s.avg = whole(v[2]);
    return s;
}

std::string ExLogCompareModel::ageRandeToStr(int index, bool yo) {
    if (index >= kAllAges || index < 0) return fnd::localized("srvStatsAllAges");
    const auto [from, to] = KVModel::cmpAgeRange(index);
    return std::to_string(from) + "-" + std::to_string(to) +
           (yo ? " " + fnd::localized("yo") : std::string());
}

ExLogCompareModel::ValueMap ExLogCompareModel::merged(const ValueMap& a, const ValueMap& b) {
    ValueMap out = a;
    for (const auto& [value, count] : b) out[value] += count;
    return out;
}

ExLogCompareModel::ExLogCompareModel(const KVScreenContext& context) : ctx_(context) {
    if (const auto& ex = ctx_.data.state().exercise) {
        exId_ = ex->getIdn();
        exType_ = ex->getExType();
    }
    setStatsType(validCmpStatsType(ctx_.data.state().lastExHistoryStatsType, exType_));
    initMyGndrAge();
    dtlLvl_ = ctx_.data.prefsRef().srvStatsMore;
    readOwnValues();
    adjustValFormat();
}

const std::vector<int>& ExLogCompareModel::cmpAges() const {
    return cmpGender_ == 2 ? agesMF_ : cmpGender_ == 1 ? agesF_ : agesM_;
}

void ExLogCompareModel::setStatsType(int type) {
    statsType_ = type;
    msrType_ = msrTypeOf(type);
    convertable_ = msrType_ < 2;
    ctx_.data.state().lastExHistoryStatsType = type;
}

void ExLogCompareModel::initMyGndrAge() {
    std::shared_ptr<KVUserInfo> user;
    const int fileId = ctx_.data.prefsRef().fileId;
    if (fileId >= 0 && fileId < KVPrefs::kUserSlots)
        user = ctx_.data.userInfosRef()[static_cast<size_t>(fileId)];
    KVModel* kv = ctx_.data.kv();
    const int lang = ctx_.ui.lang();
    gender_ = user ? user->gender : 2;
    if (gender_ != 0 && gender_ != 1)
        gender_ = kv && MsrProfile::defMsr(*kv, kCmpGenderIdn, lang)->val == 1 ? 1 : 0;
    age_ = user ? static_cast<int>(user->age) : 0;
    if (age_ <= 0 && kv) {
        const double birthday = MsrProfile::defMsr(*kv, kCmpBirthdayIdn, lang)->val;
        if (birthday != 0)
            age_ = static_cast<int>(WsUtils::ageFromBirthday(birthday, fnd::clock().now()));
    }
    if (age_ <= 0) age_ = kCmpDefaultAge;
}

void ExLogCompareModel::readOwnValues() {
    KVModel* kv = ctx_.data.kv();
    const std::string text = kv ? kv->cmpExOut(exId_, false, false).value_or("") : std::string();
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    while (!rest.empty()) {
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

bool ExLogCompareModel::isDbl() const {
    return statsType_ == 0 || statsType_ == 4 || statsType_ == 6 || statsType_ == 20 ||
           statsType_ == 24;
}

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
    for (double v : {s.min, s.max, s.avg})
        maxPrecision_ = std::max(maxPrecision_, KVUtils::countDecPlaces(v));
    if (maxPrecision_ >= 3) maxPrecision_ = 2;
}

bool ExLogCompareModel::openFile() {
    KVModel* kv = ctx_.data.kv();
    genders_.clear();
    agesM_.clear();
    agesF_.clear();
    agesMF_.clear();
    if (!kv) return false;
    kv->cmpOpenDb(exId_);
    const int var = statsType_ * 3;
    genders_ = kv->cmpGendersForEx(exId_, var);
    if (genders_.empty()) return false;
    cmpGender_ = std::find(genders_.begin(), genders_.end(), gender_) != genders_.end()
                     ? gender_
                     : genders_.front();
    for (int g : genders_) (g == 1 ? agesF_ : agesM_) = kv->cmpAgesForEx(exId_, var, g, age_);
    if (genders_.size() > 1) {
        for (int i = 0; i < kAgeRanges; ++i)
            if (std::count(agesM_.begin(), agesM_.end(), i) ||
                std::count(agesF_.begin(), agesF_.end(), i))
                agesMF_.push_back(i);
    }
    if (!cmpAges().empty()) cmpAge_ = cmpAges().front();
    return true;
}

void ExLogCompareModel::closeFile() {
    if (KVModel* kv = ctx_.data.kv()) kv->cmpCloseDb();
}

ExLogCompareModel::OwnValues ExLogCompareModel::ownValues() const {
    const StatsDbl s = ownStats();
    OwnValues v{s.min, s.max, s.avg, {}, {}, {}};
    if (statsType_ == 16) {
        v.sLow = WsUtils::strHMOfSeconds(v.low, true, false);
        v.sHigh = WsUtils::strHMOfSeconds(v.high, true, false);
        v.sAvg = WsUtils::strHMOfSeconds(v.avg, true, false);
        return v;
    }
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
    KVModel* kv = ctx_.data.kv();
    ValueSet set;
    for (int k = 0; k < kKinds; ++k) {
        auto& maps = set[static_cast<size_t>(k)];
        const int var = statsType_ * 3 + k;
        ValueMap all;
        for (int team = 0; team < kTeams; ++team) {
            ValueMap map;
            if (kv) {
                map = cmpGender_ == 2 ? merged(kv->cmpValsForEx(exId_, var, 0, team, cmpAge_),
                                               kv->cmpValsForEx(exId_, var, 1, team, cmpAge_))
                                      : kv->cmpValsForEx(exId_, var, cmpGender_, team, cmpAge_);
            }
            if (selectedUnits_ == 0 && convertable_) {
                ValueMap pounds;
                for (const auto& [value, count] : map)
                    pounds[Msr::metricVal(value, msrType_, 0)] += count;
                map = std::move(pounds);
            }
            all = merged(all, map);
            maps.push_back(std::move(map));
        }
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
    return it == types.end() ? 0 : static_cast<int>(it - types.begin());
}

void ExLogCompareModel::pickStat(int row) {
    if (row < 0 || row >= 5) return;
    setStatsType(statTypes(exType_)[static_cast<size_t>(row)]);
}

std::vector<std::string> ExLogCompareModel::genderRows() const {
    std::vector<std::string> rows;
    for (int g : genders_) rows.push_back(fnd::localized(g == 1 ? "msrFemale" : "msrMale"));
    if (genders_.size() > 1) rows.push_back(fnd::localized("msrMF"));
    return rows;
}

int ExLogCompareModel::genderRow() const {
    if (cmpGender_ == 2) return static_cast<int>(genders_.size());
    const auto it = std::find(genders_.begin(), genders_.end(), cmpGender_);
    return it == genders_.end() ? 0 : static_cast<int>(it - genders_.begin());
}

std::vector<std::string> ExLogCompareModel::ageRows() const {
    std::vector<std::string> rows;
    for (int index : cmpAges()) rows.push_back(ageRandeToStr(index, false));
    return rows;
}

int ExLogCompareModel::ageRow() const {
    const auto& ages = cmpAges();
    const auto it = std::find(ages.begin(), ages.end(), cmpAge_);
    return it == ages.end() ? 0 : static_cast<int>(it - ages.begin());
}

void ExLogCompareModel::pickGender(int row) {
    if (row < 0 || row > static_cast<int>(genders_.size())) return;
    if (row == static_cast<int>(genders_.size()) && genders_.size() < 2) return;
    cmpGender_ = row < static_cast<int>(genders_.size()) ? genders_[static_cast<size_t>(row)] : 2;
    if (!cmpAges().empty()) cmpAge_ = cmpAges().front();
}

void ExLogCompareModel::pickAge(int row) {
    const auto& ages = cmpAges();
    if (row >= 0 && row < static_cast<int>(ages.size())) cmpAge_ = ages[static_cast<size_t>(row)];
}

void ExLogCompareModel::toggleMore() {
    dtlLvl_ = dtlLvl_ > 1 ? 1 : 2;
    ctx_.data.prefsRef().srvStatsMore = dtlLvl_;
    ctx_.data.prefsSave();
}

std::string ExLogCompareModel::statShortName() const {
    return statName(statRow(), true);
}

std::string ExLogCompareModel::statLongName() const {
    return statName(statRow(), false);
}

std::string ExLogCompareModel::cmpGndrAgeText() const {
    const char* key = cmpGender_ == 2 ? "msrMF" : cmpGender_ == 1 ? "msrFemale" : "msrMale";
    return fnd::localized(key) + ", " + ageRandeToStr(cmpAge_, true);
}

std::string ExLogCompareModel::myGenderText() const {
    return fnd::localized(gender_ == 1 ? "msrFemale" : "msrMale");
}

std::string ExLogCompareModel::myAgeText() const {
    return std::to_string(age_) + " " + fnd::localized("yo");
}

bool ExLogCompareModel::showsUnits() const {
    return exType_ == kCmpWeightsExType &&
           (statsType_ == 0 || statsType_ == 4 || statsType_ == 5 || statsType_ == 6);
}
