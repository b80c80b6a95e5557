#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

// Ten years of recorded workouts in one of the sensor stores ("gps.db3", "kvhr.db3"), beside a
// store holding only the session the benchmarks load.
namespace sensorbench {

constexpr double kFirstSession = 410000000;  // 2013-12-29
constexpr double kWeek = 7 * 86400;
constexpr int kWeeks = 52 * 10;
// The session loaded: in the middle of the ten years.
constexpr double kLoaded = kFirstSession + (kWeeks / 2) * kWeek + 86400;

// A documents folder under the temporary folder named `folder`, with the bundle's empty `file`
// filled in one transaction: `addSession` binds and steps `insertSql` for the rows of a session
// starting at its time, for each of `weekdays` of the ten years, or only for kLoaded.
std::filesystem::path makeStore(const std::string& folder, const std::string& file,
                                const char* insertSql, std::initializer_list<int> weekdays,
                                bool tenYears,
                                const std::function<void(sqlite3_stmt*, double)>& addSession);

}  // namespace sensorbench
