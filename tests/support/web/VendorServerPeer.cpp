/*
 * Plays the vendor's account and backup server from memory. serve() takes each request: it reads
 * the "o" object, unscrambles "data", records the call, and then gives a scripted answer if there
 * is one, else a download or an ordinaryAnswer(). Accounts and backups are both keyed by login, so
 * a backup stored by keepBackup() can later be listed, downloaded or deleted. Helpers called from
 * serve() rely on the lock it holds. Failures travel as "rc" and "em" in the JSON body.
 */
#include "tests/support/web/VendorServerPeer.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <unicode/unistr.h>

#include "Classes/entities/KVUtils.h"
#include "Classes/entities/KVZip.h"
#include "tests/support/TempDir.h"
#include "tests/support/web/Unmix.h"

namespace kvtest {

namespace {

// Characters outside the basic plane count as two and "é" as one, whatever their UTF-8 size; the
// scramble key is built from this count.
std::size_t utf16Length(const std::string& text) {
    return static_cast<std::size_t>(
        icu::UnicodeString::fromUTF8(
            icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
            .length());
}

std::string utf16Tail(const std::string& text, std::size_t from) {
    const auto u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string out;
    // ICU limits `from` to the text's length, so a start past the end gives an empty text instead
    // of an error.
    u.tempSubString(static_cast<int32_t>(from)).toUTF8String(out);
    return out;
}

// Makes 1 and "1" read the same, as the text "1", so callers can compare without caring how the
// client typed a value. A missing member reads as empty.
std::string member(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end()) return {};
    return found->is_string() ? found->get<std::string>() : found->dump();
}

int flag(const nlohmann::json& object, const char* name) {
    // Only 1 or "1" sets the flag; a JSON true reads as "true" and gives 0.
    return member(object, name) == "1" ? 1 : 0;
}

// "a,b" split at ","; the empty text is no entry.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        // At the last entry `comma` is npos and the count runs past the end, which substr cuts to
        // the rest. "a,,b" gives three entries, the middle one empty, so parallel lists keep their
        // positions.
        out.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) out += (i == 0 ? "" : ",") + texts[i];
    return out;
}

nlohmann::json failure(int rc, const std::string& message) {
    return {{"rc", rc}, {"em", message}};
}

}  // namespace

VendorServerPeer::VendorServerPeer(std::string scrambleWord) : word_(std::move(scrambleWord)) {
    auto handler = [this](const PeerRequest& request) { return serve(request); };
    peer_.route("POST", "/json/*", handler);
    peer_.route("POST", "/zmailfrwd", handler);
}

void VendorServerPeer::addAccount(const std::string& login, Account account) {
    std::lock_guard lock(mutex_);
    // An account that already has this login is replaced.
    accounts_[login] = std::move(account);
}

std::optional<VendorServerPeer::Account> VendorServerPeer::account(const std::string& login) const {
    std::lock_guard lock(mutex_);
    const auto found = accounts_.find(login);
    if (found == accounts_.end()) return std::nullopt;
    return found->second;
}

void VendorServerPeer::answer(const std::string& service, PeerReply reply) {
    std::lock_guard lock(mutex_);
    // The name must be the one serve() derives: "freelogin" for "/json/freelogin", but
    // "/zmailfrwd" with its slash. The answer stays in force until another replaces it.
    scripted_[service] = std::move(reply);
}

void VendorServerPeer::answer(const std::string& service, const nlohmann::json& reply) {
    answer(service, PeerReply::json(reply));
}

std::vector<VendorServerPeer::Call> VendorServerPeer::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::optional<VendorServerPeer::Call> VendorServerPeer::lastCall(const std::string& service) const {
    std::lock_guard lock(mutex_);
    // Searches from the newest call back, so repeated calls to a service yield the latest.
    for (auto call = calls_.rbegin(); call != calls_.rend(); ++call)
        if (call->service == service) return *call;
    return std::nullopt;
}

PeerReply VendorServerPeer::serve(const PeerRequest& request) {
    const bool mail = request.path == "/zmailfrwd";
    const std::string service =
        mail ? "/zmailfrwd" : request.path.substr(std::string("/json/").size());

    std::string objectText;
    // The object may come in the query, as a form field or as a multipart part; the first place
    // that has it wins.
    if (const auto query = request.query.find("o"); query != request.query.end())
        objectText = query->second;
    else if (const auto field = request.formField("o"))
        objectText = *field;
    else if (const auto* part = request.part("o"))
        objectText = part->bytes;
    nlohmann::json object = nlohmann::json::object();
    if (!objectText.empty()) {
        // Unreadable JSON and JSON that is not an object are both answered here, before the call
        // is recorded, so calls() does not show them. A missing or empty "o" counts as an empty
        // object instead.
        object = nlohmann::json::parse(objectText, nullptr, false);
        if (!object.is_object())
            return PeerReply::json(failure(90, "the object is no JSON object"));
    }

    std::optional<std::string> data;
    if (mail) {
        // Mail carries its payload as a part of its own; the other services carry it inside the
        // object.
        if (const auto* part = request.part("data")) data = unscrambled(service, part->bytes);
    } else if (object.contains("data") && object["data"].is_string()) {
        data = unscrambled(service, object["data"].get<std::string>());
    }

    std::lock_guard lock(mutex_);
    // Recorded before an answer is chosen, so scripted and failing calls appear in calls() too.
    calls_.push_back({service, object, data, request});
    if (const auto scripted = scripted_.find(service); scripted != scripted_.end())
        return scripted->second;
    // A successful download is raw bytes rather than a JSON object, hence the separate path.
    if (service == "getextbackup" || service == "getextbackuppics")
        return download(service, object);
    return PeerReply::json(ordinaryAnswer(service, object, request));
}

void VendorServerPeer::addBackup(const std::string& login, Backup backup) {
    std::lock_guard lock(mutex_);
    backups_[login].push_back(std::move(backup));
}

PeerReply VendorServerPeer::download(const std::string& service, const nlohmann::json& object) {
    const std::string login = member(object, "lgn");
    const auto found = accounts_.find(login);
    if (found == accounts_.end()) return PeerReply::json(failure(1, "Wrong login or password"));
    const Account& account = found->second;
    // An empty password marks a friend's request; with a password it must be the account owner's.
    if (member(object, "psw").empty()) {
        // A friend's download: a share password given must be the right one.
        const auto wrong = [&object](const char* name, const std::string& password) {
            const std::string given = member(object, name);
            // A share password left out passes; only one that is given and differs is wrong.
            return !given.empty() && given != password;
        };
        // A friend who is refused gets an empty body, not an "rc", so the client has to recognise
        // the refusal by its length.
        if (!account.shared || wrong("swp", account.logPassword) ||
            wrong("smp", account.measurementsPassword))
            return PeerReply{.status = 200, .body = "", .contentType = "application/octet-stream"};
    } else if (account.password != member(object, "psw")) {
        return PeerReply::json(failure(1, "Wrong login or password"));
    }
    if (service == "getextbackuppics") return pictureArchive(login, object);
    // The bytes returned are exactly those keepBackup() took from the "file" part.
    for (const auto& backup : backups_[login])
        if (backup.name == member(object, "nm"))
            return PeerReply{
                .status = 200, .body = backup.database, .contentType = "application/gzip"};
    return PeerReply::json(failure(5, "No such backup"));
}

PeerReply VendorServerPeer::pictureArchive(const std::string& login,
                                           const nlohmann::json& object) const {
    // The two lists run in parallel: name i belongs to digest i, and the loop stops at the end of
    // the shorter.
    const auto names = split(member(object, "pics"));
    const auto md5s = split(member(object, "md5s"));
    const auto kept = backups_.find(login);
    TempDir dir;
    KVZip::Entries entries;
    for (std::size_t i = 0; i < names.size() && i < md5s.size(); ++i) {
        if (kept == backups_.end()) break;
        for (const auto& backup : kept->second) {
            // A backup may list a picture without holding its bytes, so the search goes on through
            // the account's other backups. A digest found in none of them is left out of the
            // archive.
            const auto bytes = backup.pictureBytes.find(md5s[i]);
            if (bytes == backup.pictureBytes.end()) continue;
            // The file on disk is named by index, so repeated names or names with slashes cannot
            // collide; the archive entry still gets the requested name.
            const auto file = dir.path() / std::to_string(i);
            // The temporary stream closes at the end of this statement, so the bytes are on disk
            // before the archive is written.
            std::ofstream(file, std::ios::binary) << bytes->second;
            entries.emplace_back(names[i], file.string());
            break;
        }
    }
    const auto archive = dir.path() / "pics.zip";
    if (!KVZip::writeArchive(archive.string(), entries))
        return PeerReply::json(failure(8, "No archive"));
    std::ifstream in(archive, std::ios::binary);
    return PeerReply{.status = 200,
                     .body = std::string(std::istreambuf_iterator<char>(in), {}),
                     .contentType = "application/zip"};
}

std::optional<std::string> VendorServerPeer::unscrambled(const std::string& service,
                                                         const std::string& data) const {
    if (service != "/zmailfrwd") {
        // The key: the payload's length in UTF-16 code units, then the word.
        return unmix(data, std::to_string(utf16Length(data)) + word_);
    }
    // "data" = the recipient's length L (at least two digits) and the scrambled payload, which
    // starts with the recipient (L code units), the device number and "|".
    for (std::size_t digits = 2; digits <= 4 && digits < data.size(); ++digits) {
        const std::string length = data.substr(0, digits);
        if (length.find_first_not_of("0123456789") != std::string::npos) break;
        const std::string clear = unmix(data.substr(digits), length + word_);
        const std::string rest = utf16Tail(clear, std::stoul(length));
        const auto bar = rest.find('|');
        if (bar != std::string::npos && bar > 0 &&
            rest.substr(0, bar).find_first_not_of("0123456789") == std::string::npos)
            return clear;
    }
    return std::nullopt;
}

std::vector<VendorServerPeer::Backup> VendorServerPeer::backups(const std::string& login) const {
    std::lock_guard lock(mutex_);
    const auto found = backups_.find(login);
    return found != backups_.end() ? found->second : std::vector<Backup>{};
}

nlohmann::json VendorServerPeer::keepBackup(const std::string& login, const nlohmann::json& object,
                                            const PeerRequest& request) {
    const auto* file = request.part("file");
    if (file == nullptr) return failure(6, "No database");
    Backup backup;
    backup.name =
        login + "_20260101120000_" + member(object, "fn") + "_" + std::to_string(++backupCount_);
    backup.object = object;
    backup.database = file->bytes;
    const auto held = split(member(object, "pics"));
    const auto heldMd5s = split(member(object, "md5s"));
    for (std::size_t i = 0; i < held.size() && i < heldMd5s.size(); ++i)
        backup.pictures.emplace_back(held[i], heldMd5s[i]);
    // Each picture sent must be one of those "nmd5s" announces (parts arrive by name, so the
    // digest of its bytes tells which).
    auto announced = split(member(object, "nmd5s"));
    for (const auto& part : request.parts) {
        if (part.name == "file" || part.name == "o") continue;
        const std::string md5 = KVUtils::md5ForData(
            {reinterpret_cast<const std::uint8_t*>(part.bytes.data()), part.bytes.size()});
        const auto found = std::find(announced.begin(), announced.end(), md5);
        if (found == announced.end()) return failure(7, "A picture nobody announced");
        announced.erase(found);
        backup.pictures.emplace_back(part.name, md5);
        backup.pictureBytes[md5] = part.bytes;
    }
    if (!announced.empty()) return failure(7, "An announced picture is missing");
    backups_[login].push_back(std::move(backup));
    return {{"rc", 0}};
}

nlohmann::json VendorServerPeer::ordinaryAnswer(const std::string& service,
                                                const nlohmann::json& object,
                                                const PeerRequest& request) {
    const std::string login = member(object, "lgn");
    const auto found = accounts_.find(login);
    const bool signedIn =
        found != accounts_.end() && found->second.password == member(object, "psw");
    const nlohmann::json ok = {{"rc", 0}};

    if (service == "freelogin") return signedIn ? ok : failure(1, "Wrong login or password");
    if (service == "freereg") {
        if (login.empty() || found != accounts_.end()) return failure(2, "This login is taken");
        accounts_[login] = Account{member(object, "psw"), member(object, "em")};
        return ok;
    }
    if (service == "emaillogin") {
        for (const auto& [name, account] : accounts_)
            if (!account.email.empty() && account.email == member(object, "em")) return ok;
        return failure(3, "No account has this address");
    }
    if (service == "freeac") {
        if (!signedIn) return failure(1, "Wrong login or password");
        const Account& account = found->second;
        return {{"rc", 0},
                {"s", account.shared},
                {"sw", account.sharesLog},
                {"sm", account.sharesMeasurements},
                {"swp", account.logPassword},
                {"smp", account.measurementsPassword},
                {"em", account.email}};
    }
    if (service == "freeacset") {
        if (!signedIn) return failure(1, "Wrong login or password");
        const std::string newLogin = member(object, "nlgn");
        if (newLogin.empty()) return failure(4, "The login is empty");
        if (newLogin != login && accounts_.count(newLogin) != 0)
            return failure(2, "This login is taken");
        accounts_.erase(found);
        accounts_[newLogin] = Account{
            member(object, "npsw"), member(object, "em"),  flag(object, "s"),    flag(object, "sw"),
            flag(object, "sm"),     member(object, "swp"), member(object, "smp")};
        return ok;
    }
    if (service == "emlinviteshare" || service == "/zmailfrwd") return ok;
    if (service == "extbackup")
        return signedIn ? keepBackup(login, object, request)
                        : failure(1, "Wrong login or password");
    if (service == "delextbackups") {
        if (!signedIn) return ok;
        auto& kept = backups_[login];
        for (const auto& name : split(member(object, "nms")))
            std::erase_if(kept, [&name](const Backup& b) { return b.name == name; });
        return ok;
    }
    if (service == "listextbackups") {
        // A friend's list is asked with the friend's login and no password.
        const bool friendList = member(object, "psw").empty() && found != accounts_.end();
        if (!signedIn && !friendList) return failure(1, "Wrong login or password");
        nlohmann::json reply = {{"rc", 0},
                                {"nm", nlohmann::json::array()},
                                {"fnum", nlohmann::json::array()},
                                {"fname", nlohmann::json::array()},
                                {"pics", nlohmann::json::array()},
                                {"props", nlohmann::json::array()}};
        for (const auto& backup : backups_[login]) {
            reply["nm"].push_back(backup.name);
            reply["fnum"].push_back(std::atoi(member(backup.object, "ac").c_str()));
            reply["fname"].push_back(member(backup.object, "acn"));
            reply["pics"].push_back(backup.pictures.empty() ? 0 : 1);
            reply["props"].push_back(member(backup.object, "acp"));
        }
        if (friendList) {
            const Account& account = found->second;
            reply["sw"] = account.sharesLog;
            reply["sm"] = account.sharesMeasurements;
            reply["swp"] = account.logPassword.empty() ? 0 : 1;
            reply["smp"] = account.measurementsPassword.empty() ? 0 : 1;
        }
        return reply;
    }
    if (service == "listextbackuppics") {
        if (!signedIn) return failure(1, "Wrong login or password");
        // Every picture the account holds, or those of the one backup named.
        std::vector<std::string> names, md5s;
        for (const auto& backup : backups_[login]) {
            if (!member(object, "nm").empty() && backup.name != member(object, "nm")) continue;
            for (const auto& [name, md5] : backup.pictures) {
                names.push_back(name);
                md5s.push_back(md5);
            }
        }
        return {{"rc", 0}, {"pics", joined(names)}, {"md5s", joined(md5s)}};
    }
    return failure(99, "Unknown service");
}

}  // namespace kvtest
