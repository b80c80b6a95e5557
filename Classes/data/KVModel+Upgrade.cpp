#include <filesystem>

#include "Classes/data/DbUpgradeLadder.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/KVUtils.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"

namespace {

std::optional<std::string> fail(const std::string& reason) {
    fnd::logMessage("Error: database upgrade failed: " + reason);
    return reason;
}

}  // namespace

int KVModel::dbVersion() {
    std::optional<std::string> version = dbPropRead("version");
    if (!version) return 1;
    return dbPropInt("version");
}

std::string KVModel::updateScriptText(const std::string& name) const {
    return fnd::FileSystem::readFile(std::filesystem::path(pathRes_) / (name + ".txt"))
        .value_or(std::string());
}

void KVModel::executeUpdateScript(int n) {
    std::string script = updateScriptText("kvDbUpdateV" + std::to_string(n));
    if (!script.empty()) sqlExecScript(script);
}

void KVModel::executeScriptedUpdate(int n) {
    executeUpdateScript(n);
    dbProp("version", std::to_string(n));
}

std::optional<std::string> KVModel::updateDbIfNeeded() {
    const int version = dbVersion();
    if (version >= kDbVersion || !fileInfo_) return std::nullopt;
    const std::string userPath = fileInfo_->pathDb();
    const std::string tmpPath = (std::filesystem::path(fileInfo_->pathTmp()) / "tmp.db3").string();

    fnd::FileSystem::remove(tmpPath);
    if (upgradeFails(UpgradeStage::CopyToTmp) || !fnd::FileSystem::copyFile(userPath, tmpPath)) {
        return fail("File copy");
    }
    if (upgradeFails(UpgradeStage::SwitchToTmp) || !switchToDb(tmpPath)) {
        switchToDb(userPath);
        return fail("Db switching");
    }
    if (version < 4) {
        switchToDb(userPath);
        return fail("Db version is too old");
    }

    DbUpgradeLadder::run(*this, version);

    // The user's file is replaced by a rename of a fully written and synced file, so that at any
    // moment it is either the old database or the upgraded one, never missing or half written.
    // When that fails the work goes on in the user's own file, untouched and still at its old
    // version, and the next open upgrades it again: what is written meanwhile must not go to a
    // scratch copy that no one keeps.
    std::optional<std::string> upgraded = fnd::FileSystem::readFile(tmpPath);
    if (upgradeFails(UpgradeStage::ReplaceUserFile) || !upgraded ||
        !fnd::FileSystem::writeFileAtomically(userPath, *upgraded)) {
        switchToDb(userPath);
        return fail("File copy");
    }
    if (upgradeFails(UpgradeStage::SwitchBack) || !switchToDb(userPath)) {
        if (db()) switchToDb(std::string());
        return fail("Db switching");
    }
    return std::nullopt;
}
