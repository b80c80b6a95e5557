/*
 * Fetches heart-rate samples in two hops: a poll works out the time span and hands the query to
 * the store, and the answer is posted to the main loop, where it is filtered, rounded and merged
 * into the buffers. The newest sample time, reached through the buffer callbacks, is the state
 * that links one poll to the next. The session clock is started by a separate post, so it does not
 * wait for an answer.
 */
#include "Classes/services/KVHKHeartRatePoll.h"

#include <unicode/unistr.h>
#include <cmath>
#include <utility>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/health/HealthStore.h"
#include "Platform/health/QuantitySample.h"

namespace {

constexpr int kHKHrSlot = 4;
// The heart-rate session clock runs open-ended.
constexpr int kHKHrClockSeconds = 99999999;
// In seconds, 12 x 3600.
constexpr double kHKHrMaxBack = 43200;

// Whether a device's name names the watch, in any letter case.
bool hkHrFromWatch(const std::string& deviceName) {
    // The words may stand anywhere in the device name; indexOf gives 0 for a match at the very
    // start and -1 for none, hence the test for >= 0.
    auto name = icu::UnicodeString::fromUTF8(deviceName);
    auto watch = icu::UnicodeString::fromUTF8("apple watch");
    return name.foldCase().indexOf(watch.foldCase()) >= 0;
}

}  // namespace

KVHKHeartRatePoll::KVHKHeartRatePoll(health::HealthStore* store, const KVScreenContext& context,
                                     std::function<const ELDay*()> loggedDayOnTop,
                                     HrBuffers buffers)
    : store_(store),
      ctx_(context),
      loggedDayOnTop_(std::move(loggedDayOnTop)),
      buffers_(std::move(buffers)) {}

bool KVHKHeartRatePoll::monitorConnected() const {
    const KVHRMonitor* monitor = ctx_.sensors.hrMonitor();
    return monitor != nullptr && monitor->state() == KVHRMonitor::Connected &&
           monitor->selectedPeripheral() != nullptr;
}

void KVHKHeartRatePoll::hkGetHrIfNeeded() {
    if (!ctx_.sensors.awActive() || monitorConnected() || store_ == nullptr) return;
    const ELDay* day = loggedDayOnTop_ ? loggedDayOnTop_() : nullptr;
    if (day == nullptr || day->tmStart <= 0) return;

    fnd::AbsTime from = buffers_.hrLastTime();
    // Nothing taken yet, but the day already holds values: go on after its last one. Storing that
    // time also makes takeSamples() drop what the day already has.
    if (from == 0 && !day->hrVals.empty()) {
        from = day->hrVals.back().tm;
        buffers_.setHrLastTime(from);
    }
    if (from == 0) from = day->tmStart;
    const fnd::AbsTime to = fnd::mainLoop().now() - 1;
    // Values last taken 15 h ago would give a span of 54000 s; the start is moved up so that 43200
    // s remain.
    if (to - from > kHKHrMaxBack) from = to - kHKHrMaxBack;

    health::SampleQuery query;
    query.type = health::SampleType::HeartRate;
    query.from = from;
    query.to = to;
    auto alive = lifetime_.token();
    query.resultsHandler = [this, alive](std::vector<health::SamplePtr> samples,
                                         const std::string& error) {
        // The newest time stays as it was, so the next poll asks from the same point again.
        if (!error.empty()) return;
        fnd::mainLoop().post([this, alive, samples = std::move(samples)] {
            if (!alive.expired()) takeSamples(samples);
        });
    };
    store_->executeQuery(std::move(query));
    fnd::mainLoop().post([this, alive] {
        if (!alive.expired()) startSessionClockIfStopped();
    });
}

void KVHKHeartRatePoll::startSessionClockIfStopped() {
    fnd::mainLoop().assertCurrent();
    // A start time of 0 means the clock is not running; later polls leave a running clock alone.
    const auto& clock = ctx_.data.prefsRef().timerInfo[kHKHrSlot];
    if (clock && clock->tmStart == 0) ctx_.timers.startHrClock(kHKHrSlot, kHKHrClockSeconds);
}

void KVHKHeartRatePoll::takeSamples(const std::vector<health::SamplePtr>& samples) {
    fnd::mainLoop().assertCurrent();
    // A monitor that connected meanwhile feeds the buffers itself.
    if (monitorConnected()) return;
    // Read again here, not carried over from the query: an overlapping poll may have moved it on,
    // and its samples must not be added twice.
    const fnd::AbsTime last = buffers_.hrLastTime();
    std::vector<HrValue> values;
    for (const auto& sample : samples) {
        auto rate = std::dynamic_pointer_cast<const health::QuantitySample>(sample);
        if (!rate || rate->end <= last || !hkHrFromWatch(rate->deviceName)) continue;
        values.emplace_back(
            rate->end,
            static_cast<int>(std::lround(rate->quantity.valueIn(health::Unit::CountPerMinute))));
    }
    if (!values.empty()) buffers_.hrAddValues(std::move(values));
}
