#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CDay;
class Workout;

// The rules behind the log screen's other buttons: the routine update, the workout's calories
// sheet and its answers, and the picker's duplicate test.
class ExLogButtonRules {
  public:
    // Only a custom routine (negative id) with pending changes, from a logged day.
    static bool canUpdateRoutine(const Workout* routine, size_t pendingChanges, bool loggedDay);

    struct MetChoice {
        const char* code;
        const char* key;
    };
    static constexpr std::array<MetChoice, 5> kMetChoices{{{"02050", "exCalWgtHigh"},
                                                           {"02052", "exCalWgtMed"},
                                                           {"02054", "exCalWgtLow"},
                                                           {"02040", "exCalCirHigh"},
                                                           {"02035", "exCalCirMed"}}};
    // The activities offered by the sheet's "more" button.
    static constexpr const char* kMoreMetCodes = "02050,02052,02054,02040,02035,02062,02060,02061";
    static constexpr int kMoreButton = 6;

    // The sheet's buttons before Cancel: typed calories, the five activities (the chosen one
    // marked "✓ "), then "more".
    static std::vector<std::string> calorieSheetTitles(
        int32_t metCode, const std::optional<std::string>& itemCode,
        const std::function<std::string(const std::string&)>& text);
    // The day's code for an activity button (1 to 5).
    static std::optional<int32_t> metCodeForButton(int64_t button);
    // The day's code when the calories are typed: minus the typed whole calories, -1 for none.
    static int32_t typedMetCode(double calWkOther);

    // Whether another move of the day than the one at `exceptInd` holds the exercise.
    static bool isExIdnDuplicate(const CDay& day, int64_t exceptInd, int32_t exIdn);
};
