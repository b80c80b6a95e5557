/*
 * Keeps recorded points in an SQLite file, one row per saved batch, and reads a time range back
 * into a track. A save thins the batch, writes its first point in plain columns and the rest as
 * delta bytes, then hands the thinned batch to the live track, if any. Stored times carry an
 * offset: on writing the one given for the row, on reading the one at the range's start. Points
 * are stored only while the file is open; a read opens it again from the folders remembered at the
 * last opening.
 */
#include "Classes/sensors/KVGpsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

#include "Classes/data/DbTime.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/entities/GpsCombo.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"

namespace {

// The values as their stored text forms round them: start to the millisecond, end to the
// second, coordinates to six decimals.
double gpsRounded(double v, double scale) {
    // With scale 1000, 12.3456 becomes 12346 / 1000 = 12.346. In the default rounding mode a tie
    // goes to the even neighbour, so 2.5 at scale 1 gives 2.
    return std::nearbyint(v * scale) / scale;
}

}  // namespace

void KVGpsStore::gpsOpenDb(const std::filesystem::path& documents,
                           const std::filesystem::path& resources) {
    documents_ = documents;
    resources_ = resources;
    const auto path = documents / "gps.db3";
    std::error_code ec;
    // After a failed copy the open makes an empty file.
    if (!std::filesystem::exists(path, ec)) fnd::FileSystem::copyFile(resources / "gps.db3", path);
    db_.close();
    // The cached span describes the rows of the closed connection. Kept for another file it could
    // be too short, and the range query would then miss rows.
    longestRow_.reset();
    db_.open(path.string(), SqlConnection::kReadWriteFlags);
    SqlStatement newest(db_.get(), "SELECT MAX(dtend) FROM gps", SqlStatement::Report::Nothing);
    recording_.resumeAfter(newest.prepared() && newest.step() ? newest.columnDouble(0) : 0);
}

void KVGpsStore::gpsCloseDb() {
    db_.close();
    longestRow_.reset();
}

double KVGpsStore::longestRow() {
    if (!longestRow_) {
        SqlStatement longest(db_.get(), "SELECT MAX(dtend - dtstart) FROM gps",
                             SqlStatement::Report::Nothing);
        longestRow_ =
            longest.prepared() && longest.step() ? std::max(0.0, longest.columnDouble(0)) : 0.0;
    }
    return *longestRow_;
}

bool KVGpsStore::insert(const std::vector<KVLocation>& batch) {
    const KVLocation& first = batch.front();
    const KVLocation& last = batch.back();
    // The row holds the other points as deltas from the first.
    GpsCombo combo;
    combo.addLocations(batch);
    // After rewind() and one next() the index stands behind the first point, so the bytes from
    // there on are the deltas of the others.
    combo.rewind();
    combo.next();
    const auto& data = combo.data();
    const auto from = data.begin() + combo.ind();
    SqlStatement statement(db_.get(),
                           "INSERT INTO gps (dtstart,dtend,lat,lon,alt,vals) VALUES (?,?,?,?,?,?)");
    if (!statement.prepared()) return false;
    const int offset = recording_.forRow(first.time, last.time);
    const double storedStart = gpsRounded(first.time + offset, 1000);
    const double storedEnd = gpsRounded(last.time + offset, 1);
    statement.bindDouble(1, storedStart);
    statement.bindDouble(2, storedEnd);
    statement.bindDouble(3, gpsRounded(first.lat, 1e6));
    statement.bindDouble(4, gpsRounded(first.lon, 1e6));
    statement.bindDouble(5, gpsRounded(first.alt, 1e6));
    // Dereferencing end() is undefined, so a batch without deltas binds empty text instead.
    if (from == data.end())
        statement.bindText(6, "");
    else
        sqlite3_bind_blob(statement.get(), 6, &*from, static_cast<int>(data.end() - from),
                          SQLITE_TRANSIENT);
    if (!statement.execute()) return false;
    // Takes the rounded times, as the query in longestRow() does. With offset 0, a lone point at
    // 100.4 gives 100 - 100.4 = -0.4, and the maximum keeps the old bound.
    if (longestRow_) longestRow_ = std::max(*longestRow_, storedEnd - storedStart);
    return true;
}

void KVGpsStore::gpsSave(std::vector<KVLocation>& vals, GpsCombo* live) {
    if (dbBusy_) return;
    dbBusy_ = true;
    if (!vals.empty()) {
        GpsCombo::straightenLocations(vals);
        const bool stored = !db_.isOpen() || insert(vals);
        // The live track takes the batch even when the insert failed; the batch then stays in vals
        // and is thinned again at the next save.
        if (live) live->updateLocations(vals);
        if (stored) vals.clear();
    }
    dbBusy_ = false;
}

void KVGpsStore::gpsCombo(GpsCombo* track, double from, double to) {
    if (!track) return;
    track->reset();
    if (!db_.isOpen() && !documents_.empty()) gpsOpenDb(documents_, resources_);
    if (!db_.isOpen()) return;
    // The rows that overlap the range, in whole stored seconds, read at the offset of the
    // range's start, as a session's times are.
    const int offset = dbTimeOffsetAt(from);
    // Row ends are stored in whole seconds, so the start must be rounded too: with offset 0, a row
    // ending at 100.4 is stored as 100, and an unrounded start of 100.4 would drop it.
    const double start = std::nearbyint(from + offset), end = std::nearbyint(to + offset);
    SqlStatement rows(db_.get(),
                      "SELECT dtstart,lat,lon,alt,vals FROM gps WHERE dtstart >= ? AND dtstart < ? "
                      "AND dtend >= ? ORDER BY dtstart",
                      SqlStatement::Report::Nothing);
    if (!rows.prepared()) {
        fnd::logMessage("Failed to load gpsvals");
        return;
    }
    // With a longest row of 300 s and a start of 1000 the bound is 699: a row from 700 to 1000
    // still qualifies, with one second to spare.
    rows.bindDouble(1, start - longestRow() - 1);
    rows.bindDouble(2, end);
    rows.bindDouble(3, start);
    while (rows.step()) {
        // SQLite gives null for a zero-length blob, and its pointer lasts only until the next
        // step, hence the copy into vals.
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(rows.get(), 4));
        const int size = sqlite3_column_bytes(rows.get(), 4);
        std::vector<std::uint8_t> vals;
        if (bytes && size > 0) vals.assign(bytes, bytes + size);
        track->addStartTime(rows.columnDouble(0) - offset, rows.columnDouble(1),
                            rows.columnDouble(2), rows.columnDouble(3), vals, from, to);
    }
}
