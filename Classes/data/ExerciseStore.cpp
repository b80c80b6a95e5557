/*
 * Loads, saves and deletes exercises together with the rows that hang on them, such as muscle
 * links, goals, logs and plan moves. Loading reads the exercise row first and fills in the rest
 * with further queries, where muscle links for many exercises come from a single one. Each write
 * runs in a transaction, and changes outside the database, to the object in memory or to files,
 * wait until the commit. An exercise with id 0 is one that has not been saved yet.
 */
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Classes/data/DbTime.h"
#include "Classes/data/ExerciseRow.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/data/LogSql.h"
#include "Classes/data/SqlBulkInsert.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/Muscles.h"
#include "Classes/entities/WsUtils.h"

// The change listener captures this, so the store has to stay at one address for as long as the
// subscription lasts.
ExerciseStore::ExerciseStore(UserDb& db, const Muscles& muscles, FavouriteStore& favourites,
                             std::optional<std::map<std::string, MetItemList>>& cardioMETItems)
    : userDb_(db),
      db_(db.connection()),
      muscles_(muscles),
      favourites_(favourites),
      cardioMETItems_(cardioMETItems),
      exRowsListener_(db.changes().listen([this](const DataChange& change) {
          // Counts changes to exercises that name at least one row, so a change with an empty row
          // list leaves the counter alone.
          if (change.kind == DataChange::Kind::Exercises && !change.rows.empty()) ++exRowsWritten_;
      })) {}

// Returns null for an unknown id. Muscles are loaded in any case; favourites, goals, named
// activity items and the plan check cost extra queries and come only with withCustomInfo.
std::shared_ptr<Exercise> ExerciseStore::exByIdn(int exIdn, bool withCustomInfo) {
    std::shared_ptr<Exercise> ex;
    {
        SqlStatement statement(db_.get(), std::string("SELECT ") + kExerciseColumns +
                                              ", descr FROM exercise WHERE id=?");
        statement.bindInt(1, exIdn);
        if (!statement.step()) return nullptr;
        ex = exerciseFromRow(statement, true);
    }
    exsLoadMss(std::vector<std::shared_ptr<Exercise>>{ex});
    if (withCustomInfo) {
        favourites_.exLoadFavs(*ex);
        // One move in a plan with a negative wk is enough to set the flag.
        ex->inCustWk =
            userDb_.queryInt("SELECT COUNT(*) FROM wmove WHERE wk<0 AND ex=?", 0, exIdn) >= 1;
        loadGoals(*ex);
        // If the dictionary could not be opened, metItems is left as it was instead of being set
        // to an empty list.
        if (auto items = exMetItemsForCodes(ex->metCodes, true)) ex->metItems = std::move(*items);
    }
    return ex;
}

// Fills the goals array by measure number. A measure without a row keeps what the exercise already
// holds.
void ExerciseStore::loadGoals(Exercise& ex) {
    SqlStatement statement(db_.get(),
                           "SELECT msr, startval, startdt, shortval, shortdt, longval, longdt "
                           "FROM exgoal WHERE ex=? ORDER BY msr");
    statement.bindInt(1, ex.idn);
    while (statement.step()) {
        int stats = statement.columnInt(0);
        // msr is used directly as an array index, so a row outside 0 to kGoalCount - 1 has to be
        // skipped.
        if (stats < 0 || stats >= Exercise::kGoalCount) continue;
        MsrGoalStruct& goal = ex.goals[static_cast<size_t>(stats)];
        goal.startval = statement.columnDouble(1);
        goal.startdt = fromDbTime(statement.columnDouble(2));
        goal.shortval = statement.columnDouble(3);
        goal.shortdt = fromDbTime(statement.columnDouble(4));
        goal.longval = statement.columnDouble(5);
        goal.longdt = fromDbTime(statement.columnDouble(6));
    }
}

// Only addresses of the muscle lists are collected, so the exercises must stay alive and in place
// until the rows are read.
void ExerciseStore::exsLoadMss(const std::vector<std::shared_ptr<Exercise>>& exs) {
    std::vector<MuscleLinks> links;
    for (const auto& ex : exs) links.push_back({ex->idn, &ex->muscles});
    loadMuscleLinks(std::move(links));
}

void ExerciseStore::exsLoadMss(const ExerciseHdrList& exs) {
    std::vector<MuscleLinks> links;
    for (const auto& ex : exs) links.push_back({ex->idn, &ex->muscles});
    loadMuscleLinks(std::move(links));
}

// Fetches the links of all given exercises in one query and appends them to their lists. The lists
// should be empty beforehand, since a second load would add each link again. If an id is given
// twice, only its first entry receives the links.
void ExerciseStore::loadMuscleLinks(std::vector<MuscleLinks> exs) {
    if (exs.empty()) return;
    std::vector<SqlValue> ids;
    for (const MuscleLinks& ex : exs) ids.emplace_back(std::int64_t{ex.idn});
    SqlStatement statement(db_.get(), "SELECT ex, ms, lvl, opt FROM exms WHERE ex IN (" +
                                          sqlParameters(ids.size()) +
                                          ") ORDER BY ex, opt DESC, lvl, ms");
    statement.bindList(ids);
    const MuscleLinks* current = nullptr;
    while (statement.step()) {
        int exIdn = statement.columnInt(0);
        // Rows are sorted by exercise, so the search through exs runs only when the id changes,
        // not for each link.
        if (!current || current->idn != exIdn) {
            current = nullptr;
            for (const MuscleLinks& ex : exs) {
                if (ex.idn == exIdn) {
                    current = &ex;
                    break;
                }
            }
            if (!current) continue;
        }
        Muscle* muscle = muscles_.muscleByIdn(statement.columnInt(1));
        // A link to a muscle that is not in muscles_ is left out, so each ExMs made here has a
        // muscle.
        if (!muscle) continue;
        current->muscles->push_back(
            std::make_shared<ExMs>(muscle, statement.columnInt(2), statement.columnInt(3)));
    }
}

// Inserts when idn is 0 and updates otherwise, then rewrites the muscle links. Each early return
// comes without a commit and leaves the object's idn and uid unchanged.
bool ExerciseStore::exSave(Exercise& ex) {
    SqlTransaction transaction(db_.get());
    // The order has to match the column lists of both statements below. The insert puts id and uid
    // in front, making 17 values; the update adds the id at the end for its WHERE, making 16, and
    // leaves the stored uid alone.
    std::vector<SqlValue> values{ex.name,
                                 ex.names,
                                 std::int64_t{ex.exType},
                                 std::int64_t{ex.equipType},
                                 std::int64_t{ex.useType},
                                 std::int64_t{ex.isoType},
                                 std::int64_t{ex.dif},
                                 std::int64_t{ex.media ? 1 : 0},
                                 std::int64_t{ex.price},
                                 std::int64_t{ex.logsets ? 1 : 0},
                                 std::int64_t{ex.logvals},
                                 std::int64_t{ex.bdyPcnt},
                                 std::int64_t{ex.wgtx2 ? 1 : 0},
                                 ex.descr,
                                 ex.encodeConf()};
    int idn = ex.idn;
    int uid = ex.uid;
    if (idn == 0) {
        // Starts as an error, so the query has to report success before its result is used as the
        // base for a new id.
        int error = 1;
        int smallest = userDb_.sqlInt("SELECT MIN(id) FROM exercise", 0, &error);
        if (error) return false;
        // New exercises get negative ids, counting down. A smallest id of 12 gives min(0, 12) - 1
        // = -1, and a smallest id of -7 gives -8, so the new id lies below those in use.
        idn = std::min(0, smallest) - 1;
        if (uid == 0) uid = KVUtils::uidForDevice(userDb_.deviceUid(), "ex");
        values.insert(values.begin(), {std::int64_t{idn}, std::int64_t{uid}});
        if (!userDb_.execList(
                "INSERT INTO exercise (id, uid, name, names, type, tweight, tuse, tiso, "
                "diff, media, price, logsets, logvals, bdypcnt, wgtx2, descr, conf) VALUES "
                "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                values)) {
            return false;
        }
    } else {
        values.emplace_back(std::int64_t{idn});
        if (!userDb_.execList(
                "UPDATE exercise SET (name, names, type, tweight, tuse, tiso, diff, media, "
                "price, logsets, logvals, bdypcnt, wgtx2, descr, conf) = "
                "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) WHERE id=?",
                values)) {
            return false;
        }
    }
    // The old links are cleared first, so a muscle removed from the exercise also disappears from
    // the table.
    if (!userDb_.exec("DELETE FROM exms WHERE ex=?", idn)) return false;
    SqlBulkInsert links(db_, "INSERT INTO exms (ex, ms, lvl, opt)", 4);
    for (const auto& link : ex.muscles) {
        if (!link || !link->ms) continue;
        if (!links.add({std::int64_t{idn}, std::int64_t{link->ms->idn}, std::int64_t{link->lvl},
                        std::int64_t{link->opt}})) {
            return false;
        }
    }
    if (!links.finish() || !transaction.commit()) return false;
    // The object takes its new ids only after the commit. If a save fails, idn is still 0 and
    // another try inserts again.
    ex.idn = idn;
    ex.uid = uid;
    return true;
}

// Deleting before inserting leaves one row for each pair of exercise and measure. stats is stored
// as msr and is not checked here, but loadGoals passes over values outside its range.
bool ExerciseStore::exSaveGoal(const MsrGoalStruct& goal, int exIdn, int stats) {
    SqlTransaction transaction(db_.get());
    if (!userDb_.exec("DELETE FROM exgoal WHERE ex=? AND msr=?", exIdn, stats)) return false;
    if (!userDb_.exec(
            "INSERT INTO exgoal (ex, msr, startval, startdt, shortval, shortdt, longval, longdt) "
            "VALUES (?,?,?,?,?,?,?,?)",
            exIdn, stats, sqlReal(goal.startval), sqlWhole(toDbTime(goal.startdt)),
            sqlReal(goal.shortval), sqlWhole(toDbTime(goal.shortdt)), sqlReal(goal.longval),
            sqlWhole(toDbTime(goal.longdt)))) {
        return false;
    }
    return transaction.commit();
}

// Removes an exercise, its logged sets, its plan moves and its files. The rows go in one
// transaction, so a failed step returns before anything is committed.
bool ExerciseStore::exDelete(int exIdn) {
    // The listing and the existence checks run before the rows go, so that the files can follow
    // once the deletion is final.
    std::vector<std::string> files;
    for (int pic : picNumbersWithMain(exIdn)) {
        for (std::string& path : picFilesOf(exIdn, pic)) files.push_back(std::move(path));
    }
    SqlTransaction transaction(db_.get());
    // The order matters: sets carry no exercise id and are found through their parent rows, so
    // exlogset goes before exlog and wset before wmove. With the parents gone first, the EXISTS
    // tests would match nothing and the sets would stay behind. Each statement has exactly one
    // placeholder, which the loop below fills with the exercise id.
    const char* statements[] = {
        "DELETE FROM exlogset WHERE EXISTS (SELECT 1 FROM exlog WHERE exlog.dt=exlogset.dt AND "
        "exlog.movenum=exlogset.movenum AND exlog.ex=?)",
        "DELETE FROM exlog WHERE ex=?",
        "DELETE FROM wset WHERE EXISTS (SELECT 1 FROM wmove WHERE wmove.wk=wset.wk AND "
        "wmove.daynum=wset.daynum AND wmove.num=wset.movenum AND wmove.ex=?)",
        "DELETE FROM wmove WHERE ex=?",
        "DELETE FROM exms WHERE ex=?",
        "DELETE FROM exfav WHERE ex=?",
        "DELETE FROM exgoal WHERE ex=?",
        "DELETE FROM exercise WHERE id=?",
    };
    for (const char* sql : statements) {
        if (!userDb_.exec(sql, exIdn)) return false;
    }
    if (!userDb_.sqlExecStatement(logsql::kDeleteStrayWkLogs) || !deleteExPicRecs(exIdn) ||
        !deleteExMviRecs(exIdn) || !userDb_.dbProp("cmpexout", "1")) {
        return false;
    }
    // Registered before the commit but run after it, so a failed commit does not cost the user any
    // pictures. The closure owns the path list, and a file that cannot be removed is ignored,
    // since the rows are already gone by then.
    afterCommit(db_.get(), [files = std::move(files)] {
        std::error_code ec;
        for (const std::string& path : files) std::filesystem::remove(path, ec);
    });
    return transaction.commit();
}
