/*
 * Fills the basic data dialog from the open profile and its stored measurements, judges what was
 * typed and writes accepted entries back. The constructor settles the day and loads one weight and
 * one height record, initialEntries() turns them into texts, and save() runs check() once more
 * before it writes. The two records are shared state: saveValue() changes them in place, so later
 * calls see the new values. Weights are compared and stored in kg and heights in cm, whichever
 * unit was typed.
 */
#include "Classes/history/UserBasicStatsLogic.h"

#include <cmath>
#include <optional>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/entities/HeightParts.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/NumberField.h"
#include "Classes/entities/PlausibleRange.h"
#include "Classes/entities/Utf16Text.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"

namespace {

// A value taken over from an earlier day carries no units of its own.
constexpr int kUnknownUnits = -1;

double userBasicStatsPart(const std::string& text) {
    return NumberField::valueOf(text);
}

// Must go to both refusal() and valueOf() for the age, so that the text is judged and read by the
// same rule in check() and save().
constexpr fnd::NumberEntry kYears{.whole = true};

}  // namespace

UserBasicStatsLogic::UserBasicStatsLogic(const KVScreenContext& context, double dtPerformed)
    : ctx_(context), dtPerformed_(dtPerformed) {
    KVModel* kv = ctx_.data.kv();
    // Without a model a day of 0 stays 0, since there is nothing to ask for today's date.
    if (dtPerformed_ == 0 && kv) dtPerformed_ = kv->tdDate();
    msrWgt_ = loadValue(kWeightIdn);
    msrHgt_ = loadValue(kHeightIdn);
}

UserBasicStatsLogic::~UserBasicStatsLogic() = default;

bool UserBasicStatsLogic::needsInfo() const {
    const auto user = ctx_.data.openProfile();
    // Gender 2 counts as not chosen; initialEntries() likewise takes over only 0 or 1.
    return !user || user->age == 0 || user->gender == 2;
}

std::string UserBasicStatsLogic::dateSuffix() const {
    KVModel* kv = ctx_.data.kv();
    // The time of day is cut off first, so a moment later today still gives no suffix.
    if (kv && WsUtils::dateRemoveTime(dtPerformed_) == kv->tdDate()) return {};
    using Style = fnd::DateFormatter::Style;
    return " (" + fnd::DateFormatter::withStyles(Style::Short, Style::None).format(dtPerformed_) +
           ")";
}

int UserBasicStatsLogic::fileNumber() const {
    return ctx_.data.prefsRef().fileId + 1;
}

std::shared_ptr<Msr> UserBasicStatsLogic::loadValue(int idn) const {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return Msr::msrWithIdn(idn);
    if (auto dated = kv->measurements().msrLoad(idn, dtPerformed_)) return dated;
    auto msr = Msr::msrWithIdn(idn);
    msr->val = kv->measurements().msrLatest(idn, dtPerformed_);
    // msrLatest() yields a bare number. Marked like this, the record does not decide the unit
    // switch in initialEntries(), and it never equals the entered units in saveValue(), so
    // confirming it unchanged still writes it for the dialog's day.
    msr->units = kUnknownUnits;
    if (msr->val != 0) return msr;
    if (auto stored = kv->measurements().msrLoad(idn, MsrProfile::kProfileDate)) return stored;
    return msr;
}

UserBasicStatsLogic::Entries UserBasicStatsLogic::initialEntries() const {
    Entries e;
    if (const auto user = ctx_.data.openProfile()) {
        if (user->age != 0) e.age = std::to_string(user->age);
        if (user->gender == 0 || user->gender == 1) e.gender = user->gender;
    }
    // Only the weight record can set the switch; the height follows it, whatever units its own
    // record has.
    if (msrWgt_->val != 0 && (msrWgt_->units == kImperial || msrWgt_->units == kMetric))
        e.units = msrWgt_->units;
    else if (KVModel* kv = ctx_.data.kv())
        e.units = MsrProfile::defMetricOrImperial(kv->measurements(), ctx_.ui.lang());
    else
        e.units = ctx_.ui.lang() == 0 ? kImperial : kMetric;
    const bool imperial = e.units == kImperial;
    // The record is in kg, so pounds are divided out: 90.718474 kg becomes 200 lb. When no text
    // can be given, the field stays empty and weightUnshown tells the dialog that a value exists.
    const auto weight = CellNumber::typed(imperial ? msrWgt_->val / kKgPerLb : msrWgt_->val, 3);
    e.weight = weight.value_or("");
    e.weightUnshown = !weight;
    const auto height = HeightParts::texts(msrHgt_->val, imperial);
    e.heightM = height[0];
    e.heightCm = height[1];
    e.heightUnshown = !CellNumber::shown(msrHgt_->val);
    return e;
}

UserBasicStatsLogic::Check UserBasicStatsLogic::check(const Entries& entries) {
    Check c;
    // A text that is no number is refused with its reason, none of its digits read.
    const auto ageRefusal = NumberField::refusal(fnd::localized("Age"), entries.age, kYears);
    const auto weightRefusal = NumberField::refusal(fnd::localized("BdyWgt"), entries.weight);
    const auto age = static_cast<std::int64_t>(NumberField::valueOf(entries.age, kYears));
    const auto ageRange = PlausibleRange::of(PlausibleRange::Kind::Age);
    c.age = !ageRefusal && ageRange.contains(static_cast<double>(age));
    const double weight = weightKgOf(entries);
    // The person's ranges, as on every screen that takes their weight or height.
    const std::optional<std::int64_t> years = c.age ? std::optional(age) : std::nullopt;
    // The limits depend on the age, so the age is judged first; an invalid one is passed on as no
    // age rather than as a wrong one.
    const auto weightRange = *PlausibleRange::ofMsrForAge(kWeightIdn, years);
    c.weight = !weightRefusal && weightRange.contains(weight);
    const double m = userBasicStatsPart(entries.heightM);
    const double cm = userBasicStatsPart(entries.heightCm);
    const auto heightRange = *PlausibleRange::ofMsrForAge(kHeightIdn, years);
    const bool imperial = entries.units == kImperial;
    const std::string heightName = AppShared::capitalizeFirstLetter(fnd::localized("msrHEIGHT"));
    // Beside feet or metres the smaller part stays below one of them: 5 ft 15 in is 1.5 in
    // typed without its mark, not 6 ft 3 in.
    const auto partsRefusal =
        HeightParts::refusal(entries.heightM, entries.heightCm, imperial, heightName);
    // Each part counts from 0: a negative part typed from outside is no height.
    c.height = m >= 0 && cm >= 0 && !partsRefusal && heightRange.contains(heightCmOf(entries));
    // The first match wins: age before weight before height, and for each an unreadable text
    // before a value out of range. A value of 0 gets no message although its flag stays false, so
    // a form still being filled in shows no complaint while OK stays disabled.
    if (ageRefusal)
        c.rangeText = *ageRefusal;
    else if (!c.age && age != 0)
        c.rangeText = ageRange.message(fnd::localized("Age"), false);
    else if (weightRefusal)
        c.rangeText = *weightRefusal;
    else if (!c.weight && weight > 0)
        c.rangeText = weightRange.message(fnd::localized("BdyWgt"), imperial);
    else if (partsRefusal)
        c.rangeText = *partsRefusal;
    else if (!c.height && m + cm > 0)
        c.rangeText = heightRange.message(heightName, imperial);
    c.all = c.age && c.weight && c.height && (entries.gender == 0 || entries.gender == 1) &&
            (entries.units == kImperial || entries.units == kMetric);
    return c;
}

std::size_t UserBasicStatsLogic::maxChars(Field field) {
    switch (field) {
        case Field::Age:
            return 3;
        case Field::Weight:
            return 9;
        case Field::HeightM:
            return 2;
        case Field::HeightCm:
            // A decimal alone holds the whole height: 190.5 cm, 72.5 in.
            return 5;
    }
    // Reached only by a value outside the enumeration, which then accepts no text but deletions.
    return 0;
}

bool UserBasicStatsLogic::acceptsEdit(Field field, const std::string& newText, bool deletion) {
    // The length counts UTF-16 units, not the bytes of the string. Deletions pass unmeasured, so a
    // text that is already too long can still be shortened.
    return deletion || static_cast<std::size_t>(utf16Length(newText)) <= maxChars(field);
}

double UserBasicStatsLogic::weightKgOf(const Entries& entries) {
    const double w = NumberField::valueOf(entries.weight);
    return entries.units == kImperial ? w * kKgPerLb : w;
}

double UserBasicStatsLogic::heightCmOf(const Entries& entries) {
    return HeightParts::cmOf(entries.heightM, entries.heightCm, entries.units == kImperial);
}

bool UserBasicStatsLogic::save(const Entries& entries) {
    if (!check(entries).all) return false;
    // Taken before anything is stored, because the comparison needs the texts the old record
    // gives. Switching the units makes the height count as changed even if both texts stay the
    // same.
    const Entries shown = initialEntries();
    const bool heightAsShown = entries.units == shown.units && entries.heightM == shown.heightM &&
                               entries.heightCm == shown.heightCm && msrHgt_->val != 0;
    auto& data = ctx_.data;
    data.makeProfileIfMissing();
    const std::int64_t age = static_cast<std::int64_t>(NumberField::valueOf(entries.age, kYears));
    data.setProfileGender(entries.gender);
    data.setProfileAge(age);
    data.prefsSave();

    KVModel* kv = data.kv();
    // The profile in the preferences is already saved here, so without a model this still counts
    // as success.
    if (!kv) return true;
    const int lang = ctx_.ui.lang();
    if (auto gender = MsrProfile::defMsr(kv->measurements(), kGenderIdn, lang);
        gender->val != entries.gender) {
        gender->val = entries.gender;
        kv->measurements().msrSave(*gender);
    }
    auto birthday = MsrProfile::defMsr(kv->measurements(), kBirthdayIdn, lang);
    // The stored birthday is compared by the age it gives on the dialog's day. If that age is
    // unchanged the exact birthday survives; otherwise a date worked out from the age replaces it.
    const std::int64_t stored =
        birthday->val == 0 ? 0 : WsUtils::ageFromBirthday(birthday->val, dtPerformed_);
    if (stored != age) {
        birthday->val = WsUtils::birthdayFromAge(age, dtPerformed_);
        kv->measurements().msrSave(*birthday);
    }
    saveValue(*msrWgt_, weightKgOf(entries), entries.units);
    saveValue(*msrHgt_, heightAsShown ? msrHgt_->val : heightCmOf(entries), entries.units);
    return true;
}

void UserBasicStatsLogic::saveValue(Msr& msr, double value, int units) {
    // Value, day and units must all match to skip the write. The tolerance absorbs the rounding of
    // a conversion from kg to pounds and back.
    if (std::fabs(msr.val - value) < 1e-9 && msr.date == dtPerformed_ && msr.units == units) return;
    KVModel* kv = ctx_.data.kv();
    msr.units = units;
    msr.val = value;
    msr.src = 0;
    // One record is saved under two dates. The dialog's day comes last so that the object ends up
    // holding it, and a repeated save with equal entries is then skipped by the test above.
    msr.date = MsrProfile::kProfileDate;
    kv->measurements().msrSave(msr);
    msr.date = dtPerformed_;
    kv->measurements().msrSave(msr);
}

bool UserBasicStatsLogic::isIncomplete(KVAppData& data, double day) {
    const auto user = data.openProfile();
    if (!user || user->age == 0 || user->gender == 2) return true;
    KVModel* kv = data.kv();
    // Without a model only the age and gender can be judged.
    if (!kv) return false;
    if (day == 0) day = kv->tdDate();
    return kv->measurements().msrForExs(kWeightIdn, day, day).empty() ||
           kv->measurements().msrForExs(kHeightIdn, day, day).empty();
}
