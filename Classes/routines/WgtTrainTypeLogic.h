#pragma once

#include <optional>
#include <string>

#include "Classes/entities/NumberField.h"

// The rules of the weight-training type dialog: the type (traditional or high-intensity) and
// level segments of a training code, the default-training row a choice brings, and the number
// fields (whole numbers of at most 2 digits for sets and 3 for repetitions; empty reads 0).
class WgtTrainTypeLogic {
  public:
    enum class Field { Sets, RepsFrom, RepsTo };

    // Code 0 (not chosen) opens as code 2 with its row's numbers.
    WgtTrainTypeLogic(int trainType, int sets, int repsFrom, int repsTo);

    int trainType() const { return trainType_; }
    int sets() const { return sets_; }
    int repsFrom() const { return repsFrom_; }
    int repsTo() const { return repsTo_; }

    // 0 traditional, 1 high-intensity.
    int typeSegment() const { return trainType_ >= 4 ? 1 : 0; }
    int levelSegment() const;
    // "Goal" or "Intensity", and the three level titles' keys.
    std::string levelCaptionKey() const { return trainType_ < 4 ? "Goal" : "Intensity"; }
    std::string levelTitleKey(int segment) const;
    // The help page of the chosen type.
    std::string typePage() const { return trainType_ < 4 ? "infoWgtTrainTrad" : "infoWgtTrainHIT"; }

    // A type choice selects its level 0; either choice brings that code's row.
    void chooseType(int segment);
    void chooseLevel(int segment);

    // A field as the dialog declares it: whole, with its name and range.
    static NumberField numberField(Field field);
    // Whether typed text may replace `range` of the field's text.
    static bool acceptsChange(Field field, const std::string& text, size_t location, size_t length,
                              const std::string& replacement);
    // Why Apply cannot take the numbers shown: sets from 1 to 30 (what the log holds) and
    // repetitions from 1 to 999, each named with its range, and a text that is no whole number
    // with its reason; none when they fit, or when all three are 0 (the code's own row then).
    std::optional<std::string> refusal() const;
    // The field texts as numbers (0 when empty; a text that is no whole number reads 0 and
    // `refusal` says why) and the code from the segments.
    void takeFields(int typeSegment, int levelSegment, const std::string& sets,
                    const std::string& repsFrom, const std::string& repsTo);

  private:
    void takeRow(int code);

    int trainType_, sets_, repsFrom_, repsTo_;
    // The first field text that is no whole number, with its reason.
    std::optional<std::string> typedRefusal_;
};
