#pragma once

#include <filesystem>

// Whether a database that comes from elsewhere (a received file, a file found in the documents
// folder) may become a user file. It is read only: nothing stored in it runs.
class UserDbCheck {
  public:
    enum class Verdict {
        // SQLite reads it whole, its version is one the upgrade knows and its schema is the
        // template's.
        Usable,
        // Not a database SQLite reads whole.
        Unreadable,
        // Its version is above this program's.
        Newer,
        // Readable, but its version is below what the upgrade starts from, or its tables or
        // columns differ from the template's, or it holds a trigger, view, index or other object
        // the template does not make, whatever its name (only the tables and key indexes SQLite
        // makes itself may come and go).
        Damaged,
    };

    UserDbCheck() = delete;

    // A database SQLite reads whole: the SQLite header, "ok" from the integrity check and, with
    // `userTables`, the tables every user file has.
    static bool isSound(const std::filesystem::path& database, bool userTables);

    // `templateDb`: the template every user file is made from. The upgrade changes no schema,
    // so a file of any version it knows has the template's schema.
    static Verdict check(const std::filesystem::path& database,
                         const std::filesystem::path& templateDb);
};
