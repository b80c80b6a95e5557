#pragma once

#include <optional>
#include <string>

#include "Classes/calc/CalcFormLogic.h"

// The rules of the body-mass-index calculator: what the form opens with, the average of the
// chosen gender, the calculation from typed metric or imperial values and what it stores.
class BMICalcLogic {
  public:
    static constexpr int kCalcId = 1;
    static constexpr int kHelpTopic = 53;

    // What the form's controls hold.
    using Entries = CalcFormLogic::BodyEntries;
    struct Result {
        double heightM = 0, weightKg = 0, bmi = 0;
        std::string text;
        // The measurement whose value lies outside its range; -1 for none.
        int badIdn = -1;
    };

    explicit BMICalcLogic(const KVScreenContext& context);

    CalcFormLogic& form() { return form_; }
    const CalcFormLogic& form() const { return form_; }

    Entries initialEntries() const;
    static std::string averageText(int gender);
    static std::string emptyResultText();
    // Reads the entries in their units; stores them and the result while saving is on. Without
    // a height or a weight there is no result: the text names the missing one, nothing is
    // stored; nor with a value outside the range of a person of the profile's age, nor with
    // inches or centimetres past one foot or metre: the text names the range. A stored height
    // or weight the form still shows is used as stored, whatever its range (`storedShown`).
    Result calculate(const Entries& entries);
    // `age`: the person's, none or 0 unknown; `stored`: the stored values the entries show.
    static Result resultOf(const Entries& entries, std::optional<double> age = std::nullopt,
                           const CalcFormLogic::StoredShown& stored = {});

  private:
    CalcFormLogic form_;
};
