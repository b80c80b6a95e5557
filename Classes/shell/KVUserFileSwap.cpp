#include "Classes/shell/KVUserFileSwap.h"

#include <sqlite3.h>

#include <array>
#include <fstream>
#include <string>

#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"

namespace {

constexpr std::array<const char*, 5> kSwapUserTables = {"dbprops", "exercise", "exlog", "workout",
                                                        "msr"};

bool swapHasSqliteHeader(const std::filesystem::path& path) {
    static constexpr char kHeader[] = "SQLite format 3";
    std::ifstream in(path, std::ios::binary);
    std::array<char, sizeof kHeader> head{};
    return in.read(head.data(), head.size()) &&
           std::string(head.data(), head.size()) == std::string(kHeader, sizeof kHeader);
}

std::string swapFirstText(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (column != nullptr) text = column;
    }
    sqlite3_finalize(st);
    return text;
}

}  // namespace

KVUserFileSwap::KVUserFileSwap()
    : KVUserFileSwap(
          [](const Path& from, const Path& to) { return fnd::FileSystem::move(from, to); },
          [](const Path& folder) { return databaseIsSound(folder / "kv.db3", false); }) {}

KVUserFileSwap::KVUserFileSwap(Move move, Check check)
    : move_(std::move(move)), check_(std::move(check)) {}

bool KVUserFileSwap::databaseIsSound(const Path& database, bool userTables) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(database, ec) || !swapHasSqliteHeader(database))
        return false;
    sqlite3* db = nullptr;
    bool sound = false;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sound = swapFirstText(db, "PRAGMA integrity_check") == "ok";
        for (const char* table : kSwapUserTables) {
            if (!sound || !userTables) break;
            sound = swapFirstText(db, std::string("SELECT name FROM sqlite_master WHERE "
                                                  "type='table' AND name='") +
                                          table + "'") == table;
        }
    }
    sqlite3_close(db);
    return sound;
}

bool KVUserFileSwap::replace(const Path& source, const Path& target) const {
    Path aside = target;
    aside += ".old";
    fnd::FileSystem::remove(aside);
    const bool hadTarget = fnd::FileSystem::exists(target);
    if (hadTarget && !move_(target, aside)) {
        fnd::logMessage("A user file could not be moved aside: " + target.string());
        return false;
    }
    bool placed = move_(source, target);
    if (placed && !check_(target)) {
        fnd::logMessage("A user file moved into place does not open: " + target.string());
        placed = false;
        if (!move_(target, source)) fnd::FileSystem::remove(target);
    }
    if (!placed) {
        if (hadTarget && !move_(aside, target))
            fnd::logMessage("A user file could not be moved back: " + aside.string());
        return false;
    }
    fnd::FileSystem::remove(aside);
    return true;
}
