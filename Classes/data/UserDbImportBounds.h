#pragma once

#include <filesystem>
#include <optional>
#include <string>

// What a database from elsewhere (a received file, a restored backup) may hold that no person
// could have logged: a body measurement outside its plausible range, a logged set or move whose
// weight, repetitions, distance or time lie outside theirs, or text where a number belongs. Such
// rows are removed before the database becomes a user file, and counted so that the person is
// told; the rest of the file is taken as it is, but for the sessions that lost rows or figures:
// their moves' totals are worked out again from the sets kept, and their figures are reckoned
// as the log's store reckons every session it writes, when the file is first opened as a user
// file (with the profile it then has). A session whose every move was left out is left out
// whole, unless it keeps a note, a heart-rate recording or a route; a session that came without
// moves is kept as it came.
class UserDbImportBounds {
  public:
    UserDbImportBounds() = delete;

    // The property naming the sessions (their stored keys, between spaces) to be reckoned when
    // the file opens.
    static constexpr const char* kSessionsToReckon = "reckondts";

    // What was left out: every row and session figure (`values`), the moves among them, and the
    // sessions left without a move and so left out too.
    struct LeftOut {
        int values = 0;
        int moves = 0;
        int sessions = 0;
        bool operator==(const LeftOut&) const = default;
    };

    // Removes the rows outside the plausible ranges, all in one transaction; what was left out,
    // or nullopt when the database could not be opened or written (it is then as it was).
    static std::optional<LeftOut> removeImplausible(const std::filesystem::path& database);
    // What the person is told: the values left out, the moves among them and the sessions left
    // out with them, each where there are some; empty when nothing was left out.
    static std::string leftOutText(const LeftOut& leftOut);
};
