/*
 * Compares what the log's cache and the health store hold for a measurement and evens out the
 * differences. hkSyncMeasurements() puts the computed lists into the cache and starts one query
 * per type; the answers reach syncQuantities() on the main loop, which first imports and then
 * exports. An import replaces the earlier imported values that the store no longer backs, and an
 * export saves what is missing and deletes the app's own samples that match no logged value. The
 * guard's time is pushed on after each step, so that a following sync counts its distance from the
 * end of this one.
 */
#include "Classes/services/KVHKMeasurementSync.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/DatedVals.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/PlausibleRange.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/services/KVHKSyncGuard.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/health/HealthStore.h"
#include "Platform/health/QuantitySample.h"

namespace {

using health::Quantity;
using health::SampleType;
using health::Unit;

// A quantity sample is this far from a logged value when it stands for it.
constexpr double kHKSameMsr = 0.1;
// The most samples one query asks for.
constexpr int kHKMaxSamples = 250;
// Seconds; longer than the 1 s the guard demands after the last touch() of the measurement sync,
// which would otherwise turn the workouts away.
constexpr double kHKWorkoutsAfter = 1.5;
// Ids from here on are computed values, exported only.
constexpr int kHKFirstExportOnlyId = 2000;
// A value with exactly this date is passed over by the export.
constexpr double kHKProfileDate = 1.0;

// How a measurement id maps to the store's unit: the log's value is the quantity in `unit`
// times `factor`.
struct HKMsrUnit {
    int idn;
    Unit unit;
    double factor;
};

// Body mass of 80000 g times 0.001 is 80 in the log, a height of 1.8 m times 100 is 180, and a fat
// share of 0.22 times 100 is 22. An id without a row is neither converted nor exported.
constexpr HKMsrUnit kHKMsrUnits[] = {
    {0, Unit::Gram, 0.001},     {15, Unit::Meter, 100},    {19, Unit::Count, 1},
    {20, Unit::Kilocalorie, 1}, {100, Unit::Percent, 100}, {105, Unit::Percent, 100},
    {2010, Unit::Gram, 0.001},
};

const HKMsrUnit* hkMsrUnit(int idn) {
    for (const auto& row : kHKMsrUnits)
        if (row.idn == idn) return &row;
    return nullptr;
}

// Wraps a computed record as a measurement for the cache. The value is the second entry of the
// record, so the record must hold at least two.
std::shared_ptr<Msr> hkComputedMsr(int idn, const DatedVals& record) {
    auto msr = Msr::msrWithIdn(idn);
    msr->date = record.date;
    msr->val = record.getVals()[1];
    return msr;
}

}  // namespace

KVHKMeasurementSync::KVHKMeasurementSync(health::HealthStore* store, KVHKSyncGuard& guard,
                                         const KVScreenContext& context,
                                         std::function<void(int)> showNewMsr)
    : store_(store), guard_(guard), ctx_(context), showNewMsr_(std::move(showNewMsr)) {}

// The 0 for an unknown id or an unfitting unit doubles as "no value": the import skips whatever is
// not above 0.
double KVHKMeasurementSync::hkMetricValForQuantity(const Quantity& quantity, int msrIdn) {
    const auto* row = hkMsrUnit(msrIdn);
    if (row == nullptr || !quantity.isCompatible(row->unit)) return 0;
    return quantity.valueIn(row->unit) * row->factor;
}

// The inverse of hkMetricValForQuantity(): 180 under id 15 becomes 180 / 100 = 1.8 m. An id
// without a unit gives no quantity, and the export then leaves the value out.
std::optional<Quantity> KVHKMeasurementSync::hkQuantityForMetricVal(double val, int msrIdn) {
    const auto* row = hkMsrUnit(msrIdn);
    if (row == nullptr) return std::nullopt;
    return Quantity(row->unit, val / row->factor);
}

void KVHKMeasurementSync::hkRequestPermissions() {
    if (!guard_.allowed()) return;
    // Lean body mass and workouts are asked for writing only, heart rate for reading only.
    if (hkWriteRequests_.empty())
        hkWriteRequests_ = {SampleType::BodyMassIndex,
                            SampleType::BodyFatPercentage,
                            SampleType::Height,
                            SampleType::BodyMass,
                            SampleType::LeanBodyMass,
                            SampleType::DistanceWalkingRunning,
                            SampleType::DistanceCycling,
                            SampleType::BasalEnergyBurned,
                            SampleType::ActiveEnergyBurned,
                            SampleType::Workout};
    if (hkReadRequests_.empty())
        hkReadRequests_ = {SampleType::BodyMassIndex,
                           SampleType::BodyFatPercentage,
                           SampleType::Height,
                           SampleType::BodyMass,
                           SampleType::DistanceWalkingRunning,
                           SampleType::DistanceCycling,
                           SampleType::ActiveEnergyBurned,
                           SampleType::BasalEnergyBurned,
                           SampleType::HeartRate};
    auto alive = lifetime_.token();
    store_->requestAuthorization(
        hkWriteRequests_, hkReadRequests_, [this, alive](bool granted, const std::string&) {
            if (!granted) return;
            // The answer may come on another thread, so the sync is posted; the token is tested
            // there, since the object can go away while the post waits.
            fnd::mainLoop().post([this, alive] {
                if (alive.expired()) return;
                fnd::mainLoop().assertCurrent();
                hkSyncMeasurements();
                fnd::mainLoop().performAfter(
                    kHKWorkoutsAfter, [this] { ctx_.web.hkSyncWorkouts(); }, alive);
            });
        });
}

void KVHKMeasurementSync::hkSyncMeasurements() {
    // Besides the options, this turns away a call within 1 s of the last sync, so that repeated
    // triggers do not start the same queries twice.
    if (!guard_.begin()) return;
    KVModel* kv = ctx_.data.kv();
    if (kv == nullptr) return;
    // Each call only starts a query; the values are compared later, when the answer has been
    // posted.
    hkLatestQuantitySampleOfType(SampleType::BodyMass, 0, 0);
    guard_.touch();
    hkLatestQuantitySampleOfType(SampleType::Height, 15, 15);
    guard_.touch();
    hkLatestQuantitySampleOfType(SampleType::BodyMassIndex, 19, 19);
    guard_.touch();
    hkLatestQuantitySampleOfType(SampleType::BasalEnergyBurned, 20, 20);
    guard_.touch();

    // The average body fat and the lean mass are computed from the logs, never stored: the
    // cache holds them for the export while the answers come in.
    const auto window = kv->measurements().msrCacheBounds();
    // Computed once and used twice: for the fat list here and as the input of the lean mass below.
    const auto avgFat = kv->measurements().msrlogAvgFatFromDate(window.from, window.to);
    MeasurementStore::MsrList fat;
    for (const auto& record : avgFat)
        if (record.getVals()[1] != 0) fat.push_back(hkComputedMsr(105, record));
    // Must be in the cache before the answer is handled, because syncQuantities() looks up the
    // values to export there by id.
    kv->measurements().msrCacheSetList(105, std::move(fat));
    guard_.touch();
    // The average is exported from 105, while imports land under 100, so other sources' values do
    // not overwrite the computed list.
    hkLatestQuantitySampleOfType(SampleType::BodyFatPercentage, 105, 100);
    guard_.touch();
    MeasurementStore::MsrList lean;
    for (const auto& record :
         kv->measurements().msrlogLeanBMFromDate(window.from, window.to, avgFat))
        if (record.getVals()[1] != 0) lean.push_back(hkComputedMsr(2010, record));
    kv->measurements().msrCacheSetList(2010, std::move(lean));
    guard_.touch();
    // An id of 2000 or above on the import side switches the import off, so this type is exported
    // only.
    hkLatestQuantitySampleOfType(SampleType::LeanBodyMass, 2010, 2010);
    guard_.touch();
}

void KVHKMeasurementSync::hkLatestQuantitySampleOfType(SampleType type, int msrFromKV,
                                                       int msrToKV) {
    KVModel* kv = ctx_.data.kv();
    if (store_ == nullptr || kv == nullptr) return;
    const auto window = kv->measurements().msrCacheBounds();
    health::SampleQuery query;
    query.type = type;
    query.from = window.from;
    // The window's end is exclusive, so the query stops one second before it.
    query.to = window.to - 1;
    query.limit = kHKMaxSamples;
    auto alive = lifetime_.token();
    query.resultsHandler = [this, alive, type, msrFromKV, msrToKV](
                               std::vector<health::SamplePtr> samples, const std::string& error) {
        fnd::mainLoop().post(
            [this, alive, type, msrFromKV, msrToKV, samples = std::move(samples), error] {
                if (alive.expired()) return;
                syncQuantities(type, msrFromKV, msrToKV, samples, error);
            });
    };
    store_->executeQuery(std::move(query));
}

void KVHKMeasurementSync::syncQuantities(SampleType type, int msrFromKV, int msrToKV,
                                         const std::vector<health::SamplePtr>& samples,
                                         const std::string& error) {
    // Handles one answer in two halves, import and then export. Own and foreign samples are told
    // apart by the source's bundle id, since foreign ones feed the import and own ones are matched
    // against the log.
    fnd::mainLoop().assertCurrent();
    // The answer of a query made for user file 0 goes nowhere once another file is open.
    KVModel* kv = ctx_.data.kv();
    // An error must stop here: its empty sample list would look as if the other sources had
    // withdrawn their values, and the imported ones would be removed.
    if (!error.empty() || kv == nullptr || !guard_.allowed()) return;
    // Without the app's own id the two groups cannot be told apart, and foreign samples could be
    // treated as own.
    const auto ownSource = store_->defaultSourceBundleId();
    if (!ownSource) return;

    // Own samples in order; other sources' reduced to the last of each local day.
    std::vector<std::shared_ptr<const health::QuantitySample>> own;
    std::vector<std::pair<fnd::AbsTime, std::shared_ptr<const health::QuantitySample>>> others;
    for (const auto& sample : samples) {
        auto quantity = std::dynamic_pointer_cast<const health::QuantitySample>(sample);
        if (!quantity) continue;
        if (quantity->sourceBundleId == *ownSource) {
            own.push_back(std::move(quantity));
            continue;
        }
        // Only the last entry is compared, so samples of one day must arrive next to each other,
        // in time order; a later one then replaces the earlier one.
        const fnd::AbsTime day = WsUtils::dateRemoveTime(quantity->end);
        if (!others.empty() && others.back().first == day)
            others.back().second = std::move(quantity);
        else
            others.emplace_back(day, std::move(quantity));
    }

    const auto window = kv->measurements().msrCacheBounds();
    if (msrToKV < kHKFirstExportOnlyId) {
        // A month of values goes into the user file in one write.
        MeasurementStore::MsrList gone, arrived;
        auto cached = kv->measurements().msrCache().find(msrToKV);
        if (cached != kv->measurements().msrCache().end()) {
            const MeasurementStore::MsrList values = *cached->second;
            for (auto it = values.rbegin(); it != values.rend(); ++it) {
                const Msr& value = **it;
                // Source 1 marks an import; values typed in the app, or outside the queried
                // window, must not be removed on the strength of this answer.
                if (value.src != 1 || value.date < window.from || value.date >= window.to) continue;
                bool stillThere = false;
                // With 80.0 imported for a day, a sample of 80.05 kg keeps it. A sample of 80.3 kg
                // is 0.3 away, so the old value goes and 80.3 arrives in its place.
                for (const auto& [day, sample] : others)
                    if (day == value.date &&
                        std::fabs(hkMetricValForQuantity(sample->quantity, msrToKV) - value.val) <
                            kHKSameMsr)
                        stillThere = true;
                if (!stillThere) gone.push_back(*it);
            }
        }
        const int units = MsrProfile::defMetricOrImperial(kv->measurements(), ctx_.ui.lang());
        int implausible = 0;
        for (const auto& [day, sample] : others) {
            const double val = hkMetricValForQuantity(sample->quantity, msrToKV);
            // Also catches the 0 that stands for a quantity that could not be converted.
            if (val <= 0) continue;
            // Another app's 1e308 kg is no body weight: it is skipped and counted.
            if (!PlausibleRange::msrStorable(msrToKV, val)) {
                ++implausible;
                continue;
            }
            auto imported = Msr::msrWithIdn(msrToKV);
            imported->src = 1;
            imported->date = day;
            imported->val = val;
            imported->units = units;
            arrived.push_back(std::move(imported));
        }
        // Removals and arrivals go in together. The arrivals include values the log may already
        // hold, so the result, not the length of the lists, decides whether the screen is told.
        const bool changed = kv->measurements().msrTakeImported(gone, arrived);
        PlausibleRange::logSkipped("Health store", implausible,
                                   "value(s) of measurement " + std::to_string(msrToKV));
        if (changed && showNewMsr_) showNewMsr_(msrToKV);
    }

    // Looked up afresh: the export may use another id than the import (105 against 100), and the
    // import may just have changed the cache.
    auto cached = kv->measurements().msrCache().find(msrFromKV);
    if (cached == kv->measurements().msrCache().end()) return;
    std::vector<health::SamplePtr> toSave;
    for (const auto& value : *cached->second) {
        // Imported values have a source other than 0; exporting them would write other apps' data
        // back as the app's own.
        if (value->val == 0 || value->src != 0 || value->date == kHKProfileDate) continue;
        auto match = std::find_if(own.begin(), own.end(), [&](const auto& sample) {
            return WsUtils::dateRemoveTime(sample->end) == value->date &&
                   std::fabs(hkMetricValForQuantity(sample->quantity, msrFromKV) - value->val) <
                       kHKSameMsr;
        });
        // A matched sample is taken out, so it stands for one value only and what remains at the
        // end is stale. With 80.0 logged and own samples of 80.0 and 79.5 that day, the first is
        // matched and the second is deleted below.
        if (match != own.end()) {
            own.erase(match);
            continue;
        }
        // Start and end are both the value's date, the same date the match above compares on the
        // next sync.
        if (auto quantity = hkQuantityForMetricVal(value->val, msrFromKV))
            toSave.push_back(std::make_shared<health::QuantitySample>(type, *quantity, value->date,
                                                                      value->date));
    }
    // The outcome is not looked at: the next sync compares with the store again and repeats what
    // did not go through.
    if (!toSave.empty()) store_->saveObjects(std::move(toSave), [](bool, const std::string&) {});
    if (!own.empty())
        store_->deleteObjects({own.begin(), own.end()}, [](bool, const std::string&) {});
}

void KVHKMeasurementSync::applicationShouldRequestHealthAuthorization() {
    if (store_ != nullptr) store_->handleAuthorizationForExtension([](bool, const std::string&) {});
}
