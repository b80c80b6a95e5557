/*
 * Compares the user database with what the app expects and repairs its stored data: language,
 * logged values, exms rows and picture digests. The two checks read the file through a read-only
 * connection of their own, while the repairs write to the open database. Each repair first looks
 * for work to do and leaves the data alone when it finds none. Rows to be repaired are collected
 * before writing starts, so no read is still open on a table while it changes.
 */
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "Classes/data/DbTime.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/LocalizeSql.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/SqlBulkInsert.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UpgradeStore.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/OrmLimit.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileSystem.h"

namespace {

// The digest of a file's bytes; a missing or empty file has none.
std::string fileDigest(const std::string& path) {
    std::optional<std::string> bytes = fnd::FileSystem::readFile(path);
    if (!bytes || bytes->empty()) return "";
    return KVUtils::md5ForData(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

// A missing property reads as 0, and so does a text that does not start with a number; "12x" reads
// as 12.
int propNumber(const std::optional<std::string>& value) {
    return value ? std::atoi(value->c_str()) : 0;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

}  // namespace

std::string UpgradeStore::interfaceLanguage() {
    return fnd::Bundle::main().localizedString("lang");
}

// True when the stored version is missing or too old, the language differs, or the repetition
// limit differs from the current setting. A database that cannot be opened asks for no update.
bool UpgradeStore::needUpdateDb_Lang_OrmReps() {
    if (!userDb_.fileInfo()) return false;
    SqlConnection peek;
    if (!peek.open(userDb_.fileInfo()->pathDb(), SqlConnection::kReadOnlyFlags)) return false;
    std::optional<std::string> lang = userDb_.dbPropRead("lang", peek.get(), false);
    int ormReps = propNumber(userDb_.dbPropRead("1rmmaxrep", peek.get(), false));
    std::optional<std::string> version = userDb_.dbPropRead("version", peek.get(), false);
    if (!version || propNumber(version) < kDbVersion) return true;
    if (!lang || *lang != interfaceLanguage()) return true;
    // A stored limit of 0, or none at all, stands for the default, so such a database needs an
    // update only when the current setting is not the default.
    return (ormReps == 0 ? kOrmMaxRepsDefault : ormReps) != userDb_.ormMaxReps();
}

// The version test of `needUpdateDb_Lang_OrmReps` alone: a changed language or repetition limit
// does not count here.
bool UpgradeStore::dbVersionOutdated() {
    if (!userDb_.fileInfo()) return false;
    SqlConnection peek;
    if (!peek.open(userDb_.fileInfo()->pathDb(), SqlConnection::kReadOnlyFlags)) return false;
    std::optional<std::string> version = userDb_.dbPropRead("version", peek.get(), false);
    return !version || propNumber(version) < kDbVersion;
}

void UpgradeStore::localizeDbIfNeeded() {
    const std::string language = interfaceLanguage();
    // A database without a stored language compares unequal, so it is localized too.
    if (userDb_.dbPropRead("lang") == language) return;
    {
        // The block finalizes the ATTACH statement before the transaction begins.
        SqlStatement attach(db_.get(), "ATTACH ? AS dbstr");
        if (!attach.prepared()) return;
        attach.bindText(1, userDb_.pathDbStr());
        if (!attach.execute()) return;
    }
    int own = beginTransaction(db_.get());
    bool ok = true;
    // The call stands before `&& ok` so that the remaining statements still run after a failure;
    // one failure is enough to reject them all below.
    for (const char* sql : localizesql::kStatements) ok = userDb_.sqlExecStatement(sql) && ok;
    // The language is stored in the same transaction as the texts, and only if every statement
    // succeeded, so a failed run is tried again next time.
    ok = ok && userDb_.dbProp("lang", language);
    if (ok) {
        commitTransaction(db_.get(), own);
    } else {
        rollbackTransaction(db_.get(), own);
        userDb_.dbPropForget("lang");
    }
    // Comes after the transaction has ended, because the engine refuses to detach a database that
    // a transaction is still using.
    userDb_.sqlExecStatement("DETACH dbstr");
}

// Sets to 0 the values that one exercise, named by a stored property, does not log according to
// its mask. Returns whether updates were run, not whether they changed any rows.
bool UpgradeStore::enforceExLogValsIfNeeded() {
    int exId = propNumber(userDb_.dbPropRead("exvalsdrtex"));
    if (exId == 0) return false;
    double fromDate = toDbTime(std::atof(userDb_.dbPropRead("exvalsdrtdt").value_or("0").c_str()));
    int mask = userDb_.queryInt("SELECT logvals FROM exercise WHERE id = ?", 0, exId);
    // With no bits set, every column below would be zeroed. Returning here also leaves both
    // properties in place, so the request stays pending.
    if (mask == 0) return false;

    // One quantity: its mask bits, its column in wmove and exlog, and its column in wset and
    // exlogset. A null `move` leaves it out of the first two tables.
    struct Column {
        int bits;
        const char* move;
        const char* set;
    };
    constexpr Column kColumns[] = {
        {LogVal::AnyWeight, "ttlwgt", "weight"},
        {LogVal::Reps, "ttlrep", "reps"},
        {LogVal::Distance, "ttldst", "dst"},
        {LogVal::Time, "ttltm", "tm"},
        {128, "ttlcal", "cal"},
        {256, "hravg", "hravg"},
        {512, "hrmax", "hrmax"},
        {1024, "angle", "angle"},
        {4, nullptr, "rest"},
    };
    std::vector<std::string> moveCols;
    std::vector<std::string> setCols;
    for (const Column& column : kColumns) {
        // Any shared bit keeps the column. With a mask of 640 (128 + 512), 640 & 128 is not 0, so
        // ttlcal and cal stay, while 640 & 256 is 0, so hravg is zeroed.
        if (mask & column.bits) continue;
        if (column.move) moveCols.push_back(std::string(column.move) + " = 0");
        setCols.push_back(std::string(column.set) + " = 0");
    }

    const std::int64_t date = sqlWhole(fromDate);
    bool ran = false;
    if (!moveCols.empty()) {
        userDb_.exec("UPDATE wmove SET " + joined(moveCols) + " WHERE ex = ?", exId);
        // The rows in wmove change whatever their age, but the dated log changes only from the
        // given date on, and not at all when that date is 0.
        if (fromDate != 0) {
            userDb_.exec("UPDATE exlog SET " + joined(moveCols) + " WHERE ex = ? AND dt >= ?", exId,
                         date);
        }
        ran = true;
    }
    if (!setCols.empty()) {
        // The exercise of a set is found through its wmove row, matched by wk, daynum and movement
        // number.
        userDb_.exec("UPDATE wset SET " + joined(setCols) +
                         " WHERE EXISTS (SELECT 1 FROM wmove m WHERE m.wk = wset.wk AND m.daynum = "
                         "wset.daynum AND m.num = wset.movenum AND m.ex = ?)",
                     exId);
        if (fromDate != 0) {
            userDb_.exec(
                "UPDATE exlogset SET " + joined(setCols) +
                    " WHERE dt >= ? AND EXISTS (SELECT 1 FROM exlog m WHERE m.dt = exlogset.dt "
                    "AND m.movenum = exlogset.movenum AND m.ex = ?)",
                date, exId);
        }
        ran = true;
    }
    userDb_.dbProp("exvalsdrtex", "");
    userDb_.dbProp("exvalsdrtdt", "");
    return ran;
}

// Gives exercises that have no exms rows the ones that the bundled kv.db3 holds for them. An
// exercise unknown to that file gains nothing and is looked up again on the next call.
void UpgradeStore::restoreExMsIfNeeded() {
    std::vector<int> ids;
    {
        SqlStatement rows(db_.get(),
                          "SELECT id FROM exercise WHERE id > 0 AND id NOT IN (416, 417, 418) "
                          "AND NOT EXISTS (SELECT 1 FROM exms WHERE exms.ex = exercise.id)");
        while (rows.step()) ids.push_back(rows.columnInt(0));
    }
    if (ids.empty()) return;
    std::vector<std::vector<SqlValue>> links;
    {
        SqlConnection tmpl;
        if (!tmpl.open((std::filesystem::path(userDb_.pathRes()) / "kv.db3").string(),
                       SqlConnection::kReadOnlyFlags)) {
            return;
        }
        SqlStatement rows(tmpl.get(), "SELECT ex, ms, lvl, opt FROM exms WHERE ex IN (" +
                                          sqlParameters(ids.size()) + ") ORDER BY ex");
        rows.bindList(sqlInts(ids));
        while (rows.step()) {
            links.push_back({rows.columnInt64(0), rows.columnInt64(1), rows.columnInt64(2),
                             rows.columnInt64(3)});
        }
    }
    // 301 rows of 4 columns make 1204 values per statement; 700 links go in as batches of 301, 301
    // and 98.
    constexpr size_t kRowsPerStatement = 301;
    SqlTransaction transaction(db_.get());
    // A batch that fails is reported; the later batches still go in.
    for (size_t start = 0; start < links.size(); start += kRowsPerStatement) {
        SqlBulkInsert insert(db_, "INSERT INTO exms (ex, ms, lvl, opt)", 4, kRowsPerStatement);
        for (size_t i = start; i < links.size() && i < start + kRowsPerStatement; ++i) {
            insert.add(std::move(links[i]));
        }
        insert.finish();
    }
    transaction.commit();
}

// Fills in missing picture digests in two passes, each with its own transaction, so a failure in
// the second leaves the first committed. The files are read before the transaction opens, which
// keeps slow disk work out of it.
void UpgradeStore::calcPicsMD5() {
    // The key of a row and its new digest: ex and pic for expic, or id and an unused 0 for msrpic.
    struct Digest {
        int first;
        int second;
        std::string md5;
    };
    std::vector<Digest> exPics;
    {
        SqlStatement rows(db_.get(), "SELECT ex, pic FROM expic WHERE md5 IS NULL OR md5 = ''");
        while (rows.step()) exPics.push_back({rows.columnInt(0), rows.columnInt(1), ""});
    }
    for (Digest& d : exPics) {
        // The separator keeps the result from being empty even when neither file can be read, so
        // the row is not selected again.
        d.md5 = fileDigest(exercises_.exCustPicFileSml(d.first, d.second)) + "_" +
                fileDigest(exercises_.exCustPicFile(d.first, d.second));
    }
    if (!exPics.empty()) {
        SqlTransaction transaction(db_.get());
        for (const Digest& d : exPics) {
            SqlStatement update(db_.get(), "UPDATE expic SET md5 = ? WHERE ex = ? AND pic = ?");
            update.bindText(1, d.md5);
            update.bindInt(2, d.first);
            update.bindInt(3, d.second);
            update.execute();
        }
        transaction.commit();
    }

    std::vector<Digest> msrPics;
    {
        SqlStatement rows(db_.get(), "SELECT id FROM msrpic WHERE md5 IS NULL OR md5 = ''");
        while (rows.step()) msrPics.push_back({rows.columnInt(0), 0, ""});
    }
    for (Digest& d : msrPics) {
        d.md5 = fileDigest(measurements_.msrPicFileSml(d.first)) + "_" +
                fileDigest(measurements_.msrPicFile(d.first));
    }
    if (!msrPics.empty()) {
        SqlTransaction transaction(db_.get());
        for (const Digest& d : msrPics) {
            SqlStatement update(db_.get(), "UPDATE msrpic SET md5 = ? WHERE id = ?");
            update.bindText(1, d.md5);
            update.bindInt(2, d.first);
            update.execute();
        }
        transaction.commit();
    }
}
