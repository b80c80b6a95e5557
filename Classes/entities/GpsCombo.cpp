#include "Classes/entities/GpsCombo.h"

#include <cmath>

namespace {

int64_t roundedScaled(double value, double scale) {
    return static_cast<int64_t>(std::llround(value * scale));
}

}  // namespace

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

int64_t GpsCombo::readLong(size_t& pos) const {
    if (pos >= data_.size()) return 0;
    int64_t value = 0;
    int64_t weight = 1;
    bool first = true;
    while (pos < data_.size() && (first || (data_[pos] & 0x80) != 0)) {
        int64_t digit = data_[pos] & 0x7F;
        if ((digit & 0x40) != 0) digit -= 0x80;
        value += digit * weight;
        weight *= 64;
        ++pos;
        first = false;
    }
    return value;
}

template <class Visit>
void GpsCombo::walk(Visit visit) const {
    Rounded sum;
    size_t pos = 0;
    while (pos < data_.size()) {
        int64_t d[4] = {0, 0, 0, 0};
        int read = 0;
        for (; read < 4 && pos < data_.size(); ++read) d[read] = readLong(pos);
        if (read < 4) break;  // a point cut short
        sum.time += d[0];
        sum.lat += d[1];
        sum.lon += d[2];
        sum.alt += d[3];
        visit(sum);
    }
}

void GpsCombo::addTime(double time, double lat, double lon, double alt) {
    const Rounded next{roundedScaled(time, 10), roundedScaled(lat, 1e6), roundedScaled(lon, 1e6),
                       roundedScaled(alt, 10)};
    if (hasPoints_ && next.time <= last_.time) return;
    writeLong(next.time - last_.time);
    writeLong(next.lat - last_.lat);
    writeLong(next.lon - last_.lon);
    writeLong(next.alt - last_.alt);
    last_ = next;
    hasPoints_ = true;
}

void GpsCombo::addLocations(const std::vector<Point>& locations) {
    for (const auto& p : locations) addTime(p.time, p.lat, p.lon, p.alt);
}

void GpsCombo::addStartTime(double time, double lat, double lon, double alt,
                            const std::vector<uint8_t>& bytes) {
    if (time > 0) addTime(time, lat, lon, alt);
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    walk([this](const Rounded& p) {
        last_ = p;
        hasPoints_ = true;
    });
    readPos_ = 0;
}

std::vector<GpsCombo::Point> GpsCombo::locationsFromTime(double from, double to) const {
    std::vector<Point> out;
    walk([&](const Rounded& p) {
        const double t = static_cast<double>(p.time) / 10;
        if ((from <= 0 || t >= from) && (to <= 0 || t < to))
            out.push_back({t, static_cast<double>(p.lat) / 1e6, static_cast<double>(p.lon) / 1e6,
                           static_cast<double>(p.alt) / 10});
    });
    return out;
}
