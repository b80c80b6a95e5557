/*
 * Keeps the dated legend entries beside an editable copy of their names and works out what each
 * row shows. Both lists hold kColors entries from the constructor on, so one check of the index
 * against kColors covers both.
 */
#include "Classes/exlog/ColorLegendLogic.h"

#include <cmath>

#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogDates.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/TextRange.h"

ColorLegendLogic::ColorLegendLogic(std::vector<DatedVals> datedNames, double date, double today)
    : datedNames_(std::move(datedNames)),
      date_(date == 0 ? 0 : WsUtils::dateRemoveTime(date)),
      today_(today) {
    // Pads or cuts the list to seven before the names are copied.
    datedNames_.resize(kColors);
    for (const auto& e : datedNames_) names_.push_back(e.name);
}

std::string ColorLegendLogic::fieldText(size_t i) const {
    if (i >= kColors) return {};
    if (!names_[i].empty()) return names_[i];
    const DatedVals& e = datedNames_[i];
    return !e.name.empty() && e.date < date_ ? e.name : std::string();
}

std::string ColorLegendLogic::periodText(size_t i) const {
    if (i >= kColors) return {};
    const DatedVals& e = datedNames_[i];
    if (e.name.empty()) return {};
    // A changed text counts from today, an unchanged one from its own date. With a next change on
    // 10 March the period ends on 9 March, one day of 86400 seconds earlier.
    const double start = !names_[i].empty() && names_[i] != e.name ? today_ : e.date;
    const double next = e.getVals()[0];
    if (next != 0) return ExLogDates::medium(start) + " - " + ExLogDates::medium(next - 86400);
    return fnd::localized("tmFrom") + " " + ExLogDates::medium(start);
}

std::string ColorLegendLogic::placeholder() const {
    return fnd::localized("ColorKey") + " (" +
           formatText(fnd::localized("upToNChars"), {std::to_string(kMaxChars)}) + ")";
}

void ColorLegendLogic::setName(size_t i, const std::string& text) {
    if (i < kColors) names_[i] = text;
}

bool ColorLegendLogic::acceptsText(const std::string& newText, bool deletion) {
    return deletion || ui::utf16Length(newText) <= kMaxChars;
}

double ColorLegendLogic::scrollOffsetForField(size_t i, double rowDistance) {
    // Fields 0 and 1 need no scrolling. With rows 40.6 apart, field 4 gives 3 * 40 = 120.
    return i < 2 ? 0 : static_cast<double>(i - 1) * std::floor(rowDistance);
}
