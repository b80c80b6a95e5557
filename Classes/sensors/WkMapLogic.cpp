/*
 * Turns recorded locations and their statistics into what the workout map shows: coloured
 * segments, formatted totals, splits, graph series and slider selections. The functions keep no
 * state; each works from its arguments, so results agree only when callers pass matching
 * locations, statistics and units. A units value of 0 means miles and feet, and any other value
 * means the metric system. Indices are the common currency: the part from partForSlider feeds
 * segmentLook and graphSeries, and a position in the resulting speed series maps back to the track
 * through pointForIndex with the same start.
 */
#include "Classes/sensors/WkMapLogic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"

namespace {

// In metres per second. A segment at or below this speed keeps the plain red it starts with
// instead of a colour from the scale.
constexpr double kMapStandingSpeed = 0.25;

// The buffer holds 63 characters and snprintf cuts off longer output, so the format should produce
// one short number.
std::string mapFormat(const char* format, double value) {
    char out[64];
    std::snprintf(out, sizeof out, format, value);
    return out;
}

// The minimum and maximum labels carry their colon already in most languages.
std::string mapLabelWithColon(const std::string& key) {
    std::string text = fnd::localized(key);
    // The empty check has to come first, because back() on an empty string is undefined.
    if (text.empty() || text.back() != ':') text += ":";
    return text + " ";
}

ui::AttributedString::Run mapRun(std::string text, double size, gfx::Color color) {
    return {std::move(text), gfx::Font::system(size), color};
}

}  // namespace

// Blends in two halves that meet at the mean in the same gold, so the colour does not jump there.
// With a minimum of 1, a mean of 3 and a maximum of 5, a speed of 2 gives f = 0.5 and a green of
// 117.5/255; a speed of 4 also gives 0.5, with red 0.5, green 180.5/255 and blue 39/255.
gfx::Color WkMapLogic::colorForSpeed(double speed, const GpsAggregator& agr) {
    const double mean = agr.ttlSpdMov(), min = agr.minSpd(), max = agr.maxSpd();
    if (speed < mean) {
        // Both tests guard the division: past them the mean lies above the minimum and f stays
        // between 0 and 1.
        const double f = speed <= min || mean <= min ? 0 : (speed - min) / (mean - min);
        return gfx::Color::rgb(1, (20 + 195 * f) / 255, 0);
    }
    // When the maximum does not exceed the mean, a speed at or above it stays gold. Otherwise the
    // speed lies from the mean up to below the maximum, so the divisor is positive.
    const double f = speed >= max ? (max > mean ? 1 : 0) : (speed - mean) / (max - mean);
    return gfx::Color::rgb(1 - f, (215 - 69 * f) / 255, 78 * f / 255);
}

// Gives one segment per neighbouring pair of locations, so n locations make n - 1 segments and
// fewer than two make none. Gaps stay in the list as undrawn entries, which keeps a segment's
// position equal to its ind.
std::vector<WkMapLogic::Segment> WkMapLogic::segments(const std::vector<KVLocation>& locations,
                                                      const GpsAggregator& agr) {
    std::vector<Segment> out;
    for (size_t i = 1; i < locations.size(); ++i) {
        const KVLocation& p = locations[i - 1];
        const KVLocation& l = locations[i];
        const double d = GpsCombo::metersFromLocation(p, l);
        const double dt = l.time - p.time;
        // Points half a second or less apart count as standing. This also keeps a zero or negative
        // time step out of the division.
        const double speed = dt > 0.5 ? d / dt : 0;
        Segment s{static_cast<int>(i - 1), p, l, gfx::Color::rgb(1, 0, 0), true};
        // A gap the distance leaves out is not drawn either.
        if (dt >= GpsAggregator::kCountedBelow) {
            s.color = gfx::Color::clear();
            s.drawn = false;
        } else if (speed > kMapStandingSpeed) {
            s.color = colorForSpeed(speed, agr);
        }
        out.push_back(s);
    }
    return out;
}

// The part is given as location indices, and segment ind joins locations ind and ind + 1, so the
// upper end is excluded. A part from 2 to 5 widens segments 2, 3 and 4 and fades the rest to 0.4.
std::pair<double, double> WkMapLogic::segmentLook(int ind, int from, int to) {
    if (from == -1 && to == -1) return {3, 1};
    return from <= ind && ind < to ? std::pair{5.0, 1.0} : std::pair{3.0, 0.4};
}

std::string WkMapLogic::timeText(double seconds) {
    // Minutes and whole seconds as every duration reads, with the map's marks: 62'05".
    std::string text = WsUtils::strMSOfSeconds(std::trunc(seconds), false, 0, false);
    // Only the first colon is replaced. The text must contain one, since replace throws when find
    // returns npos.
    text.replace(text.find(':'), 1, "'");
    return text + "\"";
}

// 2.5 m/s becomes 9 km/h, or about 5.59 miles per hour.
double WkMapLogic::convertedSpeed(double metersPerSecond, int units) {
    return units != 0 ? metersPerSecond * 3.6 : metersPerSecond * 3600 / kMetersPerMile;
}

// Divides an hour by the converted speed: 2.5 m/s is 9 km/h, 3600 / 9 is 400 s, and the text reads
// 6'40". The limit of 0.01 applies after conversion and keeps a near-zero speed from giving an
// endless pace.
std::string WkMapLogic::paceText(double metersPerSecond, int units) {
    const double speed = convertedSpeed(metersPerSecond, units);
    return timeText(speed > 0.01 ? static_cast<double>(static_cast<long>(3600 / speed)) : 0);
}

// Builds both lines from the same seven runs in the same order: label, time, empty time unit,
// speed, speed unit, pace, pace unit. Code that addresses a run by position depends on that order.
// A size of 2 or more picks the larger fonts.
std::array<ui::AttributedString, 2> WkMapLogic::descriptionForAgr(const GpsAggregator& agr,
                                                                  int units, bool onBlack, int size,
                                                                  bool showTimeUnit) {
    const bool large = size >= 2;
    const double labelSize = large ? 18 : 16, valueSize = large ? 20 : 16,
                 unitSize = large ? 16 : 14;
    const gfx::Color label = onBlack ? gfx::Color::rgb(1, 1, 0) : gfx::Color::grey(0.33);
    const gfx::Color value = onBlack ? gfx::Color::white() : gfx::Color::black();
    const gfx::Color unit = onBlack ? gfx::Color::grey(1, 0.8) : gfx::Color::grey(0.5);
    const gfx::Color paceUnit = onBlack ? gfx::Color::rgb(0.8, 0.8, 0.4) : gfx::Color::grey(0.5);
    // Where the time stands without a key it is spelled out: "29m 30s" reads, "29'30\" m's" did
    // not.
    const auto timeOf = [showTimeUnit](double seconds) {
        if (!showTimeUnit) return timeText(seconds);
        // Both forms drop the fraction of a second; from one hour on the text includes hours.
        return seconds < 3600 ? WsUtils::strMSOfSeconds(std::floor(seconds), false, 0, true)
                              : WsUtils::strHMSOfSeconds(std::floor(seconds), false, false, true);
    };
    const std::string speedUnit = fnd::localized(units != 0 ? "km_h" : "mi_h") + " ";
    const std::string paceUnitText = fnd::localized(units != 0 ? "kminS" : "miinS");
    std::array<ui::AttributedString, 2> lines;
    for (int line = 0; line < 2; ++line) {
        const double time = line == 0 ? agr.ttlTime() : agr.ttlTimeMov();
        const double speed = line == 0 ? agr.ttlSpd() : agr.ttlSpdMov();
        auto& runs = lines[line].runs;
        runs.push_back(
            mapRun(fnd::localized(line == 0 ? "wkMapTtl" : "wkMapMov") + " ", labelSize, label));
        runs.push_back(mapRun(timeOf(time), valueSize, value));
        // The time's unit piece stays, empty, so that the pieces keep their places.
        runs.push_back(mapRun("", unitSize, unit));
        runs.push_back(
            mapRun(" " + WsUtils::fixedToLocalizedStr(convertedSpeed(speed, units), 1) + " ",
                   valueSize, value));
        runs.push_back(mapRun(speedUnit, unitSize, unit));
        runs.push_back(mapRun(paceText(speed, units), labelSize, label));
        runs.push_back(mapRun(paceUnitText, unitSize, paceUnit));
    }
    return lines;
}

// The metric switch to kilometres tests the unrounded distance, so 999.6 m still reads "1000" with
// the metre unit while 1000 m reads as one kilometre with three decimals. Miles have no smaller
// unit.
std::pair<std::string, std::string> WkMapLogic::distanceText(double meters, int units) {
    if (units == 0)
        return {WsUtils::fixedToLocalizedStr(meters / kMetersPerMile, 3), fnd::localized("lng0s")};
    if (meters >= 1000)
        return {WsUtils::fixedToLocalizedStr(meters / 1000, 3), fnd::localized("lng1s")};
    return {std::to_string(std::lround(meters)), fnd::localized("m")};
}

std::array<ui::AttributedString, 2> WkMapLogic::altDescriptionForAgr(const GpsAggregator& agr,
                                                                     int units, bool part) {
    const double scale = units != 0 ? 1 : kFeetPerMeter;
    const std::string unit = fnd::localized(units != 0 ? "m" : "ft");
    const gfx::Color white = gfx::Color::white(), dim = gfx::Color::grey(1, 0.8);
    const gfx::Color label = gfx::Color::rgb(0.8, 0.8, 0.4);
    // The trailing space separates the number from the unit or dash run that follows.
    auto alt = [&](double meters) { return mapFormat("%.0f ", meters * scale); };
    std::array<ui::AttributedString, 2> lines;
    lines[0].runs = {mapRun(fnd::localized(part ? "wkMapAltPart" : "wkMapAlt") + " ", 16,
                            gfx::Color::rgb(1, 1, 0)),
                     mapRun(alt(agr.firstAltitude()), 16, white), mapRun("- ", 15, dim),
                     mapRun(alt(agr.lastAltitude()), 16, white), mapRun(unit, 15, dim)};
    lines[1].runs = {mapRun(mapLabelWithColon("msrMin_"), 16, label),
                     mapRun(alt(agr.minAlt()), 16, white),
                     mapRun(unit, 15, dim),
                     mapRun("  " + mapLabelWithColon("msrMax_"), 16, label),
                     mapRun(alt(agr.maxAlt()), 16, white),
                     mapRun(unit, 15, dim)};
    return lines;
}

std::string WkMapLogic::altRangeText(double meters, int units) {
    // U+FE0E asks for the text form of the arrow, so that it is not drawn as an emoji.
    return "\u2195\uFE0E" + mapFormat("%.0f", units != 0 ? meters : meters * kFeetPerMeter);
}

// Speed comes in metres per second and is converted here, while altitude must already be in the
// shown unit, as graphSeries delivers it. Scaling it again would convert feet twice.
WkMapLogic::SelectionTexts WkMapLogic::selectionTexts(double speed, double altitude,
                                                      double heartRate, int units) {
    SelectionTexts out;
    if (speed > 0.01) {
        // The pace per kilometre or mile: its converted speed decides, not the metres per second.
        const double converted = convertedSpeed(speed, units);
        out.pace = timeText(converted > 0 ? 3600 / converted : 0) + "/" +
                   fnd::localized(units != 0 ? "lng1s" : "lng0s");
    }
    if (altitude > 0)
        out.altitude = mapFormat("%.0f ", altitude) + fnd::localized(units != 0 ? "m" : "ft");
    if (heartRate > 0) out.heartRate = mapFormat("%.0f", heartRate);
    return out;
}

// Interpolates time, position and altitude between two neighbouring locations. With fi 2.25 and
// base 10 the result lies a quarter of the way from location 12 to 13. A negative base, as used
// for no part, counts as 0.
std::optional<KVLocation> WkMapLogic::pointForIndex(const std::vector<KVLocation>& locations,
                                                    double fi, int base) {
    // Written as a negated comparison so that NaN is refused too; the upper limit keeps the
    // conversion to long in range.
    if (!(fi >= 0) || fi > 1e9) return std::nullopt;
    const auto i = static_cast<long>(std::floor(fi));
    const long k = std::max(base, 0) + i;
    if (k < 0 || k >= static_cast<long>(locations.size())) return std::nullopt;
    const KVLocation& at = locations[static_cast<size_t>(k)];
    const double f = fi - static_cast<double>(i);
    // Close to a whole index the location itself is returned. This lets the last location be
    // selected, which has no successor to interpolate with.
    if (f < 0.01) return at;
    const long next = std::max(base, 0) + static_cast<long>(std::ceil(fi));
    if (next >= static_cast<long>(locations.size())) return std::nullopt;
    const KVLocation& to = locations[static_cast<size_t>(next)];
    return KVLocation(at.time + (to.time - at.time) * f, at.lat + (to.lat - at.lat) * f,
                      at.lon + (to.lon - at.lon) * f, at.alt + (to.alt - at.alt) * f);
}

// Walks the locations once, clipping them to the statistics' first and last time and cutting a new
// split where the running distance passes splitMeters. Locations must be in time order. Between
// steps, p is the last point added to the open split, and a previousTime of 0 means that no
// location has been seen yet.
std::vector<GpsAggregator> WkMapLogic::makeIntervals(const std::vector<KVLocation>& locations,
                                                     const GpsAggregator& agr, double splitMeters) {
    // A track no longer than one split is returned as its own statistics, without walking the
    // locations.
    if (agr.ttlDist() <= splitMeters) return {agr};
    std::vector<GpsAggregator> splits;
    // The new split is seeded with its start point, so the next distance is measured from there
    // and not from nothing.
    auto startSplit = [&](const KVLocation& l) {
        splits.emplace_back();
        splits.back().addTime(l.time, l.lat, l.lon, l.alt);
    };
    KVLocation p;
    double previousTime = 0;
    for (KVLocation l : locations) {
        const double t = l.time;
        // Earlier locations are only remembered, since the start may have to be interpolated from
        // the last of them.
        if (t < agr.firstTime()) {
            p = l;
            previousTime = t;
            continue;
        }
        if (t == agr.firstTime()) {
            startSplit(l);
            p = l;
            previousTime = t;
            continue;
        }
        bool last = false;
        if (t > agr.lastTime()) {
            if (previousTime == 0) break;
            // The first location past the end is moved back to the end time on the line from p;
            // the flag then stops the walk once this shortened step has been handled.
            l = GpsCombo::locationSeconds(agr.lastTime() - previousTime, p, l);
            last = true;
        }
        if (previousTime == 0) {
            startSplit(l);
            p = l;
        } else if (previousTime < agr.firstTime()) {
            // The statistics begin between two locations, so the first split starts at an
            // interpolated point.
            p = GpsCombo::locationSeconds(agr.firstTime() - previousTime, p, l);
            startSplit(p);
        } else if (!splits.empty()) {
            GpsAggregator& s = splits.back();
            const double d0 = s.ttlDist();
            const double d = GpsCombo::metersFromLat(s.lastLatitude(), s.lastLongitude(), l.lat,
                                                     l.lon, l.alt - s.lastAltitude());
            if (d0 + d > splitMeters) {
                // The boundary point closes one split and opens the next, so neighbours share it
                // and no time is lost between them. With splits of 1000 m, 990 m already covered
                // and a step of 30 m, the cut lies 10 m on from p.
                const KVLocation b = GpsCombo::locationMeters(splitMeters - d0, p, l);
                s.addTime(b.time, b.lat, b.lon, b.alt);
                startSplit(b);
                p = b;
            } else {
                s.addTime(l.time, l.lat, l.lon, l.alt);
                p = l;
                // A location exactly on the boundary needs no interpolation and serves as the end
                // of one split and the start of the next.
                if (d0 + d == splitMeters) startSplit(l);
            }
        }
        previousTime = t;
        if (last) break;
    }
    return splits;
}

// A full split shows its time; a partial one shows its pace per kilometre or mile, so that the two
// can be compared. That comparison holds only if splitMeters is one such unit.
std::vector<WkMapLogic::SplitRow> WkMapLogic::splitRows(const std::vector<GpsAggregator>& splits,
                                                        double splitMeters, int units) {
    std::vector<SplitRow> rows;
    double previous = 0;
    for (size_t i = 0; i < splits.size(); ++i) {
        const GpsAggregator& s = splits[i];
        SplitRow row;
        // Compares rounded metres with a tolerance of 2, because cut points seldom hit the length
        // exactly: for 1000 m, 998 is still full and 997 is partial.
        row.partial = std::abs(std::lround(s.ttlDist()) - std::lround(splitMeters)) > 2;
        row.number = std::to_string(i + 1);
        double value = s.ttlTime();
        if (row.partial) {
            const auto [number, unit] = distanceText(s.ttlDist(), units);
            row.number += " (" + number + " " + unit + ")";
            const double speed = convertedSpeed(s.ttlSpd(), units);
            // 400 m in 120 s is 12 km/h, so the row shows 3600 / 12 = 300 s, or 5'00", in place of
            // the 2'00" taken.
            value = speed > 0.01 ? 3600 / speed : 0;
        }
        row.time = timeText(value);
        if (i > 0) {
            const double diff = value - previous;
            // The sign is written separately from the absolute value. A split of 300 s after one
            // of 310 s reads -0'10" in green; an equal one reads +0'00", also in green.
            row.difference = (diff < 0 ? "-" : "+") + timeText(std::abs(diff));
            const double alpha = row.partial ? 0.8 : 1;
            row.differenceColor = diff > 0 ? gfx::Color::rgb(1.0, 0.45, 0.4, alpha)
                                           : gfx::Color::rgb(0.4, 0.9, 0.4, alpha);
        }
        previous = s.ttlTime();
        rows.push_back(row);
    }
    return rows;
}

// Distance starts at 0 at location from and grows over the range. Speed stays in metres per
// second, and only altitude is scaled. Speed and altitude get one point per location, so entry k
// belongs to location from + k; the heart rate lookup below relies on this.
WkMapLogic::Series WkMapLogic::graphSeries(const std::vector<KVLocation>& locations, int from,
                                           int to, int units, const std::vector<HrValue>& hrVals) {
    Series out;
    // An empty track or a range outside it returns empty series with both limits at 0.
    if (locations.empty() || from < 0 || to >= static_cast<int>(locations.size()) || from > to)
        return out;
    const double altScale = units == 0 ? kFeetPerMeter : 1;
    double x = 0;
    for (int i = from; i <= to; ++i) {
        const KVLocation& l = locations[i];
        if (i == from) {
            out.altitude.emplace_back(0, l.alt * altScale);
            // The first location has no step before it, so this zero is a placeholder until the
            // second point's speed replaces it. It remains if the range holds a single location.
            out.speed.emplace_back(0, 0);
            continue;
        }
        const KVLocation& p = locations[i - 1];
        const double d = GpsCombo::metersFromLat(p.lat, p.lon, l.lat, l.lon, l.alt - p.alt);
        const double dt = l.time - p.time;
        x += d;
        out.altitude.emplace_back(x, l.alt * altScale);
        // Tiny steps count as speed 0, which avoids dividing by a time near zero.
        out.speed.emplace_back(x, d > 0.1 && dt > 0.1 ? d / dt : 0);
        if (i == from + 1) out.speed[0] = out.speed[1];
    }
    const double first = locations[from].time, last = locations[to].time;
    // Heart rates carry a time but no distance, so each is placed between the two locations around
    // its time. A value at 12 s, between locations at 10 s and 100 m and at 20 s and 150 m, lands
    // at 110 m. Values outside the range's times are left out.
    for (const HrValue& v : hrVals) {
        if (v.tm < first || v.tm > last) continue;
        std::pair<double, double> point{0, 0};
        for (int i = from; i <= to; ++i) {
            const KVLocation& l = locations[i];
            if (l.time < v.tm) continue;
            const double xi = out.speed[i - from].first;
            if (l.time == v.tm) {
                point = {xi, v.val};
            } else if (i > from && locations[i - 1].time != l.time) {
                const KVLocation& p = locations[i - 1];
                const double xp = out.speed[i - 1 - from].first;
                point = {xp + (xi - xp) * (v.tm - p.time) / (l.time - p.time), v.val};
            }
            break;
        }
        out.heartRate.push_back(point);
    }
    // Leaves margins around the curve, a tenth of the distance on the left and a thirtieth on the
    // right: 3000 m gives -300 to 3100.
    out.minX = -x / 10;
    out.maxX = x + x / 30;
    return out;
}

// Slider values run 10 above the percentage, so 35 and 60 select 25 to 50 percent. On a 1000 m
// track with a location every 100 m, from becomes 2, the last at or below 250 m, and to becomes 5,
// the first at or above 500 m. The part therefore widens outward to whole locations.
std::pair<int, int> WkMapLogic::partForSlider(const std::vector<KVLocation>& locations,
                                              double ttlDist, double lo, double hi) {
    const int p1 = static_cast<int>(lo - 10), p2 = static_cast<int>(hi - 10);
    if (locations.size() < 2 || (p1 <= 0 && p2 >= 100)) return {-1, -1};
    int from = 0, to = static_cast<int>(locations.size()) - 1;
    double c = 0;
    for (size_t i = 1; i < locations.size(); ++i) {
        // The part's share of the distance counts as the distance does, gaps left out.
        if (locations[i].time - locations[i - 1].time < GpsAggregator::kCountedBelow)
            c += GpsCombo::metersFromLocation(locations[i - 1], locations[i]);
        // The lower bound is tested first, so to can only be set at a location already beyond it,
        // which places it after from.
        if (c <= ttlDist / 100 * std::max(p1, 0)) {
            from = static_cast<int>(i);
        } else if (c >= ttlDist / 100 * std::min(p2, 100)) {
            to = static_cast<int>(i);
            break;
        }
    }
    return {from, to};
}

// Equals base times (1 + i / 2) squared, so the spans widen faster with each button: the default
// base gives 0.0015, 0.003375, 0.006 and 0.009375 for 0 to 3.
double WkMapLogic::actDSpanForZoomInd(int i, double base) {
    return base * (i + 1) + 0.25 * base * i * i;
}

// Compares the shown points with the start of the track by time. Shown times 1, 2, 3 against a
// track of 1 to 5 leave 4 and 5 as added. The statistics cover every point returned, matched or
// not.
WkMapLogic::LiveRefresh WkMapLogic::compareLive(GpsCombo& track, double tmFrom,
                                                const std::vector<KVLocation>& shown,
                                                double tmLastMapped) {
    LiveRefresh out;
    size_t matched = 0;
    bool mismatch = false;
    double lastMatched = 0;
    for (const KVLocation& l : track.locationsFromTime(tmFrom, 0)) {
        out.agr.addTime(l.time, l.lat, l.lon, l.alt);
        if (!mismatch && matched < shown.size()) {
            if (std::abs(shown[matched].time - l.time) < 1e-6) {
                lastMatched = l.time;
                ++matched;
            } else {
                mismatch = true;
            }
            // Neither a matched point nor the first differing one goes into added, so that list
            // extends the shown points only when matches is true.
            continue;
        }
        out.added.emplace_back(l.time, l.lat, l.lon, l.alt);
    }
    // With nothing shown this is false, even though added then holds the whole track. The last
    // matched time must also agree with the last mapped one.
    out.matches = !mismatch && matched == shown.size() && matched > 0 &&
                  std::abs(lastMatched - tmLastMapped) < 1e-6;
    return out;
}
