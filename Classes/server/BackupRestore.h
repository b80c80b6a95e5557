#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Classes/context/KVScreenContext.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVUserFileSwap.h"
#include "Classes/data/UserDbImportBounds.h"
#include "Classes/server/BackupListing.h"
#include "Classes/server/ExtBackup.h"
#include "Classes/server/KVServerCall.h"
#include "Classes/server/RestorePictures.h"
#include "Classes/server/RestorePswLogic.h"

class KVUserInfo;
namespace net {
class HttpRequest;
}
namespace ui {
class ProgressView;
}

// The rules of the restore of one backup: what the screen says, the confirmation it asks, and
// the restore itself. The database ("getextbackup") is unpacked into the restore area and
// checked; the pictures are copied from neighbouring user files or fetched ("listextbackuppics",
// "getextbackuppics"); the restored file is upgraded, a friend's unshared parts are deleted and
// locked, and the restore area takes the place of the open user file (own backup) or of the
// friend's data file. No views.
class BackupRestore {
  public:
    // What may come from the server.
    struct Limits {
        std::size_t download = std::size_t{256} << 20;
        std::size_t database = KVFileInfo::kMaxDbBytes;
        std::uint64_t pictures = KVFileInfo::kMaxPicsBytes;
    };
    // The lines that show a profile.
    struct Profile {
        std::string line1, line2, line3;
        int color = 0;
    };
    enum class Confirmation { Warning, Passwords, None };

    BackupRestore(const KVScreenContext& context, std::shared_ptr<ExtBackup> backup, bool myFiles,
                  BackupListing::Sharing sharing);
    ~BackupRestore();

    const ExtBackup& backup() const { return *backup_; }
    bool myFiles() const { return myFiles_; }
    const BackupListing::Sharing& sharing() const { return sharing_; }
    const KVFileInfo& restoreArea() const { return area_; }

    // ---- What the screen shows
    bool canReplaceProps() const;
    bool replaceProps() const { return replaceProps_; }
    void setReplaceProps(bool on) { replaceProps_ = on; }
    // "-" for no file, else its number and name.
    std::string fileText() const;
    std::string dateText() const;
    Profile profile(const KVUserInfo& user) const;
    // The open user file's profile, and the one the backup carries (when it can replace it).
    std::optional<Profile> currentProfile() const;
    std::optional<Profile> backupProfile() const;

    // ---- Before the restore
    Confirmation confirmation() const;
    // The share passwords dialog's question: what needs a password and what is stored.
    RestorePswLogic passwordQuestion() const;
    // The dialog's answer on OK; a password counts only where one is needed and known.
    void takePasswords(const RestorePswLogic& answer);

    // ---- The restore
    // False when nothing was sent (no backup name, or the server is not configured).
    bool restore();
    bool busy() const { return call_.busy(); }
    void releaseRequest() { call_.release(); }
    void setProgress(std::shared_ptr<ui::ProgressView> bar) { progress_ = std::move(bar); }
    // A step began: the status text's key.
    std::function<void(const std::string& statusKey)> onStatus;
    // The restore ended (alerts already shown); `done` when the user file is being reloaded.
    std::function<void(bool done)> onIdle;

    void setLimitsForTesting(Limits limits) { limits_ = limits; }
    void setSwapForTesting(KVUserFileSwap swap) { swap_ = std::move(swap); }

  private:
    nlohmann::json credentials() const;
    void restoreFinished(const net::HttpRequest& finished);
    enum class Unpacked { Ready, Newer, Failed };
    // Unpacks the body into the restore area: ready when it holds a database that may become a
    // user file, with what lies outside the plausible ranges taken out (and counted).
    Unpacked unpack(const std::string& gzipped);
    void listPictures();
    void picListFinished(const net::HttpRequest& finished);
    void picsFinished(const net::HttpRequest& finished, const std::vector<std::string>& names);
    void replaceFiles();
    // Upgrades the restored database on the data layer and takes out what a friend keeps back.
    bool prepareRestored();
    void backToCurrentFile();
    // `failed`: the request that ended without a reply; none when it never started.
    void connectionFailed(const net::HttpRequest* failed = nullptr);
    // Ends the restore with the alert "Error" and the text of `key`.
    void fail(const std::string& key);
    // Ends the restore with the wrong-backup alert 0.2 s later.
    void failWrongBackup();
    void idle(bool done);

    KVScreenContext ctx_;
    std::shared_ptr<ExtBackup> backup_;
    bool myFiles_;
    BackupListing::Sharing sharing_;
    KVFileInfo area_;
    bool replaceProps_;
    std::string shareWkPsw_, shareMsPsw_;
    std::shared_ptr<const KVFileInfo> currentFile_;
    KVServerCall call_;
    std::shared_ptr<ui::ProgressView> progress_;
    Limits limits_;
    KVUserFileSwap swap_;
    // What of the backup was left out as outside the plausible ranges, said once it is restored.
    UserDbImportBounds::LeftOut implausible_;
};
