#pragma once

#include <array>
#include <optional>
#include <string>

// A height as a person types it in two fields: feet and inches, or metres and centimetres. The
// smaller part may hold a decimal (5 ft 1.5 in); beside a larger part it stays below one of the
// larger unit, so that 5 ft 15 in (5 ft 1.5 in typed without its mark) is refused rather than
// read as 6 ft 3 in. Alone it may hold the whole height (0 ft 72 in, 172 cm).
class HeightParts {
  public:
    HeightParts() = delete;

    // The largest smaller part beside a larger one: 11.9 in, 99.9 cm.
    static double largestSmallPart(bool imperial);

    // The two texts for a height in cm: whole feet or metres (empty for none) and the rest to
    // the nearest tenth (empty for none), in the locale's decimal mark; both empty for a height
    // no cell shows (`CellNumber::shown`).
    static std::array<std::string, 2> texts(double cm, bool imperial);
    // The height in cm of the typed parts as the one reading of typed numbers takes them (whole
    // feet or metres, the rest with either decimal mark); a part it refuses reads 0.
    static double cmOf(const std::string& big, const std::string& small, bool imperial);
    // Whether both parts are numbers and the smaller part fits beside the larger.
    static bool fits(const std::string& big, const std::string& small, bool imperial);
    // "Height: One decimal mark only." for a part that is no number, "Height: enter a value
    // from 0 to 11.9 in." when the parts do not fit; none when they do.
    static std::optional<std::string> refusal(const std::string& big, const std::string& small,
                                              bool imperial, const std::string& name);
};
