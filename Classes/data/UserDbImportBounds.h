#pragma once

#include <filesystem>
#include <optional>

// What a database from elsewhere (a received file, a restored backup) may hold that no person
// could have logged: a body measurement outside its plausible range, a logged set or move whose
// weight, repetitions, distance or time lie outside theirs, or text where a number belongs. Such
// rows are removed before the database becomes a user file, and counted so that the person is
// told; the rest of the file is taken as it is, but for the sessions that lost rows or figures:
// their moves' totals are worked out again from the sets kept, and their figures are reckoned
// as the log's store reckons every session it writes, when the file is first opened as a user
// file (with the profile it then has).
class UserDbImportBounds {
  public:
    UserDbImportBounds() = delete;

    // The property naming the sessions (their stored keys, between spaces) to be reckoned when
    // the file opens.
    static constexpr const char* kSessionsToReckon = "reckondts";

    // Removes the rows outside the plausible ranges, all in one transaction; the number removed,
    // or nullopt when the database could not be opened or written (it is then as it was).
    static std::optional<int> removeImplausible(const std::filesystem::path& database);
};
