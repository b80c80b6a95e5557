#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The GPS track of a logged session: its delta-coded point bytes as the track codec writes
// them, and the start points given before them.
class GpsCombo {
  public:
    struct Point {
        double time;
        double lat;
        double lon;
        double alt;
    };

    // Adds the start point when its time is above 0, then appends the track bytes and rewinds
    // the read position.
    void addStartTime(double time, double lat, double lon, double alt,
                      const std::vector<uint8_t>& bytes);

    const std::vector<uint8_t>& data() const { return data_; }
    const std::vector<Point>& startPoints() const { return startPoints_; }
    size_t readPos() const { return readPos_; }

  private:
    std::vector<uint8_t> data_;
    std::vector<Point> startPoints_;
    size_t readPos_ = 0;
};
