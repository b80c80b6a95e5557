/*
 * Runs a TLS server on a loopback port inside the test process and answers from a table of routes.
 * The constructor loads the certificate, binds, starts the listening thread and returns once the
 * loop runs, so url() works at once. Each request goes through serve() on a pool thread, which
 * records it, takes a reply from answer() and sends it late, in pieces, cut off or not at all.
 * Routes, records and counters are shared between those threads and the test under mutex_. Waits
 * within a reply go through pause(), so the destructor can end them early.
 */
#include "tests/support/web/LoopbackPeer.h"

#include <algorithm>
#include <csignal>
#include <stdexcept>

#include <httplib.h>
#include <strings.h>

namespace kvtest {

namespace {

bool sameName(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// "a=1&b=2" with "+" as a blank, in order.
std::vector<std::pair<std::string, std::string>> decodeFields(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    // Empty text yields no fields. For "a=1&b=2" the pieces end at 3 and 7, and start then becomes
    // 8, past the size of 7, which ends the loop.
    while (start <= text.size() && !text.empty()) {
        auto end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        if (!piece.empty()) {
            const auto equals = piece.find('=');
            // Only the first "=" splits, so "a=b=c" gives the value "b=c". Without one, substr
            // takes the whole piece as the name and the value is empty.
            const std::string name = piece.substr(0, equals);
            const std::string value = equals == std::string::npos ? "" : piece.substr(equals + 1);
            fields.emplace_back(httplib::detail::decode_url(name, true),
                                httplib::detail::decode_url(value, true));
        }
        start = end + 1;
    }
    return fields;
}

PeerRequest recorded(const httplib::Request& request) {
    PeerRequest out;
    out.method = request.method;
    out.path = request.path;
    // The query is decoded from the raw target. It lands in a map, so the last of several equal
    // names wins, whereas the form list keeps duplicates.
    const auto question = request.target.find('?');
    if (question != std::string::npos)
        for (auto& [name, value] : decodeFields(request.target.substr(question + 1)))
            out.query[name] = value;
    for (const auto& [name, value] : request.headers) out.headers.emplace_back(name, value);
    out.body = request.body;
    const std::string type = request.get_header_value("Content-Type");
    // Matching the start only lets a suffix such as "; charset=utf-8" through.
    if (type.rfind("application/x-www-form-urlencoded", 0) == 0) out.form = decodeFields(out.body);
    for (const auto& [name, file] : request.files)
        out.parts.push_back({file.name, file.filename, file.content_type, file.content});
    return out;
}

}  // namespace

PeerReply PeerReply::json(const nlohmann::json& body, int status) {
    PeerReply reply;
    reply.status = status;
    reply.body = body.dump();
    return reply;
}

PeerReply PeerReply::garbage(int status) {
    return {.status = status,
            .body = "<html><body>Service temporarily unavailable</body></html>",
            .contentType = "text/html"};
}

PeerReply PeerReply::huge(std::size_t bytes) {
    return {.body = std::string(bytes, ' ')};
}

PeerReply PeerReply::stalled() {
    return {.stall = true};
}

// A header sent several times gives its first value.
std::optional<std::string> PeerRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (sameName(key, name)) return value;
    return std::nullopt;
}

std::optional<std::string> PeerRequest::formField(const std::string& name) const {
    for (const auto& [key, value] : form)
        if (key == name) return value;
    return std::nullopt;
}

// The pointer refers into this request's own parts, so it must not outlive the request; keep the
// request in a variable rather than calling this on a temporary.
const PeerRequest::Part* PeerRequest::part(const std::string& name) const {
    for (const auto& part : parts)
        if (part.name == name) return &part;
    return nullptr;
}

LoopbackPeer::LoopbackPeer() : LoopbackPeer(TestCa::shared().loopbackLeaf()) {}

LoopbackPeer::LoopbackPeer(const TestCa::Leaf& leaf) {
    // A client that hangs up mid-reply must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    // The callback runs inside the SSLServer constructor, so holding the leaf by reference is
    // enough. A false result leaves the server invalid, which the check below turns into an
    // exception.
    server_ = std::make_unique<httplib::SSLServer>([&leaf](SSL_CTX& context) {
        std::unique_ptr<BIO, decltype(&BIO_free)> certBio(
            BIO_new_mem_buf(leaf.certPem.data(), static_cast<int>(leaf.certPem.size())), &BIO_free);
        std::unique_ptr<BIO, decltype(&BIO_free)> keyBio(
            BIO_new_mem_buf(leaf.keyPem.data(), static_cast<int>(leaf.keyPem.size())), &BIO_free);
        std::unique_ptr<X509, decltype(&X509_free)> cert(
            PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr), &X509_free);
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
            PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
        // The context takes its own references to the certificate and key, so the smart pointers
        // may release theirs on return.
        return cert && key && SSL_CTX_use_certificate(&context, cert.get()) == 1 &&
               SSL_CTX_use_PrivateKey(&context, key.get()) == 1;
    });
    if (!server_->is_valid()) throw std::runtime_error("LoopbackPeer: no TLS server");
    // Enough threads for every open request of a test; one request per connection, so that
    // stopping never waits for an idle connection.
    server_->new_task_queue = [] { return new httplib::ThreadPool(8); };
    server_->set_keep_alive_max_count(1);
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        serve(request, response);
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Delete(".*", handler);
    // Binding comes before the thread starts, so the port is known to the caller and a failure can
    // throw while there is no running thread to join.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("LoopbackPeer: no free port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Stopping a server whose loop has not begun would leave the loop running for ever.
    while (!server_->is_running()) std::this_thread::yield();
}

// The order matters: stopping_ is set and announced first, so that stalled or delayed replies
// leave pause(). Otherwise the server would wait for its busy workers and join() would never
// return.
LoopbackPeer::~LoopbackPeer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    server_->stop();
    thread_.join();
}

std::string LoopbackPeer::url(const std::string& pathAndQuery) const {
    return "https://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
}

// Setting the same method and path again replaces the old route and restarts its replies from the
// first.
void LoopbackPeer::route(const std::string& method, const std::string& path,
                         std::vector<PeerReply> replies) {
    std::lock_guard lock(mutex_);
    routes_[{method, path}] = Route{std::move(replies), 0, nullptr};
}

void LoopbackPeer::route(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[{method, path}] = Route{{}, 0, std::move(handler)};
}

std::vector<PeerRequest> LoopbackPeer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackPeer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

int LoopbackPeer::maxOpen() const {
    std::lock_guard lock(mutex_);
    return maxOpen_;
}

PeerReply LoopbackPeer::answer(const PeerRequest& request) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        Route* best = nullptr;
        std::size_t bestLength = 0;
        for (auto& [key, route] : routes_) {
            const auto& [method, path] = key;
            if (method != request.method) continue;
            const bool prefix = !path.empty() && path.back() == '*';
            const std::string stem = prefix ? path.substr(0, path.size() - 1) : path;
            const bool matches = prefix ? request.path.rfind(stem, 0) == 0 : request.path == path;
            // An exact path beats any prefix of the same length.
            const std::size_t length = stem.size() * 2 + (prefix ? 0 : 1);
            if (matches && (best == nullptr || length > bestLength)) {
                best = &route;
                bestLength = length;
            }
        }
        if (best == nullptr)
            return PeerReply{.status = 404, .body = "no such route", .contentType = "text/plain"};
        if (!best->handler) {
            if (best->replies.empty()) return PeerReply{};
            // With two replies, next runs 0, 1, 2 and the index 0, 1, 1, so the last reply
            // repeats.
            const auto index = std::min(best->next, best->replies.size() - 1);
            ++best->next;
            return best->replies[index];
        }
        // The function is copied out and called after mutex_ is released, so it may itself call
        // route() or requests() without a deadlock. The route pointer is not used past this lock.
        handler = best->handler;
    }
    std::lock_guard lock(handlerMutex_);
    return handler(request);
}

// The wait releases mutex_, so other requests proceed meanwhile. The predicate covers spurious
// wake-ups and a stop that came before the wait began.
bool LoopbackPeer::pause(double seconds) {
    std::unique_lock lock(mutex_);
    if (seconds < 0) {
        stopped_.wait(lock, [this] { return stopping_; });
    } else {
        stopped_.wait_for(lock, std::chrono::duration<double>(seconds),
                          [this] { return stopping_; });
    }
    return !stopping_;
}

void LoopbackPeer::serve(const httplib::Request& request, httplib::Response& response) {
    PeerRequest incoming = recorded(request);
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(incoming);
        maxOpen_ = std::max(maxOpen_, ++open_);
    }
    // Lowers the open count on every way out of serve(), including an exception from an answering
    // function.
    struct Closing {
        LoopbackPeer& peer;
        ~Closing() {
            std::lock_guard lock(peer.mutex_);
            --peer.open_;
        }
    } closing{*this};

    const PeerReply reply = answer(incoming);
    if (reply.stall) {
        pause(-1);
        response.status = 503;
        return;
    }
    if (reply.delay > 0 && !pause(reply.delay)) {
        response.status = 503;
        return;
    }
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    if (reply.drop) {
        // A provider that returns false at its first call makes the server give up the body after
        // the headers.
        response.set_chunked_content_provider(
            reply.contentType, [](std::size_t, httplib::DataSink&) { return false; });
    } else if (reply.spreadOver > 0) {
        constexpr std::size_t kPieces = 10;
        // Rounds up, so a short body can take fewer than ten pieces: 25 bytes give a size of 3,
        // hence eight pieces of 3 and one of 1.
        const std::size_t size = (reply.body.size() + kPieces - 1) / kPieces;
        // The server calls this after serve() has returned, once per piece with the offset reached
        // so far. The body is therefore captured by copy, since the local reply is gone by then.
        response.set_chunked_content_provider(
            reply.contentType, [this, body = reply.body, size, gap = reply.spreadOver / kPieces](
                                   std::size_t offset, httplib::DataSink& sink) {
                if (offset >= body.size()) {
                    sink.done();
                    return true;
                }
                if (!pause(gap)) return false;
                const auto piece = std::min(size, body.size() - offset);
                return sink.write(body.data() + offset, piece);
            });
    } else {
        response.set_content(reply.body, reply.contentType);
    }
}

}  // namespace kvtest
