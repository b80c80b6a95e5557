#pragma once

#include <cstdint>
#include <string>

#include "Classes/calc/CalcFormLogic.h"

// The rules of the heart-rate zones calculator: the maximum rate measured or estimated from the
// age, the resting rate measured or the average, the zone's range by the heart-rate reserve and
// the page with the table of target rates. Choices and rates live in the user file's properties.
class HRCalcLogic {
  public:
    static constexpr int kCalcId = 4;
    static constexpr std::size_t kFieldChars = 3;
    // Segments of the two choices.
    static constexpr int kMeasured = 0, kEstimated = 1, kAverage = 1;

    struct Choices {
        int maxType = kMeasured;
        int restType = kMeasured;
        int zone = 0;
    };
    struct Result {
        bool valid = false;
        int rest = 0, max = 0;
        std::string caption;  // names the zone's percentages
        std::string range;    // "low-high", or "?"
        // A rate or age in use outside its range: the text naming the range, and whether it
        // is the maximum field's; nothing is stored then.
        std::string outOfRange;
        bool maxOutOfRange = false;
    };

    explicit HRCalcLogic(const KVScreenContext& context);

    CalcFormLogic& form() { return form_; }
    const CalcFormLogic& form() const { return form_; }

    // The choices stored with the file (0 when missing).
    Choices storedChoices() const;
    std::int64_t age() const { return age_; }
    int hrMax() const { return hrMax_; }
    int hrRest() const { return hrRest_; }
    // The maximum field holds the age while estimating, else the measured maximum.
    int maxFieldValue(int maxType) const { return maxType == kEstimated ? int(age_) : hrMax_; }
    static std::string maxCaption(int maxType);
    // The resting caption: the average's value, or the name of the measured field.
    static std::string restCaption(int restType);

    // What was typed counts at once; the result follows when asked.
    void setMaxText(int maxType, const std::string& text);
    void setRestText(const std::string& text);

    // Stores the choices and rates while saving (and a changed age in the profile once the
    // person agreed, `answerAgeQuestion`), and answers the zone's range; with a value in use
    // outside its range, stores nothing and names it.
    Result rebuild(const Choices& choices);
    // The question to ask before a result that would store the estimating age as another birth
    // date: the age holds every screen's ranges, so it changes only when the person agrees.
    // None while results are not saved, for an age outside 1 to 140, for the stored age and for
    // one the person kept for these results.
    std::optional<std::string> ageQuestion(const Choices& choices) const;
    // The answer: store the typed age as the birth date, or use it for these results only.
    void answerAgeQuestion(bool stores);
    // The page of the zone with the table of rates from 50 to 95 % of the reserve.
    static std::string page(const Result& result, int zone);

  private:
    void store(const Choices& choices);
    // Fills the result's out-of-range text for the first value in use outside its range.
    void checkRanges(const Choices& choices, Result& result) const;

    CalcFormLogic form_;
    std::int64_t age_ = 0, ageOrig_ = 0;
    // The age the person agreed to store, and the one kept for these results only (0 none).
    std::int64_t ageAgreed_ = 0, ageKept_ = 0;
    int hrMax_ = 0, hrRest_ = 0;
};
