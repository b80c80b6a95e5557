#include "Classes/calc/FatDayLogic.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Classes/calc/CalcFormulas.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/HtmlText.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"

namespace {

// A typed input, 0 when the form has none.
double inputOf(const std::map<int, double>& inputs, int idn) {
    auto it = inputs.find(idn);
    return it == inputs.end() ? 0.0 : it->second;
}

constexpr int kMethods[] = {FatDayLogic::kManual, FatDayLogic::kTape, 101, 102, 103, 104};
constexpr const char* kSkinfoldNames[] = {"DW4", "JP3", "JP4", "JP7"};

std::string numberText(double value) {
    return WsUtils::doubleNot0ToLocalizedStr(value, 1, false);
}

}  // namespace

FatDayLogic::FatDayLogic(const KVScreenContext& context, Opening o)
    : ctx_(context),
      form_(context),
      method_(o.method),
      dtPerformed_(o.dt),
      curDtPerformed_(o.dt),
      units_(o.units),
      gender_(o.gender),
      editing_(o.editing) {
    if (o.dt == 0) {
        KVModel* kv = ctx_.data.kv();
        curDtPerformed_ = kv ? kv->tdDate() : form_.todayMidnight();
    } else {
        form_.saveAlways();
    }
    if (units_ == kDefaultUnits) units_ = form_.defaultUnits();
}

int FatDayLogic::methodOfSegment(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kMethods))) return -1;
    return kMethods[index];
}

int FatDayLogic::segmentOfMethod(int method) {
    for (size_t i = 0; i < std::size(kMethods); ++i)
        if (kMethods[i] == method) return static_cast<int>(i);
    return -1;
}

std::string FatDayLogic::methodNameKey() const {
    if (method_ == kTape) return "msrFatTypeUSN";
    if (method_ == kManual) return "msrFatTypeM";
    if (method_ >= kSkinfoldFirst && method_ <= kSkinfoldLast)
        return std::string("msrFatTypeSF") + kSkinfoldNames[method_ - kSkinfoldFirst];
    return "msrFatTypeAvgS";
}

double FatDayLogic::methodPcnt(int method, int gender, double age,
                               const std::map<int, double>& inputs) {
    auto in = [&inputs](int idn) { return inputOf(inputs, idn); };
    if (method == kTape)
        return CalcFormulas::navyFatPcnt(gender, in(gender == 1 ? kWaist : kAbdomen), in(kHips),
                                         in(kNeck), in(CalcFormLogic::kHeightIdn));
    if (method == kManual) return CalcFormulas::clampPcnt(in(kManual));
    double sum = 0;
    for (int site = kFirstSite; site <= kLastSite; ++site) sum += in(site);
    return CalcFormulas::skinfoldPcnt(method, gender, age, sum);
}

bool FatDayLogic::neckIsSmaller(const std::map<int, double>& inputs) const {
    auto in = [&inputs](int idn) { return inputOf(inputs, idn); };
    const double around = gender_ == 1 ? in(kWaist) + in(kHips) : in(kAbdomen);
    return in(kNeck) < around;
}

// ---------------------------------------------------------------- loading

std::shared_ptr<Msr> FatDayLogic::loaded(int idn) const {
    auto it = origMsrs_.find(idn);
    return it == origMsrs_.end() ? nullptr : it->second;
}

double FatDayLogic::value(int idn) const {
    const auto msr = loaded(idn);
    return msr ? msr->val : 0;
}

std::optional<std::int64_t> FatDayLogic::age() const {
    const double birthday = value(CalcFormLogic::kBirthdayIdn);
    if (birthday == 0) return std::nullopt;
    return WsUtils::ageFromBirthday(birthday, curDtPerformed_);
}

double FatDayLogic::weightShown() const {
    const double kg = value(CalcFormLogic::kWeightIdn);
    return units_ == CalcFormulas::kImperial ? kg / CalcFormulas::kKgPerLb : kg;
}

std::vector<int> FatDayLogic::inputIds() const {
    std::vector<int> ids;
    if (auto list = Msr::msrsForFatMethod(method_, gender_ == 1 ? 1 : 0))
        for (size_t i = 1; i < list->size(); ++i) ids.push_back((*list)[i]->idn);
    return ids;
}

void FatDayLogic::loadData() {
    origMsrs_.clear();
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    const int lang = ctx_.ui.lang();
    auto gender = MsrProfile::defMsr(kv->measurements(), CalcFormLogic::kGenderIdn, lang);
    origMsrs_[gender->idn] = gender;
    const bool profileGender = gender_ == kProfileGender;
    if (profileGender) gender_ = static_cast<int>(gender->val) == 1 ? 1 : 0;
    origMsrs_[CalcFormLogic::kBirthdayIdn] =
        MsrProfile::defMsr(kv->measurements(), CalcFormLogic::kBirthdayIdn, lang);
    loadRecords();
    // A stored record is shown with the gender it was made with: when today's profile gender
    // does not reproduce its result and the other one does, the record is the other's.
    if (editing_ && profileGender && method_ != kManual && !reproducesResult()) {
        gender_ = 1 - gender_;
        loadRecords();
        if (!reproducesResult()) {
            gender_ = 1 - gender_;
            loadRecords();
        }
    }

    auto weight = kv->measurements().msrLoad(CalcFormLogic::kWeightIdn, curDtPerformed_);
    if (!weight) weight = Msr::msrWithIdn(CalcFormLogic::kWeightIdn);
    if (weight->val == 0)
        weight->val = kv->measurements().msrLatest(CalcFormLogic::kWeightIdn, curDtPerformed_);
    if (weight->val == 0)
        weight->val = MsrProfile::defMsr(kv->measurements(), CalcFormLogic::kWeightIdn, lang)->val;
    origMsrs_[CalcFormLogic::kWeightIdn] = weight;

    fatPcnt_ = leanBM_ = fatM_ = 0;
    fCalcOK_ = false;
    const auto result = storedResult();
    if (!result) return;
    if (method_ == kManual) {
        fatPcnt_ = result->val;
        fCalcOK_ = true;
    } else {
        fatPcnt_ = recomputedPcnt();
        fCalcOK_ = std::fabs(fatPcnt_ - result->val) < kSameResult;
    }
    computeMasses(weightShown());
}

void FatDayLogic::loadRecords() {
    KVModel* kv = ctx_.data.kv();
    std::erase_if(origMsrs_, [](const auto& entry) {
        return entry.first != CalcFormLogic::kGenderIdn &&
               entry.first != CalcFormLogic::kBirthdayIdn;
    });
    const auto records =
        editing_
            ? kv->measurements().msrFatMsrsForMethodSavedOn(method_, gender_, curDtPerformed_, true)
            : kv->measurements().msrFatMsrsForMethodForDt(
                  method_, method_ == kManual ? kProfileGender : gender_, curDtPerformed_);
    for (const auto& msr : records) origMsrs_[msr->idn] = msr;
    if (!editing_) return;
    // An input not measured again that day is the one in force then: the day's result was
    // made with it. It stays dated where it was, so a move or copy leaves it there.
    for (const int idn : inputIds())
        if (auto msr = loaded(idn); msr && msr->val == 0 && msr->date == 0)
            msr->val = kv->measurements().msrLatest(idn, curDtPerformed_);
}

std::shared_ptr<Msr> FatDayLogic::storedResult() const {
    auto result = loaded(method_);
    if (!result || result->date != curDtPerformed_ || result->val <= 0) return nullptr;
    return result;
}

double FatDayLogic::recomputedPcnt() const {
    std::map<int, double> inputs;
    for (const auto& [idn, msr] : origMsrs_) inputs[idn] = msr->val;
    return methodPcnt(method_, gender_, static_cast<double>(age().value_or(0)), inputs);
}

bool FatDayLogic::reproducesResult() const {
    const auto result = storedResult();
    return !result || std::fabs(recomputedPcnt() - result->val) < kSameResult;
}

void FatDayLogic::computeMasses(double weight) {
    leanBM_ = CalcFormulas::leanMass(weight, fatPcnt_);
    fatM_ = weight - leanBM_;
}

// ---------------------------------------------------------------- calculating and saving

void FatDayLogic::clearResult() {
    fatPcnt_ = 0;
    problem_.reset();
}

void FatDayLogic::setUnits(int units) {
    units_ = units;
    fatPcnt_ = 0;
    problem_.reset();
}

void FatDayLogic::setGender(int gender) {
    gender_ = gender;
}

std::vector<std::pair<int, double>> FatDayLogic::valuesOf(const Entry& entry) const {
    const double weightKg = CalcFormulas::weightKg(units_, entry.weight);
    std::vector<std::pair<int, double>> values{{CalcFormLogic::kWeightIdn, weightKg}};
    for (const int idn : inputIds()) {
        auto it = entry.inputs.find(idn);
        values.emplace_back(idn, it == entry.inputs.end() ? 0 : it->second);
    }
    if (method_ == kManual)
        if (auto it = entry.inputs.find(kManual); it != entry.inputs.end())
            values.emplace_back(kManual, it->second);
    return values;
}

std::set<int> FatDayLogic::typedInputs() const {
    std::set<int> typed;
    for (const int idn : inputIds())
        if (form_.isMarked(idn)) typed.insert(idn);
    if (form_.isMarked(CalcFormLogic::kWeightIdn)) typed.insert(CalcFormLogic::kWeightIdn);
    return typed;
}

std::optional<FatDayLogic::Problem> FatDayLogic::rangeProblem(
    const Entry& entry, const std::vector<std::pair<int, double>>& values,
    const std::set<int>& typed) const {
    if (entry.heightParts) return Problem{entry.heightParts->idn, entry.heightParts->text};
    // The person's range: the typed age, else the one of the loaded birthday.
    const double personAge = entry.age > 0 ? entry.age : static_cast<double>(age().value_or(0));
    for (const auto& [idn, value] : values) {
        // A stored value the form shows as it opened with it is used whatever its range.
        if (typed.count(idn) == 0 && sameAsLoaded(idn, value)) continue;
        if (auto bad = CalcFormLogic::outOfRange({{idn, value}}, units_, personAge))
            return Problem{idn, bad->text};
    }
    if (auto bad = CalcFormLogic::ageOutOfRange(entry.age))
        return Problem{CalcFormLogic::kBirthdayIdn, bad->text};
    return std::nullopt;
}

bool FatDayLogic::refuseValues(const Entry& entry) {
    problem_ = rangeProblem(entry, valuesOf(entry), typedInputs());
    if (problem_) fatPcnt_ = leanBM_ = fatM_ = 0;
    return problem_.has_value();
}

void FatDayLogic::calculate(const Entry& entry) {
    // The inputs typed since the last calculation; the others are what the form opened with.
    const std::set<int> typed = typedInputs();
    form_.resetChangedFlags();
    fCalcOK_ = true;
    problem_.reset();
    fatPcnt_ = leanBM_ = fatM_ = 0;
    // The calculate button showed the activity indicator while saving: it goes whatever the
    // outcome.
    struct IndicatorOff {
        KVUiServices& ui;
        bool on;
        ~IndicatorOff() {
            if (on) ui.hideActIndMsg();
        }
    } indicator{ctx_.ui, shouldLog()};

    const auto values = valuesOf(entry);
    problem_ = rangeProblem(entry, values, typed);
    if (problem_) return;

    const double pcnt = methodPcnt(method_, gender_, entry.age, entry.inputs);
    if (pcnt <= 0) {
        // A missing input says so on the page; inputs that are all there yet give no value
        // (the neck as large as the abdomen) are named.
        const bool complete = std::all_of(values.begin() + 1, values.end(),
                                          [](const auto& value) { return value.second > 0; });
        if (complete && method_ != kManual)
            problem_ =
                Problem{-1, fnd::localized(method_ != kTape              ? "valNotSaved"
                                           : neckIsSmaller(entry.inputs) ? "msrFatTooSmall"
                                                                         : "msrFatUndefined")};
        return;
    }
    const double personAge = entry.age > 0 ? entry.age : static_cast<double>(age().value_or(0));
    if (auto bad = CalcFormLogic::outOfRange({{method_, pcnt}}, units_, personAge)) {
        problem_ = Problem{method_, bad->text};
        return;
    }
    fatPcnt_ = pcnt;
    computeMasses(entry.weight);
    KVModel* kv = ctx_.data.kv();
    if (!shouldLog() || !kv) return;
    dtPerformed_ = curDtPerformed_;
    saveProfile(entry.age, entry.storesBirthday);
    // The result needs no weight: an empty one leaves the day's weight as it is.
    for (const auto& [idn, value] : values)
        if (value > 0 || idn != CalcFormLogic::kWeightIdn)
            saveInput(idn, value, typed.count(idn) != 0);
    saveDefAndDatedMsr(method_, fatPcnt_);
    ctx_.web.hkSyncMeasurements();
    ctx_.data.prefsSave();
}

bool FatDayLogic::sameAsLoaded(int idn, double value) const {
    const auto msr = loaded(idn);
    if (!msr) return false;
    const bool metric = units_ == CalcFormulas::kMetric;
    // Half the last digit the form shows a value with, in the stored unit.
    double step = metric ? 0.001 : 0.001 * CalcFormulas::kMPerIn * 100;
    if (idn == CalcFormLogic::kWeightIdn) step = metric ? 0.001 : 0.001 * CalcFormulas::kKgPerLb;
    if (idn == CalcFormLogic::kHeightIdn) step = metric ? 1 : CalcFormulas::kMPerIn * 100;
    if (idn == kManual || (idn >= kFirstSite && idn <= kLastSite)) step = 0.001;
    return std::fabs(value - msr->val) <= step / 2 + 1e-9;
}

void FatDayLogic::saveInput(int idn, double value, bool typed) {
    const auto msr = loaded(idn);
    if (!msr) return;
    // What the form showed of the stored value reads back a little off it in the other unit
    // system: it is the stored value.
    if (value != 0 && sameAsLoaded(idn, value)) {
        // Filled in from an earlier day and not typed again: not measured today.
        if (!typed && msr->date != dtPerformed_) return;
        value = msr->val;
    }
    if (idn == CalcFormLogic::kWeightIdn && value != 0)
        form_.noteWeightReplaced(value, dtPerformed_, units_);
    saveDefAndDatedMsr(idn, value);
}

std::optional<std::string> FatDayLogic::birthdayQuestion(double typedAge) const {
    if (std::trunc(typedAge) != typedAge) return std::nullopt;
    return form_.birthdayQuestion(static_cast<std::int64_t>(typedAge), curDtPerformed_);
}

void FatDayLogic::saveProfile(double typedAge, bool storesBirthday) {
    KVModel* kv = ctx_.data.kv();
    ctx_.data.setProfileGender(gender_);
    if (auto gender = loaded(CalcFormLogic::kGenderIdn); gender && gender->val != gender_) {
        gender->val = gender_;
        kv->measurements().msrSave(*gender);
    }
    // No age typed: the profile keeps its age and birthday.
    const auto years = static_cast<std::int64_t>(typedAge);
    if (years <= 0) return;
    auto birthday = loaded(CalcFormLogic::kBirthdayIdn);
    const double stored =
        !birthday || birthday->val == 0 ? 0 : WsUtils::ageFromBirthday(birthday->val, dtPerformed_);
    // Another age changes every screen's ranges: only once the person agreed.
    if (!storesBirthday && form_.rangesAgeChangesFor(years, dtPerformed_)) return;
    ctx_.data.setProfileAge(years);
    if (!birthday || stored == typedAge) return;
    birthday->val = WsUtils::birthdayFromAge(years, dtPerformed_);
    kv->measurements().msrSave(*birthday);
}

void FatDayLogic::saveDefAndDatedMsr(int idn, double value) {
    auto msr = loaded(idn);
    if (!msr) return;
    if (msr->val == value && msr->date == dtPerformed_) return;
    KVModel* kv = ctx_.data.kv();
    msr->units = units_;
    if (msr->val != value) {
        msr->val = value;
        msr->date = MsrProfile::kProfileDate;
        kv->measurements().msrSave(*msr);
    }
    msr->date = dtPerformed_;
    kv->measurements().msrSave(*msr);
}

// ---------------------------------------------------------------- the result page

std::string FatDayLogic::resultPage(const std::string& pageName, double typedAge) const {
    std::string page = KVHtmlRes::hmtlInsertIFrameStyleOnPale(pageName);
    std::string style;
    KVHtmlRes::addTextRes("fat", "css", style);
    KVHtmlRes::htmlReplaceColorsOnPale(style);
    KVHtmlRes::replaceAll(page, "%STYLE_FAT", style);
    const bool none = fatPcnt_ == 0;
    std::string error;
    if (problem_)
        error = "<p class=error>" + htmlEscaped(problem_->text) + "</p>";
    else if (!none && !fCalcOK_)
        error = "<p class=error>" + fnd::localized("msrRecalc") + "</p>";
    KVHtmlRes::replaceAll(page, "%ERROR%", error);
    KVHtmlRes::replaceAll(page, "%FATPCNT%", none ? "?" : numberText(fatPcnt_));
    KVHtmlRes::replaceAll(page, "%FATUNIT%", none ? "" : "%");
    KVHtmlRes::replaceAll(page, "%LEANBM%", none ? "?" : numberText(leanBM_));
    KVHtmlRes::replaceAll(page, "%FATM%", none ? "?" : numberText(fatM_));
    KVHtmlRes::replaceAll(
        page, "%MUNIT%", none ? "" : fnd::localized(units_ == CalcFormulas::kMetric ? "kg" : "lb"));
    // Norms need an age: without one they would be read off bounds that no longer rise.
    const auto age = static_cast<int>(std::round(typedAge));
    std::string norms;
    if (!none && age > 0) norms = ctx_.open.history.fatNormHtmlForAge(age, gender_, fatPcnt_);
    KVHtmlRes::replaceAll(page, "%NORMS%", norms);
    return page;
}

// ---------------------------------------------------------------- dates

std::string FatDayLogic::dateText() const {
    return fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::Medium,
                                          fnd::DateFormatter::Style::None)
        .format(curDtPerformed_);
}

void FatDayLogic::pickDate(fnd::AbsTime picked) {
    curDtPerformed_ = WsUtils::dateRemoveTime(picked);
}

void FatDayLogic::restoreDate() {
    if (dtPerformed_ != 0) curDtPerformed_ = dtPerformed_;
}

FatDayLogic::DateChange FatDayLogic::dateChangeLists(bool move, bool allOfDay) {
    DateChange change;
    KVModel* kv = ctx_.data.kv();
    if (!kv) return change;
    auto& first = move ? change.move : change.copy;
    if (allOfDay) {
        first = kv->measurements().msrAllFatMsrsSavedOn(dtPerformed_);
    } else {
        std::set<int> stillNeeded;
        if (move) {
            for (const int other : {kManual, 101, 102, 103, 104, kAverage}) {
                if (other == method_ || !kv->measurements().msrLoad(other, dtPerformed_)) continue;
                for (const int gender : {0, 1})
                    if (auto list = Msr::msrsForFatMethod(other, gender))
                        for (const auto& msr : *list) stillNeeded.insert(msr->idn);
            }
        }
        for (const auto& [idn, msr] : origMsrs_) {
            // An empty record holds nothing to take along. The body weight is the day's own
            // measurement that the method only reads: it stays (all of the day takes it along).
            if (msr->val == 0 || idn == CalcFormLogic::kWeightIdn) continue;
            const bool elsewhere = msr->date != dtPerformed_;
            (stillNeeded.count(idn) || elsewhere ? change.copy : first).push_back(msr);
        }
    }
    for (auto* list : {&change.copy, &change.move})
        std::erase_if(*list, [](const std::shared_ptr<Msr>& m) {
            return m->idn == CalcFormLogic::kBirthdayIdn || m->idn == CalcFormLogic::kGenderIdn;
        });
    return change;
}

bool FatDayLogic::overwrites(const DateChange& change) {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return false;
    for (const auto* list : {&change.copy, &change.move})
        for (const auto& msr : *list)
            if (msr->date != curDtPerformed_ &&
                kv->measurements().msrLoad(msr->idn, curDtPerformed_))
                return true;
    return false;
}

std::optional<std::string> FatDayLogic::applyDateChange(const DateChange& change) {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return std::nullopt;
    // A failed write must not leave a moved record deleted at its old date.
    if (!kv->measurements().msrCopyToDate(change.copy, change.move, curDtPerformed_, units_))
        return std::nullopt;
    if (!change.move.empty()) {
        // The record is on the date shown now: a later move or copy takes it from there.
        dtPerformed_ = curDtPerformed_;
        loadData();
    }
    auto names = [](const std::vector<std::shared_ptr<Msr>>& list) {
        std::string out;
        for (const auto& msr : list) {
            if (!out.empty()) out += ", ";
            out += AppShared::capitalizedString(WsTexts::getMsrDefName(msr->idn));
        }
        return out;
    };
    std::string message;
    if (!change.copy.empty()) message = fnd::localized("didCopy") + ":\n" + names(change.copy);
    if (!change.move.empty()) {
        if (!message.empty()) message += "\n\n";
        message += fnd::localized("didMove") + ":\n" + names(change.move);
    }
    return message;
}

// ---------------------------------------------------------------- the chart menu

std::vector<std::string> FatDayLogic::chartTitles() const {
    // The skinfold methods are named in full here, as their charts are titled.
    std::string own = method_ >= kSkinfoldFirst && method_ <= kSkinfoldLast
                          ? fnd::localized(methodNameKey() + "S")
                          : AppShared::capitalizeFirstLetter(fnd::localized(methodNameKey()));
    return {own, fnd::localized("msrFatTypeAvgS"), WsTexts::getMsrDefName(kLeanMass),
            WsTexts::getMsrDefName(kFatMass)};
}

int FatDayLogic::chartMsrIdn(int button) const {
    switch (button) {
        case 0:
            return method_;
        case 1:
            return kAverage;
        case 2:
            return kLeanMass;
        case 3:
            return kFatMass;
        default:
            return -1;
    }
}
