/*
 * Makes the error value for a request that failed finally and finds the texts to show for it.
 * ofFailedRequest sorts by whether a reply came: a status picks one set of reason keys, a
 * transport failure another. Keys are stored untranslated and looked up by the two localized
 * functions, while the raw reason text is written to the log.
 */
#include "Classes/services/KVServiceError.h"

#include "Classes/entities/KVUtils.h"
#include "Classes/services/KVOAuthSignIn.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Log.h"
#include "Platform/net/HttpRequest.h"
#include "Platform/net/HttpResponse.h"

namespace {

// The most of a raw reply the log keeps.
constexpr std::size_t kLoggedReplyBytes = 500;

// What happened, in words, by the reply's status.
const char* serviceStatusKey(int status) {
    // A failed request can still have a 2xx status, when the body it was to read is no JSON
    // object. So 200 gives svcErUnreadable, 503 svcErFault and 404 svcErRefused.
    if (status >= 200 && status <= 299) return "svcErUnreadable";
    if (status == 401) return "svcErSignIn";
    if (status >= 500 && status <= 599) return "svcErFault";
    return "svcErRefused";
}

// What happened, in words, when no reply came.
const char* transportReasonKey(int failureCode) {
    if (failureCode == net::HttpFailure::kReplyTooLong) return "svcErTooLarge";
    if (failureCode == net::HttpFailure::kTimedOut) return "svcErTimedOut";
    return "svcErUnreachable";
}

}  // namespace

std::string KVServiceError::localizedDescription() const {
    return descriptionKey.empty() ? std::string() : fnd::localized(descriptionKey);
}

std::string KVServiceError::localizedFailureReason() const {
    return reasonKey.empty() ? std::string() : fnd::localized(reasonKey);
}

KVServiceError KVServiceError::ofFailedRequest(std::string domain, std::string descriptionKey,
                                               const net::HttpRequest& request) {
    KVServiceError error{std::move(domain), 0, std::move(descriptionKey), {}, {}, {}};
    if (const auto& response = request.response()) {
        error.code = response->status;
        error.reasonKey = serviceStatusKey(response->status);
        error.reasonText = response->body;
    } else {
        const auto& failure = request.failure();
        // Replaces the caller's domain, so that a transport code cannot be mistaken for an HTTP
        // status. The code is 0 when the request recorded no failure.
        error.domain = kTransportDomain;
        error.code = failure ? failure->code : 0;
        error.reasonKey = transportReasonKey(error.code);
        error.reasonText = failure ? failure->message : std::string();
    }
    // Only the log line is cut, to the first 500 bytes; reasonText keeps the whole reply.
    fnd::logMessage(request.logged() + " failed: " + std::to_string(error.code) + " " +
                    error.reasonText.substr(0, kLoggedReplyBytes));
    return error;
}

std::optional<std::string> KVServiceError::refusalReason(const net::HttpResponse& response) {
    if (response.status != 403) return std::nullopt;
    // A body that is no JSON object, or a "reason" that is missing or no text, gives no value,
    // just as any status but 403 does.
    const auto reply = KVUtils::jsonResultDic(response.body);
    if (!reply) return std::nullopt;
    const auto reason = reply->find("reason");
    if (reason == reply->end() || !reason->is_string()) return std::nullopt;
    return KVOAuthSignIn::lower(reason->get<std::string>());
}
