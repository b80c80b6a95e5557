#include "Classes/sensors/KVHRRecorder.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "Classes/data/DbTime.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/entities/PlausibleRange.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"

namespace {

constexpr double kRetrySave = 0.5;

// Stored times are whole seconds, rounded as the engine's text form of them would be.
double hrWholeSeconds(double t) {
    return std::nearbyint(t);
}

}  // namespace

KVHRRecorder::KVHRRecorder(fnd::RunLoop& mainLoop) : mainLoop_(mainLoop) {}

KVHRRecorder::~KVHRRecorder() {
    hrCloseDb();
}

void KVHRRecorder::hrOpenDb(const std::filesystem::path& documents,
                            const std::filesystem::path& resources) {
    const auto path = documents / "kvhr.db3";
    std::error_code ec;
    // After a failed copy the open makes an empty file.
    if (!std::filesystem::exists(path, ec)) fnd::FileSystem::copyFile(resources / "kvhr.db3", path);
    std::lock_guard lock(lock_);
    if (db_.isOpen()) hrSave();
    db_.close();
    db_.open(path.string(), SqlConnection::kReadWriteFlags);
    SqlStatement newest(db_.get(), "SELECT dtend FROM hr ORDER BY dtstart DESC LIMIT 1",
                        SqlStatement::Report::Nothing);
    recording_.resumeAfter(newest.prepared() && newest.step() ? newest.columnDouble(0) : 0);
}

void KVHRRecorder::hrCloseDb() {
    std::lock_guard lock(lock_);
    // What waits in the buffer is stored first, so that no way out loses the last minute.
    if (db_.isOpen()) hrSave();
    db_.close();
}

void KVHRRecorder::hrAddValues(const std::vector<HrValue>& vals) {
    std::lock_guard lock(lock_);
    std::vector<HrValue> copy;
    copy.reserve(vals.size());
    const std::optional<double> last =
        save_.empty() ? std::nullopt : std::optional(save_.back().tm);
    // A strap's, the watch's or the health store's slip is no heart rate: skipped and counted.
    // 0 or less is no reading, kept for what it ends.
    const auto heartRate = PlausibleRange::of(PlausibleRange::Kind::HeartRate);
    int implausible = 0;
    for (const HrValue& v : vals) {
        if (v.val > 0 && !heartRate.contains(v.val)) {
            ++implausible;
            continue;
        }
        if (!last || v.tm >= *last) {
            copy.push_back(v);
            continue;
        }
        // A late sample (a watch batch): in place in both buffers, unless already saved.
        if (v.tm <= lastTimeSaved_) continue;
        auto at = save_.end() - 1;  // the newest is known to be later
        while (at != save_.begin() && (at - 1)->tm >= v.tm) --at;
        save_.insert(at, v);
        hrInsertToValsToGraph(v);
    }
    for (const HrValue& s : copy) {
        if (s.tm <= lastTimeSaved_) continue;
        if (s.tm > lastTime_) {
            lastVal_ = s.val;
            lastTime_ = s.tm;
        }
        // The row is written before this sample, which opens the next one.
        if (!save_.empty() && (lastTime_ - save_.front().tm > kSecsToSave || lastVal_ <= 0))
            requestSave();
        graph_.push_back(s);
        if (lastVal_ >= 1) save_.push_back(s);
    }
    trimGraph();
    PlausibleRange::logSkipped("Heart rate", implausible, "sample(s)");
}

void KVHRRecorder::trimGraph() {
    // One sample older than the window stays, so that a graph starts at its left edge.
    size_t drop = 0;
    while (graph_.size() - drop >= 2 && lastTime_ - graph_[drop].tm > kSecsToGraph &&
           lastTime_ - graph_[drop + 1].tm > kSecsToGraph) {
        ++drop;
    }
    graph_.erase(graph_.begin(), graph_.begin() + static_cast<long>(drop));
}

void KVHRRecorder::requestSave() {
    if (!dbBusy_) {
        hrSave();
        return;
    }
    // Posting only takes the loop's own short lock; the retry runs on the main thread.
    mainLoop_.post([this, alive = lifetime_.token()] {
        if (alive.expired()) return;
        mainLoop_.performAfter(
            kRetrySave, [this] { hrSave(); }, alive);
    });
}

void KVHRRecorder::hrInsertToValsToGraph(const HrValue& v) {
    std::lock_guard lock(lock_);
    for (auto it = graph_.rbegin(); it != graph_.rend(); ++it) {
        if (it->tm < v.tm) {
            graph_.insert(it.base(), v);
            return;
        }
    }
}

void KVHRRecorder::hrSave() {
    std::lock_guard lock(lock_);
    if (dbBusy_) return;
    dbBusy_ = true;
    if (!save_.empty()) {
        bool written = true;
        if (db_.isOpen()) {
            SqlStatement insert(
                db_.get(), "INSERT OR IGNORE INTO hr (dtstart,dtend,val,vals) VALUES (?,?,?,?)");
            if (insert.prepared()) {
                const int offset = recording_.forRow(save_.front().tm, save_.back().tm);
                insert.bindDouble(1, hrWholeSeconds(save_.front().tm + offset));
                insert.bindDouble(2, hrWholeSeconds(save_.back().tm + offset));
                insert.bindInt(3, save_.front().val);
                insert.bindText(4, HrValue::encodeHrVals(save_));
            }
            written = insert.prepared() && insert.execute();
        }
        // Without a store the samples are let go; a failed write keeps them for the next flush.
        if (written) {
            lastTimeSaved_ = save_.back().tm;
            save_.clear();
        }
    }
    dbBusy_ = false;
}

std::vector<HrValue> KVHRRecorder::hrCacheFromTime(double from, double to) const {
    std::lock_guard lock(lock_);
    // The graph's minutes, not the save buffer: a row is written every few seconds, and a screen
    // that takes the samples a little later still finds them.
    std::vector<HrValue> out;
    for (const HrValue& v : graph_)
        if (v.val >= 1 && v.tm >= from && v.tm <= to && (out.empty() || v.tm > out.back().tm))
            out.push_back(v);
    return out;
}

std::optional<std::vector<HrValue>> KVHRRecorder::hrLoadFromTime(double from, double to) {
    std::lock_guard lock(lock_);
    if (dbBusy_) return std::nullopt;
    dbBusy_ = true;
    std::vector<HrValue> result;
    if (db_.isOpen()) {
        // Rows are read at the offset of the range's start, as a session's times are.
        const int offset = dbTimeOffsetAt(from);
        // The start of the row that holds the time, else the time itself. Rows never overlap,
        // so the row that holds it is the last one starting at or before it: one step down
        // the key.
        auto rowStart = [&](double t) {
            const double stored = t + offset;
            SqlStatement row(
                db_.get(),
                "SELECT dtstart,dtend FROM hr WHERE dtstart <= ? ORDER BY dtstart DESC "
                "LIMIT 1");
            if (!row.prepared()) return t;
            row.bindDouble(1, hrWholeSeconds(stored));
            if (!row.step() || row.columnDouble(1) < hrWholeSeconds(stored)) return t;
            const double start = row.columnDouble(0);
            return start != 0 ? start - offset : t;
        };
        const double first = rowStart(from), last = rowStart(to);
        if (first != 0 && last >= first) {
            SqlStatement rows(db_.get(),
                              "SELECT dtstart,val,vals,dtend FROM hr WHERE dtstart >= ? AND "
                              "dtstart <= ? ORDER BY dtstart",
                              SqlStatement::Report::Nothing);
            if (!rows.prepared()) {
                fnd::logMessage(std::string("Failed to load hr: ") + sqlite3_errmsg(db_.get()));
            } else {
                rows.bindDouble(1, hrWholeSeconds(first + offset));
                rows.bindDouble(2, hrWholeSeconds(last + offset));
                while (rows.step()) {
                    if (rows.isNull(2)) continue;
                    HrValue::decodeHrStr(rows.columnText(2), rows.columnDouble(0) - offset,
                                         rows.columnInt(1), result);
                    // The text keeps changes only: a rate that held to the row's last sample
                    // ends there, so that rows written one after the other meet.
                    const double end = rows.columnDouble(3) - offset;
                    if (end > result.back().tm) result.emplace_back(end, result.back().val);
                }
            }
        }
    }
    dbBusy_ = false;
    if (!save_.empty()) {
        const double after = result.empty() ? 0 : result.back().tm + 1;
        const auto buffered = hrCacheFromTime(after, to);
        result.insert(result.end(), buffered.begin(), buffered.end());
    }
    return result;
}

std::vector<HrValue> KVHRRecorder::hrValsToGraph() const {
    std::lock_guard lock(lock_);
    return graph_;
}

std::vector<HrValue> KVHRRecorder::hrValsToSave() const {
    std::lock_guard lock(lock_);
    return save_;
}

std::optional<HrValue> KVHRRecorder::newestGraphSample() const {
    std::lock_guard lock(lock_);
    return graph_.empty() ? std::nullopt : std::optional(graph_.back());
}

double KVHRRecorder::hrLastTime() const {
    std::lock_guard lock(lock_);
    return lastTime_;
}

void KVHRRecorder::setHrLastTime(double t) {
    std::lock_guard lock(lock_);
    lastTime_ = t;
}

int KVHRRecorder::hrLastVal() const {
    std::lock_guard lock(lock_);
    return lastVal_;
}

double KVHRRecorder::hrLastTimeSaved() const {
    std::lock_guard lock(lock_);
    return lastTimeSaved_;
}

void KVHRRecorder::appendGraphSample(const HrValue& v) {
    std::lock_guard lock(lock_);
    graph_.push_back(v);
}

void KVHRRecorder::clearLastVal() {
    std::lock_guard lock(lock_);
    lastVal_ = 0;
}

bool KVHRRecorder::hasRecentValue(double now, double within) const {
    std::lock_guard lock(lock_);
    return lastVal_ >= 1 && now - lastTime_ < within;
}
