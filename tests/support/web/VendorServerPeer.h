#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/web/LoopbackPeer.h"

namespace kvtest {

// The vendor's server on the loopback interface. Every service of "/json/<service>" and
// "/zmailfrwd" takes POST; the object is read from the query "o", the form field "o" or the
// multipart field "o", and a "data" payload is unscrambled with the scramble word. Answers are
// JSON objects with "rc" (0: success) and "em": accounts are kept (register, sign in, e-mailed
// login, account read and replaced), the mail services report success, backups are kept with
// their pictures ("extbackup") and listed, their pictures named and deleted
// ("listextbackups", "listextbackuppics", "delextbackups"), and handed out again: the database
// as uploaded ("getextbackup"; an empty body when a friend's share password is wrong) and the
// pictures asked for as a zip archive ("getextbackuppics"). answer() scripts any other reply.
class VendorServerPeer {
  public:
    struct Account {
        std::string password{};
        std::string email{};
        int shared = 0;
        int sharesLog = 0;
        int sharesMeasurements = 0;
        std::string logPassword{};
        std::string measurementsPassword{};
    };
    // One backup the server keeps, as uploaded.
    struct Backup {
        // "<login>_<server time>_<fn>_<number>".
        std::string name;
        nlohmann::json object;
        std::string database;
        // The pictures it brought or named as held: file name and MD5.
        std::vector<std::pair<std::string, std::string>> pictures;
        // The bytes of the pictures it brought, by MD5.
        std::map<std::string, std::string> pictureBytes;
    };
    // One request the server received.
    struct Call {
        std::string service;
        nlohmann::json object;
        // The unscrambled "data" payload, when the request carried one.
        std::optional<std::string> data;
        PeerRequest request;
    };

    explicit VendorServerPeer(std::string scrambleWord);

    LoopbackPeer& peer() { return peer_; }
    // The value of the setting "vendorServerUrl".
    std::string baseUrl() const { return peer_.url(); }

    void addAccount(const std::string& login, Account account);
    std::optional<Account> account(const std::string& login) const;
    // From now on the service answers this, whatever it receives.
    void answer(const std::string& service, PeerReply reply);
    void answer(const std::string& service, const nlohmann::json& reply);

    std::vector<Call> calls() const;
    std::vector<Backup> backups(const std::string& login) const;
    // Keeps a backup made by the test; its name must be unique.
    void addBackup(const std::string& login, Backup backup);
    std::optional<Call> lastCall(const std::string& service) const;

  private:
    PeerReply serve(const PeerRequest& request);
    nlohmann::json ordinaryAnswer(const std::string& service, const nlohmann::json& object,
                                  const PeerRequest& request);
    PeerReply download(const std::string& service, const nlohmann::json& object);
    PeerReply pictureArchive(const std::string& login, const nlohmann::json& object) const;
    nlohmann::json keepBackup(const std::string& login, const nlohmann::json& object,
                              const PeerRequest& request);
    std::optional<std::string> unscrambled(const std::string& service,
                                           const std::string& data) const;

    std::string word_;
    mutable std::mutex mutex_;
    std::map<std::string, Account> accounts_;
    std::map<std::string, PeerReply> scripted_;
    std::vector<Call> calls_;
    std::map<std::string, std::vector<Backup>> backups_;
    int backupCount_ = 0;
    // Last member: stops answering before the rest goes.
    LoopbackPeer peer_;
};

}  // namespace kvtest
