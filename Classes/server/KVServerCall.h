#pragma once

#include <functional>
#include <memory>

namespace net {
class HttpClient;
class HttpRequest;
}  // namespace net

// The one request a server screen has in flight. Starting another releases the first silently;
// release() (also on destruction) cancels it so that no callback comes any more. Exactly one of
// the two callbacks follows a start, on the main loop, unless released first.
class KVServerCall {
  public:
    using Handler = std::function<void(const net::HttpRequest&)>;

    explicit KVServerCall(net::HttpClient& client) : client_(client) {}
    ~KVServerCall() { release(); }
    KVServerCall(const KVServerCall&) = delete;
    KVServerCall& operator=(const KVServerCall&) = delete;

    // False when there is no request (the server is not configured) or it cannot start.
    bool start(std::shared_ptr<net::HttpRequest> request, Handler finished, Handler failed);
    void release();
    bool busy() const { return request_ != nullptr; }

  private:
    net::HttpClient& client_;
    std::shared_ptr<net::HttpRequest> request_;
};
