/*
 * Replaces a user file in steps that can be undone: the target is moved aside, the source is moved
 * in and checked, and the old one is removed only after the check passes. Moving and checking are
 * functions given to the constructor; the default ones use the file system and test the database
 * inside the folder.
 */
#include "Classes/shell/KVUserFileSwap.h"

#include <string>

#include "Classes/data/KVModel.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"

KVUserFileSwap::KVUserFileSwap()
    : KVUserFileSwap(
          [](const Path& from, const Path& to) { return fnd::FileSystem::move(from, to); },
          [](const Path& folder) { return databaseIsSound(folder / "kv.db3", false); }) {}

KVUserFileSwap::KVUserFileSwap(Move move, Check check)
    : move_(std::move(move)), check_(std::move(check)) {}

bool KVUserFileSwap::databaseIsSound(const Path& database, bool userTables) {
    return KVModel::dbFileIsSound(database, userTables);
}

bool KVUserFileSwap::replace(const Path& source, const Path& target) const {
    Path aside = target;
    // Appends to the last name and adds no path level: "f1" becomes its sibling "f1.old".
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
        // The rejected file goes back to its source, or is removed if it cannot, to free the
        // target's path for the old one.
        if (!move_(target, source)) fnd::FileSystem::remove(target);
    }
    if (!placed) {
        // Without an earlier target there is nothing to restore, and only the failure is reported.
        if (hadTarget && !move_(aside, target))
            fnd::logMessage("A user file could not be moved back: " + aside.string());
        return false;
    }
    fnd::FileSystem::remove(aside);
    return true;
}
