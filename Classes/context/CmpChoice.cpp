/*
 * Works out the user's own gender and age, then picks a group of other users to compare with from
 * the statistics available. initMyGndrAge has to run before choose, which prefers the user's
 * gender when it has data. The picker methods translate between row numbers and the chosen gender
 * and age range; the age rows come from cmpAges, which follows cmpGender_. Gender codes are 0
 * male, 1 female and, for the comparison, 2 both.
 */
#include "Classes/context/CmpChoice.h"

#include <algorithm>
#include <charconv>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/ComparisonStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Clock.h"

namespace {

constexpr int kCmpChoiceGenderIdn = 1001, kCmpChoiceBirthdayIdn = 1000;
constexpr int kCmpChoiceDefaultAge = 30;

}  // namespace

void CmpChoice::initMyGndrAge(const KVScreenContext& ctx) {
    const auto user = ctx.data.openProfile();
    KVModel* kv = ctx.data.kv();
    const int lang = ctx.ui.lang();
    // Without a profile the gender is 2, not given, which sends the next step to the gender
    // measurement: 1 there is female, anything else male.
    gender_ = user ? user->gender : 2;
    if (gender_ != 0 && gender_ != 1)
        gender_ = kv && MsrProfile::defMsr(kv->measurements(), kCmpChoiceGenderIdn, lang)->val == 1
                      ? 1
                      : 0;
    // An age of 0 or less counts as unknown, so the birthday measurement is tried next and the
    // default age last.
    age_ = user ? static_cast<int>(user->age) : 0;
    if (age_ <= 0 && kv) {
        const double birthday =
            MsrProfile::defMsr(kv->measurements(), kCmpChoiceBirthdayIdn, lang)->val;
        if (birthday != 0)
            age_ = static_cast<int>(WsUtils::ageFromBirthday(birthday, fnd::clock().now()));
    }
    if (age_ <= 0) age_ = kCmpChoiceDefaultAge;
}

void CmpChoice::clear() {
    genders_.clear();
    agesM_.clear();
    agesF_.clear();
    agesMF_.clear();
}

bool CmpChoice::choose(const std::vector<int>& genders,
                       const std::function<std::vector<int>(int)>& ages) {
    // Empties the old lists first, as a gender that is no longer listed would otherwise keep its
    // age ranges. The chosen gender and age are not reset, so they belong to the new data only
    // after a true return.
    clear();
    genders_ = genders;
    if (genders_.empty()) return false;
    cmpGender_ = std::find(genders_.begin(), genders_.end(), gender_) != genders_.end()
                     ? gender_
                     : genders_.front();
    for (int g : genders_) (g == 1 ? agesF_ : agesM_) = ages(g);
    if (genders_.size() > 1) agesMF_ = united(agesM_, agesF_);
    // The first range becomes the choice, so the order in which the callback returns the ranges
    // decides which one that is.
    if (!cmpAges().empty()) cmpAge_ = cmpAges().front();
    return true;
}

const std::vector<int>& CmpChoice::cmpAges() const {
    return cmpGender_ == 2 ? agesMF_ : cmpGender_ == 1 ? agesF_ : agesM_;
}

std::vector<int> CmpChoice::united(const std::vector<int>& a, const std::vector<int>& b) {
    std::vector<int> out;
    // Walking the indexes instead of the lists gives ascending order without duplicates: {3, 12}
    // and {12, 5} become {3, 5, 12}.
    for (int i = 0; i < kAgeRanges; ++i)
        if (std::count(a.begin(), a.end(), i) || std::count(b.begin(), b.end(), i))
            out.push_back(i);
    return out;
}

CmpValueMap CmpChoice::merged(const CmpValueMap& a, const CmpValueMap& b) {
    CmpValueMap out = a;
    // A value found only in b starts at 0, so {80: 2} and {80: 3, 90: 1} give {80: 5, 90: 1}.
    for (const auto& [value, count] : b) out[value] += count;
    return out;
}

std::vector<std::string> CmpChoice::genderRows() const {
    std::vector<std::string> rows;
    for (int g : genders_) rows.push_back(fnd::localized(g == 1 ? "msrFemale" : "msrMale"));
    if (genders_.size() > 1) rows.push_back(fnd::localized("msrMF"));
    return rows;
}

int CmpChoice::genderRow() const {
    // The row for both genders follows the single ones, so its number equals their count: row 2
    // for two genders.
    if (cmpGender_ == 2) return static_cast<int>(genders_.size());
    const auto it = std::find(genders_.begin(), genders_.end(), cmpGender_);
    return it == genders_.end() ? 0 : static_cast<int>(it - genders_.begin());
}

std::vector<std::string> CmpChoice::ageRows() const {
    std::vector<std::string> rows;
    for (int index : cmpAges()) rows.push_back(ageRandeToStr(index, false));
    return rows;
}

int CmpChoice::ageRow() const {
    const auto& ages = cmpAges();
    const auto it = std::find(ages.begin(), ages.end(), cmpAge_);
    return it == ages.end() ? 0 : static_cast<int>(it - ages.begin());
}

void CmpChoice::pickGender(int row) {
    const int count = static_cast<int>(genders_.size());
    // A row equal to the count means both genders and exists only when two have data. Rows outside
    // the list leave the choice as it is.
    if (row < 0 || row > count || (row == count && count < 2)) return;
    cmpGender_ = row < count ? genders_[static_cast<size_t>(row)] : 2;
    // The new gender may lack the range chosen before, so the choice restarts at its first one.
    if (!cmpAges().empty()) cmpAge_ = cmpAges().front();
}

void CmpChoice::pickAge(int row) {
    const auto& ages = cmpAges();
    if (row >= 0 && row < static_cast<int>(ages.size())) cmpAge_ = ages[static_cast<size_t>(row)];
}

std::vector<std::string> CmpChoice::rows(int component) const {
    return component == 0 ? genderRows() : ageRows();
}

bool CmpChoice::pick(int row, int component) {
    if (component != 0) {
        pickAge(row);
        return false;
    }
    pickGender(row);
    return true;
}

std::string CmpChoice::ageRandeToStr(int index, bool yo) {
    // Index 39 and anything outside the list read as all ages, so only 0 to 38 are looked up as a
    // range.
    if (index >= kAllAges || index < 0) return fnd::localized("srvStatsAllAges");
    const auto [from, to] = ComparisonStore::cmpAgeRange(index);
    return std::to_string(from) + "-" + std::to_string(to) +
           (yo ? " " + fnd::localized("yo") : std::string());
}

std::string CmpChoice::cmpGndrAgeText() const {
    const char* key = cmpGender_ == 2 ? "msrMF" : cmpGender_ == 1 ? "msrFemale" : "msrMale";
    return fnd::localized(key) + ", " + ageRandeToStr(cmpAge_, true);
}

std::string CmpChoice::myGenderText() const {
    return fnd::localized(gender_ == 1 ? "msrFemale" : "msrMale");
}

std::string CmpChoice::myAgeText() const {
    return std::to_string(age_) + " " + fnd::localized("yo");
}

std::array<double, 3> CmpChoice::triple(std::string_view text) {
    std::array<double, 3> out{};
    for (size_t i = 0; i < out.size() && !text.empty(); ++i) {
        const size_t end = text.find('~');
        const std::string_view part = text.substr(0, end);
        double v = 0;
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // A part counts only when it is a number to its very end: "60~x~75.5" gives {60, 0, 75.5},
        // and "70kg" gives 0.
        if (ec == std::errc() && ptr == part.data() + part.size()) out[i] = v;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}
