/*
 * Collects what the writes on a watched connection touch and hands it to listeners as one change
 * per kind. Compiling a statement comes first: tableCompiled gathers the kinds it writes and
 * compiled files them under the statement. Running it then marks those kinds pending through
 * stepped, while rowChanged adds row ids and deletions to the same pending slots. settled empties
 * the slots into notify, and rolledBack discards them unannounced.
 */
#include "Classes/data/DataChanges.h"

#include <algorithm>
#include <string_view>

namespace {

struct TableKind {
    std::string_view table;
    DataChange::Kind kind;
    // The table's row id is the record's id.
    bool main;
};

// The routine editor's copies (`edt_*`), properties, notes and the reference tables are no
// record of these kinds.
constexpr TableKind kTables[] = {
    {"exercise", DataChange::Kind::Exercises, true},
    {"exms", DataChange::Kind::Exercises, false},
    {"exmvi", DataChange::Kind::Exercises, false},
    {"expic", DataChange::Kind::Exercises, false},
    {"exgoal", DataChange::Kind::Exercises, false},
    {"workout", DataChange::Kind::Routines, true},
    {"wday", DataChange::Kind::Routines, false},
    {"wmove", DataChange::Kind::Routines, false},
    {"wset", DataChange::Kind::Routines, false},
    {"sch", DataChange::Kind::Schedule, false},
    {"schday", DataChange::Kind::Schedule, false},
    {"schwk", DataChange::Kind::Schedule, false},
    {"wklog", DataChange::Kind::Logs, false},
    {"exlog", DataChange::Kind::Logs, false},
    {"exlogset", DataChange::Kind::Logs, false},
    {"hr", DataChange::Kind::Logs, false},
    {"gps", DataChange::Kind::Logs, false},
    {"msr", DataChange::Kind::Measurements, false},
    {"msrgoal", DataChange::Kind::Measurements, false},
    {"msrpic", DataChange::Kind::Measurements, false},
    {"exfav", DataChange::Kind::Favourites, false},
    {"exfavgrp", DataChange::Kind::Favourites, false},
    {"wkfav", DataChange::Kind::Favourites, false},
    {"wkfavgrp", DataChange::Kind::Favourites, false},
};

const TableKind* tableKind(const char* table) {
    const std::string_view name(table);
    const auto* found = std::find_if(std::begin(kTables), std::end(kTables),
                                     [&](const TableKind& t) { return t.table == name; });
    return found == std::end(kTables) ? nullptr : found;
}

}  // namespace

std::shared_ptr<DataChanges::Listener> DataChanges::listen(Listener listener) {
    auto kept = std::make_shared<Listener>(std::move(listener));
    // The list holds weak pointers, so a listener ends when its owner drops the returned pointer;
    // its dead entry is swept out at the next listen.
    std::erase_if(listeners_, [](const auto& l) { return l.expired(); });
    listeners_.push_back(kept);
    return kept;
}

std::shared_ptr<DataChanges::Listener> DataChanges::listen(
    std::initializer_list<DataChange::Kind> kinds, Listener listener) {
    return listen([heard = std::vector<DataChange::Kind>(kinds),
                   listener = std::move(listener)](const DataChange& change) {
        if (std::find(heard.begin(), heard.end(), change.kind) != heard.end()) listener(change);
    });
}

std::optional<DataChange>& DataChanges::pending(DataChange::Kind kind) {
    auto& change = pending_[static_cast<size_t>(kind)];
    // The slot is filled at the first write of the kind, and later writes are merged into it until
    // it is settled or rolled back.
    if (!change) change = DataChange{kind, {}, false};
    return change;
}

void DataChanges::tableCompiled(const char* table) {
    if (const TableKind* found = tableKind(table)) compiling_.push_back(found->kind);
}

void DataChanges::compiled(sqlite3_stmt* stmt) {
    // A null statement stands for a compilation that gave none, so the kinds gathered for it must
    // not leak into the next statement.
    if (!stmt) {
        compiling_.clear();
        return;
    }
    // A new statement can get the address of a finished one, so an old entry under that address
    // has to go even when this statement writes no listed table.
    if (compiling_.empty())
        writes_.erase(stmt);
    else
        writes_[stmt] = std::move(compiling_);
    compiling_.clear();
}

void DataChanges::stepped(sqlite3_stmt* stmt, int changedRows) {
    if (changedRows <= 0) return;
    auto found = writes_.find(stmt);
    if (found == writes_.end()) return;
    // This marks the kind without row ids, so a write that rowChanged does not report is still
    // announced.
    for (DataChange::Kind kind : found->second) pending(kind);
}

void DataChanges::rowChanged(const char* table, std::int64_t rowid, bool removed) {
    const TableKind* found = tableKind(table);
    if (!found) return;
    auto& change = pending(found->kind);
    // Row 12 of workout written twice is listed once; row 40 of wset marks Routines but adds no
    // id, since 40 is not a routine's id.
    if (found->main &&
        std::find(change->rows.begin(), change->rows.end(), rowid) == change->rows.end())
        change->rows.push_back(rowid);
    change->removed = change->removed || removed;
}

void DataChanges::announce(DataChange::Kind kind) {
    // Only this kind: writes of an open transaction stay held until it ends.
    ++generations_[static_cast<size_t>(kind)];
    notify(DataChange{kind, {}, false});
}

void DataChanges::notify(const DataChange& change) {
    // A copy: a listener may start or stop listening.
    const auto listeners = listeners_;
    // Locking keeps a listener alive during its own call, and one dropped earlier in the round is
    // skipped.
    for (const auto& weak : listeners)
        if (auto listener = weak.lock()) (*listener)(change);
}

void DataChanges::rolledBack() {
    for (auto& change : pending_) change.reset();
}

void DataChanges::settled() {
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (!pending_[i]) continue;
        // The slot is emptied and the count raised before listeners run, so they already see the
        // new generation of this kind, while kinds later in the order have not moved yet.
        const DataChange change = std::move(*pending_[i]);
        pending_[i].reset();
        ++generations_[i];
        notify(change);
    }
}
