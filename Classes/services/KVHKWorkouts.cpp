/*
 * Mirrors the logged sessions into the health store as workouts, together with their energy and
 * distance samples. A reload runs three queries into the cached lists, and a sync then builds
 * workouts from the log, compares them with those lists, and deletes or saves the difference. The
 * lists are changed on the main loop only, and successful saves and deletes are applied to them
 * too, so the next sync need not query again. Syncs and reloads asked for while queries are out
 * are remembered in flags and run when the last answer is in.
 */
#include "Classes/services/KVHKWorkouts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/health/HealthStore.h"
#include "Platform/health/QuantitySample.h"
#include "Platform/health/Workout.h"

namespace {

using health::Quantity;
using health::QuantitySample;
using health::SampleType;
using health::Unit;

// The most objects each of the three queries asks for.
constexpr int kHKWkMaxObjects = 250;
constexpr int kHKWkCardioType = 4;
constexpr int kHKWkWeightsType = 2;
// A cardio move longer than this, logged without sets, is a workout of its own.
constexpr double kHKWkSeparateCardio = 300;
constexpr int kHKWkStrength = 50;
constexpr int kHKWkCrossTraining = 11;

// A missing amount counts as 0; callers that must tell the two apart test the optional itself.
double hkWkKcal(const std::optional<Quantity>& q) {
    return q ? q->valueIn(Unit::Kilocalorie) : 0;
}
double hkWkMeters(const std::optional<Quantity>& q) {
    return q ? q->valueIn(Unit::Meter) : 0;
}
bool hkWkClose(double a, double b, double within) {
    return std::fabs(a - b) < within;
}

// The log's workout K and a cached one H stand for the same thing.
bool hkWkSame(const health::Workout& k, const health::Workout& h) {
    if (k.activityType != h.activityType || !hkWkClose(k.start, h.start, 1) ||
        !hkWkClose(k.end, h.end, 1) || !hkWkClose(k.duration, h.duration, 1))
        return false;
    // The amounts are not compared evenly: a positive one in the log needs one in the store, while
    // a stored one is held against the log's, taken as 0 if missing. So 200 kcal against 201 is
    // the same workout, 200 against 201.5 is not, and no energy against a stored 0.5 still is.
    const double kcal = hkWkKcal(k.totalEnergyBurned), meters = hkWkMeters(k.totalDistance);
    if (kcal > 0 && !h.totalEnergyBurned) return false;
    if (h.totalEnergyBurned && std::fabs(kcal - hkWkKcal(h.totalEnergyBurned)) > 1) return false;
    if (meters > 0 && !h.totalDistance) return false;
    if (h.totalDistance && std::fabs(meters - hkWkMeters(h.totalDistance)) > 1) return false;
    return true;
}

// A sample carries a workout's energy (or distance): the same span and an amount less than
// one unit apart.
bool hkWkSampleOf(const QuantitySample& sample, const health::Workout& workout, bool energy) {
    if (!hkWkClose(sample.start, workout.start, 1) || !hkWkClose(sample.end, workout.end, 1))
        return false;
    return energy
               ? workout.totalEnergyBurned && hkWkClose(sample.quantity.valueIn(Unit::Kilocalorie),
                                                        hkWkKcal(workout.totalEnergyBurned), 1)
               : workout.totalDistance && hkWkClose(sample.quantity.valueIn(Unit::Meter),
                                                    hkWkMeters(workout.totalDistance), 1);
}

// Turns the move's distance into a store quantity by its unit number: 5 in unit 1 becomes 5000 m,
// and 880 in unit 7 becomes 880 / 1760 = 0.5 mile. A distance of 0 or less, or an unlisted unit,
// gives none, and the workout is then made without a distance.
std::optional<Quantity> hkWkDistance(const WMove& move) {
    if (move.ttldst <= 0) return std::nullopt;
    switch (move.dstunit) {
        case 0:
            return Quantity(Unit::Mile, move.ttldst);
        case 1:
            return Quantity(Unit::Meter, move.ttldst * 1000);
        case 5:
            return Quantity(Unit::Meter, move.ttldst);
        case 7:
            return Quantity(Unit::Mile, move.ttldst / 1760);
        default:
            return std::nullopt;
    }
}

// Puts the object before the first entry that does not start earlier. The list must already be in
// ascending order of start; of equal starts, the new one comes first.
template <class List, class T>
void hkWkInsertByStart(List& list, std::shared_ptr<const T> object) {
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const auto& o) { return !(o->start < object->start); });
    list.insert(at, std::move(object));
}

// The workouts of one session, appended to `out`. Cardio moves that stand alone become
// workouts of their own; the moves between them make strength workouts, which share the
// session's other energy by duration.
void hkWkSessionWorkouts(const ELDay& day, const std::function<void(WMove&)>& typeFor,
                         KVHKWorkouts::Workouts& out) {
    // Each group is either one separate cardio move or a run of other moves in between. Bench,
    // squat, a 30 min run and curls give three groups: bench with squat, the run, the curls.
    std::vector<std::vector<WMove*>> groups;
    // The end of the last separate cardio move. One that starts before it would overlap, so it
    // joins the ordinary moves instead.
    fnd::AbsTime last = day.tmStart;
    double cardioKcal = 0;
    bool open = false;
    for (const auto& move : *day.moves) {
        if (!move || !move->ex) continue;
        // The move must also have ended, because its end becomes the end of the workout.
        const bool separate =
            move->ex->getExType() == kHKWkCardioType && (!move->sets || move->sets->empty()) &&
            move->ttltm > kHKWkSeparateCardio && move->tmStart >= last && move->tmEnd != 0;
        if (separate) {
            move->tag = 1;
            groups.push_back({move.get()});
            last = move->tmEnd;
            // Summed so that this energy can be taken off the session's total below.
            if (move->ttlcal > 0) cardioKcal += move->ttlcal;
            open = false;
        } else {
            move->tag = 0;
            // The first ordinary move after a separate one opens a new group, and those that
            // follow join it.
            if (!open) groups.emplace_back();
            open = true;
            groups.back().push_back(move.get());
        }
    }

    // Both lists share the same objects: the energy set through `strength` at the end shows up in
    // `made` as well.
    std::vector<std::shared_ptr<health::Workout>> made, strength;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto& group = groups[g];
        // A run of ordinary moves can also hold a single move, so the size alone does not decide;
        // the tag does.
        if (group.size() == 1 && group[0]->tag == 1) {
            WMove& move = *group[0];
            typeFor(move);
            std::optional<Quantity> energy;
            if (move.ttlcal > 0) energy = Quantity(Unit::Kilocalorie, move.ttlcal);
            made.push_back(std::make_shared<health::Workout>(
                move.hkWkType, move.tmStart, move.tmEnd, move.ttltm, energy, hkWkDistance(move)));
            continue;
        }
        // Starts one second after the workout before it, so the two do not overlap.
        const fnd::AbsTime start = made.empty() ? day.tmStart : made.back()->end + 1;
        fnd::AbsTime end = day.tmEnd;
        // Ends one second before the next cardio move. With a run from second 1200 to 3000 of a
        // 3600 s session, the strength workouts cover 0 to 1199 and 3001 to 3600.
        if (g + 1 < groups.size() && groups[g + 1][0]->ex->getExType() == kHKWkCardioType)
            end = groups[g + 1][0]->tmStart - 1;
        // Too little time between two cardio moves, or at either end of the session, gives no
        // workout.
        if (end - start <= 1) continue;
        // A single move with sets that is not of the weights type makes the whole group cross
        // training.
        bool cross = false;
        for (const WMove* move : group)
            if (move->ex->getExType() != kHKWkWeightsType && move->sets && !move->sets->empty())
                cross = true;
        // The energy stays empty for now; its share needs the total time of the strength workouts.
        auto workout =
            std::make_shared<health::Workout>(cross ? kHKWkCrossTraining : kHKWkStrength, start,
                                              end, end - start, std::nullopt, std::nullopt);
        made.push_back(workout);
        strength.push_back(workout);
    }

    // The energy of the session that no separate cardio move took, shared by duration so that
    // the store counts it once.
    const double otherKcal = day.ttlcal - cardioKcal;
    double strengthTime = 0;
    for (const auto& w : strength) strengthTime += w->duration;
    // With 500 kcal in total and 300 for the run, 200 are left; workouts of 1199 s and 599 s get
    // about 133.4 and 66.6. The test also keeps the division from a total time of 0.
    if (otherKcal > 0 && strengthTime > 0)
        for (auto& w : strength)
            w->totalEnergyBurned =
                Quantity(Unit::Kilocalorie, otherKcal * w->duration / strengthTime);
    out.insert(out.end(), made.begin(), made.end());
}

}  // namespace

KVHKWorkouts::KVHKWorkouts(health::HealthStore* store, std::function<KVModel*()> kv,
                           std::function<void(WMove&)> hkWkTypeForWMove)
    : store_(store), kv_(std::move(kv)), hkWkTypeForWMove_(std::move(hkWkTypeForWMove)) {}

// Wraps a completion handler so that it runs on the main loop, and not at all once this object is
// gone. The handlers passed in may therefore use `this` and the cached lists directly.
std::function<void(bool, const std::string&)> KVHKWorkouts::onMain(
    std::function<void(bool, const std::string&)> then) {
    auto alive = lifetime_.token();
    return [alive, then = std::move(then)](bool ok, const std::string& error) {
        fnd::mainLoop().post([alive, then, ok, error] {
            if (alive.expired()) return;
            fnd::mainLoop().assertCurrent();
            then(ok, error);
        });
    };
}

void KVHKWorkouts::reloadHKCacheAndSync(bool sync) {
    if (sync) syncWanted_ = true;
    // No second set of queries starts while one is out, since its answers would mix with the
    // first; any number of calls meanwhile lead to one further reload.
    if (reloadOutstanding_ > 0) {
        reloadAgain_ = true;
        return;
    }
    startReload();
}

void KVHKWorkouts::startReload() {
    // The lists exist but are empty until the answers come, so their presence alone does not show
    // that loading is over; reloadOutstanding_ does.
    hkWks_.emplace();
    hkWkCals_.emplace();
    hkWkRuns_.emplace();
    reloadFailed_ = false;
    KVModel* kv = kv_();
    if (store_ == nullptr || kv == nullptr) {
        // Nothing to query. A sync asked for is still called, and it stops by itself before it
        // uses the store. The flag is cleared first so that the request is served once.
        if (std::exchange(syncWanted_, false)) syncWithHk();
        return;
    }
    const auto window = kv->measurements().msrCacheBounds();
    // Must equal the number of queries started below: each answer, failed or not, takes one off,
    // and the reload ends at 0.
    reloadOutstanding_ = 3;
    auto alive = lifetime_.token();
    for (const auto& [type, kind] : {std::pair{SampleType::Workout, CacheKind::Workouts},
                                     {SampleType::ActiveEnergyBurned, CacheKind::Energy},
                                     {SampleType::DistanceWalkingRunning, CacheKind::Distance}}) {
        const CacheKind cacheKind = kind;
        health::SampleQuery query{
            type,
            window.from,
            window.to - 1,
            true,
            kHKWkMaxObjects,
            [this, alive, cacheKind](std::vector<health::SamplePtr> samples,
                                     const std::string& error) {
                fnd::mainLoop().post([this, alive, cacheKind, samples = std::move(samples), error] {
                    if (alive.expired()) return;
                    cacheArrived(cacheKind, samples, error);
                });
            }};
        store_->executeQuery(std::move(query));
    }
}

void KVHKWorkouts::cacheArrived(CacheKind kind, const std::vector<health::SamplePtr>& samples,
                                const std::string& error) {
    fnd::mainLoop().assertCurrent();
    if (!error.empty()) {
        // Indexed by the number of the kind, so the names must follow the order of CacheKind.
        static constexpr const char* kWhat[] = {"wks", "cals", "runs"};
        fnd::logMessage(std::string("!!!! Error caching ") + kWhat[static_cast<int>(kind)] + ": " +
                        error);
        // Whichever list failed, the cache counts as not loaded, so the next sync reloads all.
        hkWks_.reset();
        reloadFailed_ = true;
    } else if (kind == CacheKind::Workouts) {
        // The list is missing when another query of this reload failed first; it then stays
        // missing, so that the cache does not pass for loaded.
        if (hkWks_) {
            hkWks_->clear();
            for (const auto& s : samples)
                if (auto w = std::dynamic_pointer_cast<const health::Workout>(s))
                    hkWks_->push_back(std::move(w));
        }
    } else {
        auto& list = kind == CacheKind::Energy ? hkWkCals_ : hkWkRuns_;
        if (list) {
            list->clear();
            for (const auto& s : samples)
                if (auto q = std::dynamic_pointer_cast<const QuantitySample>(s))
                    list->push_back(std::move(q));
        }
    }
    // The steps below belong to the last answer; before that the lists are incomplete, and a sync
    // would save again what has not arrived yet.
    if (--reloadOutstanding_ > 0) return;
    // Asked for again meanwhile: start over. syncWanted_ is left set, so the sync follows the
    // second reload.
    if (std::exchange(reloadAgain_, false)) {
        startReload();
        return;
    }
    // A failed reload drops the sync asked for; the next sync reloads.
    if (std::exchange(syncWanted_, false) && !reloadFailed_) syncWithHk();
}

void KVHKWorkouts::sync() {
    // Tested before the lists, which exist during a reload but are not filled yet. The last answer
    // starts the sync.
    if (reloadOutstanding_ > 0) {
        syncWanted_ = true;
        return;
    }
    if (hkWks_ && hkWkCals_)
        syncWithHk();
    else
        reloadHKCacheAndSync(true);
}

// Rebuilds the log's side of the comparison from scratch, as new objects on each sync; they are
// therefore compared by content, with hkWkSame(), and not by identity.
void KVHKWorkouts::cacheKVWks() {
    fnd::mainLoop().assertCurrent();
    kvWks_.clear();
    KVModel* kv = kv_();
    if (kv == nullptr) return;
    const auto window = kv->measurements().msrCacheBounds();
    const fnd::AbsTime earliest =
        store_ != nullptr ? store_->earliestPermittedSampleDate().value_or(0) : 0;
    ExerciseBuffer buffer;
    // The store takes no samples from before its earliest permitted date, so older sessions are
    // left out. If the whole window lies before it, both ends become that date and the range is
    // empty.
    for (const fnd::AbsTime date : kv->log().exlogELDatesFromDate(std::max(window.from, earliest),
                                                                  std::max(window.to, earliest))) {
        auto day = kv->log().exlogELDay(date, &buffer);
        if (day && day->moves) hkWkSessionWorkouts(*day, hkWkTypeForWMove_, kvWks_);
    }
}

// Works out the differences first and sends them afterwards. Because the completion handlers are
// posted, the cached lists stay as they are until this method has returned.
void KVHKWorkouts::syncWithHk() {
    if (!isHKCacheLoaded()) return;
    cacheKVWks();
    KVModel* kv = kv_();
    if (store_ == nullptr || kv == nullptr) return;
    const fnd::AbsTime w0 = kv->measurements().msrCacheBounds().from;

    // Begins with each cached workout of the window as a candidate; the ones the log still has are
    // struck off below, and the rest are deleted. Workouts that start before the window are not
    // touched.
    Workouts stale;
    for (const auto& h : *hkWks_)
        if (h->start >= w0) stale.push_back(h);
    Workouts toSave;
    for (const auto& k : kvWks_) {
        auto found = std::find_if(stale.rbegin(), stale.rend(),
                                  [&](const auto& h) { return hkWkSame(*k, *h); });
        if (found != stale.rend()) {
            // Turns the reverse iterator into a forward one to the same element. Striking off one
            // entry per match means that two equal workouts in the store with one in the log leave
            // one to delete.
            stale.erase(std::next(found).base());
            continue;
        }
        // A workout whose save is still under way is not in the cache yet; without this test a
        // second sync would save it twice.
        const bool inFlight = std::any_of(saving_.begin(), saving_.end(),
                                          [&](const auto& h) { return hkWkSame(*k, *h); });
        if (!inFlight) toSave.push_back(k);
    }
    // The workouts that stay in the store, those before the window included, so that their samples
    // are neither taken for stale nor overlooked.
    Workouts kept;
    for (const auto& h : *hkWks_)
        if (std::find(stale.begin(), stale.end(), h) == stale.end()) kept.push_back(h);

    // Samples of the window that belong to no kept workout, for instance those of a workout
    // deleted in this same sync.
    auto staleSamples = [&](const Samples& cached, bool energy) {
        std::vector<health::SamplePtr> out;
        for (const auto& s : cached)
            if (s->start >= w0 && std::none_of(kept.begin(), kept.end(), [&](const auto& w) {
                    return hkWkSampleOf(*s, *w, energy);
                }))
                out.push_back(s);
        return out;
    };
    // Kept workouts with an amount above 0 but no sample to carry it, as when the workout was
    // saved and adding its samples failed.
    auto missingSamples = [&](const Samples& cached, bool energy) {
        Workouts out;
        for (const auto& w : kept) {
            const double amount =
                energy ? hkWkKcal(w->totalEnergyBurned) : hkWkMeters(w->totalDistance);
            if (amount > 0 && std::none_of(cached.begin(), cached.end(), [&](const auto& s) {
                    return hkWkSampleOf(*s, *w, energy);
                }))
                out.push_back(w);
        }
        return out;
    };
    auto staleCals = staleSamples(*hkWkCals_, true);
    auto staleRuns = staleSamples(*hkWkRuns_, false);
    const auto missingCals = missingSamples(*hkWkCals_, true);
    const auto missingRuns = missingSamples(*hkWkRuns_, false);

    if (!stale.empty()) deleteCached({stale.begin(), stale.end()}, CacheKind::Workouts);
    if (!staleCals.empty()) deleteCached(std::move(staleCals), CacheKind::Energy);
    if (!staleRuns.empty()) deleteCached(std::move(staleRuns), CacheKind::Distance);
    // Their energy and distance samples are not part of the missing ones; saveWorkouts() adds them
    // once the save has succeeded.
    if (!toSave.empty()) saveWorkouts(std::move(toSave));
    // An amount above 0 got the workout into this list, so its optional holds a value here; the
    // same goes for the distances below.
    for (const auto& w : missingCals)
        addSamples(w, {std::make_shared<QuantitySample>(SampleType::ActiveEnergyBurned,
                                                        *w->totalEnergyBurned, w->start, w->end)});
    for (const auto& w : missingRuns)
        addSamples(w, {std::make_shared<QuantitySample>(SampleType::DistanceWalkingRunning,
                                                        *w->totalDistance, w->start, w->end)});
}

void KVHKWorkouts::deleteCached(std::vector<health::SamplePtr> objects, CacheKind kind) {
    static constexpr const char* kWhat[] = {"wks", "cals", "runs"};
    // A copy for the completion handler, because the original is moved into the call.
    auto deleted = objects;
    store_->deleteObjects(
        std::move(objects), onMain([this, kind, deleted](bool ok, const std::string& error) {
            if (!ok) {
                fnd::logMessage(std::string("!!!! Error deleting ") +
                                kWhat[static_cast<int>(kind)] + ": " + error);
                // The cache keeps the objects, so the next sync finds them stale again and repeats
                // the delete.
                return;
            }
            auto gone = [&](const auto& o) {
                // Compared by uuid and not by pointer, since a reload in the meantime may have put
                // new objects for the same samples into the list.
                return std::any_of(deleted.begin(), deleted.end(),
                                   [&](const auto& d) { return d->uuid == o->uuid; });
            };
            if (kind == CacheKind::Workouts && hkWks_) std::erase_if(*hkWks_, gone);
            if (kind == CacheKind::Energy && hkWkCals_) std::erase_if(*hkWkCals_, gone);
            if (kind == CacheKind::Distance && hkWkRuns_) std::erase_if(*hkWkRuns_, gone);
        }));
}

void KVHKWorkouts::saveWorkouts(Workouts workouts) {
    // Held until the answer comes, so that syncWithHk() can see what is already on its way.
    saving_.insert(saving_.end(), workouts.begin(), workouts.end());
    store_->saveObjects(
        {workouts.begin(), workouts.end()},
        onMain([this, workouts](bool ok, const std::string& error) {
            // Taken off whatever the outcome: after a failure the workouts are in neither list, so
            // the next sync saves them again.
            std::erase_if(saving_, [&](const auto& w) {
                return std::find(workouts.begin(), workouts.end(), w) != workouts.end();
            });
            if (!ok) {
                fnd::logMessage("!!! Error adding wks: " + error + " !!!");
                return;
            }
            for (const auto& w : workouts) {
                Samples samples;
                // The samples are attached to a workout, so they are made only after the workout
                // itself has been stored.
                if (w->totalEnergyBurned)
                    samples.push_back(std::make_shared<QuantitySample>(
                        SampleType::ActiveEnergyBurned, *w->totalEnergyBurned, w->start, w->end));
                if (w->totalDistance)
                    samples.push_back(std::make_shared<QuantitySample>(
                        SampleType::DistanceWalkingRunning, *w->totalDistance, w->start, w->end));
                if (!samples.empty()) addSamples(w, std::move(samples));
                // Entered only after a successful save, so the next sync finds the workout without
                // a reload.
                if (hkWks_) hkWkInsertByStart(*hkWks_, w);
            }
        }));
}

// Attaches the samples to a stored workout and, on success, enters them in the cached lists. After
// a failure they stay out, so the next sync counts them as missing and adds them again.
void KVHKWorkouts::addSamples(std::shared_ptr<const health::Workout> workout, Samples samples) {
    store_->addSamples(
        {samples.begin(), samples.end()}, std::move(workout),
        onMain([this, samples](bool ok, const std::string& error) {
            if (!ok) {
                fnd::logMessage("!!! Error - adding samples to a workout: " + error + " !!!");
                return;
            }
            for (const auto& s : samples) {
                // The sample's own type picks the list, as one call can bring both energy and
                // distance.
                if (s->type == SampleType::ActiveEnergyBurned && hkWkCals_)
                    hkWkInsertByStart(*hkWkCals_, s);
                if (s->type == SampleType::DistanceWalkingRunning && hkWkRuns_)
                    hkWkInsertByStart(*hkWkRuns_, s);
            }
        }));
}
