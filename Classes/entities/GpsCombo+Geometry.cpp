/*
 * Measures distances on the globe, places points between two locations and thins out a track where
 * it runs straight. Thinning walks the list with an anchor and seeks the longest stretch whose
 * inner points lie near the chord, both on the map and in altitude over time, at an even speed;
 * those inner points are dropped. The map test treats degrees as flat coordinates, while speeds
 * use metres from the globe formula.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Classes/entities/GpsAggregator.h"
#include "Classes/entities/GpsCombo.h"

namespace {

// The diameter, as the haversine formula multiplies the arcsine by twice the radius.
constexpr double kEarthDiameter = 12742000;  // metres
constexpr double kRadians = 0.017453292519943295;

// Speed of the segment between two entries; 0 when they are 0.1 s apart or less.
double speedOf(const std::vector<KVLocation>& list, size_t a, size_t b) {
    const double dt = list[b].time - list[a].time;
    return dt > 0.1 ? GpsCombo::metersFromLocation(list[a], list[b]) / dt : 0;
}

// More than 10 % off the mean; a mean of 0 is off for everything.
bool offMean(double speed, double mean) {
    return mean == 0 || std::fabs(speed - mean) * 100 / mean > 10;
}

// Within `tolerance` per cent of `length` from the chord, the foot inside it.
bool nearChord(GpsCombo::Coordinate p, GpsCombo::Coordinate a, GpsCombo::Coordinate b,
               double length, double tolerance) {
    const double d = GpsCombo::distanceOf(p, a, b);
    return d != -1 && std::fabs(d * 100 / length) <= tolerance;
}

}  // namespace

double GpsCombo::metersFromLat(double lat1, double lon1, double lat2, double lon2, double dalt) {
    const double p1 = lat1 * kRadians, p2 = lat2 * kRadians;
    const double a = 0.5 - std::cos(p2 - p1) / 2 +
                     std::cos(p1) * std::cos(p2) * (1 - std::cos((lon2 - lon1) * kRadians)) / 2;
    // Rounding can push `a` just outside 0 to 1, where the root or the arcsine would give NaN.
    const double d = kEarthDiameter * std::asin(std::sqrt(std::clamp(a, 0.0, 1.0)));
    return dalt != 0 ? std::sqrt(d * d + dalt * dalt) : d;
}

double GpsCombo::metersFromLocation(const KVLocation& from, const KVLocation& to) {
    return metersFromLat(from.lat, from.lon, to.lat, to.lon, to.alt - from.alt);
}

double GpsCombo::distanceOf(Coordinate point, Coordinate start, Coordinate end) {
    const double dx = end.lon - start.lon, dy = end.lat - start.lat;
    // A nearly vertical chord takes its angle directly, avoiding division by a tiny `dx`.
    const double theta = std::fabs(dx) < 0.000001
                             ? (dy > 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2)
                             : std::atan(dy / dx);
    const double px = point.lon - start.lon, py = point.lat - start.lat;
    const double c = std::cos(theta), s = std::sin(theta);
    const double length = dx * c + dy * s;
    const double along = px * c + py * s;
    const double across = py * c - px * s;
    // `atan` covers the right half-plane, so a chord to the west has a negative `length`, hence
    // min and max. For a chord from (0, 0) to lon 4, a point at lon 1, lat 2 has its foot at 1 and
    // gives 2.
    return std::min(length, 0.0) < along && along < std::max(length, 0.0) ? std::fabs(across) : -1;
}

KVLocation GpsCombo::locationMeters(double meters, const KVLocation& from, const KVLocation& to) {
    // 50 m along a 200 m segment is a quarter of each difference; the two locations must not
    // coincide.
    const double f = meters / metersFromLocation(from, to);
    return {from.time + f * (to.time - from.time), from.lat + f * (to.lat - from.lat),
            from.lon + f * (to.lon - from.lon), from.alt + f * (to.alt - from.alt)};
}

KVLocation GpsCombo::locationSeconds(double seconds, const KVLocation& from, const KVLocation& to) {
    const double f = seconds / (to.time - from.time);
    return {from.time + seconds, from.lat + f * (to.lat - from.lat),
            from.lon + f * (to.lon - from.lon), from.alt + f * (to.alt - from.alt)};
}

void GpsCombo::straightenLocations(std::vector<KVLocation>& list) {
    for (size_t i = 0; i + 3 <= list.size(); ++i) {
        const KVLocation& anchor = list[i];
        const double s0 = speedOf(list, i, i + 1);
        size_t removable = 0;
        double tolerance = 8;  // per cent, halved for every longer stretch
        bool atEnd = false;
        // `k` inner points are tried with tolerances of 8, 4, 2, 1 and 0.5 %. A longer stretch may
        // still pass after a shorter one failed the chord tests.
        for (size_t k = 1; k <= 5; ++k, tolerance /= 2) {
            const size_t e = i + k + 1;
            if (e >= list.size()) {
                atEnd = true;
                break;
            }
            // A stretch as long as a gap would leave its distance out of the totals.
            if (list[e].time - list[i].time >= GpsAggregator::kCountedBelow) break;
            // Both outer speeds are equally far from their mean, so testing `s0` covers the last
            // segment too: 2 and 3 m/s are each 20 % off 2.5.
            const double mean = (s0 + speedOf(list, e - 1, e)) / 2;
            if (offMean(s0, mean)) break;
            const KVLocation& end = list[e];
            const double flat = std::hypot(end.lon - anchor.lon, end.lat - anchor.lat);
            const double rise = std::hypot(end.time - anchor.time, end.alt - anchor.alt);
            bool all = true;
            for (size_t j = i + 1; j < e && all; ++j) {
                const KVLocation& p = list[j];
                // The second test reuses the chord with altitude as `lat` and seconds since the
                // anchor as `lon`.
                all = nearChord({p.lat, p.lon}, {anchor.lat, anchor.lon}, {end.lat, end.lon}, flat,
                                tolerance) &&
                      nearChord({p.alt, p.time - anchor.time}, {anchor.alt, 0},
                                {end.alt, end.time - anchor.time}, rise, tolerance) &&
                      !offMean(speedOf(list, j - 1, j), mean);
            }
            if (all) removable = k;
        }
        // The stretch's end moves up next to the anchor and is the next anchor if the walk goes
        // on.
        list.erase(list.begin() + static_cast<long>(i) + 1,
                   list.begin() + static_cast<long>(i + removable) + 1);
        if (atEnd) break;
    }
}
