#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The GPS track of a logged session as a stream of points, each four integers (time in tenths of
// a second, latitude and longitude in millionths of a degree, altitude in tenths of a metre)
// written as differences from the point before, the first against zero. Each integer is base-64
// digits, least significant first, one byte each: bits 0-6 the signed digit, bit 7 set on every
// byte after the first.
class GpsCombo {
  public:
    struct Point {
        double time;
        double lat;
        double lon;
        double alt;
    };

    // Appends the start point when its time is above 0, then the stored stream bytes (whose
    // first point is a difference from the start point, or absolute without one), and rewinds.
    void addStartTime(double time, double lat, double lon, double alt,
                      const std::vector<uint8_t>& bytes);
    // Appends the point unless its time in tenths is not later than the last point's.
    void addTime(double time, double lat, double lon, double alt);
    void addLocations(const std::vector<Point>& locations);
    // The points with from <= time < to, in track order; a bound of 0 or less is open.
    std::vector<Point> locationsFromTime(double from, double to) const;

    const std::vector<uint8_t>& data() const { return data_; }
    size_t readPos() const { return readPos_; }

  private:
    struct Rounded {
        int64_t time = 0, lat = 0, lon = 0, alt = 0;
    };
    void writeLong(int64_t value);
    // The integer at `pos`, moving `pos` past it; 0 at the end.
    int64_t readLong(size_t& pos) const;
    // Visits every whole point with its absolute rounded values.
    template <class Visit>
    void walk(Visit visit) const;

    std::vector<uint8_t> data_;
    size_t readPos_ = 0;
    bool hasPoints_ = false;
    Rounded last_;
};
