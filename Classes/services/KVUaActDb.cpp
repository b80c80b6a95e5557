#include "Classes/services/KVUaActDb.h"

#include <sqlite3.h>

#include <string>
#include <utility>

#include "Classes/data/SqlStatement.h"
#include "Platform/foundation/Log.h"

namespace {

void logUaPrepareFailure(sqlite3* db) {
    fnd::logMessage(std::string("UA db error: failed to prepare statement with message '") +
                    sqlite3_errmsg(db) + "'.");
}

}  // namespace

KVUaActDb::KVUaActDb(std::filesystem::path resourceDir)
    : path_(std::move(resourceDir) / "ua.db3") {}

bool KVUaActDb::openDb() {
    return db_.open(path_.string(), SqlConnection::kReadOnlyFlags);
}

void KVUaActDb::closeDb() {
    db_.close();
}

std::int32_t KVUaActDb::uaActIdnByExIdn(std::int32_t exIdn) {
    if (!db_.isOpen()) openDb();
    SqlStatement statement(db_.get(), "SELECT ua FROM kvua WHERE kv = ?",
                           SqlStatement::Report::Nothing);
    if (!statement.prepared()) {
        logUaPrepareFailure(db_.get());
        return kGenericType;
    }
    statement.bindInt(1, exIdn);
    return statement.step() ? statement.columnInt(0) : kGenericType;
}

std::shared_ptr<const KVUaAct> KVUaActDb::uaActByIdn(std::int32_t idn) {
    for (const auto& act : acts_)
        if (act->idn == idn) return act;
    if (!db_.isOpen()) openDb();
    SqlStatement statement(db_.get(),
                           "SELECT parent, haschildren, kv, name, iconlnk, met FROM act "
                           "WHERE id = ?",
                           SqlStatement::Report::Nothing);
    if (!statement.prepared()) {
        logUaPrepareFailure(db_.get());
        return nullptr;
    }
    statement.bindInt(1, idn);
    if (!statement.step()) return nullptr;
    auto act = std::make_shared<KVUaAct>();
    act->idn = idn;
    act->parentIdn = statement.columnInt(0);
    act->hasChildren = statement.columnInt(1) != 0;
    act->kv = statement.columnInt(2);
    act->name = statement.columnText(3);
    act->iconLnk = statement.columnText(4);
    act->mets = statement.columnText(5);
    acts_.push_back(act);
    return act;
}
