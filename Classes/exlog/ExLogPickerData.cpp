/*
 * Builds the rows and starting selection of a picker, and turns a chosen row back into a value.
 * Each init method replaces both titles and selected, so one object serves one picker at a time.
 * The static methods keep no state: timeWithRow takes the old total and returns the new one, which
 * the caller has to store and pass in at the next turn. Typed numbers take a separate path,
 * through acceptsTyped and its cap per field.
 */
#include "Classes/exlog/ExLogPickerData.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Classes/entities/WsTexts.h"
#include "Classes/exlog/ExLogCardioValues.h"
#include "Classes/exlog/ExLogSetRow.h"
#include "Classes/sensors/KVHRZonePicker.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/TextRange.h"

namespace {

// Unit codes in the order the rows show them: row 3 is code 7. The starting row comes from
// ExLogCardioValues::orderOfDistUnit, so the two orders have to change together.
constexpr std::array<int32_t, 8> kDistUnitRows = {0, 1, 5, 7, 2, 3, 6, 4};
constexpr double kMetresPerMile = 1609.343989;

std::vector<std::string> pickerNumbers(int count, const std::string& unit, bool dot) {
    std::vector<std::string> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rows.push_back(std::to_string(i) + (i < 10 ? "  " : "") + " " + unit + (dot ? "." : ""));
    return rows;
}

}  // namespace

void ExLogPickerData::initTimeTtl(double seconds, int32_t tmType, int lang) {
    const auto& bundle = fnd::Bundle::main();
    const bool dot = lang != 3;
    // With tenths on their own wheel the seconds are cut, not rounded, or the fraction would count
    // twice: 59.6 shows as 59 and .6. Without that wheel 59.6 rounds to 60 and shows as 1 minute 0
    // seconds.
    const auto whole =
        static_cast<int64_t>(tmType == 1 ? std::floor(seconds) : std::round(seconds));
    titles.clear();
    if (tmType == 1) {
        titles.push_back(pickerNumbers(60, bundle.localizedString("minShrt"), dot));
        titles.push_back(pickerNumbers(60, bundle.localizedString("secShrt"), dot));
        std::vector<std::string> tenths;
        for (int i = 0; i < 10; ++i) tenths.push_back("." + std::to_string(i));
        titles.push_back(tenths);
        selected = {static_cast<int32_t>(whole / 60 % 60), static_cast<int32_t>(whole % 60),
                    static_cast<int32_t>(std::llround((seconds - whole) * 10) % 10)};
    } else {
        titles.push_back(pickerNumbers(24, bundle.localizedString("hrShrt"), dot));
        titles.push_back(pickerNumbers(60, bundle.localizedString("minShrt"), dot));
        titles.push_back(pickerNumbers(60, bundle.localizedString("secShrt"), dot));
        selected = {static_cast<int32_t>(whole / 3600 % 24), static_cast<int32_t>(whole / 60 % 60),
                    static_cast<int32_t>(whole % 60)};
    }
}

void ExLogPickerData::initDistUnit(int32_t unit) {
    std::vector<std::string> rows;
    for (int32_t code : kDistUnitRows) rows.push_back(WsTexts::getLengthMainName(code));
    titles = {rows};
    selected = {ExLogCardioValues::orderOfDistUnit(unit)};
}

void ExLogPickerData::initHrRange(int32_t hrZone, int32_t hrFrom, int32_t hrTo) {
    auto rows = KVHRZonePicker::rows(hrZone, hrFrom, hrTo);
    titles = std::move(rows.titles);
    selected = std::move(rows.selected);
}

double ExLogPickerData::timeWithRow(double seconds, int32_t tmType, int32_t component,
                                    int32_t row) {
    const auto whole = static_cast<int64_t>(std::floor(seconds));
    int64_t h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
    int64_t f = std::llround((seconds - whole) * 10);
    // The hour has no wheel in this mode but stays in the total: 3700 s with minute row 5 gives
    // 3600 + 300 + 40 = 3940.
    if (tmType == 1) {
        if (component == 0) m = row;
        if (component == 1) s = row;
        if (component == 2) f = row;
    } else {
        if (component == 0) h = row;
        if (component == 1) m = row;
        if (component == 2) s = row;
        // This picker has no tenths, so a turn of its wheels drops the fraction: 90.4 with second
        // row 45 gives 105.
        f = 0;
    }
    return static_cast<double>((h * 60 + m) * 60 + s) + static_cast<double>(f) / 10;
}

int32_t ExLogPickerData::distUnitAtRow(int32_t row) {
    // A row outside the table falls back to the first code, miles.
    return row >= 0 && row < static_cast<int32_t>(kDistUnitRows.size())
               ? kDistUnitRows[static_cast<size_t>(row)]
               : kDistUnitRows[0];
}

double ExLogPickerData::convertDst(double dst, int32_t from, int32_t to) {
    // 10 km gives 10000 / 1609.343989, about 6.21 miles.
    if (from == 1 && to == 0) return dst * 1000 / kMetresPerMile;
    if (from == 0 && to == 1) return dst * kMetresPerMile / 1000;
    return dst;
}

size_t ExLogPickerData::capOfField(std::string_view field) {
    if (field == "edtDist" || field == "edtAngle" || field == "edtWgt") return 8;
    if (field == "edtCal") return 9;
    if (field == "edtHRAvg" || field == "edtHRMax") return 3;
    if (field == "edtReps") return 5;
    return 0;
}

bool ExLogPickerData::acceptsTyped(std::string_view field, std::string_view current,
                                   size_t location, size_t length, std::string_view replacement) {
    // Deletions pass before the decimal check, so a field can be emptied.
    if (replacement.empty()) return true;
    // The check runs on the whole text as it would stand after the change, since a digit or point
    // can be valid alone and wrong in its place. With "180" in edtHRAvg, one more digit makes four
    // characters and is refused.
    const auto text =
        ui::replaceUtf16Range(std::string(current), {location, length}, std::string(replacement));
    if (!text || !ExLogSetRow::isDecimalText(*text)) return false;
    const size_t cap = capOfField(field);
    return cap == 0 || text->size() <= cap;
}
