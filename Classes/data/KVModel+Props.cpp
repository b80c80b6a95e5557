#include <sqlite3.h>

#include <cstdlib>

#include "Classes/data/KVModel.h"
#include "Classes/data/SqlConnection.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/KVUtils.h"

namespace {

int propInt(const std::optional<std::string>& value) {
    return value ? std::atoi(value->c_str()) : 0;
}

void removeAll(std::string& text, const std::string& what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
        text.erase(at, what.size());
    }
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
        text.replace(at, what.size(), with);
        at += with.size();
    }
}

}  // namespace

std::optional<std::string> KVModel::dbPropRead(const std::string& name, sqlite3* db,
                                               bool readCache) {
    // The cache mirrors the current user database only; reads of other files must not leak into
    // it.
    bool cacheable = db == this->db();
    if (readCache && cacheable) {
        auto cached = dbPropCache_.find(name);
        if (cached != dbPropCache_.end()) return cached->second;
    }
    std::optional<std::string> value;
    SqlStatement statement(db, "SELECT value FROM dbprops WHERE name=?");
    if (statement.prepared()) {
        statement.bindText(1, name);
        if (statement.step()) value = statement.columnText(0);
    }
    if (cacheable) {
        // What a transaction shows is not final until it commits: leave it to the next read.
        if (value && sqlite3_get_autocommit(db)) {
            dbPropCache_[name] = *value;
        } else {
            dbPropCache_.erase(name);
        }
    }
    return value;
}

std::optional<std::string> KVModel::dbPropRead(const std::string& name) {
    return dbPropRead(name, db(), true);
}

bool KVModel::dbProp(const std::string& name, const std::string& value, sqlite3* db,
                     bool readCache) {
    bool cacheable = db == this->db();
    if (readCache && cacheable) {
        auto cached = dbPropCache_.find(name);
        if (cached != dbPropCache_.end() && cached->second == value) return true;
    }
    bool exists = false;
    {
        SqlStatement count(db, "SELECT COUNT(*) FROM dbprops WHERE name=?");
        count.bindAll(name);
        exists = count.step() && count.columnInt(0) != 0;
    }
    SqlTransaction transaction(db);
    if (exists ? !execIn(db, "UPDATE dbprops SET value=? WHERE name=?", value, name)
               : !execIn(db, "INSERT INTO dbprops (name, value) VALUES (?,?)", name, value)) {
        return false;
    }
    int own = transaction.own();
    if (!transaction.commit()) return false;
    if (cacheable) {
        // Inside a caller's transaction the value is not final until that caller commits; the
        // next read asks the database, which answers for the transaction's outcome.
        if (own) {
            dbPropCache_[name] = value;
        } else {
            dbPropCache_.erase(name);
        }
    }
    return true;
}

bool KVModel::dbProp(const std::string& name, const std::string& value) {
    return dbProp(name, value, db(), true);
}

int KVModel::dbPropInt(const std::string& name) {
    return propInt(dbPropRead(name));
}

bool KVModel::shouldShowMsg(int msg) {
    std::optional<std::string> value = dbPropRead("MSG" + std::to_string(msg));
    if (!value || value->empty()) return true;
    return propInt(value) == 1;
}

bool KVModel::setMsg(int msg, bool on) {
    return dbProp("MSG" + std::to_string(msg), on ? "1" : "0");
}

void KVModel::dbPropDeleteSecurely(const std::string& name) {
    // (The pragma answers its value as a row, hence sqlInt.)
    const int secureDelete = sqlInt("PRAGMA secure_delete", 0);
    sqlInt("PRAGMA secure_delete=1", 0);
    exec("DELETE FROM dbprops WHERE name=?", name);
    // The pragma takes no parameter: the setting goes back by its name.
    constexpr const char* kSettings[] = {"PRAGMA secure_delete=0", "PRAGMA secure_delete=1",
                                         "PRAGMA secure_delete=FAST"};
    sqlInt(kSettings[secureDelete >= 0 && secureDelete <= 2 ? secureDelete : 0], 0);
    // Read past the cache, which forgets a row that is gone.
    dbPropRead(name, db(), false);
}

std::optional<std::string> KVModel::tipForType(int type, int& lastTipInd, bool increment) {
    SqlConnection strings;
    if (!strings.open(pathDbStr_, SqlConnection::kReadOnlyFlags)) return std::nullopt;
    std::string table = type == 0 ? "ftip" : "mtip";
    if (increment) {
        int count = sqlInt("SELECT COUNT(*) FROM " + table, 0, nullptr, strings.get());
        lastTipInd = lastTipInd + 1 < count ? lastTipInd + 1 : 0;
    }
    std::string tip;
    {
        SqlStatement statement(strings.get(), "SELECT tip FROM " + table + " WHERE id=?");
        if (statement.prepared()) {
            statement.bindInt(1, lastTipInd + 1);
            if (statement.step()) tip = statement.columnText(0);
        }
    }
    for (const char* tag : {"<b>", "</b>", "<i>", "</i>"}) removeAll(tip, tag);
    replaceAll(tip, "<br>", "\n");
    strings.close();
    return tip;
}
