/*
 * Backs up the open user file in two server exchanges, run one after the other on the same call
 * object. start writes the options and the profile into the file, then asks which pictures the
 * server holds; the answer leads to picListFinished, which copies the database, matches the
 * pictures and sends the upload, and backupFinished counts a success. The properties are written
 * before the copy is made, so the backup contains them. The end is reported through onIdle.
 */
#include "Classes/server/BackupUpload.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/UpgradeStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/Utf16Text.h"
#include "Classes/server/BackupSnapshot.h"
#include "Classes/server/KVServerLogin.h"
#include "Classes/server/KVServerPayload.h"
#include "Classes/server/KVServerReply.h"
#include "Classes/server/KVServerRequests.h"
#include "Classes/server/ServerPrefs.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/net/HttpRequest.h"

namespace {

constexpr int kMaxNotes = 40;
constexpr int kHomePage = 1;

}  // namespace

BackupUpload::BackupUpload(const KVScreenContext& context)
    : ctx_(context), call_(context.web.http()) {}

bool BackupUpload::emailOn() const {
    auto* kv = ctx_.data.kv();
    return kv != nullptr && kv->dbPropInt("bckmail") != 0;
}

std::string BackupUpload::proposedEmail() const {
    auto* kv = ctx_.data.kv();
    if (kv == nullptr) return {};
    const std::string last = kv->dbPropRead("bckmailemail").value_or("");
    // The address stored by an earlier mailed backup wins; srvemail is read only when that one is
    // missing or empty.
    return last.empty() ? kv->dbPropRead("srvemail").value_or("") : last;
}

bool BackupUpload::start(const Request& request) {
    auto* kv = ctx_.data.kv();
    if (kv == nullptr) return false;
    // Kept because object() needs it again for the second exchange, once the picture list has
    // arrived.
    request_ = request;
    kv->dbProp("bckmail", request.emailOn ? "1" : "0");
    // An empty address, or the option switched off, leaves the earlier address in place for
    // proposedEmail.
    if (request.emailOn && !request.email.empty()) kv->dbProp("bckmailemail", request.email);
    if (const auto user = ctx_.data.openProfile()) {
        // A restored backup opens on the home screen.
        ctx_.data.setProfileLastPage(kHomePage, {});
        kv->dbProp("usr", user->toString());
    }
    kv->upgrade().calcPicsMD5();
    const KVServerLogin login(*kv);
    auto list = KVServerRequests::query(
        "listextbackuppics", {{"lgn", login.login()}, {"psw", login.password()}, {"nm", ""}});
    // The bar is attached before the request is moved into the call; the query may be null, hence
    // the test.
    if (list) KVServerRequests::showProgress(*list, progress_, true);
    return call_.start(
        std::move(list), [this](const net::HttpRequest& done) { picListFinished(done); },
        [this](const net::HttpRequest& request) { failed(&request); });
}

void BackupUpload::picListFinished(const net::HttpRequest& finished) {
    const auto reply = KVServerReply::accept(ctx_.ui, finished);
    if (!reply) {
        if (onIdle) onIdle(false);
        return;
    }
    auto* kv = ctx_.data.kv();
    const auto database = kv != nullptr ? BackupSnapshot::make(*kv) : std::nullopt;
    if (!database) {
        // A failed copy has no server reply to show, so one with rc 1 and an empty text is made up
        // and takes the path of a reply.
        ctx_.ui.jsonRequestFinished(nlohmann::json{{"rc", 1}, {"em", ""}}.dump(), std::nullopt);
        if (onIdle) onIdle(false);
        return;
    }
    // kv cannot be null here: without it there is no database, and the function has returned
    // above.
    const auto match =
        BackupPictures::match(BackupPictures::candidates(*kv), KVServerReply::list(*reply, "pics"),
                              KVServerReply::list(*reply, "md5s"));
    std::vector<net::HttpFilePart> files;
    files.push_back({"file", *database, {}, "application/gzip"});
    for (const auto& picture : match.upload)
        files.push_back({picture.fileName, picture.path, picture.fileName, "image/jpeg"});
    auto upload = KVServerRequests::multipart(
        "extbackup", object(request_, match, fnd::clock().now()), std::move(files));
    if (upload) KVServerRequests::showProgress(*upload, progress_, true);
    if (!call_.start(
            std::move(upload), [this](const net::HttpRequest& done) { backupFinished(done); },
            [this](const net::HttpRequest& request) { failed(&request); }))
        failed();
}

void BackupUpload::backupFinished(const net::HttpRequest& finished) {
    const bool done = KVServerReply::accept(ctx_.ui, finished).has_value();
    if (done) {
        ++serverPrefs(ctx_.data).backupDoneCount;
        ctx_.data.prefsSave();
    }
    // A copy is called, so the callable outlives a handler that replaces onIdle or destroys this
    // object.
    const auto idle = onIdle;
    if (idle) idle(done);
}

void BackupUpload::failed(const net::HttpRequest* request) {
    KVServerReply::showFailure(ctx_.ui, request);
    const auto idle = onIdle;
    if (idle) idle(false);
}

std::string BackupUpload::profileText(const KVUserInfo& user) {
    if (utf16Length(user.notes) <= kMaxNotes) return user.toString();
    // Works on a copy, so the caller's notes stay whole. Notes of 40 units pass unchanged; 41
    // units become a prefix of at most 40 plus the dots.
    KVUserInfo shortened = user;
    shortened.notes = utf16Prefix(user.notes, kMaxNotes) + "...";
    return shortened.toString();
}

// Needs an open user file; without an open profile, acn and acp are sent empty.
nlohmann::json BackupUpload::object(const Request& request, const BackupPictures::Match& match,
                                    fnd::AbsTime now) const {
    auto* kv = ctx_.data.kv();
    const KVServerLogin login(*kv);
    const auto user = ctx_.data.openProfile();
    // The fixed en_US_POSIX locale keeps fn in plain digits whatever the device's region: a backup
    // at 14:07:09 ends in 140709. The three mail fields are present but empty unless the option
    // fills them below.
    nlohmann::json o = {{"lgn", login.login()},
                        {"psw", login.password()},
                        {"fn", fnd::DateFormatter::withPattern("yyyyMMddHHmmss", "en_US_POSIX",
                                                               fnd::TimeZone::current())
                                   .format(now)},
                        {"ac", std::to_string(ctx_.data.prefsRef().fileId)},
                        {"acn", user ? AppShared::getUsrName(*user, 0) : std::string()},
                        {"acp", user ? profileText(*user) : std::string()},
                        {"pics", KVServerPayload::joined(match.pics, ",")},
                        {"md5s", KVServerPayload::joined(match.md5s, ",")},
                        {"nmd5s", KVServerPayload::joined(match.nmd5s, ",")},
                        {"em", ""},
                        {"ems", ""},
                        {"emm", ""}};
    if (request.emailOn) {
        o["em"] = request.email;
        o["ems"] = fnd::localized("srvBckupEmailSubj");
        // The mail's date and fn come from the same now, so both name one moment.
        o["emm"] = formatText(
            fnd::localized("srvBckupEmailMsg"),
            {request.fileText,
             fnd::DateFormatter::withPattern(ctx_.data.dateFormats().fmtDtWdMed).format(now)});
    }
    return o;
}
