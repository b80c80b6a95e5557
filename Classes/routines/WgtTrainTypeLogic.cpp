#include "Classes/routines/WgtTrainTypeLogic.h"

#include <algorithm>

#include "Classes/entities/NumberField.h"
#include "Classes/entities/Workout.h"
#include "Platform/foundation/Bundle.h"

namespace {

// The most sets a logged move holds, and the repetitions the field's three digits hold.
constexpr int kMaxSets = 30;
constexpr int kMaxReps = 999;

int wgtTrainNumber(const std::string& text) {
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

WgtTrainTypeLogic::WgtTrainTypeLogic(int trainType, int sets, int repsFrom, int repsTo)
    : trainType_(trainType), sets_(sets), repsFrom_(repsFrom), repsTo_(repsTo) {
    if (trainType_ == 0) takeRow(2);
}

int WgtTrainTypeLogic::levelSegment() const {
    if (trainType_ >= 4) return trainType_ - 4;
    if (trainType_ >= 1) return trainType_ - 1;
    return 1;
}

std::string WgtTrainTypeLogic::levelTitleKey(int segment) const {
    return "WgtTrainType" + std::to_string((trainType_ < 4 ? 1 : 4) + segment);
}

void WgtTrainTypeLogic::takeRow(int code) {
    const auto row = Workout::trainTypeDefaults(code);
    trainType_ = code;
    sets_ = row.sets;
    repsFrom_ = row.repsFrom;
    repsTo_ = row.repsTo;
}

void WgtTrainTypeLogic::chooseType(int segment) {
    takeRow(segment == 0 ? 1 : 4);
}

void WgtTrainTypeLogic::chooseLevel(int segment) {
    takeRow((trainType_ >= 4 ? 4 : 1) + std::clamp(segment, 0, 2));
}

bool WgtTrainTypeLogic::acceptsChange(Field field, const std::string& text, size_t location,
                                      size_t length, const std::string& replacement) {
    if (replacement.empty()) return true;
    // Only digits: a sign or a letter would bring a negative or unreadable number.
    if (!std::all_of(replacement.begin(), replacement.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const size_t at = std::min(location, text.size());
    const size_t replaced = std::min(length, text.size() - at);
    return text.size() - replaced + replacement.size() <= (field == Field::Sets ? 2u : 3u);
}

std::optional<std::string> WgtTrainTypeLogic::refusal() const {
    if (sets_ == 0 && repsFrom_ == 0 && repsTo_ == 0) return std::nullopt;
    const NumberField sets{
        .name = fnd::localized("wkWttSets"), .entry = {.whole = true}, .min = 1, .max = kMaxSets};
    const NumberField reps{
        .name = fnd::localized("wkWttReps"), .entry = {.whole = true}, .min = 1, .max = kMaxReps};
    if (!sets.read(std::to_string(sets_)).value) return sets.rangeMessage();
    for (int n : {repsFrom_, repsTo_})
        if (!reps.read(std::to_string(n)).value) return reps.rangeMessage();
    return std::nullopt;
}

void WgtTrainTypeLogic::takeFields(int typeSegment, int levelSegment, const std::string& sets,
                                   const std::string& repsFrom, const std::string& repsTo) {
    trainType_ = (typeSegment == 1 ? 4 : 1) + levelSegment;
    sets_ = wgtTrainNumber(sets);
    repsFrom_ = wgtTrainNumber(repsFrom);
    repsTo_ = wgtTrainNumber(repsTo);
}
