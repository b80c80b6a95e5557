#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Classes/entities/DatedVals.h"

// The rules of the colour legend editor, without views: the seven texts as they apply from a
// day on, and the period each shown text holds.
class ColorLegendLogic {
  public:
    static constexpr size_t kColors = 7;
    static constexpr size_t kMaxChars = 100;

    // `datedNames`: the legend in effect on `date` (entry i colour i + 1, its first value the day
    // of the next change, its second the checksum of that text); `today` for texts typed now.
    ColorLegendLogic(std::vector<DatedVals> datedNames, double date, double today);

    const std::vector<DatedVals>& datedNames() const { return datedNames_; }
    const std::vector<std::string>& names() const { return names_; }
    // The day the texts are stored for: local midnight of the given date, 0 for none.
    double date() const { return date_; }

    // The text field of colour index i: the edited text, else the text in effect from before
    // the day.
    std::string fieldText(size_t i) const;
    // "start - day before the next change", "from start", or empty without a text.
    std::string periodText(size_t i) const;
    std::string placeholder() const;
    // Editing ended: the field's text replaces the colour's.
    void setName(size_t i, const std::string& text);
    // An insertion that makes a text longer than 100 characters is refused.
    static bool acceptsText(const std::string& newText, bool deletion);
    // The content offset for editing field i, given the distance between two fields.
    static double scrollOffsetForField(size_t i, double rowDistance);

  private:
    std::vector<DatedVals> datedNames_;
    std::vector<std::string> names_;
    double date_;
    double today_;
};
