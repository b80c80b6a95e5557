/*
 * Converts between segments and metres through one table, which keeps metresFor and segmentFor
 * each other's inverse.
 */
#include "Classes/sensors/GpsSettingsLogic.h"

namespace {

constexpr int kGpsChoices[GpsSettingsLogic::kSegments] = {6, 10, 15, 25};

}  // namespace

int GpsSettingsLogic::metresFor(int segment) {
    return segment >= 0 && segment < kSegments ? kGpsChoices[segment] : 0;
}

int GpsSettingsLogic::segmentFor(int metres) {
    // 0 is not in the table, so a stored "no limit" gives no selection.
    for (int s = 0; s < kSegments; ++s)
        if (kGpsChoices[s] == metres) return s;
    return -1;
}

std::string GpsSettingsLogic::segmentTitle(int segment, const std::string& metreText) {
    const std::string number = std::to_string(metresFor(segment));
    return segment == 0 ? number + metreText : number + " " + metreText;
}
