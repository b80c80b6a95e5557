/*
 * Plays both ends of an OAuth authorization step in tests: answer() is the provider's page, which
 * replies with a redirect carrying a code or an error, and follow() is the browser, which requests
 * a page and hands back the redirect's target.
 */
#include "tests/support/web/OAuthPage.h"

#include <memory>

#include "Classes/entities/KVUtils.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpRequest.h"
#include "tests/support/WaitFor.h"

namespace kvtest {

PeerReply OAuthPage::answer(const PeerRequest& request, const std::string& clientId,
                            const std::string& code, const std::string& refusal) {
    const auto field = [&request](const char* name) {
        const auto found = request.query.find(name);
        return found == request.query.end() ? std::string() : found->second;
    };
    const std::string redirect = field("redirect_uri");
    if (field("response_type") != "code" || field("client_id") != clientId ||
        redirect.find("://") == std::string::npos)
        return PeerReply::json({{"reason", "Invalid authorization request"}}, 400);
    URLParams params;
    if (refusal.empty())
        params.emplace_back("code", code);
    else
        params.emplace_back("error", refusal);
    // The state goes back unchanged, on refusals too, and is left out if the request had none.
    if (request.query.count("state")) params.emplace_back("state", field("state"));
    PeerReply reply;
    reply.status = 302;
    reply.body.clear();
    reply.headers.emplace_back("Location", KVUtils::urlWithString(redirect, params));
    return reply;
}

std::string OAuthPage::follow(fnd::ManualRunLoop& loop, const std::string& page) {
    net::HttpClient browser(loop);
    auto request = std::make_shared<net::HttpRequest>(net::HttpMethod::Get, page);
    bool done = false;
    // Failure also ends the wait, so a broken connection yields an empty string without using up
    // the time limit.
    request->onFinished = request->onFailed = [&done](net::HttpRequest&) { done = true; };
    browser.start(request);
    if (!waitFor(
            loop, [&] { return done; }, 10) ||
        !request->response())
        return {};
    return request->response()->header("Location").value_or("");
}

}  // namespace kvtest
