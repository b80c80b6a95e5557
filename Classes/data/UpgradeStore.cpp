#include <filesystem>

#include "Classes/data/DbUpgradeLadder.h"
#include "Classes/data/UpgradeStore.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/KVUtils.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"

UpgradeStore::UpgradeStore(UserDb& db, ExerciseStore& exercises, MeasurementStore& measurements,
                           MaximumStore& maximums)
    : userDb_(db),
      db_(db.connection()),
      exercises_(exercises),
      measurements_(measurements),
      maximums_(maximums) {}

namespace {

std::optional<std::string> fail(const std::string& reason) {
    fnd::logMessage("Error: database upgrade failed: " + reason);
    return reason;
}

}  // namespace

int UpgradeStore::dbVersion() {
    std::optional<std::string> version = userDb_.dbPropRead("version");
    if (!version) return 1;
    return userDb_.dbPropInt("version");
}

std::string UpgradeStore::updateScriptText(const std::string& name) const {
    return fnd::FileSystem::readFile(std::filesystem::path(userDb_.pathRes()) / (name + ".txt"))
        .value_or(std::string());
}

void UpgradeStore::executeUpdateScript(int n) {
    std::string script = updateScriptText("kvDbUpdateV" + std::to_string(n));
    if (!script.empty()) userDb_.sqlExecScript(script);
}

void UpgradeStore::executeScriptedUpdate(int n) {
    executeUpdateScript(n);
    userDb_.dbProp("version", std::to_string(n));
}

std::optional<std::string> UpgradeStore::updateDbIfNeeded() {
    const int version = dbVersion();
    if (version >= kDbVersion || !userDb_.fileInfo()) return std::nullopt;
    const std::string userPath = userDb_.fileInfo()->pathDb();
    const std::string tmpPath =
        (std::filesystem::path(userDb_.fileInfo()->pathTmp()) / "tmp.db3").string();

    fnd::FileSystem::remove(tmpPath);
    if (upgradeFails(UpgradeStage::CopyToTmp) || !fnd::FileSystem::copyFile(userPath, tmpPath)) {
        return fail("File copy");
    }
    if (upgradeFails(UpgradeStage::SwitchToTmp) || !userDb_.switchToDb(tmpPath)) {
        userDb_.switchToDb(userPath);
        return fail("Db switching");
    }
    if (version < 4) {
        userDb_.switchToDb(userPath);
        return fail("Db version is too old");
    }

    DbUpgradeLadder::run({userDb_, *this, maximums_}, version);

    // The user's file is replaced by a rename of a fully written and synced file, so that at any
    // moment it is either the old database or the upgraded one, never missing or half written.
    // When that fails the work goes on in the user's own file, untouched and still at its old
    // version, and the next open upgrades it again: what is written meanwhile must not go to a
    // scratch copy that no one keeps.
    std::optional<std::string> upgraded = fnd::FileSystem::readFile(tmpPath);
    if (upgradeFails(UpgradeStage::ReplaceUserFile) || !upgraded ||
        !fnd::FileSystem::writeFileAtomically(userPath, *upgraded)) {
        userDb_.switchToDb(userPath);
        return fail("File copy");
    }
    if (upgradeFails(UpgradeStage::SwitchBack) || !userDb_.switchToDb(userPath)) {
        if (db_.get()) userDb_.switchToDb(std::string());
        return fail("Db switching");
    }
    return std::nullopt;
}
