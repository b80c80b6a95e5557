#include "Classes/server/KVServerLogin.h"

#include "Classes/context/KVPrefs.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/SecretStore.h"

namespace {

constexpr const char* kOldPasswordProp = "srvpsw";

}  // namespace

KVServerLogin::KVServerLogin(KVModel& kv) : KVServerLogin(kv, fnd::SecretStore::current()) {}

KVServerLogin::KVServerLogin(KVModel& kv, fnd::SecretStore& secrets)
    : kv_(kv), secrets_(secrets), name_(secretName(kv.fileInfo() ? kv.fileInfo()->idn() : 0)) {}

std::string KVServerLogin::secretName(int fileId) {
    return std::string(kOldPasswordProp) + ":" + KVFileInfo::folderName(fileId);
}

std::string KVServerLogin::login() const {
    return kv_.dbPropRead("srvlogin").value_or("");
}

std::string KVServerLogin::email() const {
    return kv_.dbPropRead("srvemail").value_or("");
}

std::string KVServerLogin::password() const {
    moveOldPassword();
    return secrets_.get(name_).value_or("");
}

void KVServerLogin::moveOldPassword() const {
    const auto old = kv_.dbPropRead(kOldPasswordProp);
    if (!old) return;
    // The row goes only once the store holds the password: nothing is lost on a failed write.
    if (!old->empty() && !secrets_.set(name_, *old)) {
        fnd::logMessage("The server password could not be moved into the secret store.");
        return;
    }
    removeOldPassword();
}

void KVServerLogin::settleOldPassword() const {
    const bool own = kv_.fileInfo() && kv_.fileInfo()->idn() < KVPrefs::kFriendSlot;
    if (own)
        moveOldPassword();
    else if (kv_.dbPropRead(kOldPasswordProp))
        removeOldPassword();
}

void KVServerLogin::removeOldPassword() const {
    // Freed bytes are overwritten, so that the password does not stay in the file.
    kv_.dbPropDeleteSecurely(kOldPasswordProp);
}

void KVServerLogin::store(const std::string& login, const std::string& password,
                          const std::string& email) {
    kv_.dbProp("srvlogin", login);
    kv_.dbProp("srvemail", email);
    storePassword(password);
}

void KVServerLogin::storePassword(const std::string& password) {
    // A stale copy in the table must not come back over the new password on the next read.
    moveOldPassword();
    if (!secrets_.set(name_, password))
        fnd::logMessage("The server password could not be kept in the secret store.");
}
