#pragma once

#include <optional>
#include <string>

#include "Classes/entities/NumberField.h"

// The rules of the one-repetition-maximum calculator: the estimate from a weight lifted a number
// of times, and the page with the weights for percentages of it and for 1 to 20 repetitions.
// It has no units and stores nothing.
class ORMCalcLogic {
  public:
    static constexpr int kCalcId = 5;
    static constexpr std::size_t kWeightChars = 7, kRepsChars = 2;

    struct Result {
        // None where the repetitions leave no estimate.
        std::optional<double> orm;
        std::string text;
        // Why the fields give none: a text that is no number, a value past the fields'
        // bounds (repetitions past the log's limit also say where the estimate stops); empty
        // otherwise.
        std::string refusal;
        std::string page;
    };

    // The weight's field: a decimal up to a set's heaviest weight in pounds (the calculator
    // has no unit, and pounds count it highest).
    static NumberField weightField();
    // The repetitions' field: whole repetitions from 1 to the log's limit for its estimates.
    static NumberField repsField(int maxReps);
    // The repetitions caption names the log's limit for its estimates.
    static std::string repsCaption(int ormMaxReps);
    // The explanation alone, the page before any calculation. The pages are coloured for the
    // tips panel, which is light in every scheme.
    static std::string explanationPage(int maxReps);
    // Weight as typed in a decimal field; repetitions cut to whole ones. No estimate until both
    // hold a number, nor outside 1 to `maxReps` repetitions, the log's limit.
    static Result calculate(const std::string& weight, const std::string& reps, int maxReps);
};
