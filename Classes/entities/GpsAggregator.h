#pragma once

// Running statistics of a GPS track. Gaps of 20 s or more (a lost signal, a pause) are left out
// of the totals; a segment is moving above 0.25 m/s.
class GpsAggregator {
  public:
    // Seconds: a segment this long or longer is a gap.
    static constexpr double kCountedBelow = 20;

    // A point as its change from the latest point; the first point is absolute.
    void addDeltaTime(double dt, double dLat, double dLon, double dAlt);
    void addTime(double time, double lat, double lon, double alt);
    void reset() { *this = GpsAggregator(); }
    // Takes every value of `other`; nothing resets.
    void assign(const GpsAggregator* other) { *this = other ? *other : GpsAggregator(); }

    int count() const { return count_; }
    double firstTime() const { return firstTime_; }
    double firstLatitude() const { return firstLatitude_; }
    double firstLongitude() const { return firstLongitude_; }
    double firstAltitude() const { return firstAltitude_; }
    double lastTime() const { return lastTime_; }
    double lastLatitude() const { return lastLatitude_; }
    double lastLongitude() const { return lastLongitude_; }
    double lastAltitude() const { return lastAltitude_; }
    double lastDist() const { return lastDist_; }
    double lastSpd() const { return lastSpd_; }
    double prevTime() const { return prevTime_; }
    double prevLatitude() const { return prevLatitude_; }
    double prevLongitude() const { return prevLongitude_; }
    double prevAltitude() const { return prevAltitude_; }
    double maxLat() const { return maxLat_; }
    double minLat() const { return minLat_; }
    double maxLon() const { return maxLon_; }
    double minLon() const { return minLon_; }
    double minAlt() const { return minAlt_; }
    double maxAlt() const { return maxAlt_; }
    double ttlTime() const { return ttlTime_; }
    double ttlDist() const { return ttlDist_; }
    double ttlTimeMov() const { return ttlTimeMov_; }
    double ttlSpd() const { return ttlSpd_; }
    double ttlSpdMov() const { return ttlSpdMov_; }
    double maxSpd() const { return maxSpd_; }
    double minSpd() const { return minSpd_; }

    friend bool operator==(const GpsAggregator&, const GpsAggregator&) = default;

  private:
    int count_ = 0;
    double firstTime_ = 0, firstLatitude_ = 0, firstLongitude_ = 0, firstAltitude_ = 0;
    double lastTime_ = 0, lastLatitude_ = 0, lastLongitude_ = 0, lastAltitude_ = 0;
    double lastDist_ = 0, lastSpd_ = 0;
    double prevTime_ = 0, prevLatitude_ = 0, prevLongitude_ = 0, prevAltitude_ = 0;
    double maxLat_ = 0, minLat_ = 0, maxLon_ = 0, minLon_ = 0, minAlt_ = 0, maxAlt_ = 0;
    double ttlTime_ = 0, ttlDist_ = 0, ttlTimeMov_ = 0, ttlSpd_ = 0, ttlSpdMov_ = 0;
    double maxSpd_ = 0, minSpd_ = 0;
};
