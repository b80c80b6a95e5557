#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "Platform/foundation/Time.h"

namespace loc {

// The track points of a GPX 1.1 file (a GPX 1.0 file or one without a namespace is read the
// same way): where, how high, how sure and when. A point's accuracies are its `hdop` and
// `vdop` where given, else 5 m and 10 m; a point without elevation has altitude 0 and vertical
// accuracy -1 (no valid altitude). Speeds come from the neighbouring points. Untimed points are
// left out.
struct GpxTrack {
    struct Point {
        fnd::AbsTime time = 0;
        double latitude = 0, longitude = 0, altitude = 0;
        double horizontalAccuracy = 0, verticalAccuracy = 0;
        double speed = 0;  // metres per second
    };
    // Why a file is refused: what, and where when known (line 0: the file as a whole).
    struct Fault {
        int line = 0;
        std::string message;
        std::string describe() const;
    };

    static constexpr double kDefaultHorizontalAccuracy = 5;
    static constexpr double kDefaultVerticalAccuracy = 10;

    // Reads without the network, without entities and without loading any DTD; a file with a
    // DOCTYPE, larger than a device file may be, not GPX, with no timed point, with a coordinate
    // out of range or with times going back is refused.
    static std::variant<GpxTrack, Fault> parse(const std::string& text);

    std::string name;
    std::vector<Point> points;

    double duration() const {
        return points.empty() ? 0 : points.back().time - points.front().time;
    }
    // Along the points, in metres.
    double length() const;
};

}  // namespace loc
