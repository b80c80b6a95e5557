#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "Classes/data/SqlConnection.h"
#include "Classes/services/KVUaAct.h"

// Under Armour's activity types from the resource database "ua.db3", which the application only
// reads: the type an exercise is exported as, and the record of an imported workout's type. The
// database opens on the first lookup and stays open; a failed open is logged and tried again by
// the next lookup, and no failure is fatal. Main thread only.
class KVUaActDb {
  public:
    // The generic type: an exercise the database names no type for.
    static constexpr std::int32_t kGenericType = 2;

    explicit KVUaActDb(std::filesystem::path resourceDir);

    // The activity type an exercise is exported as; kGenericType when the database names none.
    std::int32_t uaActIdnByExIdn(std::int32_t exIdn);
    // The record of an activity type, read once and then kept; null when there is none.
    std::shared_ptr<const KVUaAct> uaActByIdn(std::int32_t idn);

    bool openDb();
    void closeDb();

  private:
    std::filesystem::path path_;
    SqlConnection db_;
    // In the order read.
    std::vector<std::shared_ptr<const KVUaAct>> acts_;
};
