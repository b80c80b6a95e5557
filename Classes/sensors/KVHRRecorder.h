#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "Classes/data/SqlConnection.h"
#include "Classes/entities/HrValue.h"
#include "Classes/sensors/RecordingOffset.h"
#include "Platform/foundation/Lifetime.h"

namespace fnd {
class RunLoop;
}

// The heart-rate recording: samples from the monitor, the watch and the health store merged in
// time order into a save buffer, written to "kvhr.db3" one row of a few seconds at a time, and a
// graph buffer of the last five minutes; the stored samples of a time range read back. The
// monitor's queue and the main thread both come here: one recursive lock guards the buffers,
// the newest-sample and saved-up-to fields, the busy flag and the connection. Code holding it
// never waits for another queue: a save asked for while the store is busy is posted to the
// main loop and tried again 0.5 s later.
class KVHRRecorder {
  public:
    // Seconds a stored row spans at most: a program killed mid-run loses no more.
    static constexpr int kSecsToSave = 8;
    static constexpr int kSecsToGraph = 300;

    // `mainLoop` takes the delayed saves.
    explicit KVHRRecorder(fnd::RunLoop& mainLoop);
    ~KVHRRecorder();
    KVHRRecorder(const KVHRRecorder&) = delete;
    KVHRRecorder& operator=(const KVHRRecorder&) = delete;

    // Opens "kvhr.db3" in the documents folder, first copied from the resources when missing.
    // A failure is reported and leaves no connection; nothing stops.
    void hrOpenDb(const std::filesystem::path& documents, const std::filesystem::path& resources);
    // Writes what the save buffer holds, then closes.
    void hrCloseDb();

    // Merges the samples into both buffers, in time order; a sample at or before the saved time
    // is dropped. A buffer spanning more than kSecsToSave, or a 0, is written first.
    void hrAddValues(const std::vector<HrValue>& vals);
    // Places a late sample just after the newest graphed sample older than it; not at all when
    // there is none.
    void hrInsertToValsToGraph(const HrValue& v);
    // Writes the save buffer as one row. Without a connection the buffer is emptied; when the
    // insert fails it is kept, with the saved time, for the next flush.
    void hrSave();
    // hrSave now, or 0.5 s later on the main loop while a save or load runs.
    void requestSave();
    // The samples of the last five minutes (the graph's, zeros left out) from `from` to `to`.
    std::vector<HrValue> hrCacheFromTime(double from, double to) const;
    // The stored rows that hold the range (whole rows, so samples outside it may come too), then
    // the buffered samples after them; none while a save or load runs.
    std::optional<std::vector<HrValue>> hrLoadFromTime(double from, double to);

    // Copies taken under the lock.
    std::vector<HrValue> hrValsToGraph() const;
    std::vector<HrValue> hrValsToSave() const;
    std::optional<HrValue> newestGraphSample() const;
    double hrLastTime() const;
    // Where taking samples goes on from, when the buffers are empty (a session's own samples).
    void setHrLastTime(double t);
    int hrLastVal() const;
    double hrLastTimeSaved() const;
    // A disconnection: the graphs drop to zero (the save buffer is left alone).
    void appendGraphSample(const HrValue& v);
    // After the user's disconnection no rate is current.
    void clearLastVal();
    // A sample of at least 1 bpm came in less than `within` seconds before `now`.
    bool hasRecentValue(double now, double within = 60) const;

    // Atomic: the screens, the monitor's queue and the settings read and set them.
    std::atomic<bool> hrUserDisconnect{false};
    std::atomic<double> hrLastDisconnect{0};
    // 0 not yet known, 1 Bluetooth LE unsupported, 2 supported.
    std::atomic<int> btleSupportState{0};
    // Main thread: when the watch was last asked to measure.
    double hrAWLastStart = 0;

  private:
    void trimGraph();

    fnd::RunLoop& mainLoop_;
    mutable std::recursive_mutex lock_;
    std::vector<HrValue> save_;
    std::vector<HrValue> graph_;
    double lastTime_ = 0;
    int lastVal_ = 0;
    double lastTimeSaved_ = 0;
    bool dbBusy_ = false;
    SqlConnection db_;
    RecordingOffset recording_;
    fnd::Lifetime lifetime_;
};
