#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Classes/entities/GpsAggregator.h"
#include "Classes/entities/KVLocation.h"

// The GPS track of a logged session as a stream of points, each four integers (time in tenths of
// a second, latitude and longitude in millionths of a degree, altitude in tenths of a metre)
// written as differences from the point before, the first against zero. Each integer is base-64
// digits, least significant first, one byte each: bits 0-6 the signed digit, bit 7 set on every
// byte after the first. The statistics follow every point appended or loaded.
class GpsCombo {
  public:
    struct Coordinate {
        double lat = 0;
        double lon = 0;
    };
    // A map's view of the track: centre and spans in degrees.
    struct Region {
        Coordinate center;
        double latSpan = 0;
        double lonSpan = 0;
    };

    int ind() const { return ind_; }
    const GpsAggregator& agr() const { return agr_; }
    const std::vector<uint8_t>& data() const { return data_; }
    // The deltas of the point last read by `next`.
    double dTm() const { return dTm_; }
    double dLat() const { return dLat_; }
    double dLon() const { return dLon_; }
    double dAlt() const { return dAlt_; }

    void writeLong(int64_t value);
    // The integer at the cursor, moving past it; 0 without moving at the end.
    int64_t readLong();
    // Reads the point at the cursor into the deltas; NO at the end or for a point cut short.
    bool next();
    void rewind() { ind_ = 0; }
    void reset();

    // Appends the point unless its time in tenths is not later than the last point's.
    void addTime(double time, double lat, double lon, double alt);
    void addLocations(const std::vector<KVLocation>& locations);
    // Loads a stored track: with a start time above 0 the row form (the start point apart, the
    // bytes the rest as deltas from it), else the whole stream.
    void addStartTime(double time, double lat, double lon, double alt,
                      const std::vector<uint8_t>& bytes);
    // Appends the points of a stored row with from <= time < to; both bounds always apply.
    void addStartTime(double time, double lat, double lon, double alt,
                      const std::vector<uint8_t>& bytes, double from, double to);
    // Replaces the live track's points within the span of a just stored batch by the batch.
    void updateLocations(const std::vector<KVLocation>& batch);

    // In the three range reads below a bound of 0 or less is open.
    // The points with from <= time < to, in track order; leaves the cursor at the end.
    std::vector<KVLocation> locationsFromTime(double from, double to);
    // The statistics of the points in the range alone; the cursor stays.
    GpsAggregator agrFromTime(double from, double to);
    bool hasDataFromTime(double from, double to);
    Region region() const;

    // Haversine distance in metres, with the altitude difference when it is not 0.
    static double metersFromLat(double lat1, double lon1, double lat2, double lon2, double dalt);
    static double metersFromLocation(const KVLocation& from, const KVLocation& to);
    // The distance in degrees of `point` from the line through the segment, or -1 when its foot
    // is not strictly inside the segment.
    static double distanceOf(Coordinate point, Coordinate start, Coordinate end);
    static KVLocation locationMeters(double meters, const KVLocation& from, const KVLocation& to);
    static KVLocation locationSeconds(double seconds, const KVLocation& from,
                                      const KVLocation& to);
    // Removes the inner points of straight stretches at a steady speed.
    static void straightenLocations(std::vector<KVLocation>& locations);

  private:
    // A point's absolute rounded values; sums wrap instead of overflowing on hostile bytes.
    struct Rounded {
        uint64_t time = 0, lat = 0, lon = 0, alt = 0;
        double seconds() const { return static_cast<double>(static_cast<int64_t>(time)) / 10; }
        KVLocation location() const;
    };
    // Reads the point at the cursor, testing the cursor before each of its four integers;
    // false at the end or for a point cut short, whose integers read so far are kept.
    bool readPoint(int64_t (&d)[4]);
    // Visits every whole point from the start until `visit` returns false; the cursor is left
    // after the last point read.
    template <class Visit>
    void walk(Visit visit);

    int ind_ = 0;
    GpsAggregator agr_;
    std::vector<uint8_t> data_;
    double dTm_ = 0, dLat_ = 0, dLon_ = 0, dAlt_ = 0;
};
