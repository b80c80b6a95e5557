/*
 * Holds what the calculator forms share: reading and refusing typed texts, defaults from the
 * profile, range checks and storing. defaultBodyEntries turns stored values into field texts, and
 * storedShown repeats that conversion later to find which of them still stand on the form.
 * markChanged collects the measurements typed; save uses these marks to choose what to write and
 * then clears them, so marking has to come first. shouldLog_ gates marking, the birthday question,
 * the activity indicator and storing. Messages gathered while saving wait in note_ until takeNote
 * fetches them.
 */
#include "Classes/calc/CalcFormLogic.h"

#include <cmath>
#include <utility>

#include "Classes/calc/CalcFormulas.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/entities/HeightParts.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/NumberField.h"
#include "Classes/entities/PlausibleRange.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/TextEditing.h"

namespace {

// A stored weight this near the new one is the same weight.
constexpr double kSameWeightKg = 0.01;

}  // namespace

// Saving needs both the caller's consent and the saveCalc preference, which is read here.
CalcFormLogic::CalcFormLogic(const KVScreenContext& context, bool saves)
    : ctx_(context), shouldLog_(saves && context.data.prefsRef().saveCalc) {}

bool CalcFormLogic::acceptsEdit(const std::string& oldText, ui::TextRange range,
                                const std::string& replacement, int keyboardType,
                                std::size_t maxChars) {
    // Deleting is let through before the other checks, so a text that is already too long or no
    // number can still be shortened.
    if (replacement.empty()) return true;
    const bool number =
        keyboardType == AppShared::kNumberPad || keyboardType == AppShared::kDecimalPad;
    if (number && !ui::takesNumberEdit(oldText, range, replacement,
                                       {.whole = keyboardType == AppShared::kNumberPad}))
        return false;
    // The limit is applied to the text as it would be after the edit, counted in UTF-16 units like
    // the range. With a limit of 4, "11.5" takes no fifth character, but replacing its last one is
    // fine. A limit of 0 means none, and a range that cannot be applied refuses the edit.
    const auto next = ui::replaceUtf16Range(oldText, range, replacement);
    if (!next) return false;
    return maxChars == 0 || ui::utf16Length(*next) <= maxChars;
}

double CalcFormLogic::plainValue(const std::string& text) {
    return NumberField::valueOf(text, {.whole = true});
}

double CalcFormLogic::decimalValue(const std::string& text) {
    return NumberField::valueOf(text);
}

std::optional<CalcFormLogic::OutOfRange> CalcFormLogic::typedRefusal(
    std::initializer_list<Typed> fields) {
    // The first refused field in the caller's order wins, so one message is given at a time.
    for (const Typed& f : fields)
        if (auto why = NumberField::refusal(f.name, f.text, {.whole = f.whole}))
            return OutOfRange{f.idn, *why};
    return std::nullopt;
}

std::optional<CalcFormLogic::OutOfRange> CalcFormLogic::bodyRefusal(const BodyEntries& e) {
    // Height comes before weight: with both unreadable, the height is reported.
    if (auto bad = heightPartsOutOfRange(e.heightBig, e.heightSmall, e.units)) return bad;
    const std::string name = AppShared::capitalizeFirstLetter(WsTexts::getMsrDefName(kWeightIdn));
    return typedRefusal({{kWeightIdn, name, e.weight}});
}

fnd::AbsTime CalcFormLogic::now() const {
    return fnd::mainLoop().now();
}

fnd::AbsTime CalcFormLogic::todayMidnight() const {
    return WsUtils::dateRemoveTime(now());
}

fnd::AbsTime CalcFormLogic::birthdayFromAge(std::int64_t age) const {
    return WsUtils::birthdayFromAge(age, todayMidnight());
}

// Tells whether this age differs from the one the ranges now go by. A stored birthday decides
// first: if it makes the person 40, then 40 is no change and 41 is. With a birthday of 0 the open
// profile's age is compared, and a missing profile or an age of 0 or less makes any age a change.
// Without a model the answer is no.
bool CalcFormLogic::rangesAgeChangesFor(std::int64_t age, std::optional<fnd::AbsTime> on) const {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return false;
    const double birthday =
        MsrProfile::defMsr(kv->measurements(), kBirthdayIdn, ctx_.ui.lang())->val;
    if (birthday != 0) return WsUtils::ageFromBirthday(birthday, on.value_or(now())) != age;
    const auto user = ctx_.data.openProfile();
    return !user || user->age <= 0 || user->age != age;
}

std::optional<std::string> CalcFormLogic::birthdayQuestion(std::int64_t age,
                                                           std::optional<fnd::AbsTime> on) const {
    if (!shouldLog_ || requiredAgeOutOfRange(static_cast<double>(age)) ||
        !rangesAgeChangesFor(age, on))
        return std::nullopt;
    // A given day serves both the comparison above and the proposed birth date; otherwise both
    // count from the present day.
    const fnd::AbsTime born = on ? WsUtils::birthdayFromAge(age, *on) : birthdayFromAge(age);
    return formatText(fnd::localized("calcStoreBirthday"), {mediumDate(born), std::to_string(age)});
}

std::string CalcFormLogic::mediumDate(fnd::AbsTime day) {
    return fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::Medium,
                                          fnd::DateFormatter::Style::None)
        .format(day);
}

// Compares with the stored birthday alone; unlike in rangesAgeChangesFor, the open profile's age
// plays no part.
bool CalcFormLogic::birthdayChangesFor(std::int64_t age) const {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return false;
    const double birthday =
        MsrProfile::defMsr(kv->measurements(), kBirthdayIdn, ctx_.ui.lang())->val;
    return WsUtils::ageFromBirthday(birthday, now()) != age;
}

int CalcFormLogic::defaultUnits() const {
    KVModel* kv = ctx_.data.kv();
    // Without a model the language decides: 0 gives units 0, any other language units 1.
    if (!kv) return ctx_.ui.lang() == 0 ? 0 : 1;
    return MsrProfile::defMetricOrImperial(kv->measurements(), ctx_.ui.lang());
}

int CalcFormLogic::defaultGender() const {
    // The profile's gender counts only if it is 0 or 1. Otherwise the stored measurement is asked,
    // and whatever is not 1 becomes 0, so the result can be used as a segment index.
    if (const auto user = ctx_.data.openProfile(); user && (user->gender == 0 || user->gender == 1))
        return user->gender;
    KVModel* kv = ctx_.data.kv();
    if (!kv) return 0;
    const auto gender =
        static_cast<int>(MsrProfile::defMsr(kv->measurements(), kGenderIdn, ctx_.ui.lang())->val);
    return gender == 1 ? 1 : 0;
}

std::int64_t CalcFormLogic::defaultAge() const {
    if (KVModel* kv = ctx_.data.kv()) {
        const double birthday =
            MsrProfile::defMsr(kv->measurements(), kBirthdayIdn, ctx_.ui.lang())->val;
        // A birthday of 0 means none is stored; then the profile's age serves, or 0 for unknown.
        if (birthday != 0) return WsUtils::ageFromBirthday(birthday, now());
    }
    const auto user = ctx_.data.openProfile();
    return user ? user->age : 0;
}

double CalcFormLogic::latestOrProfile(int idn) const {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return 0;
    const double latest = kv->measurements().msrLatest(idn, kv->tdDate());
    // A latest value of 0 or less counts as none and gives way to the profile's value.
    if (latest > 0) return latest;
    return MsrProfile::defMsr(kv->measurements(), idn, ctx_.ui.lang())->val;
}

// Writes centimetres and kilograms as field texts in the given units; 90.72 kg comes out as about
// 200 in pounds. A value of 0 or less leaves its texts empty and its flag unset, whereas a value
// that cannot be written sets the flag, so the two kinds of empty field stay distinguishable.
CalcFormLogic::BodyTexts CalcFormLogic::bodyTexts(int units, double heightCm, double weightKg) {
    BodyTexts texts;
    if (heightCm > 0) {
        const auto parts = HeightParts::texts(heightCm, units != CalcFormulas::kMetric);
        texts.big = parts[0];
        texts.small = parts[1];
        texts.heightUnshown = !CellNumber::shown(heightCm);
    }
    if (weightKg > 0) {
        const auto weight =
            CellNumber::typed(units == 1 ? weightKg : weightKg / CalcFormulas::kKgPerLb, 3);
        texts.weight = weight.value_or("");
        texts.weightUnshown = !weight;
    }
    return texts;
}

CalcFormLogic::BodyEntries CalcFormLogic::defaultBodyEntries() const {
    BodyEntries e;
    e.gender = defaultGender();
    e.units = defaultUnits();
    auto texts = bodyTexts(e.units, latestOrProfile(kHeightIdn), latestOrProfile(kWeightIdn));
    e.heightBig = std::move(texts.big);
    e.heightSmall = std::move(texts.small);
    e.weight = std::move(texts.weight);
    e.heightUnshown = texts.heightUnshown;
    e.weightUnshown = texts.weightUnshown;
    return e;
}

// Finds the stored values the form still shows by writing them out again with the same bodyTexts
// and comparing. A stored 81.6466 kg, about 180 in pounds, is then used as 81.6466 while its text
// stands, and no rounding creeps in; once the text is altered, the typed number counts. Both
// height parts must match. The conversion has to stay the one that defaultBodyEntries uses, or
// untouched values would pass for typed ones.
CalcFormLogic::StoredShown CalcFormLogic::storedShown(const BodyEntries& e) const {
    const double heightCm = latestOrProfile(kHeightIdn), weightKg = latestOrProfile(kWeightIdn);
    const BodyTexts shown = bodyTexts(e.units, heightCm, weightKg);
    StoredShown stored;
    if (heightCm > 0 && !shown.heightUnshown && e.heightBig == shown.big &&
        e.heightSmall == shown.small)
        stored.heightCm = heightCm;
    if (weightKg > 0 && !shown.weightUnshown && e.weight == shown.weight)
        stored.weightKg = weightKg;
    return stored;
}

bool CalcFormLogic::StoredShown::beyondRange(int units, std::optional<double> age) const {
    // A height or weight of 0, one the form no longer shows, is skipped by outOfRange.
    return outOfRange({{kHeightIdn, heightCm}, {kWeightIdn, weightKg}}, units, age).has_value();
}

double CalcFormLogic::heightCmOf(const BodyEntries& e) {
    return HeightParts::cmOf(e.heightBig, e.heightSmall, e.units != CalcFormulas::kMetric);
}

std::optional<CalcFormLogic::OutOfRange> CalcFormLogic::heightPartsOutOfRange(
    const std::string& big, const std::string& small, int units) {
    const std::string name = AppShared::capitalizeFirstLetter(WsTexts::getMsrDefName(kHeightIdn));
    if (auto text = HeightParts::refusal(big, small, units != CalcFormulas::kMetric, name))
        return OutOfRange{kHeightIdn, *text};
    return std::nullopt;
}

double CalcFormLogic::weightKgOf(const BodyEntries& e) {
    return CalcFormulas::weightKg(e.units, decimalValue(e.weight));
}

std::optional<std::string> CalcFormLogic::missingBodyText(bool hasHeight, bool hasWeight) {
    // Height is named first when both are missing. A caller that can do without a height passes
    // true for it.
    if (!hasHeight) return fnd::localized("calcNeedHeight");
    if (!hasWeight) return fnd::localized("calcNeedWeight");
    return std::nullopt;
}

std::optional<CalcFormLogic::OutOfRange> CalcFormLogic::outOfRange(
    std::initializer_list<std::pair<int, double>> values, int units, std::optional<double> age) {
    // The person's range: a typed age of 0 or none is an unknown age.
    std::optional<std::int64_t> years;
    if (age && *age > 0) years = static_cast<std::int64_t>(*age);
    for (const auto& [idn, value] : values) {
        const auto range = PlausibleRange::ofMsrForAge(idn, years);
        // A value of 0 passes unchecked, and callers pass 0 to exempt a stored value. Where no
        // range is known the value need only be finite, so an overflowed result is still refused.
        // The first failing pair ends the loop.
        if (value == 0 || (range ? range->contains(value) : std::isfinite(value))) continue;
        const std::string name = AppShared::capitalizeFirstLetter(WsTexts::getMsrDefName(idn));
        return OutOfRange{idn, range ? range->message(name, units == CalcFormulas::kImperial)
                                     : fnd::localized("valNotSaved")};
    }
    return std::nullopt;
}

std::optional<CalcFormLogic::OutOfRange> CalcFormLogic::ageOutOfRange(double age) {
    const auto range = PlausibleRange::of(PlausibleRange::Kind::Age);
    // Age 0 passes as unknown; the -1 below stands for the age, which is reported without a
    // measurement number.
    if (age == 0 || range.contains(age)) return std::nullopt;
    return OutOfRange{-1, range.message(fnd::localized("Age"), false)};
}

std::optional<CalcFormLogic::OutOfRange> CalcFormLogic::requiredAgeOutOfRange(double age) {
    const auto range = PlausibleRange::of(PlausibleRange::Kind::Age);
    // There is no exemption for 0 here, and the age must be whole: 40.5 is refused because it
    // truncates to 40.
    if (range.contains(age) && std::trunc(age) == age) return std::nullopt;
    return OutOfRange{-1, range.message(fnd::localized("Age"), false)};
}

void CalcFormLogic::markChanged(int idn) {
    // save writes a height or weight only if it was marked, so values the form merely opened with
    // are not stored again as new.
    if (shouldLog_) marked_.insert(idn);
}

void CalcFormLogic::runCalculation(std::function<void()> work, std::weak_ptr<void> owner) const {
    // With saving off the work is done before this returns. With saving on the indicator goes up
    // first and the work follows after kDelay on the main loop, so a caller cannot count on a
    // result straight after the call. The indicator comes down in storeNothing or as the last step
    // of save.
    if (!shouldLog_) {
        work();
        return;
    }
    ctx_.ui.showActIndWithOptions(kActIndOptions);
    afterDelay(std::move(work), std::move(owner));
}

void CalcFormLogic::afterDelay(std::function<void()> work, std::weak_ptr<void> owner) {
    fnd::mainLoop().performAfter(kDelay, std::move(work), std::move(owner));
}

// Overwrites the profile's record of a measurement, starting from the present one so that fields
// not set here keep their values. The units change only when given. The model is used unchecked,
// so the caller has to test it.
void CalcFormLogic::storeProfile(int idn, double value, std::optional<int> units) {
    KVModel* kv = ctx_.data.kv();
    auto msr = MsrProfile::defMsr(kv->measurements(), idn, ctx_.ui.lang());
    msr->date = MsrProfile::kProfileDate;
    msr->val = value;
    msr->src = 0;
    if (units) msr->units = *units;
    kv->measurements().msrSave(*msr);
}

void CalcFormLogic::noteWeightReplaced(double weightKg, fnd::AbsTime day, int units) {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    const auto stored = kv->measurements().msrLoad(kWeightIdn, day);
    // No note is made without an earlier weight that day or when it is practically the same: 80
    // against 80.005 kg stays silent, 80 against 80.5 is noted. This has to run before the new
    // weight is saved, or it would be compared with itself.
    if (!stored || stored->val == 0 || std::abs(stored->val - weightKg) <= kSameWeightKg) return;
    const bool metric = units == CalcFormulas::kMetric;
    const auto weight = [metric](double kg) {
        return WsUtils::doubleToLocalizedStr(metric ? kg : kg / CalcFormulas::kKgPerLb, 2, false) +
               " " + fnd::localized(metric ? "kg" : "lb");
    };
    addNote(formatText(fnd::localized("calcWgtReplaced"),
                       {mediumDate(day), weight(stored->val), weight(weightKg)}));
}

void CalcFormLogic::addNote(const std::string& text) {
    // One save can leave two notes, birthday and weight; they are joined by a line break.
    note_ = note_ ? *note_ + "\n" + text : text;
}

std::optional<std::string> CalcFormLogic::takeNote() {
    // Fetching empties the note, so it is handed out once.
    return std::exchange(note_, std::nullopt);
}

void CalcFormLogic::storeNothing() {
    if (shouldLog_) ctx_.ui.hideActIndMsg();
}

void CalcFormLogic::save(const Saving& s) {
    // The marks are read before resetChangedFlags clears them. They are cleared even when nothing
    // is stored, so they cannot carry over into the next calculation.
    const bool heightTyped = s.heightCm > 0 && isMarked(kHeightIdn);
    const bool weightTyped = s.weightKg > 0 && isMarked(kWeightIdn);
    resetChangedFlags();
    KVModel* kv = ctx_.data.kv();
    if (!shouldLog_ || !kv) return;
    const int lang = ctx_.ui.lang();
    ctx_.data.setProfileGender(s.gender);
    storeProfile(kGenderIdn, s.gender, std::nullopt);

    bool birthdayChanged = false;
    if (s.age) {
        // An age that already fits the stored birthday leaves it alone; otherwise an exact birth
        // date would be replaced by one reckoned from whole years.
        if (birthdayChangesFor(*s.age)) {
            ctx_.data.setProfileAge(*s.age);
            const fnd::AbsTime born = birthdayFromAge(*s.age);
            storeProfile(kBirthdayIdn, born, std::nullopt);
            birthdayChanged = true;
            // The age holds every screen's ranges: it is never changed unseen.
            addNote(formatText(fnd::localized("calcBirthdayStored"),
                               {mediumDate(born), std::to_string(*s.age)}));
        }
    }
    // The profile's records are written first, because the loop further down makes the dated ones
    // from them.
    if (heightTyped) storeProfile(kHeightIdn, s.heightCm, s.units);
    if (weightTyped) storeProfile(kWeightIdn, s.weightKg, s.units);
    storeProfile(s.resultIdn, s.result, std::nullopt);
    ctx_.data.prefsSave();

    const fnd::AbsTime today = todayMidnight();
    std::vector<int> dated;
    if (s.datedGender) dated.push_back(kGenderIdn);
    if (birthdayChanged) dated.push_back(kBirthdayIdn);
    if (heightTyped) dated.push_back(kHeightIdn);
    if (weightTyped) {
        // Asked before the loop saves today's weight, while the earlier one can still be read.
        noteWeightReplaced(s.weightKg, today, s.units);
        dated.push_back(kWeightIdn);
    }
    dated.push_back(s.resultIdn);
    for (const int idn : dated) {
        // The date is set on a copy, so the record taken from the profile keeps its own date.
        auto copy = MsrProfile::defMsr(kv->measurements(), idn, lang)->copy();
        copy->date = today;
        kv->measurements().msrSave(*copy);
    }
    // Syncing and the recalculation for today follow the loop, so that today's new values are
    // already stored.
    ctx_.web.hkSyncMeasurements();
    kv->maximums().recalcBdyWgtExStatsForDate(today);
    ctx_.ui.hideActIndMsg();
}
