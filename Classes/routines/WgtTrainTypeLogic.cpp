/*
 * Keeps a training code together with its set and repetition numbers, and converts between them
 * and the dialog's segments and texts. Codes 1 to 3 belong to one type and codes from 4 to the
 * other, so a type segment and a level segment together give a code. Choosing a segment overwrites
 * the numbers with the new code's default row, while takeFields keeps what was typed and leaves
 * the judging to refusal. refusal looks at the state takeFields left behind, so it is asked after
 * it.
 */
#include "Classes/routines/WgtTrainTypeLogic.h"

#include <algorithm>

#include "Classes/entities/NumberField.h"
#include "Classes/entities/Workout.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/TextEditing.h"
#include "Platform/ui/TextRange.h"

namespace {

// The most sets a logged move holds, and the repetitions the field's three digits hold.
constexpr int kMaxSets = 30;
constexpr int kMaxReps = 999;

}  // namespace

NumberField WgtTrainTypeLogic::numberField(Field field) {
    if (field == Field::Sets)
        return {.name = fnd::localized("wkWttSets"),
                .entry = {.whole = true},
                .min = 1,
                .max = kMaxSets};
    return {
        .name = fnd::localized("wkWttReps"), .entry = {.whole = true}, .min = 1, .max = kMaxReps};
}

WgtTrainTypeLogic::WgtTrainTypeLogic(int trainType, int sets, int repsFrom, int repsTo)
    : trainType_(trainType), sets_(sets), repsFrom_(repsFrom), repsTo_(repsTo) {
    if (trainType_ == 0) takeRow(2);
}

// Code 3 gives 3 - 1 = 2 and code 6 gives 6 - 4 = 2; a code below 1 falls to the middle level.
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

// The type stays and the segment is clamped: from code 5, segment 7 gives 4 + 2 = 6.
void WgtTrainTypeLogic::chooseLevel(int segment) {
    takeRow((trainType_ >= 4 ? 4 : 1) + std::clamp(segment, 0, 2));
}

// Judges only form and length, so "0" passes here and is left to refusal. Inserting "3" into "12"
// gives three units, which is too long for sets but fits repetitions.
bool WgtTrainTypeLogic::acceptsChange(Field field, const std::string& text, size_t location,
                                      size_t length, const std::string& replacement) {
    if (replacement.empty()) return true;
    if (!ui::takesNumberEdit(text, {location, length}, replacement, numberField(field).entry))
        return false;
    const auto after = ui::replaceUtf16Range(text, {location, length}, replacement);
    return after && ui::utf16Length(*after) <= (field == Field::Sets ? 2u : 3u);
}

std::optional<std::string> WgtTrainTypeLogic::refusal() const {
    if (typedRefusal_) return typedRefusal_;
    // This has to precede the range checks, whose minimum of 1 would refuse the zeros.
    if (sets_ == 0 && repsFrom_ == 0 && repsTo_ == 0) return std::nullopt;
    if (!numberField(Field::Sets).read(std::to_string(sets_)).value)
        return numberField(Field::Sets).rangeMessage();
    const NumberField reps = numberField(Field::RepsFrom);
    for (int n : {repsFrom_, repsTo_})
        if (!reps.read(std::to_string(n)).value) return reps.rangeMessage();
    return std::nullopt;
}

void WgtTrainTypeLogic::takeFields(int typeSegment, int levelSegment, const std::string& sets,
                                   const std::string& repsFrom, const std::string& repsTo) {
    trainType_ = (typeSegment == 1 ? 4 : 1) + levelSegment;
    typedRefusal_.reset();
    // Each text by the one reading of typed numbers: one it cannot read keeps nothing of it.
    const auto take = [this](Field field, const std::string& text) {
        const NumberField number = numberField(field);
        const auto typed = fnd::TypedNumber::read(text, number.entry);
        if (!typed.value && typed.fault != fnd::NumberFault::Empty && !typedRefusal_)
            typedRefusal_ = NumberField::refusal(number.name, text, number.entry);
        // The cap keeps the cast within int and still lies above both maxima, so a huge number is
        // reported as out of range.
        return typed.value ? static_cast<int>(std::min<double>(*typed.value, 1e6)) : 0;
    };
    sets_ = take(Field::Sets, sets);
    repsFrom_ = take(Field::RepsFrom, repsFrom);
    repsTo_ = take(Field::RepsTo, repsTo);
}
