#include "Classes/sensors/KVGpsFilter.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

bool KVGpsFilter::inReach(const KVLocation& from, const KVLocation& to) const {
    // Each fix may lie off by its accuracy; what is left must be covered at the top speed.
    const double meters =
        GpsCombo::metersFromLocation(from, to) - std::max(from.hAcc, 0.0) - std::max(to.hAcc, 0.0);
    return meters <= topSpeed_ * (to.time - from.time);
}

std::vector<KVLocation> KVGpsFilter::reachable(const KVLocation& l, const GpsCombo* live) {
    // A recording that goes on with a track (after a restart) measures from its last point.
    if (!reached_ && live && live->agr().count() > 0) {
        const GpsAggregator& a = live->agr();
        reached_ =
            KVLocation(a.lastTime(), a.lastLatitude(), a.lastLongitude(), a.lastAltitude(), 0, 0);
    }
    if (!reached_ || inReach(*reached_, l)) {
        outOfReach_.clear();
        reached_ = l;
        if (l.time < apartUntil_) return {};
        return {l};
    }
    if (!outOfReach_.empty() && !inReach(outOfReach_.back(), l)) outOfReach_.clear();
    outOfReach_.push_back(l);
    if (outOfReach_.size() < kRunThatMoves) return {};
    // The fixes the window still holds belong to the piece the run left behind.
    raw_.clear();
    reached_ = l;
    // No one ran the jump to the run: the run joins the track only across a gap, which the
    // track's distance leaves out.
    double joined = lastKept_ ? static_cast<double>(*lastKept_) / 10 : 0;
    if (live && live->agr().count() > 0) joined = std::max(joined, live->agr().lastTime());
    if (joined > 0) apartUntil_ = joined + GpsAggregator::kCountedBelow;
    std::vector<KVLocation> run = std::exchange(outOfReach_, {});
    std::erase_if(run, [this](const KVLocation& r) { return r.time < apartUntil_; });
    return run;
}

bool KVGpsFilter::didUpdateLocations(const std::vector<KVLocation>& locations, int acH, int acV,
                                     GpsCombo* live) {
    std::optional<KVLocation> accepted;
    // Every fix of one delivery is measured against the last fix of the deliveries before.
    for (const KVLocation& l : locations) {
        if (!accepts(l, acH, acV)) continue;
        accepted = l;
        for (const KVLocation& r : reachable(l, live)) raw_.push_back(r);
    }
    if (accepted) locLast_ = accepted;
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
    return accepted.has_value();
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
    reached_.reset();
    outOfReach_.clear();
    apartUntil_ = 0;
}

bool KVGpsFilter::saveDue(double now) const {
    return !toSave_.empty() && now >= toSave_.front().time + kSecsToSave;
}
