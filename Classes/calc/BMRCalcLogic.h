#pragma once

#include <optional>
#include <string>

#include "Classes/calc/CalcFormLogic.h"

// The rules of the basal-metabolic-rate calculator: what the form opens with, the calculation
// by the Harris–Benedict or the lean-mass equation and what it stores, the age included.
class BMRCalcLogic {
  public:
    static constexpr int kCalcId = 2;
    static constexpr int kHelpTopic = 54;
    // Field limits beside the height and weight: body fat, age.
    static constexpr std::size_t kFatChars = 5, kAgeChars = 3;

    struct Entries {
        CalcFormLogic::BodyEntries body;
        std::string fat, age;
        // The person agreed to store the typed age as the birth date (`birthdayQuestion`);
        // without it a typed age is used for this result only.
        bool storesBirthday = false;
    };
    struct Result {
        double heightCm = 0, weightKg = 0, bmr = 0;
        std::string text;
        // The measurement whose value lies outside its range (-1 the age); none without one.
        std::optional<int> badIdn;
    };

    explicit BMRCalcLogic(const KVScreenContext& context);

    CalcFormLogic& form() { return form_; }
    const CalcFormLogic& form() const { return form_; }

    Entries initialEntries() const;
    static std::string emptyResultText();
    // Without a weight, or without a height where no body fat is given, there is no result:
    // the text names the missing one, nothing is stored; nor without an age from 1 to 140, nor
    // with a value outside the range of a person of the typed age, nor with inches or
    // centimetres past one foot or metre: the text names the range. A stored height or weight
    // the form still shows is used as stored, whatever its range (`storedShown`).
    Result calculate(const Entries& entries);
    // The question to ask before a calculation that would store the typed age as another birth
    // date ("Store 18 Dec 2025 as the birth date, from the age 1 typed? ..."): the age holds
    // every screen's ranges, so it changes only when the person agrees. None while results are
    // not saved, for an age that is no whole number from 1 to 140, and for the stored one.
    std::optional<std::string> birthdayQuestion(const std::string& age) const;
    static Result resultOf(const Entries& entries, const CalcFormLogic::StoredShown& stored = {});

  private:
    CalcFormLogic form_;
};
