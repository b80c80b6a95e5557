/*
 * Stateless decisions for the log's buttons, where the sign of a day's MET code tells typed
 * calories (negative) from a chosen activity.
 */
#include "Classes/exlog/ExLogButtonRules.h"

#include <cmath>
#include <cstdlib>

#include "Classes/entities/CDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"

bool ExLogButtonRules::canUpdateRoutine(const Workout* routine, size_t pendingChanges,
                                        bool loggedDay) {
    return routine && routine->idn < 0 && pendingChanges > 0 && loggedDay;
}

std::vector<std::string> ExLogButtonRules::calorieSheetTitles(
    int32_t metCode, const std::optional<std::string>& itemCode,
    const std::function<std::string(const std::string&)>& text) {
    const std::string mark = "\u2713 ";
    std::vector<std::string> titles;
    // Typed calories take button 0, so the activities start at 1, the numbering `metCodeForButton`
    // expects.
    titles.push_back((metCode < 0 ? mark : "") + text("exCalWkM"));
    for (const auto& choice : kMetChoices)
        titles.push_back((itemCode && *itemCode == choice.code ? mark : "") + text(choice.key));
    titles.push_back(text("more___"));
    return titles;
}

std::optional<int32_t> ExLogButtonRules::metCodeForButton(int64_t button) {
    // Button 0 and the "more" button, 6, have no fixed code and give no value.
    if (button < 1 || button > static_cast<int64_t>(kMetChoices.size())) return std::nullopt;
    // The text is read as decimal despite its leading zero: button 1 gives "02050", hence 2050.
    return std::atoi(kMetChoices[static_cast<size_t>(button - 1)].code);
}

int32_t ExLogButtonRules::typedMetCode(double calWkOther) {
    // The fraction is dropped: 350.7 gives -350, while 0 or less gives -1.
    return calWkOther > 0 ? -static_cast<int32_t>(std::trunc(calWkOther)) : -1;
}

bool ExLogButtonRules::isExIdnDuplicate(const CDay& day, int64_t exceptInd, int32_t exIdn) {
    if (!day.moves) return false;
    for (size_t i = 0; i < day.moves->size(); ++i) {
        // An index outside the list, such as -1, exempts no move.
        if (static_cast<int64_t>(i) == exceptInd) continue;
        const auto& m = (*day.moves)[i];
        if (m && m->ex && m->ex->getIdn() == exIdn) return true;
    }
    return false;
}
