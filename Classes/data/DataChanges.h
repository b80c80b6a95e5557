#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Classes/data/DataChange.h"
#include "Classes/data/SqlRowWatcher.h"

// The user file's announcements of change. It watches the connection, so every write through a
// store is heard, whichever screen or service made it: rows are sorted by the table's kind of
// record as they are written, dropped on a rollback, and announced once final (after the commit,
// or after the statement outside a transaction), one change per kind.
// A listener drops or flags what the change makes stale; it reads nothing back and writes nothing.
class DataChanges : public SqlRowWatcher {
  public:
    using Listener = std::function<void(const DataChange&)>;

    // The listener hears every change while the answer is kept.
    [[nodiscard]] std::shared_ptr<Listener> listen(Listener listener);
    // The same for the changes of these kinds only.
    [[nodiscard]] std::shared_ptr<Listener> listen(std::initializer_list<DataChange::Kind> kinds,
                                                   Listener listener);
    // Counts the announced changes of that kind: a cache taken at one count is stale at another.
    std::uint64_t generation(DataChange::Kind kind) const {
        return generations_[static_cast<size_t>(kind)];
    }
    // One count for what is read from several kinds: it moves whenever one of theirs does.
    std::uint64_t generation(std::initializer_list<DataChange::Kind> kinds) const {
        std::uint64_t sum = 0;
        for (DataChange::Kind kind : kinds) sum += generation(kind);
        return sum;
    }

    // A change the stores keep in memory before it is written: announced at once, alone; the
    // writes of an open transaction stay held until it ends.
    void announce(DataChange::Kind kind);

    void rowChanged(const char* table, std::int64_t rowid, bool removed) override;
    void tableCompiled(const char* table) override;
    void compiled(sqlite3_stmt* stmt) override;
    void stepped(sqlite3_stmt* stmt, int changedRows) override;
    void rolledBack() override;
    void settled() override;

  private:
    std::optional<DataChange>& pending(DataChange::Kind kind);
    void notify(const DataChange& change);

    // The kinds each compiled statement writes, kept while the statement may still run.
    std::vector<DataChange::Kind> compiling_;
    std::unordered_map<sqlite3_stmt*, std::vector<DataChange::Kind>> writes_;
    std::array<std::optional<DataChange>, DataChange::kKinds> pending_;
    std::array<std::uint64_t, DataChange::kKinds> generations_{};
    std::vector<std::weak_ptr<Listener>> listeners_;
};
