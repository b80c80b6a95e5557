#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/net/HttpFailure.h"
#include "Platform/net/HttpResponse.h"

namespace net {

enum class HttpMethod { Get, Post, Delete };

// "GET", "POST" or "DELETE".
const char* methodName(HttpMethod method);

// A file sent as one part of a multipart/form-data body; read from disk while the body goes out.
struct HttpFilePart {
    std::string field{};
    std::filesystem::path file{};
    // The part's file name; empty: the file's own name.
    std::string fileName{};
    std::string contentType = "application/octet-stream";
};

// One HTTPS exchange: what to send, what to do with the answer, and the answer once it came.
// Built and read on the main thread; started by an HttpClient (or an HttpQueue), which calls
// exactly one of onFinished and onFailed on the main loop unless the request was cancelled first.
class HttpRequest {
  public:
    using Handler = std::function<void(HttpRequest&)>;
    using Progress = std::function<void(double fraction)>;
    using Fields = std::vector<std::pair<std::string, std::string>>;

    HttpRequest(HttpMethod method, std::string url);
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    HttpMethod method() const { return method_; }
    const std::string& url() const { return url_; }
    // The method, host and path: all of the request that is ever logged. Its query, user and
    // fragment, where secrets travel, are left out.
    std::string logged() const;
    const Fields& headers() const { return headers_; }
    // Replaces a header of the same name (compared without case).
    void setHeader(const std::string& name, const std::string& value);

    // The body is one of three forms; setting one drops the others.
    // Raw bytes sent as they are, with their media type.
    void setBody(std::string bytes, std::string contentType);
    // Text fields: URL-encoded UTF-8, in the order added; multipart/form-data once a file part
    // is added too.
    void addFormField(std::string name, std::string value);
    void addFilePart(HttpFilePart part);
    const std::string& body() const { return body_; }
    const std::string& contentType() const { return contentType_; }
    const Fields& formFields() const { return formFields_; }
    const std::vector<HttpFilePart>& fileParts() const { return fileParts_; }

    // The longest time, in seconds, the exchange may go without any traffic before it fails.
    double timeout = 30;
    int tag = 0;
    nlohmann::json userInfo;
    // When set, the reply's body is written to this file (replaced only when a reply came) and
    // not kept in memory. From cancel() on, nothing of it is written or put in place.
    std::optional<std::filesystem::path> replyFile;
    // The most bytes the reply's body may have (0: no limit); a longer reply fails the exchange
    // and nothing of it is kept.
    std::size_t maxReplyBytes = 0;

    Handler onFinished;
    Handler onFailed;
    // Fractions from 0 to 1, rising; the last one is 1 when the exchange finished.
    Progress onUploadProgress;
    Progress onDownloadProgress;

    // A new request that sends the same again, with the tag raised by one. Handlers come along;
    // the answer does not.
    std::shared_ptr<HttpRequest> copyForRepeat() const;

    // Stops the exchange; no handler of this request runs afterwards. Main thread only.
    void cancel();

    bool isStarted() const { return state_ != State::Idle; }
    bool isRunning() const { return state_ == State::Running; }
    bool isCancelled() const { return state_ == State::Cancelled; }
    // The answer, once onFinished ran: any status counts.
    const std::optional<HttpResponse>& response() const { return response_; }
    // Why no answer came, once onFailed ran.
    const std::optional<HttpFailure>& failure() const { return failure_; }

  private:
    friend class HttpClient;
    friend class HttpQueue;
    enum class State { Idle, Running, Finished, Failed, Cancelled };

    HttpMethod method_;
    std::string url_;
    Fields headers_;
    std::string body_;
    std::string contentType_;
    Fields formFields_;
    std::vector<HttpFilePart> fileParts_;

    State state_ = State::Idle;
    std::optional<HttpResponse> response_;
    std::optional<HttpFailure> failure_;
    // Set by the client while the exchange runs: tells its worker to stop the transfer.
    std::function<void()> abort_;
    // Set by a queue: runs after the request's own handler.
    std::function<void(HttpRequest&, bool failed)> queued_;
};

}  // namespace net
