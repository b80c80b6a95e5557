/*
 * Calculates a percentage of a chosen base and rounds it to a chosen step. Every setter ends in
 * showResult, which derives both the plain and the rounded result from the current base,
 * percentage and step. The plus and minus steps then move the rounded value alone, until the next
 * recalculation replaces it. Indexes are checked before they are stored, so the calculation can
 * use the step list directly.
 */
#include "Classes/exlog/PcntLogic.h"

#include <algorithm>
#include <cmath>

#include "Classes/entities/NumberField.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/TextEditing.h"

namespace {

std::string pcntNumber(double v) {
    return WsUtils::doubleNot0ToLocalizedStr(v, 3, true);
}

constexpr std::size_t kPcntMaxChars = 9;

}  // namespace

PcntLogic::PcntLogic(double val, std::vector<double> vals, std::vector<std::string> names,
                     int32_t units, std::vector<double> roundVals, int32_t roundInd)
    : vals_(std::move(vals)),
      names_(std::move(names)),
      roundVals_(std::move(roundVals)),
      units_(units),
      roundInd_(roundInd),
      pcntResult_(val) {
    // One name per value, padded with empty ones, so pcntOfText can index both lists with the same
    // number.
    names_.resize(vals_.size());
    // The list must be filled before the index is checked against it, and both must be settled
    // before setPcntText, whose calculation reads the step.
    if (roundVals_.empty()) roundVals_ = defaultRoundVals();
    if (roundInd_ < 0 || roundInd_ >= static_cast<int32_t>(roundVals_.size())) roundInd_ = 0;
    setPcntText(startPcntText());
}

const std::vector<double>& PcntLogic::defaultRoundVals() {
    static const std::vector<double> steps{0.25, 0.5, 1, 2.5, 5, 10};
    return steps;
}

int32_t PcntLogic::startRoundInd(double pcntRoundTo) {
    const auto& steps = defaultRoundVals();
    // Relies on the steps being in ascending order: 2 gives index 3 (2.5), while 12 exceeds them
    // all and gives 0.
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i] >= pcntRoundTo) return static_cast<int32_t>(i);
    return 0;
}

// Without any values the base is 0, which makes every result 0.
double PcntLogic::base() const {
    return pcntOfInd_ >= 0 && pcntOfInd_ < static_cast<int32_t>(vals_.size()) ? vals_[pcntOfInd_]
                                                                              : 0;
}

std::string PcntLogic::startPcntText() const {
    // The base check avoids a division by zero. Otherwise a result of 90 over a base of 120 starts
    // the field with 75.
    if (pcntResult_ == 0 || base() == 0) return {};
    return WsUtils::doubleNot0ToLocalizedStr(pcntResult_ / base() * 100, 2, false);
}

void PcntLogic::setPcntText(std::string_view text) {
    pcnt_ = NumberField::valueOf(text);
    showResult();
}

bool PcntLogic::acceptsPcntEdit(std::string_view oldText, std::size_t location, std::size_t length,
                                std::string_view replacement) {
    if (replacement.empty()) return true;
    if (!ui::takesNumberEdit(std::string(oldText), {location, length}, std::string(replacement),
                             {}))
        return false;
    // Digits and separators are one byte each in UTF-8.
    return oldText.size() - std::min(length, oldText.size()) + replacement.size() <= kPcntMaxChars;
}

std::string PcntLogic::pcntOfText(std::size_t i) const {
    if (i >= vals_.size()) return {};
    const std::string v = pcntNumber(vals_[i]);
    return names_[i].empty() ? v : v + " (" + names_[i] + ")";
}

std::string PcntLogic::roundToText(std::size_t i) const {
    return i < roundVals_.size() ? pcntNumber(roundVals_[i]) : std::string();
}

void PcntLogic::choosePcntOf(int32_t row) {
    if (row >= 0 && row < static_cast<int32_t>(vals_.size())) pcntOfInd_ = row;
    showResult();
}

void PcntLogic::chooseRound(int32_t row) {
    if (row >= 0 && row < static_cast<int32_t>(roundVals_.size())) roundInd_ = row;
    showResult();
}

std::string PcntLogic::unitText() const {
    return fnd::localized(units_ != 0 ? "kg" : "lb");
}

void PcntLogic::showResult() {
    pcntResult_ = base() * pcnt_ / 100;
    const double step = roundVals_[roundInd_];
    // Rounds to the nearest multiple of the step, which must not be 0. For 83 % of 120 the result
    // is 99.6; with a step of 2.5 that is 39.84 steps, rounded to 40, giving 100.
    pcntResultRounded_ = step * std::round(pcntResult_ / step);
}

std::string PcntLogic::equalsHead(const std::string& ofWord) const {
    return pcntNumber(pcnt_) + ofWord + " " + pcntNumber(base()) + " " + unitText() + " = ";
}

std::string PcntLogic::equalsResult() const {
    return pcntNumber(pcntResult_) + " " + unitText();
}

std::string PcntLogic::roundEqualsText() const {
    return "= " + pcntNumber(pcntResultRounded_) + " " + unitText();
}

bool PcntLogic::roundingHidden() const {
    return std::fabs(pcntResult_) < 0.01;
}

void PcntLogic::roundPlus() {
    pcntResultRounded_ += roundVals_[roundInd_];
}

void PcntLogic::roundMinus() {
    const double next = pcntResultRounded_ - roundVals_[roundInd_];
    // At 2.5 with a step of 2.5 the next value would be 0, so 2.5 stays.
    if (next > 0) pcntResultRounded_ = next;
}
