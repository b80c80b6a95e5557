#pragma once

#include <string>

class KVModel;
namespace fnd {
class SecretStore;
}

// A user file's login on the vendor's server: the login and e-mail address in the file's
// property table ("srvlogin", "srvemail"), the password in the secret store under an entry of
// that file alone. A password an older version left in the table ("srvpsw") is moved into the
// store on the first read and its row removed.
class KVServerLogin {
  public:
    // `kv`: the data layer with the user file open; its file id names the secret.
    explicit KVServerLogin(KVModel& kv);
    KVServerLogin(KVModel& kv, fnd::SecretStore& secrets);

    // Empty texts when none is stored.
    std::string login() const;
    std::string email() const;
    std::string password() const;

    void store(const std::string& login, const std::string& password, const std::string& email);
    void storePassword(const std::string& password);

    // Run when the file is opened, so that the password never travels in a backup or a file sent
    // to someone: a password an older version left in the table moves into the store, and one
    // in a friend's data (a shared data file) is only removed, never kept on this device.
    void settleOldPassword() const;

    // The secret's name for a user file: "srvpsw:" and the file's folder name.
    static std::string secretName(int fileId);

  private:
    void moveOldPassword() const;
    void removeOldPassword() const;

    KVModel& kv_;
    fnd::SecretStore& secrets_;
    std::string name_;
};
