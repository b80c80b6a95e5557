#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The rules of the percent calculator, without views: a percentage of a chosen base value,
// rounded to a chosen weight step and moved by that step.
class PcntLogic {
  public:
    // `val` the starting result (0: the percentage starts empty); `units` 0 pounds, else kg.
    PcntLogic(double val, std::vector<double> vals, std::vector<std::string> names, int32_t units,
              std::vector<double> roundVals, int32_t roundInd);

    // The steps a weight is rounded to, and the first one at or above `pcntRoundTo` (the first
    // step when none is).
    static const std::vector<double>& defaultRoundVals();
    static int32_t startRoundInd(double pcntRoundTo);

    // The percentage the field starts with: the starting result over the first base, at most two
    // decimals; empty for a starting result of 0.
    std::string startPcntText() const;
    // Takes the percentage field's text and recomputes.
    void setPcntText(std::string_view text);
    // Whether the percentage field may become `newText` (typed into `oldText`): a deletion
    // always, else a decimal of at most 9 characters.
    static bool acceptsPcntEdit(std::string_view oldText, std::size_t location, std::size_t length,
                                std::string_view replacement);

    std::size_t pcntOfCount() const { return vals_.size(); }
    std::string pcntOfText(std::size_t i) const;
    std::string roundToText(std::size_t i) const;
    std::string minusTitle() const { return "- " + roundToText(roundInd_); }
    std::string plusTitle() const { return "+ " + roundToText(roundInd_); }
    int32_t pcntOfInd() const { return pcntOfInd_; }
    int32_t roundInd() const { return roundInd_; }
    const std::vector<double>& roundVals() const { return roundVals_; }
    void choosePcntOf(int32_t row);
    void chooseRound(int32_t row);

    double pcntResult() const { return pcntResult_; }
    double pcntResultRounded() const { return pcntResultRounded_; }
    // "p <of> base unit = result unit", split before the result; and "= rounded unit".
    std::string equalsHead(const std::string& ofWord) const;
    std::string equalsResult() const;
    std::string roundEqualsText() const;
    // The rounding controls are hidden while the result is below 0.01.
    bool roundingHidden() const;

    void roundPlus();
    // Only while the rounded value stays above 0.
    void roundMinus();
    // OK with the rounded value: it becomes the result.
    void takeRounded() { pcntResult_ = pcntResultRounded_; }
    // The result the dialog closes with: cancelled (1) whenever the result is 0.
    int32_t closeResult(int32_t result) const { return pcntResult_ == 0 ? 1 : result; }

  private:
    void showResult();
    double base() const;
    std::string unitText() const;

    std::vector<double> vals_;
    std::vector<std::string> names_;
    std::vector<double> roundVals_;
    int32_t units_;
    int32_t pcntOfInd_ = 0;
    int32_t roundInd_;
    double pcnt_ = 0;
    double pcntResult_;
    double pcntResultRounded_ = 0;
};
