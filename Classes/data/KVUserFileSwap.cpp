/*
 * Swaps a prepared folder into a target path by whole-folder moves, parking the replaced folder
 * beside it under an added suffix until the newcomer has passed the check. The folders on disk are
 * the sole record of progress: recover tells from them where an interrupted replace stopped.
 * Settle a target with recover before replacing it again, because replace begins by deleting
 * whatever stands aside.
 */
#include "Classes/data/KVUserFileSwap.h"

#include <string>

#include "Classes/data/UserDbCheck.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"

KVUserFileSwap::KVUserFileSwap()
    : KVUserFileSwap(
          [](const Path& from, const Path& to) { return fnd::FileSystem::move(from, to); },
          [](const Path& folder) { return UserDbCheck::isSound(folder / "kv.db3", false); }) {}

KVUserFileSwap::KVUserFileSwap(Move move, Check check)
    : move_(std::move(move)), check_(std::move(check)) {}

namespace {

constexpr const char* kAsideSuffix = ".old";

KVUserFileSwap::Path swapAside(const KVUserFileSwap::Path& target) {
    KVUserFileSwap::Path aside = target;
    // Appends to the last path component, so "U0" gives its sibling "U0.old"; /= would name a
    // folder inside the target.
    aside += kAsideSuffix;
    return aside;
}

}  // namespace

bool KVUserFileSwap::replace(const Path& source, const Path& target) const {
    const Path aside = swapAside(target);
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
        // The target path must be free before the old folder can return, so a newcomer that cannot
        // go back to its source is deleted.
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

bool KVUserFileSwap::isAside(const std::string& name) {
    const std::string suffix = kAsideSuffix;
    // The 2 stands for a letter and at least one digit: "U0.old" has 6 characters and passes,
    // "U.old" has 5 and does not.
    if (name.size() < suffix.size() + 2 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string folder = name.substr(0, name.size() - suffix.size());
    return (folder.front() == 'U' || folder.front() == 'G') &&
           folder.find_first_not_of("0123456789", 1) == std::string::npos;
}

bool KVUserFileSwap::recover(const Path& target) const {
    const Path aside = swapAside(target);
    if (!fnd::FileSystem::isFolder(aside)) return true;
    // Both folders present means the run stopped after the new one was moved in, so the check
    // decides which of them stays.
    if (fnd::FileSystem::exists(target) && check_(target)) {
        fnd::logMessage("A replace left half done is finished: " + target.string());
        return fnd::FileSystem::remove(aside);
    }
    fnd::logMessage("A replace left half done is undone: " + target.string());
    Path broken = target;
    broken += ".broken";
    // The unusable target is parked rather than deleted, so that it can be put back if the old
    // folder cannot be moved in.
    if (fnd::FileSystem::exists(target) && !move_(target, broken)) return false;
    if (!move_(aside, target)) {
        if (fnd::FileSystem::exists(broken)) move_(broken, target);
        return false;
    }
    fnd::FileSystem::remove(broken);
    return true;
}
