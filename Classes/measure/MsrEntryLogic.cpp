/*
 * Holds one measurement entry, or a left and right pair, between the texts on the screen and the
 * stored rows. The constructor loads the originals and makes current copies, `parse` writes texts
 * and date into the copies, and `check`, `save` and `move` work on those copies, so `parse` must
 * come first. Values are kept in metric units, with lengths in centimetres, and converted at the
 * text boundary. Comparing the copies with the originals decides whether rows are rewritten and
 * whether the source mark is kept. A value of 0 means that the row for its date is deleted.
 */
#include "Classes/measure/MsrEntryLogic.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/HeightParts.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/MsrInfo.h"
#include "Classes/entities/NumberField.h"
#include "Classes/entities/PlausibleRange.h"
#include "Classes/entities/Utf16Text.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/measure/MsrList.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/TextEditing.h"

namespace {

constexpr int kEntryWeight = 0;
constexpr int kEntryHeight = 15;
constexpr int kEntryBirthday = 1000;
constexpr std::int64_t kAdultAge = 18;
constexpr int kImperial = 0;
constexpr int kMetric = 1;
// Kilograms in a pound and metres in an inch. Lengths are stored in centimetres, hence the extra
// factor of 100 beside `kIn`: 10 in is 10 * 0.0254 * 100 = 25.4 cm.
constexpr double kLb = 0.45359237;
constexpr double kIn = 0.0254;
// Values within this of the stored one count as unchanged.
constexpr double kSameValue = 0.01;
constexpr int kFirstTipless = 21;

std::string number(double value) {
    return WsUtils::doubleNot0ToLocalizedStr(value, 3, false);
}

// A missing original counts as different, so an entry without a stored row is dirty.
bool sameEntry(const Msr* orig, const Msr& cur) {
    return orig != nullptr && orig->date == cur.date && std::abs(orig->val - cur.val) <= kSameValue;
}

}  // namespace

MsrEntryLogic::MsrEntryLogic(const KVScreenContext& context, int idn, int msrSys,
                             double dtPerformed)
    : ctx_(context),
      idn_(idn),
      msrType_(Msr::typeOfMsr(idn)),
      msrSide_(Msr::sideOfMsr(idn)),
      msrSys_(msrSys),
      dtPerformed_(dtPerformed),
      curDtPerformed_(dtPerformed) {
    KVModel* kv = ctx_.data.kv();
    const int lang = ctx_.ui.lang();
    // Date 0 means a new entry: it is dated today and prefilled from the profile value. The
    // originals are copies, so setting their date to 0 does not alter the profile.
    if (kv != nullptr && dtPerformed == 0) {
        curDtPerformed_ = kv->tdDate();
        // Dated 0: the entry counts as changed, so a save always writes the chosen date.
        origMsr_ = MsrProfile::defMsr(kv->measurements(), idn, lang)->copy();
        origMsr_->date = 0;
        // Side 1 is the first of a pair whose other side has the next id. Both sides are loaded
        // and edited together.
        if (msrSide_ == 1) {
            origMsr1_ = MsrProfile::defMsr(kv->measurements(), idn + 1, lang)->copy();
            origMsr1_->date = 0;
        }
    } else if (kv != nullptr) {
        // No row may exist for the date. The original then stays null, and `current` below starts
        // from a blank value with that date.
        origMsr_ = kv->measurements().msrLoad(idn, dtPerformed);
        if (msrSide_ == 1) origMsr1_ = kv->measurements().msrLoad(idn + 1, dtPerformed);
    }
    const auto current = [&](const std::shared_ptr<Msr>& orig, int id) {
        std::shared_ptr<Msr> msr = orig ? orig->copy() : Msr::msrWithIdn(id);
        if (!orig) msr->date = dtPerformed;
        msr->units = msrSys;
        return msr;
    };
    curMsr_ = current(origMsr_, idn);
    if (msrSide_ == 1) curMsr1_ = current(origMsr1_, idn + 1);
}

MsrEntryLogic::~MsrEntryLogic() = default;

MsrEntryLogic::Layout MsrEntryLogic::layoutFor(int idn) {
    if (idn == kEntryWeight) return Layout::Weight;
    if (idn == kEntryHeight) return Layout::Height;
    if (Msr::sideOfMsr(idn) == 1) return Layout::Double;
    return Layout::Single;
}

const char* MsrEntryLogic::layoutName(int idn) {
    switch (layoutFor(idn)) {
        case Layout::Weight:
            return "MsrWeight";
        case Layout::Height:
            return "MsrHeight";
        case Layout::Double:
            return "MsrDouble";
        case Layout::Single:
            break;
    }
    return "MsrSingle";
}

std::string MsrEntryLogic::title() const {
    return MsrList(ctx_.data).msrInfoByIdn(idn_)->name;
}

// `field` matters for the height alone, whose two parts have different units. A unit system other
// than imperial or metric gives no unit.
std::string MsrEntryLogic::unitKey(int field) const {
    if (msrSys_ != kImperial && msrSys_ != kMetric) return {};
    const bool imperial = msrSys_ == kImperial;
    switch (layout()) {
        case Layout::Weight:
            return imperial ? "lb" : "kg";
        case Layout::Height:
            if (field == 0) return imperial ? "ft" : "m";
            return imperial ? "in" : "cm";
        case Layout::Double:
            return imperial ? "in" : "cm";
        case Layout::Single:
            break;
    }
    // A value that is no length has no length unit.
    if (msrType_ == 1) return imperial ? "in" : "cm";
    return msrType_ == 2 ? "%" : "";
}

// Gives the original values as field texts, empty when there is nothing above 0 to show. `parse`
// calls it again to recognise untouched fields, so both uses must format alike. A length of 80 cm
// becomes 80 / 0.0254 / 100, about 31.496 in.
std::array<std::string, 2> MsrEntryLogic::prefill() const {
    const double v = origMsr_ ? origMsr_->val : 0;
    const double v1 = origMsr1_ ? origMsr1_->val : 0;
    if (v <= 0 && v1 <= 0) return {};
    const bool imperial = msrSys_ == kImperial;
    switch (layout()) {
        case Layout::Weight:
            return {number(imperial ? v / kLb : v), ""};
        case Layout::Height:
            return HeightParts::texts(v, imperial);
        case Layout::Double:
            return {v > 0 ? number(imperial ? v / kIn / 100 : v) : "",
                    v1 > 0 ? number(imperial ? v1 / kIn / 100 : v1) : ""};
        case Layout::Single:
            break;
    }
    return {number(imperial && msrType_ == 1 ? v / kIn / 100 : v), ""};
}

// A tip needs an id below the limit, a text key and an existing page in the bundle. The key lookup
// ignores the side, so left and right share one page.
std::optional<std::string> MsrEntryLogic::tipPage() const {
    if (idn_ >= kFirstTipless) return std::nullopt;
    const auto key = WsTexts::getMsrIdAnySide(idn_);
    if (!key) return std::nullopt;
    const std::string name = "msr" + *key;
    if (!fnd::Bundle::main().path(name, "html")) return std::nullopt;
    return name;
}

bool MsrEntryLogic::shouldChange(int field, const std::string& text, std::size_t location,
                                 std::size_t length, const std::string& replacement) const {
    // Deleting is allowed before the other tests, so a text that is already too long or malformed
    // can still be shortened.
    if (replacement.empty()) return true;
    if (!ui::takesNumberEdit(text, {location, length}, replacement, {})) return false;
    int limit = 9;
    // Inches and centimetres may hold a decimal ("11.5").
    if (layout() == Layout::Height) limit = field == 0 ? 2 : 4;
    // The limit applies to the length after the edit, in UTF-16 units like the range. Typing 5
    // after "11." in the second height field gives 3 - 0 + 1 = 4, which is accepted; one more
    // character is refused.
    const std::int32_t after =
        utf16Length(text) - static_cast<std::int32_t>(length) + utf16Length(replacement);
    return after <= limit;
}

// Bounds are given in the shown unit and for the age on the entry's date. A height gets none,
// because its range covers the whole value and not one of its two parts.
fnd::NumberEntry MsrEntryLogic::numberEntry() const {
    fnd::NumberEntry entry;
    if (layout() == Layout::Height) return entry;
    if (const auto range = PlausibleRange::ofMsrForAge(idn_, ageOn(curDtPerformed_))) {
        const auto ends = range->shownEnds(msrSys_ == kImperial);
        entry.min = ends.min;
        entry.max = ends.max;
    }
    return entry;
}

void MsrEntryLogic::parse(const std::string& text1, const std::string& text2) {
    double a = NumberField::valueOf(text1);
    double b = NumberField::valueOf(text2);
    const bool imperial = msrSys_ == kImperial;
    // The results of the previous parse are dropped first, or a corrected text would still be
    // refused.
    heightFits_ = true;
    refused_.reset();
    // A height's parts are read and refused with their fit.
    if (layout() != Layout::Height) {
        const std::string name = AppShared::capitalizeFirstLetter(title());
        if (auto why = NumberField::refusal(name, text1))
            refused_ = {1, *why};
        else if (layout() == Layout::Double)
            if (auto why2 = NumberField::refusal(name, text2)) refused_ = {2, *why2};
    }
    switch (layout()) {
        case Layout::Height:
            a = HeightParts::cmOf(text1, text2, imperial);
            heightFits_ = HeightParts::fits(text1, text2, imperial);
            heightTexts_ = {text1, text2};
            break;
        case Layout::Weight:
            if (imperial) a *= kLb;
            break;
        case Layout::Double:
            if (imperial) {
                a = a * kIn * 100;
                b = b * kIn * 100;
            }
            break;
        case Layout::Single:
            if (imperial && msrType_ == 1) a = a * kIn * 100;
            break;
    }
    // The shown precision never rewrites the stored value: a field saved as it was shown
    // keeps the value it showed, in either unit.
    const auto shown = prefill();
    const bool heightShown = text1 == shown[0] && text2 == shown[1];
    if (origMsr_ && origMsr_->val > 0 &&
        (layout() == Layout::Height ? heightShown : text1 == shown[0]))
        a = origMsr_->val;
    if (layout() == Layout::Double && origMsr1_ && origMsr1_->val > 0 && text2 == shown[1])
        b = origMsr1_->val;
    curMsr_->date = curDtPerformed_;
    curMsr_->val = a;
    if (curMsr1_) {
        curMsr1_->date = curDtPerformed_;
        curMsr1_->val = b;
    }
}

// A new date alone makes the entry dirty, as does a value more than 0.01 away from the original.
// For a pair, a change on either side is enough.
bool MsrEntryLogic::isDirty() const {
    if (!sameEntry(origMsr_.get(), *curMsr_)) return true;
    return msrSide_ == 1 && curMsr1_ && !sameEntry(origMsr1_.get(), *curMsr1_);
}

std::string MsrEntryLogic::srcImageName() const {
    // An edited value no longer is the one its source delivered, so the mark goes as soon as the
    // entry is dirty.
    if (isDirty() || !origMsr_ || origMsr_->src == 0) return {};
    KVModel* kv = ctx_.data.kv();
    if (kv == nullptr) return {};
    const TimeRange cached = kv->measurements().msrCacheBounds();
    // The cached range is half open: a date equal to `to` lies outside it.
    const bool inCache = curDtPerformed_ >= cached.from && curDtPerformed_ < cached.to;
    return inCache ? "TPicHKAct.png" : "TPicHK.png";
}

void MsrEntryLogic::pickDate(double date) {
    // The time of day is cut off because rows are found and compared by exact date. The current
    // values keep their old date until the next `parse`.
    curDtPerformed_ = WsUtils::dateRemoveTime(date);
}

void MsrEntryLogic::resetDate() {
    curDtPerformed_ = dtPerformed_;
    if (dtPerformed_ == 0 && ctx_.data.kv() != nullptr) curDtPerformed_ = ctx_.data.kv()->tdDate();
}

// The birthday in the measurements gives the age on the entry's date, so an old entry is judged by
// the age at that time. Failing that, the age stored for the user file is used as it is, whatever
// the date. Empty means unknown, and the callers decide what that implies.
std::optional<std::int64_t> MsrEntryLogic::ageOn(double date) const {
    if (KVModel* kv = ctx_.data.kv()) {
        const double birthday =
            MsrProfile::defMsr(kv->measurements(), kEntryBirthday, ctx_.ui.lang())->val;
        if (birthday != 0) return WsUtils::ageFromBirthday(birthday, date);
    }
    const auto& slots = ctx_.data.userInfosRef();
    const auto fileId = static_cast<std::size_t>(ctx_.data.prefsRef().fileId);
    if (fileId < slots.size() && slots[fileId] && slots[fileId]->age > 0) return slots[fileId]->age;
    return std::nullopt;
}

bool MsrEntryLogic::fails(const Msr& cur, const Msr* orig, std::int64_t age) const {
    // A logged value stored before (by an import, the health store or an older range) is taken
    // again as it is: whatever could be stored can be saved again.
    if (isLogged() && orig && orig->val != 0 && std::abs(orig->val - cur.val) <= kSameValue)
        return false;
    return !cur.isValidForAge(age);
}

// Tests in order of dependence: unreadable text first, then height parts that do not fit, then the
// plausible range, since a range test means little for a number that was not read properly. It
// judges the result of the last `parse`.
MsrEntryLogic::Marks MsrEntryLogic::check() const {
    Marks marks;
    if (refused_) {
        (refused_->first == 1 ? marks.field1 : marks.field2) = true;
        return marks;
    }
    if (!heightFits_) {
        marks.field2 = true;
        return marks;
    }
    // Only a known child's values go unchecked: an unknown age gets the adult bounds.
    const std::int64_t age = ageOn(curDtPerformed_).value_or(kAdultAge);
    const bool firstFails = fails(*curMsr_, origMsr_.get(), age);
    // In a pair the second value's failure marks its own field, and the first field is marked just
    // when its value fails too.
    if (curMsr1_ && fails(*curMsr1_, origMsr1_.get(), age)) {
        marks.field2 = true;
        marks.field1 = firstFails;
    } else if (firstFails) {
        marks.field1 = true;
        marks.field2 = true;
    }
    return marks;
}

// Follows the same order as `check`, so the message explains the marks on the screen. In a pair
// where both values fail, the second one's range is shown.
std::string MsrEntryLogic::rangeText() const {
    const std::string name = AppShared::capitalizeFirstLetter(title());
    const bool imperial = msrSys_ == kImperial;
    if (refused_) return refused_->second;
    if (!heightFits_)
        return HeightParts::refusal(heightTexts_[0], heightTexts_[1], imperial, name).value_or("");
    const auto age = ageOn(curDtPerformed_);
    const Msr& bad = curMsr1_ && fails(*curMsr1_, origMsr1_.get(), age.value_or(kAdultAge))
                         ? *curMsr1_
                         : *curMsr_;
    const auto range = PlausibleRange::ofMsrForAge(bad.idn, age);
    if (!range) return {};
    return range->message(name, imperial);
}

bool MsrEntryLogic::writeRows() {
    KVModel* kv = ctx_.data.kv();
    if (kv == nullptr) return false;
    const bool dirty = isDirty();
    // An unchanged value keeps its source, while an edited or moved one is stored with source 0,
    // as entered here.
    const int src = dirty || !origMsr_ ? 0 : origMsr_->src;
    curMsr_->src = src;
    if (curMsr1_) curMsr1_->src = src;
    bool written = true;
    const auto write = [&](const Msr& cur) {
        if (cur.val == 0) {
            kv->measurements().msrDelete(cur);
            return;
        }
        // The data layer writes nothing for an equal value; only a missing row is a failure.
        if (!kv->measurements().msrSave(cur)) {
            // `msrSave` returning false may just mean that the same value is already there. The
            // row is loaded back, and the write counts as failed if it is missing or differs by
            // more than 0.01.
            const auto stored = kv->measurements().msrLoad(cur.idn, cur.date);
            written = written && stored && std::abs(stored->val - cur.val) <= kSameValue;
        }
    };
    // A clean entry is still written when its unit system has changed, because the units are
    // stored with the row.
    if (dirty || (origMsr_ && origMsr_->units != curMsr_->units)) {
        write(*curMsr_);
        if (curMsr1_) write(*curMsr1_);
    }
    // An emptied field deletes its date's row but leaves the profile value as it was.
    if (msrType_ == 0 || msrType_ == 1) {
        if (curMsr_->val != 0) writeProfile(*curMsr_);
        if (curMsr1_ && curMsr1_->val != 0) writeProfile(*curMsr1_);
    }
    return written;
}

// Changes value and units on a copy and leaves the profile entry's other fields, its date among
// them, as they were. `writeRows` has already returned if there is no data model, so `kv` is not
// tested again here.
void MsrEntryLogic::writeProfile(const Msr& value) {
    KVModel* kv = ctx_.data.kv();
    auto profile = MsrProfile::defMsr(kv->measurements(), value.idn, ctx_.ui.lang())->copy();
    profile->val = value.val;
    profile->units = value.units;
    kv->measurements().msrSave(*profile);
}

bool MsrEntryLogic::deletesStored(bool move) const {
    KVModel* kv = ctx_.data.kv();
    if (kv == nullptr) return false;
    auto& store = kv->measurements();
    // A value of 0 deletes something if its target date has a row. A move also takes away the row
    // at the original date, so an emptied field counts there even when the new date is free.
    const auto deletes = [&](const Msr* cur) {
        if (cur == nullptr || cur->val != 0) return false;
        if (store.msrLoad(cur->idn, cur->date)) return true;
        return move && dtPerformed_ != 0 && store.msrLoad(cur->idn, dtPerformed_) != nullptr;
    };
    return deletes(curMsr_.get()) || deletes(curMsr1_.get());
}

// Returned marks mean that nothing was written. Otherwise the rows go in first, because the body
// weight statistics and the health sync that follow work from stored measurements.
MsrEntryLogic::Marks MsrEntryLogic::save() {
    const Marks marks = check();
    if (marks.any()) return marks;
    writeRows();
    KVModel* kv = ctx_.data.kv();
    if (kv == nullptr) return marks;
    if (idn_ == kEntryWeight) kv->maximums().recalcBdyWgtExStatsForDate(curMsr_->date);
    ctx_.web.hkSyncMeasurements();
    return marks;
}

MsrEntryLogic::Marks MsrEntryLogic::move() {
    // Without a new date there is no row to take away, so this is an ordinary save.
    if (curDtPerformed_ == dtPerformed_) return save();
    const Marks marks = check();
    KVModel* kv = ctx_.data.kv();
    if (marks.any() || kv == nullptr) return marks;
    // The value never ends up at neither date.
    MeasurementStore::MsrList gone;
    // Collects the originals that exist, one or two. They and the new rows go to `msrReplace`
    // together, and the result of `writeRows` tells it whether the new rows are in place.
    for (const auto& orig : {origMsr_, origMsr1_})
        if (orig) gone.push_back(orig);
    if (!kv->measurements().msrReplace(gone, [this] { return writeRows(); })) return marks;
    if (idn_ == kEntryWeight) {
        // The weight has left one date and reached another, so the exercise statistics of both
        // days depend on it.
        kv->maximums().recalcBdyWgtExStatsForDate(dtPerformed_);
        kv->maximums().recalcBdyWgtExStatsForDate(curMsr_->date);
    }
    ctx_.web.hkSyncMeasurements();
    return marks;
}
