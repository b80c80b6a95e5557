#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace net {
class HttpRequest;
struct HttpFilePart;
}  // namespace net
namespace ui {
class ProgressView;
}

// The three forms a request to the vendor's server takes, each with its service's time-out and
// the cap on a JSON reply. A request is made here, not started: the screen's KVServerCall
// starts it. Every form answers null while the server's address is not configured.
class KVServerRequests {
  public:
    // Beyond this a reply fails like a broken connection: no service answers more in JSON.
    static constexpr std::size_t kMaxJsonReply = 8 * 1024 * 1024;

    // The longest silence, in seconds, a service's exchange may have.
    static double timeoutFor(std::string_view service);

    // POST with an empty body; the object travels in the query "o".
    static std::shared_ptr<net::HttpRequest> query(std::string_view service,
                                                   const nlohmann::json& object);
    // POST with the object's JSON text as the URL-encoded form field "o".
    static std::shared_ptr<net::HttpRequest> form(std::string_view service,
                                                  const nlohmann::json& object);
    // POST multipart/form-data: the object as the field "o", then the files.
    static std::shared_ptr<net::HttpRequest> multipart(std::string_view service,
                                                       const nlohmann::json& object,
                                                       std::vector<net::HttpFilePart> files);

    // The bar follows the upload (and, with `download`, the download); it may go first.
    static void showProgress(net::HttpRequest& request,
                             const std::shared_ptr<ui::ProgressView>& bar, bool download);
};
