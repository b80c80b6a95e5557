#include "Classes/sensors/KVGpsFilter.h"

#include <algorithm>
#include <cmath>

#include "Classes/entities/GpsCombo.h"

namespace {

constexpr double kGpsMinFixGap = 0.8;
constexpr double kGpsMaxMedoidGap = 3.5;

long long gpsTenths(double t) {
    return std::llround(t * 10);
}

}  // namespace

bool KVGpsFilter::accepts(const KVLocation& l, int acH, int acV) const {
    if (!(l.hAcc > 0)) return false;
    if (acH != 0 && l.hAcc > acH) return false;
    // A negative vertical accuracy marks an invalid altitude, which does not count against it.
    if (acV != 0 && l.vAcc > acV) return false;
    // A fix older than the connection is the service's last known place, not this track's.
    if (!(l.time >= lastConnected_)) return false;
    return !locLast_ || l.time > locLast_->time + kGpsMinFixGap;
}

bool KVGpsFilter::didUpdateLocations(const std::vector<KVLocation>& locations, int acH, int acV,
                                     GpsCombo* live) {
    bool accepted = false;
    // Every fix of one delivery is measured against the last fix of the deliveries before.
    for (const KVLocation& l : locations) {
        if (!accepts(l, acH, acV)) continue;
        raw_.push_back(l);
        accepted = true;
    }
    if (accepted) locLast_ = raw_.back();
    while (raw_.size() >= 5) {
        const KVLocation* p = raw_.data();
        if (GpsCombo::metersFromLocation(p[0], p[1]) == 0 &&
            GpsCombo::metersFromLocation(p[0], p[2]) == 0) {
            raw_.erase(raw_.begin() + 1);
            continue;
        }
        double sums[5] = {0, 0, 0, 0, 0};
        for (int i = 0; i < 5; ++i)
            for (int j = i + 1; j < 5; ++j) {
                const double d = GpsCombo::metersFromLocation(p[i], p[j]);
                sums[i] += d;
                sums[j] += d;
            }
        int best = 0;
        for (int i = 1; i < 5; ++i)
            if (sums[i] < sums[best]) best = i;
        if (!lastKept_)
            for (int i = 0; i < best; ++i) keepAsItIs(p[i], live);
        insertMedoid(p[best], live);
        raw_.erase(raw_.begin());
    }
    return accepted;
}

bool KVGpsFilter::keptAfter(const KVLocation& l) const {
    return !lastKept_ || gpsTenths(l.time) > *lastKept_;
}

void KVGpsFilter::insertMedoid(const KVLocation& medoid, GpsCombo* live) {
    // A medoid already averaged away would go back in time.
    if (!keptAfter(medoid)) return;
    const long long t = gpsTenths(medoid.time);
    auto at = toSaveNew_.begin();
    for (auto it = toSaveNew_.end(); it != toSaveNew_.begin(); --it) {
        const long long other = gpsTenths((it - 1)->time);
        if (t == other) return;  // the medoid of the window before, once more
        if (t > other) {
            at = it;
            break;
        }
    }
    toSaveNew_.insert(at, medoid);
    lastKept_ = std::max(t, lastKept_.value_or(t));
    if (toSaveNew_.size() == 3) gpsRoundNewVals(live);
}

void KVGpsFilter::gpsRoundNewVals(GpsCombo* live) {
    if (toSaveNew_.empty()) return;
    double lat = 0, lon = 0, alt = 0, time = 0;
    bool spread = false;
    for (size_t i = 0; i < toSaveNew_.size(); ++i) {
        if (i > 0 && toSaveNew_[i].time - toSaveNew_[i - 1].time > kGpsMaxMedoidGap) {
            spread = true;
            break;
        }
        lat += toSaveNew_[i].lat;
        lon += toSaveNew_[i].lon;
        alt += toSaveNew_[i].alt;
        time += toSaveNew_[i].time;
    }
    if (spread) {
        toSave_.insert(toSave_.end(), toSaveNew_.begin(), toSaveNew_.end());
        if (live) live->addLocations(toSaveNew_);
    } else {
        const double n = static_cast<double>(toSaveNew_.size());
        const KVLocation mean(time / n, lat / n, lon / n, alt / n, 0, 0);
        toSave_.push_back(mean);
        if (live) live->addLocations({mean});
    }
    toSaveNew_.clear();
}

void KVGpsFilter::keepAsItIs(const KVLocation& l, GpsCombo* live) {
    if (!keptAfter(l)) return;
    toSave_.push_back(l);
    if (live) live->addLocations({l});
    lastKept_ = gpsTenths(l.time);
}

void KVGpsFilter::finishTrack(GpsCombo* live) {
    gpsRoundNewVals(live);
    for (const KVLocation& l : raw_) keepAsItIs(l, live);
    raw_.clear();
}

void KVGpsFilter::startUpdates(double t) {
    lastConnected_ = t;
    raw_.clear();
    lastKept_.reset();
}

bool KVGpsFilter::saveDue(double now) const {
    return !toSave_.empty() && now >= toSave_.front().time + kSecsToSave;
}
