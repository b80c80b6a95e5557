/*
 * Keeps an exercise's days with their actual maximum, stored in kilograms, and the index of the
 * chosen one. Text goes in and out in the move's unit: setValueText undoes exactly what valueText
 * does. In each entry the first value is the maximum and the second marks an edit. Edits stay in
 * memory until save writes the marked days and empties the list.
 */
#include "Classes/exlog/ORMActLogic.h"

#include <algorithm>

#include "Classes/data/KVModel.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/NumberField.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogDates.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/TextEditing.h"

namespace {

// 100 lb are kept as 45.359237 kg.
constexpr double kOrmActKgPerLb = 0.45359237;
constexpr int kOrmActLastN = 20;

}  // namespace

ORMActLogic::ORMActLogic(KVModel* kv, std::shared_ptr<WMove> move, double today)
    : kv_(kv), move_(std::move(move)), today_(today) {
    if (!move_ || !move_->ex) return;
    if (kv_) entries_ = kv_->maximums().actOrmForEx(move_->ex->getIdn(), 0, kOrmActLastN);
    const double d = move_->date != 0 ? move_->date : today_;
    // The first entry older than d, where a missing day belongs; this relies on the entries
    // running from newest to oldest. With dates 30, 20, 10 and d = 25 the place is 1, giving 30,
    // 25, 20, 10. If none is older, the day goes to the end.
    int64_t place = -1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].date == d) {
            moveInd_ = static_cast<int64_t>(i);
            return;
        }
        if (place < 0 && entries_[i].date < d) place = static_cast<int64_t>(i);
    }
    // A dated move missing from the stored days gets an entry of its own with the maximum it
    // already carries, so its day can be chosen. A move without a date adds none: the first entry
    // is chosen instead.
    if (move_->date != 0) {
        DatedVals own;
        own.date = d;
        own.tag = move_->num;
        own.getVals()[0] = move_->ormact;
        if (place < 0) place = static_cast<int64_t>(entries_.size());
        entries_.insert(entries_.begin() + place, own);
        moveInd_ = place;
    } else if (!entries_.empty()) {
        moveInd_ = 0;
    }
}

void ORMActLogic::choose(int64_t i) {
    // An index outside the list leaves the earlier choice standing.
    if (i >= 0 && i < static_cast<int64_t>(entries_.size())) moveInd_ = i;
}

std::string ORMActLogic::unitText() const {
    return fnd::localized(move_ && move_->wgtunit == 0 ? "lb" : "kg");
}

std::string ORMActLogic::exName() const {
    return move_ && move_->ex ? move_->ex->getName() : std::string();
}

// The order matters when several bits are set: the body weight cases win over ×2.
ORMActLogic::Marker ORMActLogic::marker() const {
    const int32_t logvals = move_ && move_->ex ? move_->ex->getLogvals() : 0;
    if ((logvals & LogVal::BodyLess) != 0) return Marker::Minus;
    if ((logvals & LogVal::BodyPlus) != 0) return Marker::Plus;
    if (countedTwice()) return Marker::X2;
    return Marker::None;
}

// The stored maximum is the total of both weights, while the field shows one: 30 typed is kept as
// 60. The row title shows the total.
bool ORMActLogic::countedTwice() const {
    return move_ && move_->ex && (move_->ex->getLogvals() & LogVal::Weight) != 0 &&
           move_->ex->getWgtx2();
}

double ORMActLogic::toUnit(double kg) const {
    return move_ && move_->wgtunit == 0 ? kg / kOrmActKgPerLb : kg;
}

std::string ORMActLogic::dateText(size_t i) const {
    if (i >= entries_.size()) return {};
    return ExLogDates::weekday(entries_[i].date) + ", " + ExLogDates::medium(entries_[i].date);
}

std::string ORMActLogic::rowTitle(size_t i) const {
    std::string title = dateText(i);
    // A zero maximum counts as not recorded, so the row shows its date alone.
    if (i >= entries_.size() || entries_[i].getVals()[0] == 0) return title;
    // The constructor adds entries only for a move with an exercise, so past the range check above
    // move_ can't be null.
    const int32_t logvals = move_->ex ? move_->ex->getLogvals() : 0;
    double v = toUnit(entries_[i].getVals()[0]);
    if ((logvals & LogVal::BodyLess) != 0) v = -v;
    std::string number = WsUtils::doubleNot0ToLocalizedStr(v, 3, false);
    if ((logvals & LogVal::Body) != 0 && v > 0) number = "+" + number;
    return title + ": " + number + " " + unitText();
}

std::string ORMActLogic::valueText() const {
    if (moveInd_ < 0 || moveInd_ >= static_cast<int64_t>(entries_.size())) return {};
    double v = toUnit(entries_[static_cast<size_t>(moveInd_)].getVals()[0]);
    if (countedTwice()) v /= 2;
    return WsUtils::doubleNot0ToLocalizedStr(v, 3, false);
}

void ORMActLogic::setValueText(const std::string& text) {
    if (moveInd_ < 0 || moveInd_ >= static_cast<int64_t>(entries_.size())) return;
    double kg = NumberField::valueOf(text, {.negative = true});
    // First to kilograms, then doubled: 100 typed in pounds for a weight counted twice becomes
    // 90.718474, which valueText turns back into 100.
    if (move_->wgtunit == 0) kg *= kOrmActKgPerLb;
    if (countedTwice()) kg *= 2;
    auto& e = entries_[static_cast<size_t>(moveInd_)];
    e.getVals()[0] = kg;
    // Marks the day for save, even if the number is the same as before.
    e.getVals()[1] = 1;
}

bool ORMActLogic::acceptsEdit(const std::string& oldText, size_t location, size_t length,
                              const std::string& replacement) {
    // Deleting is accepted whatever remains, so a text can always be shortened.
    if (replacement.empty()) return true;
    if (!ui::takesNumberEdit(oldText, {location, length}, replacement, {.negative = true}))
        return false;
    // The length after the edit, in bytes: 8 with 3 replaced by 2 gives 7. The min keeps the
    // unsigned subtraction from wrapping when the range is longer than the text.
    return oldText.size() - std::min(length, oldText.size()) + replacement.size() <= kMaxChars;
}

std::vector<DatedVals> ORMActLogic::save() {
    std::vector<DatedVals> edited;
    if (!move_) return edited;
    const double d = move_->date != 0 ? move_->date : today_;
    // Runs from the last entry to the first and inserts at the front, so the edited days keep the
    // list's order.
    for (size_t i = entries_.size(); i-- > 0;) {
        // The move takes the maximum of its own day, or of today if undated, whether or not that
        // entry was edited.
        if (entries_[i].date == d) move_->ormact = entries_[i].getVals()[0];
        if (entries_[i].getVals()[1] != 0) edited.insert(edited.begin(), entries_[i]);
    }
    if (!edited.empty() && kv_ && move_->ex)
        kv_->maximums().saveActOrms(edited, move_->ex->getIdn());
    // With the list empty, a second save finds nothing to write.
    entries_.clear();
    moveInd_ = -1;
    return edited;
}
