/*
 * Loads, saves and deletes exercises together with the rows that hang on them: muscle links,
 * goals, routine moves and log entries. Loading builds the exercise from its own row and then
 * fills the linked parts with separate queries. Saving and deleting touch several tables, so each
 * runs in one SqlTransaction and returns early on a failed statement, before the commit. The
 * objects passed in, and the picture files on disk, change only once the database work has
 * succeeded.
 */
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Classes/data/DbTime.h"
#include "Classes/data/ExerciseRow.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/WsUtils.h"

namespace {

std::string num(double value) {
    return doubleToTrimmedCStr(6, value);
}

// Rounds to whole units and prints without an exponent: a converted time of 12.7 becomes "13".
std::string dbTimeText(double t) {
    char text[64];
    snprintf(text, sizeof text, "%.0f", toDbTime(t));
    return text;
}

std::string flag(bool value) {
    return value ? "1" : "0";
}

}  // namespace

// Returns null when no row has this id. Favourites, goals, routine use and met items cost further
// queries, so they are loaded only with withCustomInfo.
std::shared_ptr<Exercise> KVModel::exByIdn(int exIdn, bool withCustomInfo) {
    std::shared_ptr<Exercise> ex;
    {
        SqlStatement statement(db(), std::string("SELECT ") + kExerciseColumns +
                                         ", descr FROM exercise WHERE id=" + std::to_string(exIdn));
        if (!statement.step()) return nullptr;
        ex = exerciseFromRow(statement, true);
    }
    exsLoadMss(std::vector<std::shared_ptr<Exercise>>{ex});
    if (withCustomInfo) {
        exLoadFavs(*ex);
        // Only routines with a negative id count here; use in any other routine leaves the flag
        // false.
        ex->inCustWk =
            sqlInt("SELECT COUNT(*) FROM wmove WHERE wk<0 AND ex=" + std::to_string(exIdn), 0) >= 1;
        loadGoals(*ex);
        // On failure the exercise keeps the metItems it already had.
        if (auto items = exMetItemsForCodes(ex->metCodes, true)) ex->metItems = std::move(*items);
    }
    return ex;
}

void KVModel::loadGoals(Exercise& ex) {
    SqlStatement statement(db(),
                           "SELECT msr, startval, startdt, shortval, shortdt, longval, longdt "
                           "FROM exgoal WHERE ex=" +
                               std::to_string(ex.idn) + " ORDER BY msr");
    while (statement.step()) {
        int stats = statement.columnInt(0);
        // msr indexes the goals array, so a row outside 0 to kGoalCount - 1 must be skipped before
        // the access. Measures without a row keep their current goal.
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

// Each entry pairs an id with a pointer to that exercise's own muscles list, which lets one loader
// serve both exercises and headers. The objects must stay alive until the call returns.
void KVModel::exsLoadMss(const std::vector<std::shared_ptr<Exercise>>& exs) {
    std::vector<MuscleLinks> links;
    for (const auto& ex : exs) links.push_back({ex->idn, &ex->muscles});
    loadMuscleLinks(std::move(links));
}

void KVModel::exsLoadMss(const ExerciseHdrList& exs) {
    std::vector<MuscleLinks> links;
    for (const auto& ex : exs) links.push_back({ex->idn, &ex->muscles});
    loadMuscleLinks(std::move(links));
}

// Fetches the links of all exercises with one query instead of one per exercise. Links are
// appended, not replaced, so the lists should be empty on entry or they end up with duplicates. If
// an id occurs twice in exs, only its first entry is filled.
void KVModel::loadMuscleLinks(std::vector<MuscleLinks> exs) {
    if (exs.empty()) return;
    std::string ids;
    for (const MuscleLinks& ex : exs) {
        if (!ids.empty()) ids += ',';
        ids += std::to_string(ex.idn);
    }
    SqlStatement statement(db(), "SELECT ex, ms, lvl, opt FROM exms WHERE ex IN (" + ids +
                                     ") ORDER BY ex, opt DESC, lvl, ms");
    const MuscleLinks* current = nullptr;
    while (statement.step()) {
        int exIdn = statement.columnInt(0);
        // Rows arrive grouped by ex, so the search runs only when the id changes: rows for 5, 5, 7
        // need two searches. Dropping ex from the ORDER BY would keep the result right per
        // exercise but repeat the search.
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
        // A link to a muscle that the model does not know is left out.
        if (!muscle) continue;
        current->muscles->push_back(
            std::make_shared<ExMs>(muscle, statement.columnInt(2), statement.columnInt(3)));
    }
}

// Inserts when ex.idn is 0 and updates that row otherwise. The order of texts and values must
// match the column lists of both statements. The UPDATE leaves uid alone, so a stored exercise
// keeps the uid it was created with.
bool KVModel::exSave(Exercise& ex) {
    SqlTransaction transaction(db());
    std::string texts = KVUtils::strQuoteForSQL(ex.name) + ", " + KVUtils::strQuoteForSQL(ex.names);
    std::string values = std::to_string(ex.exType) + ", " + std::to_string(ex.equipType) + ", " +
                         std::to_string(ex.useType) + ", " + std::to_string(ex.isoType) + ", " +
                         std::to_string(ex.dif) + ", " + flag(ex.media) + ", " +
                         std::to_string(ex.price) + ", " + flag(ex.logsets) + ", " +
                         std::to_string(ex.logvals) + ", " + std::to_string(ex.bdyPcnt) + ", " +
                         flag(ex.wgtx2) + ", " + KVUtils::strQuoteForSQL(ex.descr) + ", " +
                         KVUtils::strQuoteForSQL(ex.encodeConf());
    int idn = ex.idn;
    int uid = ex.uid;
    if (idn == 0) {
        // Starts as a failure, so the insert goes ahead only if the query clears it.
        int error = 1;
        int smallest = sqlInt("SELECT MIN(id) FROM exercise", 0, &error);
        if (error) return false;
        // New ids go downwards and stay below zero, which marks the exercise as custom. A smallest
        // id of -4 gives -5, and a smallest id of 12 gives min(0, 12) - 1 = -1.
        idn = std::min(0, smallest) - 1;
        if (uid == 0) uid = KVUtils::uidForDevice(deviceUid_, "ex");
        if (!sqlExecStatement("INSERT INTO exercise (id, uid, name, names, type, tweight, tuse, "
                              "tiso, diff, media, price, logsets, logvals, bdypcnt, wgtx2, descr, "
                              "conf) VALUES (" +
                              std::to_string(idn) + ", " + std::to_string(uid) + ", " + texts +
                              ", " + values + ")")) {
            return false;
        }
    } else if (!sqlExecStatement(
                   "UPDATE exercise SET (name, names, type, tweight, tuse, tiso, diff, media, "
                   "price, logsets, logvals, bdypcnt, wgtx2, descr, conf) = (" +
                   texts + ", " + values + ") WHERE id=" + std::to_string(idn))) {
        return false;
    }
    std::string exIdn = std::to_string(idn);
    // The links are rewritten as a whole, so a muscle removed from the exercise leaves no row
    // behind.
    if (!sqlExecStatement("DELETE FROM exms WHERE ex=" + exIdn)) return false;
    std::vector<std::string> rows;
    for (const auto& link : ex.muscles) {
        if (!link || !link->ms) continue;
        rows.push_back(exIdn + ", " + std::to_string(link->ms->idn) + ", " +
                       std::to_string(link->lvl) + ", " + std::to_string(link->opt));
    }
    if (!sqlExecBulkInsert("exms (ex, ms, lvl, opt)", rows) || !transaction.commit()) return false;
    // Set only after the commit. After a failed insert ex.idn is still 0, so another attempt
    // inserts again instead of updating a row that does not exist.
    ex.idn = idn;
    ex.uid = uid;
    return true;
}

// Deleting first leaves one row per exercise and measure, whether or not a goal was stored before.
// The range of stats is not checked here, but loadGoals ignores rows outside it.
bool KVModel::exSaveGoal(const MsrGoalStruct& goal, int exIdn, int stats) {
    SqlTransaction transaction(db());
    std::string where = " WHERE ex=" + std::to_string(exIdn) + " AND msr=" + std::to_string(stats);
    if (!sqlExecStatement("DELETE FROM exgoal" + where)) return false;
    if (!sqlExecStatement(
            "INSERT INTO exgoal (ex, msr, startval, startdt, shortval, shortdt, longval, longdt) "
            "VALUES (" +
            std::to_string(exIdn) + ", " + std::to_string(stats) + ", " + num(goal.startval) +
            ", " + dbTimeText(goal.startdt) + ", " + num(goal.shortval) + ", " +
            dbTimeText(goal.shortdt) + ", " + num(goal.longval) + ", " + dbTimeText(goal.longdt) +
            ")")) {
        return false;
    }
    return transaction.commit();
}

bool KVModel::exDelete(int exIdn) {
    std::string id = std::to_string(exIdn);
    // The listing and the existence checks run before the rows go, so that the files can follow
    // once the deletion is final.
    std::vector<std::string> files;
    for (int pic : picNumbersWithMain(exIdn)) {
        for (std::string& path : picFilesOf(exIdn, pic)) files.push_back(std::move(path));
    }
    SqlTransaction transaction(db());
    // The order matters. Sets carry no exercise id and are found through their move, so exlogset
    // must be cleared before exlog, and wset before wmove; the other way round the sets would stay
    // behind with nothing to find them by.
    const std::string statements[] = {
        "DELETE FROM exlogset WHERE EXISTS (SELECT 1 FROM exlog WHERE exlog.dt=exlogset.dt AND "
        "exlog.movenum=exlogset.movenum AND exlog.ex=" +
            id + ")",
        "DELETE FROM exlog WHERE ex=" + id,
        "DELETE FROM wset WHERE EXISTS (SELECT 1 FROM wmove WHERE wmove.wk=wset.wk AND "
        "wmove.daynum=wset.daynum AND wmove.num=wset.movenum AND wmove.ex=" +
            id + ")",
        "DELETE FROM wmove WHERE ex=" + id,
        "DELETE FROM exms WHERE ex=" + id,
        "DELETE FROM exfav WHERE ex=" + id,
        "DELETE FROM exgoal WHERE ex=" + id,
        "DELETE FROM exercise WHERE id=" + id,
    };
    for (const std::string& sql : statements) {
        if (!sqlExecStatement(sql)) return false;
    }
    // Runs after the exlog rows are gone, as only then does a session that held nothing but this
    // exercise show up as empty.
    if (!exlogDeleteStrayWkLogs() || !deleteExPicRecs(exIdn) || !deleteExMviRecs(exIdn) ||
        !dbProp("cmpexout", "1")) {
        return false;
    }
    // Registered before the commit so that it is in place when the commit happens. The error_code
    // overload keeps a file that cannot be removed from throwing, and the loop goes on to the next
    // one.
    afterCommit(db(), [files = std::move(files)] {
        std::error_code ec;
        for (const std::string& path : files) std::filesystem::remove(path, ec);
    });
    return transaction.commit();
}

// Removes each session header whose dt no longer has a move in exlog.
bool KVModel::exlogDeleteStrayWkLogs() {
    return sqlExecStatement(
        "DELETE FROM wklog WHERE NOT EXISTS (SELECT 1 FROM exlog WHERE exlog.dt=wklog.dt)");
}
