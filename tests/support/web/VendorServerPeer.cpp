#include "tests/support/web/VendorServerPeer.h"

#include <unicode/unistr.h>

#include "tests/support/web/Unmix.h"

namespace kvtest {

namespace {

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
    u.tempSubString(static_cast<int32_t>(from)).toUTF8String(out);
    return out;
}

std::string member(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end()) return {};
    return found->is_string() ? found->get<std::string>() : found->dump();
}

int flag(const nlohmann::json& object, const char* name) {
    return member(object, name) == "1" ? 1 : 0;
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
    for (auto call = calls_.rbegin(); call != calls_.rend(); ++call)
        if (call->service == service) return *call;
    return std::nullopt;
}

PeerReply VendorServerPeer::serve(const PeerRequest& request) {
    const bool mail = request.path == "/zmailfrwd";
    const std::string service =
        mail ? "/zmailfrwd" : request.path.substr(std::string("/json/").size());

    std::string objectText;
    if (const auto query = request.query.find("o"); query != request.query.end())
        objectText = query->second;
    else if (const auto field = request.formField("o"))
        objectText = *field;
    else if (const auto* part = request.part("o"))
        objectText = part->bytes;
    nlohmann::json object = nlohmann::json::object();
    if (!objectText.empty()) {
        object = nlohmann::json::parse(objectText, nullptr, false);
        if (!object.is_object())
            return PeerReply::json(failure(90, "the object is no JSON object"));
    }

    std::optional<std::string> data;
    if (mail) {
        if (const auto* part = request.part("data")) data = unscrambled(service, part->bytes);
    } else if (object.contains("data") && object["data"].is_string()) {
        data = unscrambled(service, object["data"].get<std::string>());
    }

    std::lock_guard lock(mutex_);
    calls_.push_back({service, object, data, request});
    if (const auto scripted = scripted_.find(service); scripted != scripted_.end())
        return scripted->second;
    return PeerReply::json(ordinaryAnswer(service, object));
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

nlohmann::json VendorServerPeer::ordinaryAnswer(const std::string& service,
                                                const nlohmann::json& object) {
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
    if (service == "emlinviteshare" || service == "/zmailfrwd" || service == "extbackup" ||
        service == "delextbackups")
        return ok;
    if (service == "listextbackups")
        return {{"rc", 0},
                {"nm", nlohmann::json::array()},
                {"fnum", nlohmann::json::array()},
                {"fname", nlohmann::json::array()},
                {"pics", nlohmann::json::array()},
                {"props", nlohmann::json::array()}};
    if (service == "listextbackuppics")
        return {{"rc", 0}, {"pics", nlohmann::json::array()}, {"md5s", nlohmann::json::array()}};
    // The backups themselves are scripted by the tests that need them.
    if (service == "getextbackup" || service == "getextbackuppics")
        return failure(5, "No such backup");
    return failure(99, "Unknown service");
}

}  // namespace kvtest
