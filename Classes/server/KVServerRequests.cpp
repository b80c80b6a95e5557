/*
 * Builds the requests to the server's JSON services and leaves sending them to the caller. query
 * carries the object in the address and form carries it in the body, both on top of post, while
 * multipart adds files to what form made. An unset server address becomes a missing URL in jsonUrl
 * and travels up through each builder as null.
 */
#include "Classes/server/KVServerRequests.h"

#include <nlohmann/json.hpp>

#include "Classes/context/KVServiceSettings.h"
#include "Classes/entities/AppShared.h"
#include "Platform/net/HttpRequest.h"
#include "Platform/ui/ProgressView.h"

namespace {

constexpr double kDefaultTimeout = 30;

// Invalid UTF-8 inside a text is replaced rather than thrown.
std::string jsonText(const nlohmann::json& object) {
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The server's address, "/json/" and the service, with the object as the query "o" when there
// is one; nullopt while the address is not set.
std::optional<std::string> jsonUrl(std::string_view service, const nlohmann::json* object) {
    const std::string base = KVServiceSettings::value(KVServiceSettings::Key::VendorServerUrl);
    // Tested before the path is added; afterwards the text would never be empty and the unset
    // address would go unnoticed.
    if (base.empty()) return std::nullopt;
    return AppShared::urlWithString(base + "/json/" + std::string(service), object);
}

std::shared_ptr<net::HttpRequest> post(std::string_view service,
                                       const std::optional<std::string>& url) {
    if (!url) return nullptr;
    auto request = std::make_shared<net::HttpRequest>(net::HttpMethod::Post, *url);
    request->timeout = KVServerRequests::timeoutFor(service);
    request->maxReplyBytes = KVServerRequests::kMaxJsonReply;
    return request;
}

}  // namespace

double KVServerRequests::timeoutFor(std::string_view service) {
    // Names are compared exactly; a service not listed here gets the default of 30 seconds.
    if (service == "emlinviteshare") return 45;
    if (service == "extbackup") return 180;
    return kDefaultTimeout;
}

std::shared_ptr<net::HttpRequest> KVServerRequests::query(std::string_view service,
                                                          const nlohmann::json& object) {
    return post(service, jsonUrl(service, &object));
}

std::shared_ptr<net::HttpRequest> KVServerRequests::form(std::string_view service,
                                                         const nlohmann::json& object) {
    // No object for the URL, since the body carries it.
    auto request = post(service, jsonUrl(service, nullptr));
    if (request) request->addFormField("o", jsonText(object));
    return request;
}

std::shared_ptr<net::HttpRequest> KVServerRequests::multipart(
    std::string_view service, const nlohmann::json& object, std::vector<net::HttpFilePart> files) {
    auto request = form(service, object);
    if (!request) return nullptr;
    // The vector was taken by value, so its parts can be moved out; they keep their order behind
    // the field "o".
    for (auto& file : files) request->addFilePart(std::move(file));
    return request;
}

void KVServerRequests::showProgress(net::HttpRequest& request,
                                    const std::shared_ptr<ui::ProgressView>& bar, bool download) {
    // The bar is held weakly: a request that outlives the screen neither keeps the bar alive nor
    // writes to a destroyed one.
    auto follow = [weak = std::weak_ptr<ui::ProgressView>(bar)](double fraction) {
        if (const auto shown = weak.lock()) shown->setProgress(fraction);
    };
    request.onUploadProgress = follow;
    // Both directions drive the same bar, each with its own fraction, so it can fall back when the
    // reply starts to arrive.
    if (download) request.onDownloadProgress = follow;
}
