#include <filesystem>

#include "Classes/data/DbUpgradeLadder.h"
#include "Classes/data/UpgradeStore.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/KVUtils.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"

UpgradeStore::UpgradeStore(UserDb& db, ExerciseStore& exercises, MeasurementStore& measurements,
                           MaximumStore& maximums)
    : kv_(db),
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
    std::optional<std::string> version = kv_.dbPropRead("version");
    if (!version) return 1;
    return kv_.dbPropInt("version");
}

std::string UpgradeStore::updateScriptText(const std::string& name) const {
    return fnd::FileSystem::readFile(std::filesystem::path(kv_.pathRes()) / (name + ".txt"))
        .value_or(std::string());
}

void UpgradeStore::executeUpdateScript(int n) {
    std::string script = updateScriptText("kvDbUpdateV" + std::to_string(n));
    if (!script.empty()) kv_.sqlExecScript(script);
}

void UpgradeStore::executeScriptedUpdate(int n) {
    executeUpdateScript(n);
    kv_.dbProp("version", std::to_string(n));
}

std::optional<std::string> UpgradeStore::updateDbIfNeeded() {
    const int version = dbVersion();
    if (version >= kDbVersion || !kv_.fileInfo()) return std::nullopt;
    const std::string userPath = kv_.fileInfo()->pathDb();
    const std::string tmpPath =
        (std::filesystem::path(kv_.fileInfo()->pathTmp()) / "tmp.db3").string();

    fnd::FileSystem::remove(tmpPath);
    if (upgradeFails(UpgradeStage::CopyToTmp) || !fnd::FileSystem::copyFile(userPath, tmpPath)) {
        return fail("File copy");
    }
    if (upgradeFails(UpgradeStage::SwitchToTmp) || !kv_.switchToDb(tmpPath)) {
        kv_.switchToDb(userPath);
        return fail("Db switching");
    }
    if (version < 4) {
        kv_.switchToDb(userPath);
        return fail("Db version is too old");
    }

    DbUpgradeLadder::run({kv_, *this, maximums_}, version);

    // The user's file is replaced by a rename of a fully written and synced file, so that at any
    // moment it is either the old database or the upgraded one, never missing or half written.
    // When that fails the work goes on in the user's own file, untouched and still at its old
    // version, and the next open upgrades it again: what is written meanwhile must not go to a
    // scratch copy that no one keeps.
    std::optional<std::string> upgraded = fnd::FileSystem::readFile(tmpPath);
    if (upgradeFails(UpgradeStage::ReplaceUserFile) || !upgraded ||
        !fnd::FileSystem::writeFileAtomically(userPath, *upgraded)) {
        kv_.switchToDb(userPath);
        return fail("File copy");
    }
    if (upgradeFails(UpgradeStage::SwitchBack) || !kv_.switchToDb(userPath)) {
        if (db_.get()) kv_.switchToDb(std::string());
        return fail("Db switching");
    }
    return std::nullopt;
}
