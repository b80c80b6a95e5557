#pragma once

#include <string>

// The choices of the GPS settings dialog: segments 0 to 3 of either control are 6, 10, 15 and
// 25 metres of accuracy; no segment (or any other) is no limit, 0.
class GpsSettingsLogic {
  public:
    static constexpr int kSegments = 4;

    static int metresFor(int segment);
    // The segment of a stored limit; -1 (no selection) for a value not offered.
    static int segmentFor(int metres);
    // "6" followed directly by the metre text, the others with a blank before it.
    static std::string segmentTitle(int segment, const std::string& metreText);
};
