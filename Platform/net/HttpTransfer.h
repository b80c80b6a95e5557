#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <curl/curl.h>

#include "Platform/net/HttpFailure.h"
#include "Platform/net/HttpResponse.h"

namespace net {

class HttpReplyFile;
class HttpRequest;

// The worker's side of one exchange: a libcurl easy handle set up from a copy of the request,
// and what comes back. Made on the main thread, then touched by the worker thread only.
class HttpTransfer {
  public:
    using Outcome = std::variant<HttpResponse, HttpFailure>;
    // Called on the worker thread with (upload?, fraction).
    using ProgressSink = std::function<void(bool upload, double fraction)>;

    HttpTransfer(const HttpRequest& request, std::uint64_t id, ProgressSink progress);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // "host/path" of an https address. Nullopt for an address that is no https address.
    static std::optional<std::string> httpsTarget(const std::string& url);

    std::uint64_t id() const { return id_; }
    // The request as it is logged.
    const std::string& description() const { return description_; }
    CURL* easy() const { return easy_; }
    // Whether set-up failed (a file part or the reply file could not be prepared).
    const std::optional<HttpFailure>& setupFailure() const { return setupFailure_; }
    // Where the reply's body goes, when the request named a file: shared with whoever may
    // cancel the exchange from another thread.
    const std::shared_ptr<HttpReplyFile>& replyFile() const { return reply_; }
    // Whether a cancel dropped the reply file: the outcome is no one's.
    bool isCancelled() const;

    // Ends the exchange with libcurl's result: the response, or why none came. A reply file is
    // put in place only when a response came; after a failure no part of it is left.
    Outcome finish(CURLcode result);

  private:
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static int onProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                          curl_off_t ulNow);

    void setBody(const HttpRequest& request);
    void report(bool upload, double fraction);

    std::uint64_t id_;
    std::string description_;
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    curl_mime* mime_ = nullptr;
    std::string body_;
    char error_[CURL_ERROR_SIZE] = {};
    std::optional<HttpFailure> setupFailure_;

    HttpResponse response_;
    std::shared_ptr<HttpReplyFile> reply_;
    std::size_t maxReplyBytes_ = 0;
    std::size_t replyBytes_ = 0;
    bool tooLong_ = false;

    ProgressSink progress_;
    bool wantsUpload_ = false;
    bool wantsDownload_ = false;
    double lastUpload_ = 0;
    double lastDownload_ = 0;
};

}  // namespace net
