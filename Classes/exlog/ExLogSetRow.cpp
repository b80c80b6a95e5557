/*
 * Holds what was typed or picked for one set apart from the stored set until saveSet runs. Typed
 * texts, a chosen distance unit and a chosen time each have their own place, and the reading
 * methods prefer them to the stored values. setText checks only the form of a text, while refusal
 * checks its range too, so a text can be held and shown and still be left out when saving. Weights
 * are halved for showing and doubled for storing when perSide() holds. saveSet ends by forgetting
 * the pending input and then reports a changed unit.
 */
#include "Classes/exlog/ExLogSetRow.h"

#include <algorithm>
#include <cmath>

#include "Classes/entities/CellNumber.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/NumberField.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"

namespace {

// As it would be typed: at most `decimals` decimals in the locale's separator, trailing zeros
// dropped, no digit groups; "" for what rounds to zero; none for a value no field shows.
std::optional<std::string> exLogRowNumberText(double value, int decimals) {
    return CellNumber::typed(value, decimals);
}

}  // namespace

ExLogSetRow::ExLogSetRow(std::shared_ptr<WMove> move, std::shared_ptr<WSet> set)
    : move_(std::move(move)), set_(std::move(set)) {}

bool ExLogSetRow::perSide() const {
    return move_ && move_->ex && move_->ex->getWgtx2();
}

std::optional<std::string> ExLogSetRow::textForField(int32_t idn) const {
    // Typed text comes back exactly as entered, even if refusal would reject it, so a redrawn row
    // does not alter what is being typed.
    if (auto it = typed_.find(idn); it != typed_.end()) return it->second;
    if (!set_) return "";
    switch (idn) {
        case LogVal::Weight:
        case LogVal::BodyLess:
        case LogVal::BodyPlus:
            // With a weight logged per side, a stored 100 shows as 50; saveSet doubles it again.
            return exLogRowNumberText(perSide() ? set_->weight / 2 : set_->weight, 3);
        case LogVal::Reps:
            return exLogRowNumberText(set_->reps, 1);
        case LogVal::Rest:
            return exLogRowNumberText(set_->rest, 0);
        case LogVal::Distance:
            return exLogRowNumberText(set_->dst, 3);
        case LogVal::Time:
            return timeText(false);
        case LogVal::Calories:
            return exLogRowNumberText(set_->cal, 3);
        case LogVal::HrAvg:
            return exLogRowNumberText(set_->hrAvg, 0);
        case LogVal::HrMax:
            return exLogRowNumberText(set_->hrMax, 0);
        case LogVal::Angle:
            return exLogRowNumberText(set_->angle, 3);
        default:
            return "";
    }
}

// Judges text that is still being typed, so the empty string and a lone separator pass. "12,5"
// passes too; "1.2.3" and "-5" do not.
bool ExLogSetRow::isDecimalText(std::string_view text) {
    bool separator = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') continue;
        if ((c == '.' || c == ',') && !separator) {
            separator = true;
            continue;
        }
        return false;
    }
    return true;
}

fnd::NumberEntry ExLogSetRow::entryOf(int32_t idn) {
    return {.whole = idn == LogVal::Rest || idn == LogVal::HrAvg || idn == LogVal::HrMax};
}

std::optional<std::string> ExLogSetRow::refusal(int32_t idn) const {
    const auto typed = typed_.find(idn);
    if (typed == typed_.end()) return std::nullopt;
    // Form is tested before range, so a text that is no number of the field is explained as such
    // and not as a value out of range.
    if (auto why = NumberField::refusal(fnd::localized("exVal" + std::to_string(idn)),
                                        typed->second, entryOf(idn)))
        return why;
    if (outOfRange(idn)) return rangeText(idn);
    return std::nullopt;
}

// The separator counts too: with 4 characters, repetitions can be typed as 12.5 but not as 100.5.
int32_t ExLogSetRow::maxCharsForField(int32_t idn) {
    switch (idn) {
        case LogVal::Reps:
            return 4;
        case LogVal::Rest:
        case LogVal::HrAvg:
        case LogVal::HrMax:
            return 3;
        case LogVal::Calories:
            return 9;
        default:
            return 7;
    }
}

std::string ExLogSetRow::weightUnitText() const {
    return " " + fnd::localized(move_ && move_->wgtunit != 0 ? "kg" : "lb") + " ";
}

// The order decides when several bits are set: a subtracted weight wins over an added one, and the
// mark for both sides appears only with a plain weight.
ExLogSetRow::WeightMark ExLogSetRow::weightMark(int32_t exVals) const {
    if (exVals & LogVal::BodyLess) return WeightMark::Minus;
    if (exVals & LogVal::BodyPlus) return WeightMark::Plus;
    if ((exVals & LogVal::Weight) && perSide()) return WeightMark::Both;
    return WeightMark::None;
}

ExLogSetRow::InfoLine ExLogSetRow::infoLine(const std::vector<std::shared_ptr<WMove>>& history,
                                            int32_t exVals) const {
    InfoLine line;
    int64_t i = -1;
    if (move_ && move_->sets && set_) {
        const auto& sets = *move_->sets;
        // Finds the set by identity, not by equal values, so two sets with the same numbers keep
        // their own positions. A set no longer in the move leaves the line empty.
        if (auto it = std::find(sets.begin(), sets.end(), set_); it != sets.end())
            i = it - sets.begin();
    }
    if (i < 0) return line;
    // Counts only logs that gave a text, so skipped logs do not use up the four places.
    int taken = 0;
    for (const auto& e : history) {
        if (taken == 4) break;
        // Logs of the move's own date are left out, as are logs too short to have a set at this
        // position.
        if (!e || e->date == move_->date || static_cast<int64_t>(e->setCount()) <= i) continue;
        // A mask of 0 is taken as not collected yet; it has to be filled before the next line
        // reads it.
        if (e->actLogVals == 0) e->collectActLogVals();
        const std::string text = WsTexts::wmove(e.get(), i, e->actLogVals & ~LogVal::Rest);
        if (text.empty()) continue;
        line.earlier += (taken++ ? " ◁ " : "") + text;
    }
    if (!line.earlier.empty()) line.earlier = "↲ " + line.earlier;
    // The step needs a set before this one and a weight other than 0 in both. A layout with only a
    // subtracted weight shows none.
    if (i >= 1 && (exVals & (LogVal::Weight | LogVal::BodyPlus)) && set_->weight != 0) {
        const double before = (*move_->sets)[static_cast<size_t>(i - 1)]->weight;
        double d = set_->weight - before;
        if (before != 0 && d != 0) {
            // Halved to match the field: going from 100 to 105 on a per-side exercise gives a step
            // of 2.5 followed by "×2". The "+" is added by hand for a rise.
            if (perSide()) d /= 2;
            line.stepUp = d > 0;
            line.step = std::string(d > 0 ? "+" : "") +
                        WsUtils::doubleNot0ToLocalizedStr(d, 3, true) + (perSide() ? "×2" : "") +
                        " " + fnd::localized(move_->wgtunit != 0 ? "kg" : "lb") + "  ";
        }
    }
    return line;
}

std::string ExLogSetRow::noteText() const {
    if (!set_) return "";
    return std::string(set_->color != 0 ? "■" : "☐") + " " + set_->note;
}

bool ExLogSetRow::setText(int32_t idn, std::string_view text) {
    // Each refusal returns before typed_ is touched, so the text held so far survives. Time is
    // turned away because it comes in through setTimeMs.
    if (idn == LogVal::Time || !isDecimalText(text) ||
        fnd::TypedNumber::typingFault(text, entryOf(idn)) != fnd::NumberFault::None ||
        static_cast<int32_t>(text.size()) > maxCharsForField(idn))
        return false;
    typed_[idn] = std::string(text);
    dirty_ = true;
    return true;
}

std::optional<PlausibleRange> ExLogSetRow::rangeOf(int32_t idn) const {
    using Kind = PlausibleRange::Kind;
    if (LogVal::isWeight(idn)) {
        auto range = PlausibleRange::of(Kind::SetWeight);
        // The field holds one side; the set stores both.
        if (perSide()) range.max /= 2;
        return range;
    }
    if (idn == LogVal::Reps) return PlausibleRange::of(Kind::Reps);
    return std::nullopt;
}

bool ExLogSetRow::inPounds(int32_t idn) const {
    return LogVal::isWeight(idn) && move_ && move_->wgtunit == 0;
}

fnd::NumberEntry ExLogSetRow::boundedEntry(int32_t idn) const {
    fnd::NumberEntry entry = entryOf(idn);
    if (const auto range = rangeOf(idn)) {
        // The ends are turned into the unit the field shows, so they can be compared with the
        // typed number without converting it.
        const auto ends = range->shownEnds(inPounds(idn));
        entry.min = ends.min;
        entry.max = ends.max;
    }
    return entry;
}

// False for a field without typed text or without a range. The last test is a negated "inside", so
// a value that is not a number would count as outside.
bool ExLogSetRow::outOfRange(int32_t idn) const {
    const auto typed = typed_.find(idn);
    const auto entry = boundedEntry(idn);
    if (typed == typed_.end() || !entry.min || !entry.max) return false;
    const double value = NumberField::valueOf(typed->second, entry);
    // An empty field or 0 stores no value.
    if (value == 0) return false;
    // Held to the ends the range text names, in the unit the field shows.
    return !(value >= *entry.min && value <= *entry.max);
}

std::string ExLogSetRow::rangeText(int32_t idn) const {
    const auto range = rangeOf(idn);
    if (!range) return "";
    return range->message(fnd::localized("exVal" + std::to_string(idn)), inPounds(idn));
}

void ExLogSetRow::dropText(int32_t idn) {
    typed_.erase(idn);
    // Another field's text, a chosen unit or a chosen time still keeps the draft dirty.
    dirty_ = !typed_.empty() || unit_ || timeMs_;
}

int32_t ExLogSetRow::distUnit() const {
    if (unit_) return *unit_;
    return move_ ? move_->dstunit : 0;
}

void ExLogSetRow::setDistUnit(int32_t unit) {
    // Compared with the unit shown, not the stored one, so going back to the move's unit after
    // choosing another is taken as a choice too; saveSet then finds nothing to change.
    if (unit == distUnit()) return;
    unit_ = unit;
    dirty_ = true;
}

int64_t ExLogSetRow::timeMs() const {
    if (timeMs_) return *timeMs_;
    // The set stores seconds: 62.5 becomes 62500. Rounding keeps a product that lands just under a
    // whole millisecond from losing one.
    return set_ ? std::llround(set_->tm * 1000) : 0;
}

void ExLogSetRow::setTimeMs(int64_t ms) {
    if (ms == timeMs()) return;
    timeMs_ = ms;
    dirty_ = true;
}

bool ExLogSetRow::timeChanged() const {
    // A time picked and then set back leaves timeMs_ filled, so the values are compared and not
    // just the presence of a choice.
    return timeMs_ && set_ && *timeMs_ != std::llround(set_->tm * 1000);
}

std::string ExLogSetRow::timeText(bool narrow) const {
    const int64_t ms = timeMs();
    if (ms == 0) return "";
    const double seconds = static_cast<double>(ms) / 1000;
    if (move_ && move_->ex && move_->ex->getTmType() == 1)
        return WsUtils::strMSOfSeconds(seconds, true, 1, false);
    return WsUtils::strHMSOfSeconds(seconds, narrow, true, false);
}

void ExLogSetRow::discard() {
    typed_.clear();
    unit_.reset();
    timeMs_.reset();
    dirty_ = false;
}

void ExLogSetRow::saveSet() {
    bool unitStored = false;
    // The listener is told only if the move's unit really changes, not merely because one was
    // chosen.
    if (unit_ && move_ && move_->dstunit != *unit_) {
        move_->dstunit = *unit_;
        unitStored = true;
    }
    if (set_) {
        for (const auto& [idn, text] : typed_) {
            // A refused text is passed over and the stored value stays. The text itself is lost in
            // discard() below, so the reason has to be asked for before saving.
            if (refusal(idn)) continue;
            const double v = NumberField::valueOf(text, entryOf(idn));
            switch (idn) {
                case LogVal::Weight:
                case LogVal::BodyLess:
                case LogVal::BodyPlus:
                    set_->weight = perSide() ? v * 2 : v;
                    break;
                case LogVal::Reps:
                    set_->reps = v;
                    break;
                // Whole-number fields hold whole numbers only (`entryOf`).
                case LogVal::Rest:
                    set_->rest = static_cast<int32_t>(v);
                    break;
                case LogVal::Distance:
                    set_->dst = v;
                    break;
                case LogVal::Calories:
                    set_->cal = v;
                    break;
                case LogVal::HrAvg:
                    set_->hrAvg = static_cast<int32_t>(v);
                    break;
                case LogVal::HrMax:
                    set_->hrMax = static_cast<int32_t>(v);
                    break;
                case LogVal::Angle:
                    set_->angle = v;
                    break;
                default:
                    break;
            }
        }
    }
    if (timeMs_ && set_) set_->tm = static_cast<double>(*timeMs_) / 1000;
    // Cleared before the listener runs, so it meets a draft that is no longer dirty and shows the
    // stored values.
    discard();
    if (unitStored && onDistUnitStored) onDistUnitStored(*this);
}
