/*
 * Builds a store afresh on each call: the folder is emptied, the bundled file copied in and the
 * rows added through one prepared statement, which the callback binds and steps for each session.
 * The database is closed before the path is returned.
 */
#include "bench/SensorStoreFixture.h"

namespace sensorbench {

std::filesystem::path makeStore(const std::string& folder, const std::string& file,
                                const char* insertSql, std::initializer_list<int> weekdays,
                                bool tenYears,
                                const std::function<void(sqlite3_stmt*, double)>& addSession) {
    const auto path = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    std::filesystem::copy_file(std::filesystem::path(KV_BUNDLE_DIR) / file, path / file);
    sqlite3* db = nullptr;
    sqlite3_open((path / file).string().c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, insertSql, -1, &insert, nullptr);
    if (tenYears) {
        // Week 1 with weekday 2 starts at 410000000 + 604800 + 172800 = 410777600. kLoaded is week
        // 260 with weekday 1, so `weekdays` must contain 1 for the ten years to include it.
        for (int w = 0; w < kWeeks; ++w)
            for (int d : weekdays) addSession(insert, kFirstSession + w * kWeek + d * 86400);
    } else {
        addSession(insert, kLoaded);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

}  // namespace sensorbench
