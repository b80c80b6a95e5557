/*
 * Requests backup lists, turns the replies into records and keeps own and friends' records in
 * separate lists. A request goes from list to listFinished, which reads the reply, replaces the
 * matching list and then reports through onListed. Deletion sends the file names of marked records
 * and reports through onDeleted, leaving the stored lists themselves unchanged. Values from the
 * reply are checked for kind before use, so an odd entry yields defaults and not an exception.
 * Sorting and row texts are static and need no request.
 */
#include "Classes/server/BackupListing.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/server/KVServerLogin.h"
#include "Classes/server/KVServerPayload.h"
#include "Classes/server/KVServerReply.h"
#include "Classes/server/KVServerRequests.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/net/HttpRequest.h"

namespace {

// A number, or a numeric text; nullopt for anything else.
std::optional<int> integer(const nlohmann::json& value) {
    if (value.is_number_integer()) return value.get<int>();
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    int out = 0;
    // The whole text has to be a number: "12" gives 12 and "-1" gives -1, while "12a", " 12" and
    // an empty text give nullopt.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return out;
}

// The pointer leads into the reply, so it is valid only while the reply lives. A reply that is no
// object finds nothing and gives null.
const nlohmann::json* arrayOf(const nlohmann::json& reply, const char* member) {
    const auto found = reply.find(member);
    return found != reply.end() && found->is_array() ? &*found : nullptr;
}

// Covers both a missing array and one shorter than "nm", so read can ask for each index without
// checks of its own.
const nlohmann::json* at(const nlohmann::json* array, std::size_t i) {
    return array != nullptr && i < array->size() ? &(*array)[i] : nullptr;
}

// "yyyyMMddHHmmss" in the device's time zone; 0 when it does not parse.
fnd::AbsTime entryTime(const std::string& text) {
    // Length and digits are checked before parsing, so signs, spaces or trailing text cannot reach
    // the formatter.
    if (text.size() != 14 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    const auto parsed =
        fnd::DateFormatter::withPattern("yyyyMMddHHmmss", "en_US_POSIX", fnd::TimeZone::current())
            .parse(text);
    return parsed.value_or(0);
}

// A missing member, an unreadable value and a number other than 1 all count as false.
bool flag(const nlohmann::json& reply, const char* member) {
    const auto found = reply.find(member);
    return found != reply.end() && integer(*found) == 1;
}

}  // namespace

BackupListing::BackupListing(const KVScreenContext& context)
    : ctx_(context), call_(context.web.http()) {}

// "nm" decides how many records there are; the other arrays only add to them. Without it the
// result is empty, just as for an empty list.
BackupListing::Backups BackupListing::read(const nlohmann::json& reply) {
    Backups out;
    const auto* names = arrayOf(reply, "nm");
    if (names == nullptr) return out;
    const auto* numbers = arrayOf(reply, "fnum");
    const auto* fnames = arrayOf(reply, "fname");
    const auto* pics = arrayOf(reply, "pics");
    const auto* props = arrayOf(reply, "props");
    for (std::size_t i = 0; i < names->size(); ++i) {
        auto backup = std::make_shared<ExtBackup>();
        if ((*names)[i].is_string()) backup->file = (*names)[i].get<std::string>();
        // "<who>_<server time>_<device time>..."; an entry of fewer parts has neither time.
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (true) {
            const auto bar = backup->file.find('_', start);
            // For the last part bar is npos, and the huge count is cut at the end of the text by
            // substr. "a_b_c" gives "a", "b" and "c", and an empty name gives one empty part.
            parts.push_back(backup->file.substr(start, bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        // Each time part must be exactly 14 digits. In "u_20240105101500_20240105111500_x" both
        // are read, but with ".x" directly after the second time, that time becomes 0.
        if (parts.size() >= 3) {
            backup->dtSrv = entryTime(parts[1]);
            backup->dtUsr = entryTime(parts[2]);
        }
        // An entry that is present but unreadable sets 0, which rowTitle shows as file 1.
        if (const auto* n = at(numbers, i)) backup->num = integer(*n).value_or(0);
        if (const auto* n = at(fnames, i); n != nullptr && n->is_string())
            backup->name = n->get<std::string>();
        if (const auto* n = at(pics, i)) backup->hasPics = integer(*n) == 1;
        if (const auto* n = at(props, i); n != nullptr && n->is_string())
            backup->props = n->get<std::string>();
        out.push_back(std::move(backup));
    }
    return out;
}

// Equal records keep their order, since the sort is stable. Only Sort::Date looks at recentFirst;
// files are ordered by number and then name, names by name and then device time.
void BackupListing::sort(Backups& backups, Sort by, bool recentFirst) {
    auto less = [by, recentFirst](const std::shared_ptr<ExtBackup>& a,
                                  const std::shared_ptr<ExtBackup>& b) {
        switch (by) {
            case Sort::File:
                return a->num != b->num ? a->num < b->num : a->name < b->name;
            case Sort::Name:
                return a->name != b->name ? a->name < b->name : a->dtUsr < b->dtUsr;
            case Sort::Date:
                // Both directions use a strict comparison. Negating the ascending one would make
                // equal dates come before each other, which the sort does not allow.
                return recentFirst ? a->dtUsr > b->dtUsr : a->dtUsr < b->dtUsr;
        }
        return false;
    };
    std::stable_sort(backups.begin(), backups.end(), less);
}

std::string BackupListing::sortTitle(Sort segment, Sort selected, bool recentFirst) {
    static const char* const kKeys[] = {"File", "Name", "Date"};
    // The enum's value is the index into the keys, so the order of Sort and of this array must
    // stay the same.
    std::string title = fnd::localized(kKeys[static_cast<int>(segment)]);
    if (segment != selected) return title;
    return title + (segment == Sort::Date && recentFirst ? " ▲" : " ▼");
}

std::string BackupListing::rowTitle(const ExtBackup& backup) {
    if (backup.num == -1) return "-";
    const std::string name =
        backup.name.empty() ? "(" + fnd::localized("noname") + ")" : backup.name;
    // Numbers are stored from 0 and shown from 1: number 0 with an empty name reads "1: (", then
    // the localized "noname", then ")".
    return std::to_string(backup.num + 1) + ": " + name;
}

// Without an open model it returns silently and onListed is not called. A call that cannot start
// ends in failed, so the caller still hears of it.
void BackupListing::list(bool friends, const std::string& friendLogin) {
    auto* kv = ctx_.data.kv();
    if (kv == nullptr) return;
    const KVServerLogin stored(*kv);
    const nlohmann::json object =
        friends ? nlohmann::json{{"lgn", friendLogin}, {"psw", ""}}
                : nlohmann::json{{"lgn", stored.login()}, {"psw", stored.password()}};
    if (!call_.start(
            KVServerRequests::query("listextbackups", object),
            [this, friends, friendLogin](const net::HttpRequest& done) {
                listFinished(done, friends, friendLogin);
            },
            [this](const net::HttpRequest& request) { failed(&request); }))
        failed();
}

void BackupListing::listFinished(const net::HttpRequest& finished, bool friends,
                                 const std::string& login) {
    const auto reply = KVServerReply::accept(ctx_.ui, finished);
    // A copy is called, so the handler stays intact while it runs even if it assigns a new
    // onListed.
    const auto listed = onListed;
    if (!reply) {
        if (listed) listed(Listed::Failed);
        return;
    }
    // Stored before the list is looked at, so the sharing flags are current even when the friend
    // has no backups.
    if (friends)
        sharing_ = {flag(*reply, "sw"), flag(*reply, "sm"), flag(*reply, "swp"),
                    flag(*reply, "smp")};
    Backups& target = friends ? friendBackups_ : myBackups_;
    // An empty reply also replaces the old list, so no stale rows remain; a failed one has
    // returned above and leaves the list as it was.
    target = read(*reply);
    if (target.empty()) {
        if (listed) listed(Listed::Empty);
        return;
    }
    if (friends) {
        // The restore of a friend's backup asks for the share passwords anew.
        auto& prefs = ctx_.data.prefsTexts();
        prefs.gstLogin = login;
        prefs.gstWkPsw.clear();
        prefs.gstMsPsw.clear();
        ctx_.data.prefsSave();
    }
    if (listed) listed(Listed::Shown);
}

// Also returns false when no model is open or the call does not start. The file names go out as
// one comma-joined text.
bool BackupListing::deleteMarked(const Backups& raw) {
    std::vector<std::string> names;
    for (const auto& backup : raw)
        if (backup->tag == 1) names.push_back(backup->file);
    auto* kv = ctx_.data.kv();
    if (names.empty() || kv == nullptr) return false;
    const KVServerLogin stored(*kv);
    auto request =
        KVServerRequests::query("delextbackups", {{"lgn", stored.login()},
                                                  {"psw", stored.password()},
                                                  {"nms", KVServerPayload::joined(names, ",")}});
    // The closure copies the vector of shared pointers, so the records stay alive until the
    // answer, even if the caller drops its list meanwhile.
    auto ended = [this, raw](bool deleted) {
        // A refused deletion gives the rows back.
        if (!deleted)
            for (const auto& backup : raw) backup->tag = 0;
        const auto done = onDeleted;
        if (done) done(deleted);
    };
    return call_.start(
        std::move(request),
        [this, ended](const net::HttpRequest& done) {
            ended(KVServerReply::accept(ctx_.ui, done).has_value());
        },
        [this, ended](const net::HttpRequest& failed) {
            KVServerReply::showFailure(ctx_.ui, &failed);
            ended(false);
        });
}

// Shows the failure first and then reports it, so an onListed handler need not alert again.
void BackupListing::failed(const net::HttpRequest* request) {
    KVServerReply::showFailure(ctx_.ui, request);
    const auto listed = onListed;
    if (listed) listed(Listed::Failed);
}

std::string BackupListing::datePattern(const KVDateFormats& formats) {
    return formats.fmtDtWdShortTm;
}
