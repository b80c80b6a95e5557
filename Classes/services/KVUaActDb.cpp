/*
 * Looks up activity types in the resource database, opening it when a lookup finds it closed, and
 * keeps each record it has read.
 */
#include "Classes/services/KVUaActDb.h"

#include <utility>

#include "Classes/data/KVModel.h"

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
    return KVModel::uaActIdnForEx(db_.get(), exIdn).value_or(kGenericType);
}

std::shared_ptr<const KVUaAct> KVUaActDb::uaActByIdn(std::int32_t idn) {
    // Kept records are searched before the database is touched, so they can be had even after
    // closeDb().
    for (const auto& act : acts_)
        if (act->idn == idn) return act;
    if (!db_.isOpen()) openDb();
    std::optional<KVModel::UaActRow> row = KVModel::uaActRow(db_.get(), idn);
    // A missing type is not remembered; asking for it again queries the database again.
    if (!row) return nullptr;
    auto act = std::make_shared<KVUaAct>();
    act->idn = idn;
    act->parentIdn = row->parentIdn;
    act->hasChildren = row->hasChildren;
    act->kv = row->kv;
    act->name = std::move(row->name);
    act->iconLnk = std::move(row->iconLnk);
    act->mets = std::move(row->mets);
    acts_.push_back(act);
    return act;
}
