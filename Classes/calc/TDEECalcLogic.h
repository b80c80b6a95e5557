#pragma once

#include <string>

#include "Classes/calc/CalcFormLogic.h"

// The rules of the daily-energy-expenditure calculator: the BMR it starts from (the stored
// one, or one typed over it), the activity level remembered in the user file, and the result.
class TDEECalcLogic {
  public:
    static constexpr int kCalcId = 3;
    static constexpr std::size_t kBmrChars = 8;
    static constexpr const char* kLevelProp = "tdeeact";

    explicit TDEECalcLogic(const KVScreenContext& context);

    CalcFormLogic& form() { return form_; }
    const CalcFormLogic& form() const { return form_; }

    // The BMR in use; 0 when none.
    double bmr() const { return bmr_; }
    // The typed BMR counts at every keystroke; the result follows only when asked.
    void setBmrText(const std::string& text);
    // The stored level; a level that is missing or out of range selects 0.
    int storedLevel() const;
    static std::string levelDescription(int level);
    // The result for the level ("?" without a BMR or with one outside its range); writes the
    // level while saving is on.
    std::string resultText(int level);
    // The text that names the BMR's range when the BMR lies outside it; "" otherwise.
    std::string outOfRangeText() const;

  private:
    CalcFormLogic form_;
    double bmr_ = 0;
};
