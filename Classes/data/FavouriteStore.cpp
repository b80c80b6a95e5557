/*
 * Keeps favourite groups and the links that put exercises or routines into them, with one set of
 * templates run for either side through a small descriptor struct that names its tables, columns
 * and caches. The named public methods below are mostly thin calls into those templates. Group
 * lists live in vectors owned outside the store and must be loaded before links are read, because
 * a link whose group is not cached is skipped. Rewrites of several rows run in a transaction and
 * return false before the commit when a statement fails. The favourite header lists are cached and
 * dropped whenever their side's groups are loaded again.
 */
#include <algorithm>
#include <string>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/data/SqlBulkInsert.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/ExFav.h"
#include "Classes/entities/ExFavGrp.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/WkFav.h"
#include "Classes/entities/WkFavGrp.h"
#include "Classes/entities/Workout.h"
#include "Platform/foundation/Bundle.h"

// Both group vectors are held by reference, so they must outlive the store. Nothing is loaded
// here: until the side's group load has run, lookups find no group, not even group 0.
FavouriteStore::FavouriteStore(UserDb& db, std::vector<std::shared_ptr<ExFavGrp>>& exFavGroups,
                               std::vector<std::shared_ptr<WkFavGrp>>& wkFavGroups)
    : userDb_(db), db_(db.connection()), exFavGroups_(exFavGroups), wkFavGroups_(wkFavGroups) {}

// Exercise and routine favourites are twins: the same tables and rules under other names. One
// implementation serves both through these two descriptions.
struct FavouriteStore::ExFavSide {
    using Group = ExFavGrp;
    using Link = ExFav;
    // These names are pasted into the SQL text, so they have to stay fixed identifiers; ids, names
    // and positions are bound as parameters instead.
    static constexpr const char* groups = "exfavgrp";
    static constexpr const char* links = "exfav";
    static constexpr const char* member = "ex";
    static constexpr const char* position = "exnum";
    // Returns a reference because favsSave writes the position it worked out back into the link.
    static int32_t& positionOf(Link& link) { return link.exnum; }
    // Being nested in the store, the descriptor can reach its private caches; the const overload
    // serves favGrpById.
    static std::vector<std::shared_ptr<Group>>& cache(FavouriteStore& store) {
        return store.exFavGroups_;
    }
    static const std::vector<std::shared_ptr<Group>>& cache(const FavouriteStore& store) {
        return store.exFavGroups_;
    }
    static void dropMembers(FavouriteStore& store) { store.exFavHdrs_.drop(); }
};

// Must offer the same member names as the exercise descriptor, since the templates use them
// unseen. The shared SQL also expects both group tables to have id, name and ordno, and both link
// tables to have fav.
struct FavouriteStore::WkFavSide {
    using Group = WkFavGrp;
    using Link = WkFav;
    static constexpr const char* groups = "wkfavgrp";
    static constexpr const char* links = "wkfav";
    static constexpr const char* member = "wk";
    static constexpr const char* position = "wknum";
    static int32_t& positionOf(Link& link) { return link.wknum; }
    static std::vector<std::shared_ptr<Group>>& cache(FavouriteStore& store) {
        return store.wkFavGroups_;
    }
    static const std::vector<std::shared_ptr<Group>>& cache(const FavouriteStore& store) {
        return store.wkFavGroups_;
    }
    static void dropMembers(FavouriteStore& store) { store.wkFavHdrs_.drop(); }
};

namespace {

// "INSERT INTO <links> (fav, <member>, <position>)" of a side.
template <typename Side>
std::string linkInsertHead() {
    // The column order is a contract: favsSave, favAdd and favGrpSaveMembers all supply group id,
    // member id, position in that order.
    return std::string("INSERT INTO ") + Side::links + " (fav, " + Side::member + ", " +
           Side::position + ")";
}

}  // namespace

// Rebuilds the cache from scratch, with the built-in group 0 first and the stored groups after it
// by ordno. Group objects obtained earlier are replaced rather than updated, so look them up again
// by id.
template <typename Side>
void FavouriteStore::favGrpLoad() {
    // The members' links are read through the groups: read with these again.
    Side::dropMembers(*this);
    auto& cache = Side::cache(*this);
    cache.clear();
    cache.push_back(std::make_shared<typename Side::Group>(
        0, fnd::Bundle::main().localizedString("favsUnsorted")));
    SqlStatement statement(db_.get(),
                           std::string("SELECT id, name FROM ") + Side::groups + " ORDER BY ordno");
    while (statement.step()) {
        cache.push_back(std::make_shared<typename Side::Group>(statement.columnInt(0),
                                                               statement.columnText(1)));
    }
}

template <typename Side>
std::shared_ptr<typename Side::Group> FavouriteStore::favGrpById(int32_t idn) const {
    // A linear search over the cache, without touching the database; a group just inserted is not
    // found until the groups are loaded again.
    for (const auto& group : Side::cache(*this)) {
        if (group->idn == idn) return group;
    }
    return nullptr;
}

// Replaces the stored groups by the edited list. Links of groups that disappeared go first, then
// the group rows are deleted and written anew, and the cache is loaded again only after the
// commit, so a failure before that leaves it as it was.
template <typename Side, typename Groups>
bool FavouriteStore::favGrpApplyChanges(const Groups& edited, bool deleteAllGroups) {
    SqlTransaction transaction(db_.get());
    std::vector<int32_t> removed;
    // Removal is judged against the cache, not the table: with 0, 3 and 7 cached and 0 and 7
    // edited, only the links of group 3 are deleted. Group 0 is passed over, so its links survive
    // even if the edited list omits it.
    for (const auto& cached : Side::cache(*this)) {
        if (cached->idn == 0) continue;
        bool kept = std::any_of(edited.begin(), edited.end(),
                                [&](const auto& g) { return g->idn == cached->idn; });
        if (!kept) removed.push_back(cached->idn);
    }
    if (!removed.empty()) {
        // One placeholder is generated for each id, so the text and the bound list must come from
        // the same vector.
        std::vector<SqlValue> ids(removed.begin(), removed.end());
        if (!userDb_.execList(std::string("DELETE FROM ") + Side::links + " WHERE fav IN (" +
                                  sqlParameters(ids.size()) + ")",
                              ids)) {
            return false;
        }
    }
    if (!userDb_.sqlExecStatement(std::string("DELETE FROM ") + Side::groups +
                                  (deleteAllGroups ? "" : " WHERE id>0"))) {
        return false;
    }
    SqlBulkInsert rows(db_, std::string("INSERT INTO ") + Side::groups + " (id, name, ordno)", 3);
    // The order number is the index in the edited list, counting skipped entries too. With group 0
    // in front, the first real group is stored with ordno 1; gaps do no harm because ordno is only
    // sorted by.
    for (size_t i = 0; i < edited.size(); ++i) {
        if (edited[i]->idn < 1) continue;
        if (!rows.add(
                {std::int64_t{edited[i]->idn}, edited[i]->name, static_cast<std::int64_t>(i)})) {
            return false;
        }
    }
    if (!rows.finish() || !transaction.commit()) return false;
    favGrpLoad<Side>();
    return true;
}

template <typename Side>
bool FavouriteStore::favGrpInsert(const typename Side::Group& group, int position) {
    return userDb_.exec(
        std::string("INSERT INTO ") + Side::groups + " (id, name, ordno) VALUES (?,?,?)", group.idn,
        group.name, position);
}

// Reads one member's links, in no particular order. Links to groups missing from the cache are
// left out, so a later favsSave of this list deletes their rows.
template <typename Side>
std::vector<std::shared_ptr<typename Side::Link>> FavouriteStore::favsLoad(int32_t memberIdn) {
    std::vector<std::shared_ptr<typename Side::Link>> favs;
    SqlStatement statement(db_.get(), std::string("SELECT fav, ") + Side::position + " FROM " +
                                          Side::links + " WHERE " + Side::member + "=?");
    statement.bindInt(1, memberIdn);
    while (statement.step()) {
        int32_t groupIdn = statement.columnInt(0);
        if (!favGrpById<Side>(groupIdn)) continue;
        favs.push_back(std::make_shared<typename Side::Link>(groupIdn, statement.columnInt(1)));
    }
    return favs;
}

// MAX over an empty group yields no number and counts as 0, so the first link added gets 1; a
// group holding positions 0, 1 and 2 gives 3.
template <typename Side>
int32_t FavouriteStore::favNextPosition(int32_t groupIdn) {
    return userDb_.queryInt(std::string("SELECT MAX(") + Side::position + ") FROM " + Side::links +
                                " WHERE fav=?",
                            0, groupIdn) +
           1;
}

// Replaces all links of one member in two passes: links with a known position first, then those at
// -1, which are numbered one at a time.
template <typename Side>
bool FavouriteStore::favsSave(int32_t memberIdn,
                              const std::vector<std::shared_ptr<typename Side::Link>>& favs) {
    SqlTransaction transaction(db_.get());
    if (!userDb_.exec(std::string("DELETE FROM ") + Side::links + " WHERE " + Side::member + "=?",
                      memberIdn)) {
        return false;
    }
    SqlBulkInsert rows(db_, linkInsertHead<Side>(), 3);
    for (const auto& link : favs) {
        if (Side::positionOf(*link) == -1) continue;
        if (!rows.add({std::int64_t{link->favgrpIdn}, std::int64_t{memberIdn},
                       std::int64_t{Side::positionOf(*link)}})) {
            return false;
        }
    }
    // The batch must be written out before the second pass, because favNextPosition reads the
    // table and would otherwise miss rows still waiting in it.
    if (!rows.finish()) return false;
    for (const auto& link : favs) {
        if (Side::positionOf(*link) != -1) continue;
        // The member's old rows are already deleted and do not count here. If the highest
        // remaining position in the group is 4, the link is stored at 5 and its record then holds
        // 5 instead of -1.
        int32_t position = favNextPosition<Side>(link->favgrpIdn);
        if (!userDb_.exec(linkInsertHead<Side>() + " VALUES (?,?,?)", link->favgrpIdn, memberIdn,
                          position)) {
            return false;
        }
        Side::positionOf(*link) = position;
    }
    return transaction.commit();
}

template <typename Side>
bool FavouriteStore::favIs(int32_t memberIdn, int32_t groupIdn) {
    return userDb_.queryExists(
        std::string("SELECT 1 FROM ") + Side::links + " WHERE " + Side::member + "=? AND fav=?",
        memberIdn, groupIdn);
}

template <typename Side>
bool FavouriteStore::favAdd(int32_t memberIdn, int32_t groupIdn) {
    // An existing link counts as success and keeps its position; without this test the member
    // would be inserted into the group a second time.
    if (favIs<Side>(memberIdn, groupIdn)) return true;
    return userDb_.exec(linkInsertHead<Side>() + " VALUES (?,?,?)", groupIdn, memberIdn,
                        favNextPosition<Side>(groupIdn));
}

// The other members are not renumbered, so a gap may remain: removing position 1 from 0, 1, 2
// leaves 0 and 2, and the next addition still gets 3. Removing a link that does not exist deletes
// no row.
template <typename Side>
bool FavouriteStore::favRemove(int32_t memberIdn, int32_t groupIdn) {
    return userDb_.exec(
        std::string("DELETE FROM ") + Side::links + " WHERE " + Side::member + "=? AND fav=?",
        memberIdn, groupIdn);
}

// Only this group's links are replaced; the members' links to other groups stay. An empty list
// empties the group. Ids are written as given, so the caller must not pass the same one twice.
template <typename Side>
bool FavouriteStore::favGrpSaveMembers(int32_t groupIdn, const std::vector<int32_t>& memberIdns) {
    SqlTransaction transaction(db_.get());
    if (!userDb_.exec(std::string("DELETE FROM ") + Side::links + " WHERE fav=?", groupIdn))
        return false;
    SqlBulkInsert rows(db_, linkInsertHead<Side>(), 3);
    for (size_t i = 0; i < memberIdns.size(); ++i) {
        if (!rows.add({std::int64_t{groupIdn}, std::int64_t{memberIdns[i]},
                       static_cast<std::int64_t>(i)})) {
            return false;
        }
    }
    if (!rows.finish()) return false;
    return transaction.commit();
}

// Fills the links of many records with a single query instead of one favsLoad per record. It
// appends, so the records must arrive with empty favs.
template <typename Side, typename Record>
void FavouriteStore::favsAttach(std::vector<std::shared_ptr<Record>>& records) {
    SqlStatement statement(db_.get(), std::string("SELECT ") + Side::member + ", fav, " +
                                          Side::position + " FROM " + Side::links + " ORDER BY " +
                                          Side::member);
    Record* current = nullptr;
    while (statement.step()) {
        int32_t idn = statement.columnInt(0);
        // Rows come sorted by member, so a listed record is searched for once and reused for its
        // following rows. A member that is not in the list leaves current null and its rows are
        // skipped.
        if (!current || current->idn != idn) {
            auto found = std::find_if(records.begin(), records.end(),
                                      [&](const auto& r) { return r->idn == idn; });
            current = found == records.end() ? nullptr : found->get();
        }
        int32_t groupIdn = statement.columnInt(1);
        if (!current || !favGrpById<Side>(groupIdn)) continue;
        current->favs.push_back(
            std::make_shared<typename Side::Link>(groupIdn, statement.columnInt(2)));
    }
}

// ---- Exercise side

void FavouriteStore::exFavGrpLoad() {
    favGrpLoad<ExFavSide>();
}

std::shared_ptr<ExFavGrp> FavouriteStore::exFavGrpById(int32_t idn) const {
    return favGrpById<ExFavSide>(idn);
}

// Passing false spares stored group rows with an id below 1, which the rewrite would not put back.
bool FavouriteStore::exFavGrpApplyChanges(const std::vector<std::shared_ptr<ExFavGrp>>& groups) {
    return favGrpApplyChanges<ExFavSide>(groups, false);
}

bool FavouriteStore::exFavGrpInsert(const ExFavGrp& group, int position) {
    return favGrpInsert<ExFavSide>(group, position);
}

void FavouriteStore::exLoadFavs(Exercise& ex) {
    ex.favs = favsLoad<ExFavSide>(ex.idn);
}

bool FavouriteStore::exSaveFavs(Exercise& ex) {
    return favsSave<ExFavSide>(ex.idn, ex.favs);
}

bool FavouriteStore::exIsFavorite(int32_t exIdn, int32_t groupIdn) {
    return favIs<ExFavSide>(exIdn, groupIdn);
}

bool FavouriteStore::exAddToFavorites(int32_t exIdn, int32_t groupIdn) {
    return favAdd<ExFavSide>(exIdn, groupIdn);
}

bool FavouriteStore::exRemoveFromFavorites(int32_t exIdn, int32_t groupIdn) {
    return favRemove<ExFavSide>(exIdn, groupIdn);
}

bool FavouriteStore::exFavGrpSaveExHdrs(int32_t groupIdn,
                                        const std::vector<std::shared_ptr<ExerciseHdr>>& hdrs) {
    std::vector<int32_t> ids;
    for (const auto& hdr : hdrs) ids.push_back(hdr->idn);
    return favGrpSaveMembers<ExFavSide>(groupIdn, ids);
}

// An exercise in several groups joins to several rows, and DISTINCT folds them into one header.
// The links follow in a second query, after the inner block has closed the first statement. An
// exercise linked only to uncached groups is still listed, with empty favs.
ExerciseHdrList FavouriteStore::exHdrListFavs() {
    ExerciseHdrList hdrs;
    {
        SqlStatement statement(db_.get(),
                               "SELECT DISTINCT e.id, e.uid, e.type, e.tiso, e.name, "
                               "e.price, 1 FROM exercise e JOIN exfav f ON f.ex=e.id");
        ExerciseStore::exHdrsLoadFromStatement(statement, false, false, hdrs);
    }
    favsAttach<ExFavSide>(hdrs);
    return hdrs;
}

// The generation covers exercises as well as favourites, so renaming an exercise refreshes the
// list although no link changed.
const ExerciseHdrList& FavouriteStore::exFavHdrs() {
    return exFavHdrs_.current(
        userDb_.changes().generation({DataChange::Kind::Favourites, DataChange::Kind::Exercises}),
        [this] { return exHdrListFavs(); });
}

// Counts links, not exercises: one exercise in two groups counts as 2.
int FavouriteStore::exCountFavs() {
    return userDb_.sqlInt("SELECT COUNT(*) FROM exfav", 0);
}

// ---- Routine side

void FavouriteStore::wkFavGrpLoad() {
    favGrpLoad<WkFavSide>();
}

std::shared_ptr<WkFavGrp> FavouriteStore::wkFavGrpById(int32_t idn) const {
    return favGrpById<WkFavSide>(idn);
}

// Passing true clears the whole group table, including rows with an id below 1, before the edited
// groups with ids from 1 are written.
bool FavouriteStore::wkFavGrpApplyChanges(const std::vector<std::shared_ptr<WkFavGrp>>& groups) {
    return favGrpApplyChanges<WkFavSide>(groups, true);
}

bool FavouriteStore::wkFavGrpInsert(const WkFavGrp& group, int position) {
    return favGrpInsert<WkFavSide>(group, position);
}

void FavouriteStore::wkLoadFavs(Workout& wk) {
    wk.favs = favsLoad<WkFavSide>(wk.idn);
}

bool FavouriteStore::wkSaveFavs(Workout& wk) {
    return favsSave<WkFavSide>(wk.idn, wk.favs);
}

bool FavouriteStore::wkIsFavorite(int32_t wkIdn, int32_t groupIdn) {
    return favIs<WkFavSide>(wkIdn, groupIdn);
}

bool FavouriteStore::wkAddToFavorites(int32_t wkIdn, int32_t groupIdn) {
    return favAdd<WkFavSide>(wkIdn, groupIdn);
}

bool FavouriteStore::wkRemoveFromFavorites(int32_t wkIdn, int32_t groupIdn) {
    return favRemove<WkFavSide>(wkIdn, groupIdn);
}

bool FavouriteStore::wkFavGrpSaveWkHdrs(int32_t groupIdn, const WorkoutList& hdrs) {
    std::vector<int32_t> ids;
    for (const auto& hdr : hdrs) ids.push_back(hdr->idn);
    return favGrpSaveMembers<WkFavSide>(groupIdn, ids);
}

// The subquery only tests membership, so a routine in several groups gives one row here;
// favsAttach then adds its links.
WorkoutList FavouriteStore::wkHdrListFavs() {
    WorkoutList hdrs;
    {
        SqlStatement statement(db_.get(), std::string("SELECT DISTINCT ") +
                                              RoutineStore::kWkHeaderColumns +
                                              " FROM workout WHERE id IN (SELECT wk FROM wkfav)");
        while (statement.step()) {
            auto hdr = std::make_shared<Workout>();
            RoutineStore::wkHdrReadFromStatement(*hdr, statement);
            hdrs.push_back(std::move(hdr));
        }
    }
    favsAttach<WkFavSide>(hdrs);
    return hdrs;
}

const WorkoutList& FavouriteStore::wkFavHdrs() {
    return wkFavHdrs_.current(
        userDb_.changes().generation({DataChange::Kind::Favourites, DataChange::Kind::Routines}),
        [this] { return wkHdrListFavs(); });
}
