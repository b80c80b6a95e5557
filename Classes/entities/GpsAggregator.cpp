/*
 * Accumulates a track's totals, speeds and bounds point by point without keeping the points. A
 * point arrives as a change from the latest one, or as absolute values that are first turned into
 * such a change. Position and bounds advance even across a gap, while the totals take in just the
 * segments shorter than the gap limit.
 */
#include "Classes/entities/GpsAggregator.h"

#include "Classes/entities/GpsCombo.h"

namespace {

constexpr double kShortest = 0.5;      // seconds; shorter segments have no speed
constexpr double kMovingAbove = 0.25;  // metres per second

void widen(double value, double& min, double& max) {
    if (value < min)
        min = value;
    else if (value > max)
        max = value;
}

}  // namespace

void GpsAggregator::addDeltaTime(double dt, double dLat, double dLon, double dAlt) {
    if (count_ == 0) {
        *this = GpsAggregator();
        // The first point seeds both ends of the bounds, which `widen` relies on.
        firstTime_ = lastTime_ = dt;
        firstLatitude_ = lastLatitude_ = minLat_ = maxLat_ = dLat;
        firstLongitude_ = lastLongitude_ = minLon_ = maxLon_ = dLon;
        firstAltitude_ = lastAltitude_ = minAlt_ = maxAlt_ = dAlt;
        count_ = 1;
        return;
    }
    prevTime_ = lastTime_;
    lastTime_ += dt;
    const double lat = lastLatitude_ + dLat;
    const double lon = lastLongitude_ + dLon;
    const double alt = lastAltitude_ + dAlt;
    widen(lat, minLat_, maxLat_);
    widen(lon, minLon_, maxLon_);
    widen(alt, minAlt_, maxAlt_);
    if (dt < kCountedBelow) {
        // Slow segments count here too, so `ttlSpd_` includes stops, while `ttlSpdMov_` divides
        // the same distance by the moving time.
        ttlTime_ += dt;
        const double d = GpsCombo::metersFromLat(lastLatitude_, lastLongitude_, lat, lon, dAlt);
        ttlDist_ += d;
        const double speed = dt > kShortest ? d / dt : 0;
        if (speed > kMovingAbove) {
            ttlTimeMov_ += dt;
            // 0 stands for no speed yet; a moving speed is above 0.25.
            if (minSpd_ == 0 || speed < minSpd_) minSpd_ = speed;
            if (speed > maxSpd_) maxSpd_ = speed;
            ttlSpd_ = ttlTime_ > kShortest ? ttlDist_ / ttlTime_ : 0;
            ttlSpdMov_ = ttlTimeMov_ > kShortest ? ttlDist_ / ttlTimeMov_ : 0;
        }
    }
    prevLatitude_ = lastLatitude_;
    prevLongitude_ = lastLongitude_;
    prevAltitude_ = lastAltitude_;
    lastLatitude_ = lat;
    lastLongitude_ = lon;
    lastAltitude_ = alt;
    lastDist_ = GpsCombo::metersFromLat(prevLatitude_, prevLongitude_, lastLatitude_,
                                        lastLongitude_, lastAltitude_ - prevAltitude_);
    const double span = lastTime_ - prevTime_;
    lastSpd_ = span > kShortest ? lastDist_ / span : 0;
    ++count_;
}

void GpsAggregator::addTime(double time, double lat, double lon, double alt) {
    // Before the first point the latest values are 0, so the differences are the absolute values
    // `addDeltaTime` expects.
    addDeltaTime(time - lastTime_, lat - lastLatitude_, lon - lastLongitude_, alt - lastAltitude_);
}
