/*
 * Stores a track as bytes of rounded changes from point to point and keeps running statistics
 * beside them. A point is four packed numbers: time in tenths of a second, latitude and longitude
 * in millionths of a degree, altitude in tenths of a metre. `agr_` holds the last point, from
 * which the next change is computed, so bytes and statistics must advance together. Queries decode
 * from the start with `walk`, which moves the shared read position `ind_`.
 */
#include "Classes/entities/GpsCombo.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTimeScale = 10;
constexpr double kDegreeScale = 1e6;
constexpr double kAltScale = 10;

int64_t roundedScaled(double value, double scale) {
    return static_cast<int64_t>(std::llround(value * scale));
}

uint64_t wrapped(int64_t value) {
    // Unsigned arithmetic wraps where signed overflow would be undefined.
    return static_cast<uint64_t>(value);
}

bool inOpenRange(double t, double from, double to) {
    // A bound of 0 or less is open; the end itself is excluded.
    return (from <= 0 || t >= from) && (to <= 0 || t < to);
}

}  // namespace

KVLocation GpsCombo::Rounded::location() const {
    // Back to signed before scaling, as negative coordinates sit in the unsigned sums as huge
    // numbers.
    return {seconds(), static_cast<double>(static_cast<int64_t>(lat)) / kDegreeScale,
            static_cast<double>(static_cast<int64_t>(lon)) / kDegreeScale,
            static_cast<double>(static_cast<int64_t>(alt)) / kAltScale};
}

// Base-64 digits, lowest first, each with its own sign in seven bits; the high bit marks the bytes
// after a number's first. 100 is 36 + 1 * 64 and becomes 0x24 0x81; -100 becomes 0x5C 0xFF.
void GpsCombo::writeLong(int64_t value) {
    bool first = true;
    do {
        const int64_t q = value / 64;
        const int64_t digit = value - 64 * q;
        const bool last = value >= -63 && value <= 63;
        data_.push_back(static_cast<uint8_t>((digit & 0x7F) | (first ? 0 : 0x80)));
        first = false;
        if (last) break;
        value = q;
    } while (true);
}

int64_t GpsCombo::readLong() {
    size_t pos = static_cast<size_t>(ind_);
    if (pos >= data_.size()) return 0;
    // Unsigned, and digits past 64 bits dropped: a malformed run of continuation bytes gives a
    // meaningless value, never an overflow.
    uint64_t value = 0;
    unsigned shift = 0;
    bool first = true;
    // A number ends where the next byte lacks the high bit or the data stops. 0x24 0x81 gives 36 +
    // (1 << 6) = 100.
    while (pos < data_.size() && (first || (data_[pos] & 0x80) != 0)) {
        uint64_t digit = data_[pos] & 0x7F;
        if ((digit & 0x40) != 0) digit |= ~uint64_t{0x7F};  // sign-extended
        if (shift < 64) value += digit << shift;
        shift += 6;
        ++pos;
        first = false;
    }
    ind_ = static_cast<int>(pos);
    return static_cast<int64_t>(value);
}

bool GpsCombo::readPoint(int64_t (&d)[4]) {
    for (int i = 0; i < 4; ++i) {
        // A point cut short counts as missing, though `d` may already hold its first numbers.
        if (static_cast<size_t>(ind_) >= data_.size()) return false;
        d[i] = readLong();
    }
    return true;
}

bool GpsCombo::next() {
    int64_t d[4] = {0, 0, 0, 0};
    const bool whole = readPoint(d);
    dTm_ = static_cast<double>(d[0]) / kTimeScale;
    dLat_ = static_cast<double>(d[1]) / kDegreeScale;
    dLon_ = static_cast<double>(d[2]) / kDegreeScale;
    dAlt_ = static_cast<double>(d[3]) / kAltScale;
    return whole;
}

template <class Visit>
void GpsCombo::walk(Visit visit) {
    // The sums start at 0 because the first point is stored absolute. During a visit `ind_` is
    // just past the visited point, which `updateLocations` uses.
    rewind();
    Rounded sum;
    int64_t d[4];
    while (readPoint(d)) {
        sum.time += wrapped(d[0]);
        sum.lat += wrapped(d[1]);
        sum.lon += wrapped(d[2]);
        sum.alt += wrapped(d[3]);
        if (!visit(sum, d)) return;
    }
}

void GpsCombo::reset() {
    rewind();
    agr_.reset();
    data_.clear();
}

void GpsCombo::addTime(double time, double lat, double lon, double alt) {
    const int64_t t = roundedScaled(time, kTimeScale);
    const int64_t lastT = roundedScaled(agr_.lastTime(), kTimeScale);
    // Times must rise by a tenth once rounded: 10.04 after 10.00 is 100 again and is dropped.
    if (t <= lastT) return;
    // Rounded values are subtracted, so errors do not add up: 10.00, 10.14 and 10.28 s are 100,
    // 101 and 103, where two rounded steps of 0.14 would end at 102.
    writeLong(static_cast<int64_t>(wrapped(t) - wrapped(lastT)));
    writeLong(static_cast<int64_t>(wrapped(roundedScaled(lat, kDegreeScale)) -
                                   wrapped(roundedScaled(agr_.lastLatitude(), kDegreeScale))));
    writeLong(static_cast<int64_t>(wrapped(roundedScaled(lon, kDegreeScale)) -
                                   wrapped(roundedScaled(agr_.lastLongitude(), kDegreeScale))));
    writeLong(static_cast<int64_t>(wrapped(roundedScaled(alt, kAltScale)) -
                                   wrapped(roundedScaled(agr_.lastAltitude(), kAltScale))));
    // Last, since the changes above are taken from the previous point.
    agr_.addTime(time, lat, lon, alt);
}

void GpsCombo::addLocations(const std::vector<KVLocation>& locations) {
    for (const auto& p : locations) addTime(p.time, p.lat, p.lon, p.alt);
}

void GpsCombo::addStartTime(double time, double lat, double lon, double alt,
                            const std::vector<uint8_t>& bytes) {
    if (time > 0) addTime(time, lat, lon, alt);
    // Set before the bytes are appended, so that just their points are decoded into the
    // statistics.
    ind_ = static_cast<int>(data_.size());
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    while (next()) agr_.addDeltaTime(dTm_, dLat_, dLon_, dAlt_);
    rewind();
}

void GpsCombo::addStartTime(double time, double lat, double lon, double alt,
                            const std::vector<uint8_t>& bytes, double from, double to) {
    // The row is decoded apart, because leaving out points invalidates the stored change of the
    // one behind them; `addTime` computes new changes. Here 0 is an ordinary bound, unlike in
    // `inOpenRange`.
    GpsCombo row;
    if (time > 0) row.addTime(time, lat, lon, alt);
    row.data_.insert(row.data_.end(), bytes.begin(), bytes.end());
    row.walk([&](const Rounded& p, const int64_t*) {
        const KVLocation at = p.location();
        if (from <= at.time && at.time < to) addTime(at.time, at.lat, at.lon, at.alt);
        return true;
    });
    rewind();
}

void GpsCombo::updateLocations(const std::vector<KVLocation>& batch) {
    if (batch.empty()) return;
    if (batch.size() == 1) {
        if (roundedScaled(batch[0].time, kTimeScale) > roundedScaled(agr_.lastTime(), kTimeScale))
            addLocations(batch);
        return;
    }
    // The batch must be in time order. With points at 1, 2, 3, 4 and 5 s and a batch from 2.5 to
    // 4, the first two stay as bytes, 3 and 4 go, and 5 is encoded again behind the batch.
    const int64_t first = roundedScaled(batch.front().time, kTimeScale);
    const int64_t last = roundedScaled(batch.back().time, kTimeScale);
    agr_.reset();
    size_t cut = 0;
    bool inBatch = false;
    std::vector<KVLocation> later;
    walk([&](const Rounded& p, const int64_t* d) {
        const auto t = static_cast<int64_t>(p.time);
        if (!inBatch && t < first) {
            agr_.addDeltaTime(static_cast<double>(d[0]) / kTimeScale,
                              static_cast<double>(d[1]) / kDegreeScale,
                              static_cast<double>(d[2]) / kDegreeScale,
                              static_cast<double>(d[3]) / kAltScale);
            cut = static_cast<size_t>(ind_);
            return true;
        }
        inBatch = true;
        if (t > last) later.push_back(p.location());
        return true;
    });
    // `agr_` now ends at the last kept point, so the batch's first change fits the shortened
    // bytes.
    data_.resize(cut);
    addLocations(batch);
    addLocations(later);
}

std::vector<KVLocation> GpsCombo::locationsFromTime(double from, double to) {
    std::vector<KVLocation> out;
    walk([&](const Rounded& p, const int64_t*) {
        if (inOpenRange(p.seconds(), from, to)) out.push_back(p.location());
        return true;
    });
    return out;
}

GpsAggregator GpsCombo::agrFromTime(double from, double to) {
    // `walk` rewinds, so the position is put back for a read in progress through `next`.
    const int saved = ind_;
    GpsAggregator out;
    walk([&](const Rounded& p, const int64_t*) {
        const KVLocation at = p.location();
        if (inOpenRange(at.time, from, to)) out.addTime(at.time, at.lat, at.lon, at.alt);
        return true;
    });
    ind_ = saved;
    return out;
}

bool GpsCombo::hasDataFromTime(double from, double to) {
    const int saved = ind_;
    bool found = false;
    walk([&](const Rounded& p, const int64_t*) {
        const double t = p.seconds();
        // Times rise along the track, so no later point can match.
        if (to > 0 && t >= to) return false;
        found = inOpenRange(t, from, to);
        return !found;
    });
    ind_ = saved;
    return found;
}

GpsCombo::Region GpsCombo::region() const {
    const auto span = [](double min, double max) {
        // In degrees: a track 0.01 wide gets 0.015, and a single point still gets 0.003.
        return max - min < 0.002 ? 0.003 : (max - min) * 1.5;
    };
    Region r;
    r.latSpan = span(agr_.minLat(), agr_.maxLat());
    r.lonSpan = span(agr_.minLon(), agr_.maxLon());
    // The centre a little south of the middle puts the track a little above the map's middle.
    r.center.lat = (agr_.minLat() + agr_.maxLat()) / 2 - r.latSpan / 12;
    r.center.lon = (agr_.minLon() + agr_.maxLon()) / 2;
    return r;
}
