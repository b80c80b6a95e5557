/*
 * Computes on one move of a workout: totals and extremes over its sets, the best set, speed,
 * distance units, links and deep copies. The statistics are stored fields, so they go out of date
 * when the sets change, until `calcStatsForBdyWgt` runs again. That method and
 * `bestSetIndForBdyWgt` both take a set's load from `setWeightKg` and its count from `roundedReps`
 * before asking for the one-repetition estimate. The exercise's mask of logged values decides how
 * body weight enters the load and which values `eraseDisabledVals` keeps.
 */
#include "Classes/entities/WMove.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "Classes/entities/ActLogVals.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/OneRepMax.h"
#include "Classes/entities/WsWMove.h"

namespace {

constexpr double kKgPerLb = 0.45359237;
constexpr double kMetresPerMile = 1609.343989;
constexpr double kMetresPerFoot = 0.3048;

// Repetitions are typed as decimals but counted whole, halves away from zero.
int32_t roundedReps(double reps) {
    const double r = std::round(reps);
    // The negated comparison also catches NaN, which compares false with everything, and turns it
    // into 0. In range, 2.5 gives 3 and -2.5 gives -3.
    if (!(r > INT32_MIN)) return r != r ? 0 : INT32_MIN;
    if (r >= INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(r);
}

// Added in 64 bits and then clamped, because overflow of a signed 32-bit sum would be undefined.
int32_t saturatedAdd(int32_t a, int32_t b) {
    const int64_t s = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

bool holdsAny(int32_t mask, int32_t bits) {
    return (mask & bits) != 0;
}

}  // namespace

WMove::WMove(double date, int32_t num, std::shared_ptr<KVEx> ex)
    : date(date), num(num), ex(std::move(ex)) {}

WMove& WMove::assignMove(const WMove& o) {
    if (&o == this) return *this;
    date = o.date;
    num = o.num;
    ex = o.ex;
    tag = o.tag;
    supset = o.supset;
    supsetOpt = o.supsetOpt;
    color = o.color;
    descr = o.descr;
    links = o.links;
    dstunit = o.dstunit;
    wgtunit = o.wgtunit;
    orm = o.orm;
    ormact = o.ormact;
    ttlwgt = o.ttlwgt, minwgt = o.minwgt, maxwgt = o.maxwgt;
    ttlrep = o.ttlrep, minrep = o.minrep, maxrep = o.maxrep;
    ttldst = o.ttldst, mindst = o.mindst, maxdst = o.maxdst;
    ttltm = o.ttltm, mintm = o.mintm, maxtm = o.maxtm;
    ttlcal = o.ttlcal;
    caltype = o.caltype;
    hrauto = o.hrauto;
    dstauto = o.dstauto;
    tmStart = o.tmStart;
    tmEnd = o.tmEnd;
    hrAvg = o.hrAvg;
    hrMax = o.hrMax;
    angle = o.angle;
    if (o.sets) {
        SetList copies;
        copies.reserve(o.sets->size());
        // Each set is copied, so the two moves do not share set objects; `ex` above is shared.
        for (const auto& s : *o.sets) copies.push_back(s->copy());
        sets = std::move(copies);
    }
    return *this;
}

std::shared_ptr<WMove> WMove::copy() const {
    auto m = std::make_shared<WMove>();
    m->assignMove(*this);
    return m;
}

// Weights with `wgtunit` 0 are pounds and are converted; others are taken as kilograms. For a body
// weight of 80 and a share of 50 percent, a set of 10 kg counts as 50 with `BodyPlus` and as 30
// with `BodyLess`, where a typed weight above 40 stops at 0. `BodyPlus` wins if both bits are set.
double WMove::setWeightKg(const WSet& set, double bdyWgt) const {
    double w = wgtunit != 0 ? set.weight : set.weight * kKgPerLb;
    const int32_t mask = ex ? ex->getLogvals() : 0;
    const double share = (ex ? ex->getBdyPcnt() : 0) * bdyWgt / 100.0;
    if (mask & LogVal::BodyPlus) {
        w = w + share;
    } else if (mask & LogVal::BodyLess) {
        w = std::max(0.0, share - w);
    }
    return w;
}

void WMove::calcStatsForBdyWgt(double bdyWgt, int32_t ormMaxReps) {
    // Without sets the totals on the move are the only figures, so they become its minimum and
    // maximum too and nothing is reset.
    if (!sets || sets->empty()) {
        minwgt = maxwgt = ttlwgt;
        minrep = maxrep = ttlrep;
        mindst = maxdst = ttldst;
        mintm = maxtm = ttltm;
        return;
    }
    orm = 0;
    ttlwgt = maxwgt = 0;
    ttlrep = maxrep = 0;
    ttldst = maxdst = 0;
    ttltm = maxtm = 0;
    ttlcal = 0;
    hrAvg = hrMax = 0;
    // Starting at the largest value lets the first counted set replace each minimum. If no set
    // counts, the checks at the end turn these values back into 0.
    minwgt = mindst = mintm = DBL_MAX;
    minrep = INT32_MAX;
    // Averages of 120 and 125 sum to 245 and give 122, the fraction being dropped. The divisor
    // cannot be 0, as an empty list has already returned.
    int64_t hrSum = 0;
    const int32_t limit = ormMaxReps;
    if (ex) {
        for (size_t i = 0; i < sets->size(); ++i) {
            const WSet& s = *(*sets)[i];
            if (s.settype == 1) continue;
            const double w = setWeightKg(s, bdyWgt);
            int32_t r = roundedReps(s.reps);
            // Estimated before a missing count is raised to 1 below: a set of 60 kg without
            // repetitions is estimated with 0 repetitions, yet adds 60 to `ttlwgt`.
            if (const auto e = OneRepMax::estimateWithin(w, r, limit); e && (i == 0 || *e > orm))
                orm = *e;
            // A weight, distance or time typed without repetitions is one; the body weight an
            // exercise lends every set types nothing.
            if (r == 0 && (s.weight != 0 || s.dst != 0 || s.tm != 0)) r = 1;
            ttlwgt += w * r;
            maxwgt = std::max(maxwgt, w);
            minwgt = std::min(minwgt, w);
            ttlrep = saturatedAdd(ttlrep, r);
            maxrep = std::max(maxrep, r);
            minrep = std::min(minrep, r);
            ttldst += s.dst;
            maxdst = std::max(maxdst, s.dst);
            mindst = std::min(mindst, s.dst);
            ttltm += s.tm;
            maxtm = std::max(maxtm, s.tm);
            mintm = std::min(mintm, s.tm);
            ttlcal += s.cal;
            hrSum += s.hrAvg;
            hrMax = std::max(hrMax, s.hrMax);
        }
    }
    // Sets of kind 1 still count in the divisor.
    hrAvg = static_cast<int32_t>(hrSum / static_cast<int64_t>(sets->size()));
    if (minwgt == DBL_MAX) minwgt = 0;
    if (mindst == DBL_MAX) mindst = 0;
    if (mintm == DBL_MAX) mintm = 0;
    if (minrep == INT32_MAX) minrep = 0;
}

// Gives -1 when there are no sets or none yields an estimate. Only a strictly higher estimate
// replaces the best so far, so of equal sets the earlier one wins.
int32_t WMove::bestSetIndForBdyWgt(double bdyWgt, int32_t ormMaxReps) const {
    if (!sets) return -1;
    const int32_t limit = ormMaxReps;
    int32_t best = -1;
    double bestOrm = 0;
    for (size_t i = 0; i < sets->size(); ++i) {
        const WSet& s = *(*sets)[i];
        const int32_t r = roundedReps(s.reps);
        const auto e = OneRepMax::estimateWithin(setWeightKg(s, bdyWgt), r, limit);
        if (e && (i == 0 || *e > bestOrm)) {
            best = static_cast<int32_t>(i);
            bestOrm = *e;
        }
    }
    return best;
}

// Changes the sets in place and clears the matching totals on the move. Without an exercise there
// is no mask to go by, so everything stays.
void WMove::eraseDisabledVals() {
    if (!ex) return;
    const int32_t m = ex->getLogvals();
    // One logged kind of weight is enough to keep the typed weights.
    const bool wgt = holdsAny(m, LogVal::AnyWeight);
    if (sets) {
        for (auto& s : *sets) {
            if (!wgt) s->weight = 0;
            if (!(m & LogVal::Reps)) s->reps = 0;
            if (!(m & LogVal::Rest)) s->rest = 0;
            if (!(m & LogVal::Distance)) s->dst = 0;
            if (!(m & LogVal::Time)) s->tm = 0;
            if (!(m & LogVal::Calories)) s->cal = 0;
            if (!(m & LogVal::HrAvg)) s->hrAvg = 0;
            if (!(m & LogVal::HrMax)) s->hrMax = 0;
            if (!(m & LogVal::Angle)) s->angle = 0;
        }
    }
    if (!wgt) ttlwgt = 0;
    if (!(m & LogVal::Reps)) ttlrep = 0;
    if (!(m & LogVal::Distance)) ttldst = 0;
    if (!(m & LogVal::Time)) ttltm = 0;
    if (!(m & LogVal::Calories)) ttlcal = 0;
    if (!(m & LogVal::HrAvg)) hrAvg = 0;
    if (!(m & LogVal::HrMax)) hrMax = 0;
    if (!(m & LogVal::Angle)) angle = 0;
}

void WMove::enforceExLogVals() {
    // Without an exercise the mask becomes 0, which `ws` takes as not collected yet.
    actLogVals = ex ? ex->getLogvals() : 0;
    eraseDisabledVals();
}

void WMove::collectActLogVals() {
    actLogVals = ActLogVals::collect(*this);
}

void WMove::clearPerformance() {
    sets.reset();
    orm = ormact = 0;
    ttlwgt = minwgt = maxwgt = 0;
    ttlrep = minrep = maxrep = 0;
    ttldst = mindst = maxdst = 0;
    ttltm = mintm = maxtm = 0;
    ttlcal = 0;
    tmStart = tmEnd = 0;
    hrAvg = hrMax = 0;
    angle = 0;
}

bool WMove::hasMissingSets() const {
    return ex && ex->getExType() == 2 && (!sets || sets->empty());
}

// An exercise of type 2 is performed once it has a set, whatever its totals say. Any other move,
// also one without an exercise, needs a nonzero time, distance, calories, heart rate or angle.
bool WMove::isPerformed() const {
    if (ex && ex->getExType() == 2) return sets && !sets->empty();
    return ttltm != 0 || ttldst != 0 || ttlcal != 0 || hrAvg != 0 || hrMax != 0 || angle != 0;
}

bool WMove::hasWeights() const {
    if (!sets) return false;
    // Compared after rounding to three decimals, so 0.0004 counts as no weight while 0.0006 counts
    // as one.
    return std::any_of(sets->begin(), sets->end(),
                       [](const auto& s) { return std::round(s->weight * 1000.0) / 1000.0 != 0; });
}

bool WMove::hasReps() const {
    if (!sets) return false;
    return std::any_of(sets->begin(), sets->end(), [](const auto& s) { return s->reps != 0; });
}

// Entries have the form "_domain:link". Older entries of the domain are removed before the new one
// is appended, so a domain has a single link afterwards.
void WMove::setLink(const std::string& link, const std::string& domain) {
    const std::string prefix = "_" + domain + ":";
    if (!links) links = std::make_shared<LinkList>();
    // Runs backwards so that erasing an entry does not shift those still to be checked.
    for (size_t i = links->size(); i-- > 0;) {
        if ((*links)[i].starts_with(prefix)) links->erase(links->begin() + i);
    }
    links->push_back(prefix + link);
}

// Returns the stored entry with its prefix still on it, the latest one if several match.
std::optional<std::string> WMove::linkForDomain(const std::string& domain) const {
    if (!links) return std::nullopt;
    const std::string prefix = "_" + domain + ":";
    for (auto it = links->rbegin(); it != links->rend(); ++it) {
        if (it->starts_with(prefix)) return *it;
    }
    return std::nullopt;
}

// Distance unit 5 is metres, 1 kilometres and 0 miles; other units give 0. For 5000 m in 1500 s
// the result is 5 / (1500 / 3600) = 12, rounded to two decimals.
double WMove::speedKmH() const {
    double km = 0;
    switch (dstunit) {
        case 5:
            km = ttldst / 1000.0;
            break;
        case 1:
            km = ttldst;
            break;
        case 0:
            km = ttldst * kMetresPerMile / 1000.0;
            break;
        default:
            return 0;
    }
    if (km == 0 || ttltm == 0) return 0;
    return std::round(km / (ttltm / 3600.0) * 100.0) / 100.0;
}

// Units are 0 miles, 1 kilometres, 5 metres and 7 yards.
double WMove::convertDst(double d, int32_t from, int32_t to, bool* success) {
    bool ok = true;
    double r = d;
    const auto pair = [&](int32_t f, int32_t t) { return from == f && to == t; };
    const bool known = [](int32_t u) { return u == 0 || u == 1 || u == 5 || u == 7; }(from);
    if (from == to && known) {
        r = d;
    } else if (pair(0, 1)) {
        r = d * kMetresPerMile / 1000.0;
    } else if (pair(0, 5)) {
        r = d * kMetresPerMile;
    } else if (pair(0, 7)) {
        r = d * 1760.0;
    } else if (pair(1, 0)) {
        r = d / kMetresPerMile * 1000.0;
    } else if (pair(1, 5)) {
        r = d * 1000.0;
    } else if (pair(1, 7)) {
        r = d / 3.0 / kMetresPerFoot * 1000.0;
    } else if (pair(5, 0)) {
        r = d / kMetresPerMile;
    } else if (pair(5, 1)) {
        r = d / 1000.0;
    } else if (pair(7, 0)) {
        r = d / 1760.0;
    } else if (pair(7, 1)) {
        r = d * 3.0 * kMetresPerFoot / 1000.0;
    } else {
        // `r` still holds the input here, so a caller that ignores `success` would take an
        // unconverted number for a converted one.
        ok = false;
    }
    if (success) *success = ok;
    return r;
}

// Amount and unit change together or not at all, so after a failure they still belong to each
// other.
bool WMove::convertToDstUnit(int32_t unit) {
    bool ok = false;
    const double d = convertDst(ttldst, dstunit, unit, &ok);
    if (!ok) return false;
    ttldst = d;
    dstunit = unit;
    return true;
}

std::shared_ptr<WsWMove> WMove::ws() {
    // A mask of 0 counts as not collected yet and is filled from the move's own values before the
    // form is built; a mask set earlier is kept.
    if (actLogVals == 0) collectActLogVals();
    return WsWMove::formOf(*this);
}
