#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "Classes/data/SqlConnection.h"
#include "Classes/entities/KVLocation.h"
#include "Classes/sensors/RecordingOffset.h"

class GpsCombo;

// "gps.db3", the one GPS store of the installation: each row a saved batch of cleaned points
// (the first in full, the others as the track's delta bytes), found by time alone. Main thread.
class KVGpsStore {
  public:
    // Opens "gps.db3" in the documents folder, first copied from the resources when missing.
    // A failure is reported and leaves no connection.
    void gpsOpenDb(const std::filesystem::path& documents, const std::filesystem::path& resources);
    void gpsCloseDb();
    bool isOpen() const { return db_.isOpen(); }

    // Thins the points and writes them as one row; the live track, when given, takes the thinned
    // batch in place of that span. Without a connection the points are let go; when the insert
    // fails they stay in `vals` for the next save. A save that finds one running does nothing.
    void gpsSave(std::vector<KVLocation>& vals, GpsCombo* live);
    // Empties the track and fills it with the stored points of from <= t < to, opening the store
    // again when it was closed.
    void gpsCombo(GpsCombo* track, double from, double to);

  private:
    bool insert(const std::vector<KVLocation>& batch);
    // The longest time a row spans, in stored seconds: read once per connection, then kept up
    // with each insert. A row that overlaps a range starts at most this long before it, which
    // bounds the range query on the start's index from both sides.
    double longestRow();

    std::filesystem::path documents_, resources_;
    SqlConnection db_;
    bool dbBusy_ = false;
    std::optional<double> longestRow_;
    RecordingOffset recording_;
};
