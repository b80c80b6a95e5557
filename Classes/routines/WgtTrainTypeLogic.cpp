#include "Classes/routines/WgtTrainTypeLogic.h"

#include <algorithm>

#include "Classes/entities/Workout.h"

namespace {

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

void WgtTrainTypeLogic::takeFields(int typeSegment, int levelSegment, const std::string& sets,
                                   const std::string& repsFrom, const std::string& repsTo) {
    trainType_ = (typeSegment == 1 ? 4 : 1) + levelSegment;
    sets_ = wgtTrainNumber(sets);
    repsFrom_ = wgtTrainNumber(repsFrom);
    repsTo_ = wgtTrainNumber(repsTo);
}
