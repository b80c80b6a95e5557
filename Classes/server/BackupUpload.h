#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/context/KVScreenContext.h"
#include "Classes/server/BackupPictures.h"
#include "Classes/server/KVServerCall.h"
#include "Platform/foundation/Time.h"

class KVUserInfo;
namespace net {
class HttpRequest;
}
namespace ui {
class ProgressView;
}

// The rules of the backup screen: a backup of the open user file in two exchanges, first
// "listextbackuppics" (which pictures the server already holds), then "extbackup" with a
// consistent copy of the database, gzipped, and the pictures the server lacks. No views.
class BackupUpload {
  public:
    // What the screen holds when the backup starts.
    struct Request {
        bool emailOn = false;
        std::string email;
        // The text naming the user file that is backed up (also the mail's first argument).
        std::string fileText;
    };

    explicit BackupUpload(const KVScreenContext& context);

    // The stored e-mail option and the address it proposes.
    bool emailOn() const;
    std::string proposedEmail() const;

    // Writes the e-mail option and the profile the backup carries, then asks the server which
    // pictures it holds. False when nothing was sent (the server is not configured).
    bool start(const Request& request);
    bool busy() const { return call_.busy(); }
    void releaseRequest() { call_.release(); }
    // The bar that follows the transfers (may be null).
    void setProgress(std::shared_ptr<ui::ProgressView> bar) { progress_ = std::move(bar); }

    // The object "o" of "extbackup", at the time `now`.
    nlohmann::json object(const Request& request, const BackupPictures::Match& match,
                          fnd::AbsTime now) const;
    // The profile text a backup lists: the notes cut to 40 UTF-16 units and "..." when longer.
    static std::string profileText(const KVUserInfo& user);

    // The request ended (alerts already shown); `done` after a successful backup.
    std::function<void(bool done)> onIdle;

  private:
    void picListFinished(const net::HttpRequest& finished);
    void backup();
    void backupFinished(const net::HttpRequest& finished);
    // `request`: the one that ended without a reply; none when it never started.
    void failed(const net::HttpRequest* request = nullptr);

    KVScreenContext ctx_;
    KVServerCall call_;
    Request request_;
    std::shared_ptr<ui::ProgressView> progress_;
};
