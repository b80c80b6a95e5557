#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Classes/context/KVScreenContext.h"
#include "Classes/server/ExtBackup.h"
#include "Classes/server/KVServerCall.h"

struct KVDateFormats;
namespace net {
class HttpRequest;
}

// The rules of the restore screen and the backup list: asking the server for the user's own or
// a friend's backups ("listextbackups"), reading the list (hostile lists included), sorting it,
// the row texts, and deleting own backups ("delextbackups"). No views.
class BackupListing {
  public:
    using Backups = std::vector<std::shared_ptr<ExtBackup>>;
    enum class Sort { File = 0, Name = 1, Date = 2 };
    enum class Listed { Failed, Empty, Shown };
    // What a friend shares, from a friend's list.
    struct Sharing {
        bool wk = false, ms = false, wkPsw = false, msPsw = false;
    };

    explicit BackupListing(const KVScreenContext& context);

    // Own backups (with the stored login), or a friend's (the friend's login, no password).
    void list(bool friends, const std::string& friendLogin);
    // Sends "delextbackups" for the records marked (tag 1); false when none is marked.
    bool deleteMarked(const Backups& raw);
    bool busy() const { return call_.busy(); }
    void releaseRequest() { call_.release(); }

    const Backups& backups(bool friends) const { return friends ? friendBackups_ : myBackups_; }
    const Sharing& sharing() const { return sharing_; }

    // The records of a "listextbackups" reply: arrays parallel to "nm"; a short array or a value
    // of the wrong kind leaves the field at its default.
    static Backups read(const nlohmann::json& reply);
    static void sort(Backups& backups, Sort by, bool recentFirst);
    // The sort control's title for a segment, with ▲ or ▼ on the selected one.
    static std::string sortTitle(Sort segment, Sort selected, bool recentFirst);
    // The row's first label: "-", or the file number and the name.
    static std::string rowTitle(const ExtBackup& backup);
    // How a backup's date shows: the short date, the abbreviated weekday and the short time.
    static std::string datePattern(const KVDateFormats& formats);

    // The list ended (alerts already shown).
    std::function<void(Listed)> onListed;
    // The deletion ended: true when the server took it (otherwise the marked rows come back).
    std::function<void(bool deleted)> onDeleted;

  private:
    void listFinished(const net::HttpRequest& finished, bool friends, const std::string& login);
    // `request`: the one that ended without a reply; none when it never started.
    void failed(const net::HttpRequest* request = nullptr);

    KVScreenContext ctx_;
    KVServerCall call_;
    Backups myBackups_;
    Backups friendBackups_;
    Sharing sharing_;
};
