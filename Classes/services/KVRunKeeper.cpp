#include "Classes/services/KVRunKeeper.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "Classes/entities/KVUtils.h"
#include "Classes/shell/KVServiceSettings.h"
#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpRequest.h"
#include "Platform/ui/display/DisplayToken.h"

namespace {

constexpr int kMaxRepeats = 4;
constexpr const char* kEntry = "\u25C6";
constexpr const char* kPair = "\u25C7";
// By the "op" a queued request carries.
constexpr std::array kOpNames = {"ListCardio", "ListStrength", "GetCardio",  "GetStrength",
                                 "DelCardio",  "DelStrength",  "SaveCardio", "SaveStrength"};

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (auto at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        pieces.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

bool succeeded(const net::HttpRequest& request) {
    const auto& response = request.response();
    return response && response->status >= 200 && response->status <= 299;
}

}  // namespace

KVRunKeeper::KVRunKeeper(net::HttpClient& http, const KVServiceSettings& settings,
                         std::string accessToken, std::string authRedirectURI, Presenter presenter)
    : http_(http),
      configured_(settings.isConfigured()),
      accessToken_(std::move(accessToken)),
      authRedirectURI_(std::move(authRedirectURI)),
      presenter_(std::move(presenter)) {
    if (configured_) {
        clientID_ = settings.value("runKeeperClientID");
        clientSecret_ = settings.value("runKeeperClientSecret");
        webURL_ = settings.value("runKeeperWebUrl");
        apiURL_ = settings.value("runKeeperApiUrl");
    } else {
        notConfiguredMessage_ = settings.notConfiguredMessage();
    }
    if (const auto at = authRedirectURI_.find("://"); at != std::string::npos)
        authRedirectScheme_ = lower(authRedirectURI_.substr(0, at));
}

KVRunKeeper::~KVRunKeeper() {
    for (auto& request : inFlight_) request->cancel();
}

void KVRunKeeper::tryToAuthorize() {
    if (!configured_) {
        if (presenter_.showMessage) presenter_.showMessage(notConfiguredMessage_);
        return;
    }
    state_ = ui::DisplayToken::generate();
    if (state_.empty()) return;
    authorizationURL_ =
        KVUtils::urlWithString(webURL_ + "/apps/authorize", {{"response_type", "code"},
                                                             {"client_id", clientID_},
                                                             {"redirect_uri", authRedirectURI_},
                                                             {"state", state_}});
    if (presenter_.showSignIn) presenter_.showSignIn(authorizationURL_);
}

void KVRunKeeper::handleOpenURL(const std::string& url) {
    if (authRequest_) {
        failConnection(errorWithCode(101));
        return;
    }
    const auto query = url.find('?');
    const auto fragment = url.find('#');
    const auto params = query == std::string::npos
                            ? std::map<std::string, std::string>()
                            : KVUtils::paramsFromUrlQuery(std::string_view(url).substr(
                                  query + 1, fragment == std::string::npos || fragment < query
                                                 ? std::string::npos
                                                 : fragment - query - 1));
    const auto code = params.find("code");
    const auto error = params.find("error");
    if (!configured_ || (code == params.end() && error == params.end())) return;
    // Only the page this client opened may end its sign-in: anything else could push a code of
    // another account in.
    const auto state = params.find("state");
    if (state_.empty() || state == params.end() || state->second != state_) {
        failConnection(errorWithCode(100, "state"));
        return;
    }
    state_.clear();
    authorizationURL_.clear();
    if (error != params.end()) {
        failConnection(errorWithCode(100, lower(error->second)));
        return;
    }
    auto request =
        std::make_shared<net::HttpRequest>(net::HttpMethod::Post, webURL_ + "/apps/token");
    request->timeout = 30;
    request->addFormField("grant_type", "authorization_code");
    request->addFormField("code", code->second);
    request->addFormField("client_id", clientID_);
    request->addFormField("client_secret", clientSecret_);
    request->addFormField("redirect_uri", authRedirectURI_);
    authRequest_ = request;
    send(
        request,
        [this](const nlohmann::json& reply) {
            tokenArrived(reply, authRequest_->response()->body);
        },
        [this](net::HttpRequest& failed) {
            authRequest_.reset();
            failConnection(rkWebAppError(failed));
        });
}

void KVRunKeeper::tokenArrived(const nlohmann::json& reply, const std::string& body) {
    const int status = authRequest_->response()->status;
    authRequest_.reset();
    const auto token = reply.find("access_token");
    if (token == reply.end() || !token->is_string() || token->get<std::string>().empty()) {
        KVServiceError error{kErrorDomain, status, "rkErOp_ListCardio", {}, body};
        failConnection(error);
        return;
    }
    accessToken_ = token->get<std::string>();
    if (delegate.rkConnected) delegate.rkConnected();
}

void KVRunKeeper::disconnect() {
    const std::string token = std::exchange(accessToken_, std::string());
    if (!configured_) return;
    auto request =
        std::make_shared<net::HttpRequest>(net::HttpMethod::Post, webURL_ + "/apps/de-authorize");
    request->timeout = 30;
    request->addFormField("access_token", token);
    request->onFinished = request->onFailed = [](net::HttpRequest&) {};
    start(request);
}

void KVRunKeeper::getUserId() {
    if (!configured_) return;
    send(
        apiRequest("/user/", "application/vnd.com.runkeeper.User+json"),
        [this](const nlohmann::json& reply) {
            profile_.takeUser(reply);
            if (delegate.rkGotUserId) delegate.rkGotUserId();
        },
        [this](net::HttpRequest& failed) { failConnection(rkWebAppError(failed)); });
}

void KVRunKeeper::getProfile() {
    if (!configured_) return;
    send(
        apiRequest(KVRunKeeperProfile::path(profile_.uriProfile),
                   "application/vnd.com.runkeeper.Profile+json"),
        [this](const nlohmann::json& reply) {
            profile_.takeProfile(reply);
            if (delegate.rkGotProfile) delegate.rkGotProfile();
        },
        [this](net::HttpRequest& failed) { failConnection(rkWebAppError(failed)); });
}

KVServiceError KVRunKeeper::errorWithCode(int code) const {
    return {kErrorDomain, code, {}, "rkEr_" + std::to_string(code), {}};
}

KVServiceError KVRunKeeper::errorWithCode(int code, const std::string& rkMsg) const {
    return {kErrorDomain, code, {}, "rkEr_" + rkMsg, {}};
}

KVServiceError KVRunKeeper::rkWebAppError(const net::HttpRequest& request) const {
    int op = 0;
    if (const auto found = request.userInfo.find("op"); request.userInfo.is_object() &&
                                                        found != request.userInfo.end() &&
                                                        found->is_number_integer())
        op = found->get<int>();
    const std::string description =
        std::string("rkErOp_") +
        (op >= 0 && op < static_cast<int>(kOpNames.size()) ? kOpNames[op] : kOpNames[0]);
    const auto& response = request.response();
    if (!response) {
        const auto& failure = request.failure();
        return {KVServiceError::kTransportDomain,
                failure ? failure->code : 0,
                description,
                {},
                failure ? failure->message : std::string()};
    }
    if (response->status == 403) {
        const auto reply = KVUtils::jsonResultDic(response->body);
        if (reply && reply->contains("reason") && (*reply)["reason"].is_string()) {
            auto error = errorWithCode(100, lower((*reply)["reason"].get<std::string>()));
            error.descriptionKey = description;
            return error;
        }
    }
    return {kErrorDomain, response->status, description, {}, response->body};
}

std::string KVRunKeeper::encodeUsrExMaps(const std::map<std::string, std::string>& map) {
    std::string text;
    for (const auto& [key, value] : map) {
        if (!text.empty()) text += kEntry;
        text += key + kPair + value;
    }
    return text;
}

std::map<std::string, std::string> KVRunKeeper::decodeUsrExMaps(const std::string& text) {
    std::map<std::string, std::string> map;
    for (const auto& piece : split(text, kEntry)) {
        const auto parts = split(piece, kPair);
        if (parts.size() == 2) map[parts[0]] = parts[1];
    }
    return map;
}

std::shared_ptr<net::HttpRequest> KVRunKeeper::apiRequest(const std::string& path,
                                                          const std::string& accept) const {
    auto request = std::make_shared<net::HttpRequest>(net::HttpMethod::Get, apiURL_ + path);
    request->timeout = 30;
    request->setHeader("Authorization", "Bearer " + accessToken_);
    request->setHeader("Accept", accept);
    return request;
}

void KVRunKeeper::send(std::shared_ptr<net::HttpRequest> request, Success onSuccess,
                       std::function<void(net::HttpRequest&)> onFailure) {
    request->onFinished = [this, onSuccess, onFailure](net::HttpRequest& done) {
        finished(done, onSuccess, onFailure);
    };
    request->onFailed = [onFailure](net::HttpRequest& failed) { onFailure(failed); };
    start(std::move(request));
}

void KVRunKeeper::finished(net::HttpRequest& request, const Success& onSuccess,
                           const std::function<void(net::HttpRequest&)>& onFailure) {
    if (succeeded(request)) {
        onSuccess(
            KVUtils::jsonResultDic(request.response()->body).value_or(nlohmann::json::object()));
        return;
    }
    const int status = request.response()->status;
    if (status >= 500 && status <= 599 && request.tag < kMaxRepeats) {
        auto copy = request.copyForRepeat();
        if (authRequest_.get() == &request) authRequest_ = copy;
        start(std::move(copy));
        return;
    }
    onFailure(request);
}

void KVRunKeeper::start(std::shared_ptr<net::HttpRequest> request) {
    request->maxReplyBytes = kMaxReplyBytes;
    // Ended requests are done with (the client keeps the one whose handler runs now alive).
    std::erase_if(inFlight_, [](const auto& r) { return !r->isRunning(); });
    inFlight_.push_back(request);
    http_.start(request);
}

void KVRunKeeper::failConnection(const KVServiceError& error) {
    if (delegate.rkConnectionFailed) delegate.rkConnectionFailed(error);
}
