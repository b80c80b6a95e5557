/*
 * Maps the first two characters of each activity code to a speed limit and keeps the highest one
 * found in the comma-joined list.
 */
#include "Classes/entities/MoveTopSpeed.h"

#include <algorithm>

namespace {

double topSpeedOfGroup(std::string_view code) {
    const std::string_view group = code.substr(0, 2);
    if (group == "12" || group == "17") return MoveTopSpeed::kOnFoot;
    if (group == "01") return MoveTopSpeed::kCycling;
    if (group == "19") return MoveTopSpeed::kWinter;
    return MoveTopSpeed::kAny;
}

}  // namespace

double MoveTopSpeed::ofMetCodes(std::string_view codes) {
    double top = 0;
    while (!codes.empty()) {
        const size_t comma = codes.find(',');
        const std::string_view code = codes.substr(0, comma);
        // A piece shorter than two characters, such as the empty one between two commas, is passed
        // over, so that it cannot lift the result to kAny.
        if (code.size() >= 2) top = std::max(top, topSpeedOfGroup(code));
        codes = comma == std::string_view::npos ? std::string_view() : codes.substr(comma + 1);
    }
    return top > 0 ? top : kAny;
}
