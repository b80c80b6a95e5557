/*
 * Answers an Under Armour client's requests from memory. authorize() hands out codes; token()
 * turns a code or the current refresh token into a new token pair, which api() then checks on each
 * call. Workouts enter through addWorkout() or a POST, both by way of store(), and leave singly or
 * through list(). store() and list() expect the caller to hold mutex_, which is not recursive.
 */
#include "tests/support/web/UnderArmourPeer.h"

#include "tests/support/web/OAuthPage.h"

namespace kvtest {

namespace {

constexpr const char* kBase = "/v7.1/";

PeerReply status(int code) {
    PeerReply reply;
    reply.status = code;
    return reply;
}

PeerReply error(int code, const std::string& text) {
    return PeerReply::json({{"_diagnostics", {{"validation_failures", {text}}}}}, code);
}

// A link is a list with one object, so a reader takes element 0 before "id" or "href".
nlohmann::json link(const std::string& id, const std::string& href) {
    return nlohmann::json::array({{{"id", id}, {"href", href}}});
}

// The first 19 characters, "yyyy-MM-ddTHH:mm:ss": times compared as UTC texts.
std::string timeKey(const std::string& text) {
    // Cutting here makes "2016-03-01T07:00:00Z" and "2016-03-01T07:00:00.000Z" equal. An empty
    // text stays empty, which list() takes as no limit.
    return text.substr(0, 19);
}

}  // namespace

UnderArmourPeer::UnderArmourPeer(std::string clientId, std::string clientSecret)
    : user(
          {{"id", 31337}, {"first_name", "Test"}, {"last_initial", "L."}, {"last_name", "Lifter"}}),
      clientId_(std::move(clientId)),
      clientSecret_(std::move(clientSecret)) {
    peer_.route("GET", "/v7.1/oauth2/uacf/authorize/",
                [this](const PeerRequest& r) { return authorize(r); });
    peer_.route("POST", "/v7.1/oauth2/uacf/access_token/",
                [this](const PeerRequest& r) { return token(r); });
    for (const char* method : {"GET", "POST", "DELETE"})
        peer_.route(method, "/v7.1/*", [this](const PeerRequest& r) { return api(r); });
}

std::string UnderArmourPeer::accessToken() const {
    std::lock_guard lock(mutex_);
    return access_;
}

std::string UnderArmourPeer::refreshToken() const {
    std::lock_guard lock(mutex_);
    return refresh_;
}

std::string UnderArmourPeer::addWorkout(nlohmann::json workout, int activityType) {
    std::lock_guard lock(mutex_);
    return store(std::move(workout), std::to_string(activityType));
}

std::vector<nlohmann::json> UnderArmourPeer::workouts() const {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::json> out;
    // The order is that of the ids as text, so "10" comes before "2"; list() pages in the same
    // order.
    for (const auto& [id, workout] : workouts_) out.push_back(workout);
    return out;
}

void UnderArmourPeer::setPageSize(std::size_t size) {
    std::lock_guard lock(mutex_);
    // With a size of 0, the "next" link would repeat its own offset for ever.
    pageSize_ = std::max<std::size_t>(size, 1);
}

// Needs mutex_ held. Id 1 with type 9 gets the links "/v7.1/workout/1/" and
// "/v7.1/activity_type/9/"; other entries the caller put in "_links" are kept.
std::string UnderArmourPeer::store(nlohmann::json workout, const std::string& activityType) {
    const std::string id = std::to_string(nextId_++);
    workout["_links"]["self"] = link(id, std::string(kBase) + "workout/" + id + "/");
    workout["_links"]["activity_type"] =
        link(activityType, std::string(kBase) + "activity_type/" + activityType + "/");
    workouts_[id] = std::move(workout);
    return id;
}

PeerReply UnderArmourPeer::authorize(const PeerRequest& request) {
    std::lock_guard lock(mutex_);
    const std::string code = "ua-code-" + std::to_string(codes_ + 1);
    PeerReply reply = OAuthPage::answer(request, clientId_, code, refusal);
    // Only a code really handed out uses up its number; refusals and bad requests do not.
    if (reply.status == 302 && refusal.empty()) ++codes_;
    return reply;
}

PeerReply UnderArmourPeer::token(const PeerRequest& request) {
    std::lock_guard lock(mutex_);
    // A wrong application key or client is a 401, checked before the grant, whose failure is a
    // 400.
    if (request.header("Api-Key") != clientId_) return error(401, "Api-Key");
    if (request.formField("client_id") != clientId_ ||
        request.formField("client_secret") != clientSecret_)
        return error(401, "client");
    const auto grant = request.formField("grant_type");
    const bool codeGrant =
        grant == "authorization_code" && !request.formField("code").value_or("").empty();
    // Only the latest refresh token counts, and since a grant replaces the pair, each works once.
    // The empty check keeps an empty field from matching before the first grant.
    const bool refreshGrant = grant == "refresh_token" && !refresh_.empty() &&
                              request.formField("refresh_token") == refresh_;
    if (!codeGrant && !refreshGrant) return error(400, "invalid_grant");
    ++issued_;
    access_ = "ua-access-" + std::to_string(issued_);
    refresh_ = "ua-refresh-" + std::to_string(issued_);
    // `expiresIn` is only reported. The peer keeps no clock, so an access token works until it is
    // replaced or the connection is deleted.
    return PeerReply::json({{"access_token", access_},
                            {"refresh_token", refresh_},
                            {"expires_in", expiresIn},
                            {"token_type", "Bearer"},
                            {"user_id", user.value("id", 0)}});
}

PeerReply UnderArmourPeer::api(const PeerRequest& request) {
    std::lock_guard lock(mutex_);
    if (request.header("Api-Key") != clientId_) return error(401, "Api-Key");
    if (access_.empty() || request.header("Authorization") != "Bearer " + access_)
        return error(401, "Authorization");
    const std::string path = request.path.substr(std::string(kBase).size());
    if (request.method == "DELETE" && path == "oauth2/connection/") {
        // Clearing both tokens ends the sign-in entirely: the next API call gets 401 and a refresh
        // gets 400.
        access_.clear();
        refresh_.clear();
        return status(204);
    }
    if (request.method == "GET" && path == "user/self/") return PeerReply::json(user);
    if (path == "workout/") {
        if (request.method == "GET") return list(request);
        if (request.method == "POST") {
            nlohmann::json workout = nlohmann::json::parse(request.body, nullptr, false);
            if (!workout.is_object()) return error(400, "The body is no JSON object");
            // "activity_type": "/v7.1/activity_type/<id>/".
            std::string type = workout.value("activity_type", "");
            // "/v7.1/activity_type/9/" loses its last slash and then everything up to the previous
            // one, leaving "9". A bare "9" has no slash: npos + 1 is 0, so it is kept whole.
            if (type.size() > 1 && type.back() == '/') type.pop_back();
            type = type.substr(type.find_last_of('/') + 1);
            const std::string id = store(std::move(workout), type);
            // The reply is the stored workout, so the client can read its new id from "_links".
            return PeerReply::json(workouts_[id], 201);
        }
    }
    if (path.rfind("workout/", 0) == 0 && path.size() > 9 && path.back() == '/') {
        // "workout/12/" has 11 characters: skipping 8 and taking 11 - 9 = 2 leaves "12". The size
        // check above ensures an id of at least one character.
        const std::string id = path.substr(8, path.size() - 9);
        const auto found = workouts_.find(id);
        if (found == workouts_.end()) return error(404, "workout");
        if (request.method == "GET") return PeerReply::json(found->second);
        if (request.method == "DELETE") {
            workouts_.erase(found);
            return status(204);
        }
    }
    return error(404, "not found");
}

PeerReply UnderArmourPeer::list(const PeerRequest& request) const {
    auto query = [&request](const char* name) {
        // A missing parameter and an empty one both read as "", so neither limits the list.
        const auto found = request.query.find(name);
        return found == request.query.end() ? std::string() : found->second;
    };
    if (query("user") != std::to_string(user.value("id", 0))) return error(403, "user");
    const std::string after = timeKey(query("started_after"));
    const std::string before = timeKey(query("started_before"));
    // The pointers into workouts_ stay valid because the caller holds the lock and nothing here
    // changes the map.
    std::vector<const nlohmann::json*> matching;
    for (const auto& [id, workout] : workouts_) {
        const std::string start = timeKey(workout.value("start_datetime", ""));
        // Both limits are inclusive, to the second. A workout without "start_datetime" has an
        // empty key, so any "started_after" leaves it out.
        if (!after.empty() && start < after) continue;
        if (!before.empty() && start > before) continue;
        matching.push_back(&workout);
    }
    // The leading "0" turns a missing offset into 0 and leaves "20" as 20.
    const std::size_t offset = std::stoul("0" + query("offset"));
    nlohmann::json reply = {{"total_count", matching.size()},
                            {"_embedded", {{"workouts", nlohmann::json::array()}}},
                            {"_links", nlohmann::json::object()}};
    for (std::size_t i = offset; i < matching.size() && i < offset + pageSize_; ++i)
        reply["_embedded"]["workouts"].push_back(*matching[i]);
    // With 45 matches and 20 per page, offsets 0 and 20 get a "next" link; offset 40 does not,
    // since 60 is not below 45.
    if (offset + pageSize_ < matching.size()) {
        // The link repeats the user and the period as they were sent, so a client can follow it
        // without adding anything.
        const std::string next = std::string(kBase) + "workout/?user=" + query("user") +
                                 "&started_after=" + query("started_after") +
                                 "&started_before=" + query("started_before") +
                                 "&offset=" + std::to_string(offset + pageSize_);
        reply["_links"]["next"] = nlohmann::json::array({{{"href", next}}});
    }
    return PeerReply::json(reply);
}

}  // namespace kvtest
