/*
 * Answers a RunKeeper client's requests from memory. A sign-in passes through authorize(), which
 * hands out a code, and token(), which sets the single bearer token api() accepts until
 * de-authorisation or the next grant. Activities arrive through addActivity() or a POST, share one
 * id counter, and leave as paged summaries from feed() or as whole items by uri. The entry points
 * lock mutex_ and feed() relies on api() holding it, so code under the lock must not call a method
 * that locks again.
 */
#include "tests/support/web/RunKeeperPeer.h"

#include <ctime>

#include "tests/support/web/OAuthPage.h"

namespace kvtest {

namespace {

// "yyyy-MM-dd" of a RunKeeper start time such as "Tue, 1 Mar 2011 07:00:00"; empty when
// unreadable.
std::string dayOf(const nlohmann::json& item) {
    const auto found = item.find("start_time");
    if (found == item.end() || !found->is_string()) return {};
    std::tm tm{};
    // "Tue, 1 Mar 2011 07:00:00" becomes "2011-03-01", a form whose text order is date order, as
    // feed() needs.
    if (strptime(found->get<std::string>().c_str(), "%a, %d %b %Y %H:%M:%S", &tm) == nullptr)
        return {};
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &tm);
    return day;
}

PeerReply status(int code, const std::string& reason = {}) {
    PeerReply reply;
    reply.status = code;
    if (!reason.empty()) reply.body = nlohmann::json{{"reason", reason}}.dump();
    return reply;
}

}  // namespace

// The feed paths in `user` come from the constants api() matches, so a client that follows
// "/user/" lands in the right feed.
RunKeeperPeer::RunKeeperPeer(std::string clientId, std::string clientSecret)
    : user({{"userID", 4711},
            {"profile", "/profile"},
            {"settings", "/settings"},
            {"fitness_activities", kFitness},
            {"strength_training_activities", kStrength},
            {"background_activities", "/backgroundActivities"},
            {"sleep", "/sleep"},
            {"nutrition", "/nutrition"},
            {"weight", "/weight"},
            {"general_measurements", "/generalMeasurements"},
            {"diabetes", "/diabetes"},
            {"records", "/records"},
            {"team", "/team"},
            {"change_log", "/changeLog"}}),
      profile({{"name", "Test Runner"},
               {"location", "Springfield"},
               {"athlete_type", "Runner"},
               {"gender", "M"},
               {"birthday", "Sat, 1 Jan 1983 00:00:00"},
               {"elite", false},
               {"profile", "https://runkeeper.example/user/testrunner"},
               {"small_picture", ""},
               {"normal_picture", ""},
               {"medium_picture", ""},
               {"large_picture", ""}}),
      clientId_(std::move(clientId)),
      clientSecret_(std::move(clientSecret)) {
    peer_.route("GET", "/apps/authorize", [this](const PeerRequest& r) { return authorize(r); });
    peer_.route("POST", "/apps/token", [this](const PeerRequest& r) { return token(r); });
    peer_.route("POST", "/apps/de-authorize", [this](const PeerRequest& r) {
        std::lock_guard lock(mutex_);
        // A token that is not the current one leaves the sign-in as it is; the answer is 204
        // either way.
        if (r.formField("access_token") == token_) token_.clear();
        return status(204);
    });
    for (const char* method : {"GET", "POST", "DELETE"})
        peer_.route(method, "/*", [this](const PeerRequest& r) { return api(r); });
}

std::string RunKeeperPeer::accessToken() const {
    std::lock_guard lock(mutex_);
    return token_;
}

std::string RunKeeperPeer::addActivity(const std::string& kind, nlohmann::json item) {
    std::lock_guard lock(mutex_);
    // Both feeds and posted items draw on the same counter, so no uri repeats, even after a
    // deletion. The map orders uris as text: ".../10" comes before ".../2".
    const std::string uri = kind + "/" + std::to_string(nextId_++);
    item["uri"] = uri;
    activities_[kind][uri] = std::move(item);
    return uri;
}

std::vector<nlohmann::json> RunKeeperPeer::activities(const std::string& kind) const {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::json> out;
    if (const auto found = activities_.find(kind); found != activities_.end())
        for (const auto& [uri, item] : found->second) out.push_back(item);
    return out;
}

void RunKeeperPeer::setPageSize(std::size_t size) {
    std::lock_guard lock(mutex_);
    // With a size of 0, feed() would list nothing and still announce a next page, so a client
    // following "next" would never finish.
    pageSize_ = std::max<std::size_t>(size, 1);
}

PeerReply RunKeeperPeer::authorize(const PeerRequest& request) {
    std::lock_guard lock(mutex_);
    const std::string code = "rk-code-" + std::to_string(codes_ + 1);
    PeerReply reply = OAuthPage::answer(request, clientId_, code, refusal);
    // A refusal or a 400 uses up no number, so the first code really handed out is "rk-code-1".
    if (reply.status == 302 && refusal.empty()) ++codes_;
    return reply;
}

PeerReply RunKeeperPeer::token(const PeerRequest& request) {
    std::lock_guard lock(mutex_);
    // Any non-empty code is accepted; codes handed out are counted but not kept for comparison.
    if (request.formField("grant_type") != "authorization_code" ||
        request.formField("code").value_or("").empty() ||
        request.formField("client_id") != clientId_ ||
        request.formField("client_secret") != clientSecret_) {
        return PeerReply::json({{"error", "invalid_grant"}}, 400);
    }
    token_ = "rk-token-" + std::to_string(++issued_);
    return PeerReply::json({{"access_token", token_}, {"token_type", "Bearer"}});
}

PeerReply RunKeeperPeer::api(const PeerRequest& request) {
    std::lock_guard lock(mutex_);
    // The check for an empty token matters: before the first grant, a bare "Bearer " header would
    // otherwise match.
    if (token_.empty() || request.header("Authorization") != "Bearer " + token_)
        return status(401, "Invalid token");
    const std::string& path = request.path;
    if (request.method == "GET" && path == "/user/") return PeerReply::json(user);
    if (request.method == "GET" && path == user.value("profile", ""))
        return PeerReply::json(profile);

    for (const std::string kind : {kFitness, kStrength}) {
        auto& items = activities_[kind];
        if (path == kind || path.rfind(kind + "/page/", 0) == 0) {
            if (request.method == "GET") {
                // The 6 skips "/page/". The leading "0" keeps std::stoul from throwing on an empty
                // tail: "/page/2" reads "02", which is 2, and "/page/" reads "0".
                const std::size_t page =
                    path == kind ? 0 : std::stoul("0" + path.substr(kind.size() + 6));
                return feed(kind, page, request);
            }
            if (request.method == "POST") {
                // With exceptions turned off, broken JSON yields a discarded value, which is no
                // object, so it gets the same 400 as an array.
                nlohmann::json item = nlohmann::json::parse(request.body, nullptr, false);
                if (!item.is_object()) return status(400, "The body is no JSON object");
                // This repeats the steps of addActivity() because that method would lock mutex_ a
                // second time.
                const std::string uri = kind + "/" + std::to_string(nextId_++);
                item["uri"] = uri;
                items[uri] = std::move(item);
                PeerReply created = status(201);
                created.headers.emplace_back("Location", uri);
                return created;
            }
        }
        if (path.rfind(kind + "/", 0) == 0) {
            const auto found = items.find(path);
            if (found == items.end()) return status(404);
            if (request.method == "GET") return PeerReply::json(found->second);
            if (request.method == "DELETE") {
                items.erase(found);
                return status(204);
            }
        }
    }
    return status(404);
}

PeerReply RunKeeperPeer::feed(const std::string& kind, std::size_t page,
                              const PeerRequest& request) const {
    const auto from = request.query.find("noEarlierThan");
    const auto to = request.query.find("noLaterThan");
    std::vector<nlohmann::json> matching;
    if (const auto found = activities_.find(kind); found != activities_.end()) {
        for (const auto& [uri, item] : found->second) {
            const std::string day = dayOf(item);
            // Days compare as text and both limits are inclusive. An item without a readable time
            // has the empty day: it drops out when "noEarlierThan" is given but passes when only
            // "noLaterThan" is.
            if (from != request.query.end() && day < from->second) continue;
            if (to != request.query.end() && day > to->second) continue;
            nlohmann::json summary = {{"uri", uri}};
            for (const char* name : {"start_time", "utc_offset", "source", "type", "duration",
                                     "total_distance", "total_calories"})
                if (item.contains(name)) summary[name] = item[name];
            matching.push_back(std::move(summary));
        }
    }
    // "size" counts the matches of the whole period, not those on this page.
    nlohmann::json reply = {{"size", matching.size()}, {"items", nlohmann::json::array()}};
    // Pages count from 0. With 60 matches and 25 per page, page 1 holds items 25 to 49; page 2
    // starts at 50 and gets no "next", as 75 is not below 60.
    const std::size_t first = page * pageSize_;
    for (std::size_t i = first; i < matching.size() && i < first + pageSize_; ++i)
        reply["items"].push_back(matching[i]);
    // The next page's path; the client adds the period's query to it again.
    if (first + pageSize_ < matching.size())
        reply["next"] = kind + "/page/" + std::to_string(page + 1);
    return PeerReply::json(reply);
}

}  // namespace kvtest
