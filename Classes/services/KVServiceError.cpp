#include "Classes/services/KVServiceError.h"

#include "Classes/entities/KVUtils.h"
#include "Classes/services/KVOAuthSignIn.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/net/HttpResponse.h"

std::string KVServiceError::localizedDescription() const {
    return descriptionKey.empty() ? std::string() : fnd::localized(descriptionKey);
}

std::string KVServiceError::localizedFailureReason() const {
    return reasonKey.empty() ? reasonText : fnd::localized(reasonKey);
}

std::optional<std::string> KVServiceError::refusalReason(const net::HttpResponse& response) {
    if (response.status != 403) return std::nullopt;
    const auto reply = KVUtils::jsonResultDic(response.body);
    if (!reply) return std::nullopt;
    const auto reason = reply->find("reason");
    if (reason == reply->end() || !reason->is_string()) return std::nullopt;
    return KVOAuthSignIn::lower(reason->get<std::string>());
}
