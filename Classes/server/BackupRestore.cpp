/*
 * Downloads a backup into a separate restore area, checks it there, adds its pictures and then
 * puts the area in place of a user file. The steps run as a chain of callbacks: restore,
 * restoreFinished, unpack, the picture list and picture archive where needed, and replaceFiles.
 * Until the final swap the target's files are not written, so an earlier failure costs only the
 * area's contents. Own backups replace the current file, while a friend's go to the friend slot
 * without the parts not shared or not unlocked. Once the download has started, the end is reported
 * through onIdle.
 */
#include "Classes/server/BackupRestore.h"

#include <set>

#include <nlohmann/json.hpp>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVUserFiles.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/data/UpgradeStore.h"
#include "Classes/data/UserDbCheck.h"
#include "Classes/data/UserDbImportBounds.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/GzipData.h"
#include "Classes/entities/KVPhoneFormatter.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/KVZip.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/server/KVServerLogin.h"
#include "Classes/server/KVServerPayload.h"
#include "Classes/server/KVServerReply.h"
#include "Classes/server/KVServerRequests.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/HttpRequest.h"

namespace {

constexpr int kRestoreArea = 202;
// Bodies below this many bytes are taken as a server message and not as a backup: 999 bytes go to
// the reply check, 1000 go to unpack.
constexpr std::size_t kRestoreJsonReply = 1000;
constexpr double kRestoreAlertDelay = 0.2;
constexpr const char* kRestoreReplyFile = "getextbackup.reply";

bool restoreStatusOk(const net::HttpRequest& finished) {
    const auto& response = finished.response();
    return response && response->status >= 200 && response->status < 300;
}

// The friend's server password must never reach this device's secret store.
bool restoreDropPassword(const std::string& database) {
    return KVModel::dbFileDropProp(database, "srvpsw");
}

}  // namespace

BackupRestore::BackupRestore(const KVScreenContext& context, std::shared_ptr<ExtBackup> backup,
                             bool myFiles, BackupListing::Sharing sharing)
    : ctx_(context),
      backup_(std::move(backup)),
      myFiles_(myFiles),
      sharing_(sharing),
      area_(kRestoreArea, context.data.pathDbRoot()),
      replaceProps_(false),
      call_(context.web.http()) {
    area_.checkOrMakePaths();
    replaceProps_ = canReplaceProps();
}

BackupRestore::~BackupRestore() {
    // The handlers given to the call capture this object, so the call is released before the
    // members go.
    call_.release();
}

// A friend's profile is not offered for taking over, and a backup without stored properties has
// none to offer.
bool BackupRestore::canReplaceProps() const {
    return myFiles_ && !backup_->props.empty();
}

std::string BackupRestore::fileText() const {
    return BackupListing::rowTitle(*backup_);
}

std::string BackupRestore::dateText() const {
    return fnd::DateFormatter::withPattern(BackupListing::datePattern(ctx_.data.dateFormats()))
        .format(backup_->dtUsr);
}

BackupRestore::Profile BackupRestore::profile(const KVUserInfo& user) const {
    Profile p;
    std::string name = AppShared::getUsrName(user, 0);
    if (name.empty()) name = fnd::localized("noname");
    // With file id 2, name "X" and age 30 the line is "3: X (30)"; age 0 is left out. The number
    // comes from the current file, also when the profile shown is the backup's.
    p.line1 = std::to_string(ctx_.data.prefsRef().fileId + 1) + ": " + name;
    if (user.age != 0) p.line1 += " (" + std::to_string(user.age) + ")";
    p.line2 = user.phone.empty() ? std::string() : KVPhoneFormatter().format(user.phone);
    // The space is added only when a phone number comes before the address.
    if (!user.email.empty()) p.line2 += (p.line2.empty() ? "" : " ") + user.email;
    p.line3 = user.notes;
    p.color = user.color;
    return p;
}

std::optional<BackupRestore::Profile> BackupRestore::currentProfile() const {
    if (const auto user = ctx_.data.openProfile()) return profile(*user);
    // Without an open profile, the defaults for the current file id are shown, so this always
    // gives a profile.
    return profile(KVUserInfo(ctx_.data.prefsRef().fileId));
}

std::optional<BackupRestore::Profile> BackupRestore::backupProfile() const {
    if (!canReplaceProps()) return std::nullopt;
    constexpr int kDefaultScheme = 3;
    // The friend slot's id only serves to build the user info from the stored properties; nothing
    // is saved here.
    return profile(KVUserInfo(KVPrefs::kFriendSlot, backup_->props, kDefaultScheme, 0));
}

// An own backup overwrites the open file, hence the warning. For a friend's, passwords matter only
// where a part is both shared and protected; a password flag on an unshared part is ignored.
BackupRestore::Confirmation BackupRestore::confirmation() const {
    if (myFiles_) return Confirmation::Warning;
    if ((sharing_.wk && sharing_.wkPsw) || (sharing_.ms && sharing_.msPsw))
        return Confirmation::Passwords;
    return Confirmation::None;
}

RestorePswLogic BackupRestore::passwordQuestion() const {
    RestorePswLogic question;
    const auto& prefs = ctx_.data.prefsTexts();
    // A stored password is offered as known only when the part needs one, so the user is not asked
    // about parts that are open or not shared.
    auto ask = [](RestorePswLogic::Part& part, bool need, const std::string& stored) {
        part.needPsw = need;
        if (need && !stored.empty()) {
            part.knowPsw = true;
            part.psw = stored;
        }
    };
    ask(question.wk, sharing_.wk && sharing_.wkPsw, prefs.gstWkPsw);
    ask(question.ms, sharing_.ms && sharing_.msPsw, prefs.gstMsPsw);
    return question;
}

// A password not needed or not given becomes empty, and prepareRestored later takes an empty one
// on a protected part as a reason to remove that part.
void BackupRestore::takePasswords(const RestorePswLogic& answer) {
    shareWkPsw_ = sharing_.wk && sharing_.wkPsw && answer.wk.knowPsw ? answer.wk.psw : "";
    shareMsPsw_ = sharing_.ms && sharing_.msPsw && answer.ms.knowPsw ? answer.ms.psw : "";
}

nlohmann::json BackupRestore::credentials() const {
    if (!myFiles_)
        return {{"lgn", ctx_.data.prefsTexts().gstLogin}, {"psw", ""}, {"nm", backup_->file}};
    // The own login is read from the open model, so one must be open when this is called for an
    // own backup; a friend's needs only the saved guest login.
    auto* kv = ctx_.data.kv();
    const KVServerLogin login(*kv);
    return {{"lgn", login.login()}, {"psw", login.password()}, {"nm", backup_->file}};
}

// False means that no download is running and onStatus has not been called. After true, the result
// comes through the handlers and onIdle.
bool BackupRestore::restore() {
    auto* kv = ctx_.data.kv();
    if (backup_->file.empty() || kv == nullptr) return false;
    // Remembered now, because prepareRestored points the model at the restore area; this is both
    // the way back and the target of an own restore.
    currentFile_ = kv->fileInfo();
    // Leftovers of an earlier restore would otherwise be swapped in with the new files. Emptying
    // also removes the subfolders, so they are made again at once.
    fnd::FileSystem::removeContents(area_.path());
    area_.checkOrMakePaths();
    nlohmann::json object = credentials();
    if (!myFiles_) {
        object["swp"] = shareWkPsw_;
        object["smp"] = shareMsPsw_;
    }
    auto request = KVServerRequests::query("getextbackup", object);
    if (!request) return false;
    // The reply is limited in size and written to a file in the area's temporary folder, from
    // where restoreFinished reads it.
    request->maxReplyBytes = limits_.download;
    request->replyFile = std::filesystem::path(area_.pathTmp()) / kRestoreReplyFile;
    KVServerRequests::showProgress(*request, progress_, true);
    if (!call_.start(
            std::move(request), [this](const net::HttpRequest& done) { restoreFinished(done); },
            [this](const net::HttpRequest& failed) { connectionFailed(&failed); }))
        return false;
    if (onStatus) onStatus("srvDoingDownload");
    return true;
}

// Sorts the answer in steps: error status, empty body, short message, and only then a backup to
// unpack. The reply file is deleted before the first branch, so it remains in none of them.
void BackupRestore::restoreFinished(const net::HttpRequest& finished) {
    const auto replyFile = std::filesystem::path(area_.pathTmp()) / kRestoreReplyFile;
    const std::string body = fnd::FileSystem::readFile(replyFile).value_or("");
    fnd::FileSystem::remove(replyFile);
    if (!restoreStatusOk(finished)) {
        // The server answered, with an error: the check says which.
        KVServerReply::accept(ctx_.ui, finished);
        idle(false);
        return;
    }
    if (body.empty()) {
        fail("srvErPsws");
        return;
    }
    if (body.size() < kRestoreJsonReply) {
        // The body went to a file, so it is put back into a copy of the response for the check to
        // read.
        net::HttpResponse reply = *finished.response();
        reply.body = body;
        const auto verdict = KVServerReply::check(reply);
        // Only the verdict is passed on, rebuilt as a small object, and not the server's own text.
        // The replace handler keeps invalid UTF-8 in the message from throwing in dump.
        nlohmann::json shown = {{"rc", verdict.ok ? 0 : 1}};
        if (!verdict.ok) shown["em"] = verdict.message;
        ctx_.ui.jsonRequestFinished(
            shown.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), std::nullopt);
        // A short reply that passes the check holds no database either; one that fails it was
        // told in words by the check, once.
        if (verdict.ok)
            failWrongBackup();
        else
            idle(false);
        return;
    }
    if (const Unpacked unpacked = unpack(body); unpacked != Unpacked::Ready) {
        if (unpacked == Unpacked::Newer)
            fail("srvErNewerBackup");
        else
            failWrongBackup();
        return;
    }
    if (backup_->hasPics)
        listPictures();
    else
        replaceFiles();
}

// The order matters: the size limit holds while inflating, the check runs before the model opens
// the file, and implausible data is removed only from a database that passed. Every early return
// leaves the user's files alone.
BackupRestore::Unpacked BackupRestore::unpack(const std::string& gzipped) {
    const auto database = dataWithGzippedData(
        {reinterpret_cast<const std::uint8_t*>(gzipped.data()), gzipped.size()}, limits_.database);
    if (!database) {
        fnd::logMessage("A downloaded backup is no whole gzip stream within the size allowed");
        return Unpacked::Failed;
    }
    // The previous database is removed first, so a failed write cannot leave an old one to be
    // checked in its place.
    fnd::FileSystem::remove(area_.pathDb());
    if (!fnd::FileSystem::writeFileAtomically(area_.pathDb(),
                                              std::string(database->begin(), database->end())))
        return Unpacked::Failed;
    // A shared backup is another person's file: it is checked as a received one before anything
    // stored in it may run.
    switch (UserDbCheck::check(area_.pathDb(), fnd::Bundle::main().resourcePath() / "kv.db3")) {
        case UserDbCheck::Verdict::Usable:
            break;
        case UserDbCheck::Verdict::Newer:
            return Unpacked::Newer;
        case UserDbCheck::Verdict::Unreadable:
        case UserDbCheck::Verdict::Damaged:
            fnd::logMessage("A downloaded backup holds no sound user database");
            return Unpacked::Failed;
    }
    const auto implausible = UserDbImportBounds::removeImplausible(area_.pathDb());
    if (!implausible) return Unpacked::Failed;
    // Kept for replaceFiles, which tells the user what was left out once the restore is complete.
    implausible_ = *implausible;
    // The condition groups as own file or password dropped. A friend's backup whose password
    // cannot be removed is therefore refused, and an own one keeps its password.
    return myFiles_ || restoreDropPassword(area_.pathDb()) ? Unpacked::Ready : Unpacked::Failed;
}

void BackupRestore::listPictures() {
    auto request = KVServerRequests::query("listextbackuppics", credentials());
    if (onStatus) onStatus("srvDoingDownPics");
    // The query may yield no request, so progress is attached only to one that exists.
    if (request) KVServerRequests::showProgress(*request, progress_, true);
    if (!call_.start(
            std::move(request), [this](const net::HttpRequest& done) { picListFinished(done); },
            [this](const net::HttpRequest& failed) { connectionFailed(&failed); }))
        connectionFailed();
}

void BackupRestore::picListFinished(const net::HttpRequest& finished) {
    const auto reply = KVServerReply::accept(ctx_.ui, finished);
    if (!reply) {
        idle(false);
        return;
    }
    const KVUserFiles files(ctx_.data.userInfosRef(), ctx_.data.pathDbRoot(),
                            ctx_.data.prefsRef().fileId);
    const auto enabled = files.enabledUserInfosExcept(-1);
    // Stays -1 when the current file is not among the enabled ones; window is given that value as
    // it is.
    int current = -1;
    for (std::size_t i = 0; i < enabled.size(); ++i)
        if (enabled[i]->idn == ctx_.data.prefsRef().fileId) current = static_cast<int>(i);
    std::vector<std::shared_ptr<const KVFileInfo>> window;
    // The window holds positions in the enabled list, while the plan's file numbers below are
    // positions in the window, so the two must not be mixed.
    for (const int position : RestorePictures::window(static_cast<int>(enabled.size()), current))
        window.push_back(
            std::make_shared<KVFileInfo>(enabled[position]->idn, ctx_.data.pathDbRoot()));

    // Splits the backup's pictures into those a local user file can supply and those that must be
    // downloaded, which saves fetching files already on the device.
    const auto plan = RestorePictures::plan(window, KVServerReply::list(*reply, "pics"),
                                            KVServerReply::list(*reply, "md5s"));
    for (const auto& local : plan.copies)
        fnd::FileSystem::copyFile(
            std::filesystem::path(window[local.file]->pathPics()) / local.name,
            std::filesystem::path(area_.pathPics()) / local.name);
    // With nothing left to download, the archive request is skipped and the swap follows directly.
    if (plan.names.empty()) {
        replaceFiles();
        return;
    }
    nlohmann::json object = credentials();
    object["pics"] = KVServerPayload::joined(plan.names, ",");
    object["md5s"] = KVServerPayload::joined(plan.md5s, ",");
    auto request = KVServerRequests::form("getextbackuppics", object);
    if (request) {
        request->maxReplyBytes = static_cast<std::size_t>(limits_.pictures);
        request->replyFile = std::filesystem::path(area_.pathPics()) / "pics.zip";
        KVServerRequests::showProgress(*request, progress_, true);
    }
    // Copied into the handler, since the plan is gone by the time the archive arrives.
    const auto names = plan.names;
    if (!call_.start(
            std::move(request),
            [this, names](const net::HttpRequest& done) { picsFinished(done, names); },
            [this](const net::HttpRequest&) { fail("srvErRestorePics"); }))
        fail("srvErRestorePics");
}

void BackupRestore::picsFinished(const net::HttpRequest& finished,
                                 const std::vector<std::string>& names) {
    const auto archive = std::filesystem::path(area_.pathPics()) / "pics.zip";
    KVZip::Extraction unpacked;
    // Only names that were asked for are extracted, and within the size limit, so other entries in
    // the archive do not reach the picture folder.
    if (restoreStatusOk(finished) && fnd::FileSystem::exists(archive))
        unpacked =
            KVZip::extractOnly(archive.string(), area_.pathPics(),
                               std::set<std::string>(names.begin(), names.end()), limits_.pictures);
    // The archive lies inside the area that becomes the user file, so it is removed before the
    // swap, and on failure too.
    fnd::FileSystem::remove(archive);
    if (!unpacked.ok) {
        fail("srvErRestorePics");
        return;
    }
    replaceFiles();
}

// Opens the restored database in the model, brings it up to date, strips what the friend does not
// share, and closes it. On false the model may still point at the area, so the caller has to go
// back to the current file.
bool BackupRestore::prepareRestored() {
    auto* kv = ctx_.data.kv();
    if (!kv->switchToFile(std::make_shared<KVFileInfo>(area_)) || kv->db() == nullptr) return false;
    ctx_.open.history.cmpCancel();
    // Here true ends the restore, the reverse of the other calls in this method.
    if (kv->upgrade().updateDbIfNeeded()) return false;
    kv->upgrade().localizeDbIfNeeded();
    if (!myFiles_) {
        // A part stays when it is shared and either needs no password or got one. Shared and
        // protected with an empty password gives false, so the workout logs and routines are
        // deleted and "lockwk" is set to "1".
        const bool wk = sharing_.wk && (!sharing_.wkPsw || !shareWkPsw_.empty());
        const bool ms = sharing_.ms && (!sharing_.msPsw || !shareMsPsw_.empty());
        if (!wk &&
            !(kv->log().exlogDelete() && kv->routines().schDelete() && kv->dbProp("lockwk", "1")))
            return false;
        // The same rule for measurements, apart from the workout part: one can be kept while the
        // other is cleared.
        if (!ms) {
            kv->measurements().msrDeleteAll();
            if (!kv->dbProp("lockms", "1")) return false;
        }
    }
    // The model lets go of the area before its folder is moved, and a failure to do so counts as a
    // failed preparation.
    return kv->switchToFile(nullptr);
}

// The last step for all paths, with or without pictures. Both failures after preparation reopen
// the current file, because the model has been switched away from it.
void BackupRestore::replaceFiles() {
    if (ctx_.data.kv() == nullptr || !currentFile_) {
        idle(false);
        return;
    }
    if (!prepareRestored()) {
        // The open user file is untouched; the restore area keeps what came.
        backToCurrentFile();
        failWrongBackup();
        return;
    }
    // A friend's backup lands in its own slot, so the user's files are not overwritten by it.
    const std::string target =
        myFiles_ ? currentFile_->path()
                 : KVFileInfo(KVPrefs::kFriendSlot, ctx_.data.pathDbRoot()).path();
    if (!swap_.replace(area_.path(), target)) {
        backToCurrentFile();
        failWrongBackup();
        return;
    }
    // Only the guest slot is renamed, after the friend's login that listFinished saved in the
    // preferences.
    if (!myFiles_) {
        ctx_.open.shell.hintFilesNext();
        ctx_.data.renameGuestFile(ctx_.data.prefsTexts().gstLogin);
    }
    call_.release();
    // The reload must name the file that was just replaced: the current one for an own backup, the
    // friend slot otherwise.
    const int fileId = myFiles_ ? currentFile_->idn() : KVPrefs::kFriendSlot;
    ctx_.open.shell.reloadFile(fileId, replaceProps_);
    // An empty text means there is nothing to report, and no alert appears.
    if (const std::string said = UserDbImportBounds::leftOutText(implausible_); !said.empty())
        QZAlertManage::alert("", said, nullptr, fnd::localized("OK"), {})->show();
    idle(true);
}

// Switching alone is not enough after prepareRestored; the user database is opened again as well.
void BackupRestore::backToCurrentFile() {
    auto* kv = ctx_.data.kv();
    if (kv == nullptr || !currentFile_) return;
    kv->switchToFile(currentFile_);
    kv->openUDb();
}

void BackupRestore::connectionFailed(const net::HttpRequest* failed) {
    KVServerReply::showFailure(ctx_.ui, failed);
    idle(false);
}

// Takes the localization key of a message, not the message itself. The alert is shown before idle,
// so an onIdle handler need not explain the failure.
void BackupRestore::fail(const std::string& key) {
    QZAlertManage::alert(fnd::localized("Error"), fnd::localized(key), nullptr,
                         fnd::localized("OK"), {})
        ->show();
    idle(false);
}

void BackupRestore::failWrongBackup() {
    auto& ui = ctx_.ui;
    // The closure holds the UI services and not this object, since the onIdle handler called right
    // after may end it before the 0.2 seconds pass.
    fnd::mainLoop().performAfter(kRestoreAlertDelay, [&ui] { ui.showMsgSrvWrongBackup(); });
    idle(false);
}

// Calls a copy, so a handler that replaces onIdle does not destroy the function it is running in.
void BackupRestore::idle(bool done) {
    const auto ended = onIdle;
    if (ended) ended(done);
}
