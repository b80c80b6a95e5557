#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class KVUiServices;
namespace net {
class HttpRequest;
struct HttpResponse;
}  // namespace net

// The check of a JSON reply of the vendor's server. Success needs a 2xx status, a body that is
// one JSON object and an "rc" that reads as the integer 0 (a number or a numeric text; none at
// all counts as 0). A failing proxy's "{}" under an error status is thus a failure, as is an
// "rc" that is no integer. A failure without the server's "em" says what happened: the error
// status, or a reply that could not be read.
class KVServerReply {
  public:
    struct Verdict {
        bool ok = false;
        // The reply object, or null when the body is none.
        nlohmann::json object;
        // On failure: the server's "em" as it came, else what happened (empty for an "rc" other
        // than 0 that comes without "em").
        std::string message;
    };

    static Verdict check(const net::HttpResponse& response);
    // A member read as a whole number (a number or a numeric text); none when it is missing or
    // anything else.
    static std::optional<long long> integer(const nlohmann::json& reply, const char* member);
    // A member of a reply that lists names as one text joined by ","; none when the member is
    // missing, no text or empty.
    static std::vector<std::string> list(const nlohmann::json& reply, const char* member);

    // The reply object of a finished request when it succeeded; otherwise nothing, after the
    // application's "Error" alert showed the server's message. With `okMessage` a success is
    // confirmed by the "Finished" alert.
    static std::optional<nlohmann::json> accept(KVUiServices& ui, const net::HttpRequest& finished,
                                                const std::optional<std::string>& okMessage = {});
    // A request that ended without a reply: the connection-error alert, or for a server that
    // stayed silent beyond the time-out or a reply longer than the request allows, the "Error"
    // alert that says so.
    // (None: the request never started.)
    static void showFailure(KVUiServices& ui, const net::HttpRequest* failed);
    // The application's "Error" alert with this message.
    static void showError(KVUiServices& ui, const std::string& message);
};
