#pragma once

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The gate overrides `process_and_close_socket`, a private virtual of httplib::Server, and reads
// its protected timeouts and keep-alive settings as version 0.11.4 names them (the build finds
// no other: Platform/CMakeLists.txt).
static_assert(std::string_view(CPPHTTPLIB_VERSION) == "0.11.4",
              "DisplayGate is written against cpp-httplib 0.11.4");

namespace ui {

// The display's HTTP server with its connections held at a gate: a connection is given one of
// the few workers only once a whole request header has come, within a short time, and its path
// starts with the token. Other requests are answered 403 at the gate, and a connection whose
// header does not come in time is closed, so that local processes without the token cannot
// keep the owner's page waiting. The connections waiting at the gate are capped per client
// address and in all; beyond a cap the one waiting longest goes, so a new connection always
// gets its chance. A kept-alive connection waits at the gate between its requests.
//
// A request that waits for news (a page's long poll) is held at the gate too, with no worker,
// until there is news for it or its longest wait passed; only then does a worker answer it. So
// any number of pages polling, or polls left behind by reloaded pages, leave the workers to
// the requests that are answered at once (input, pictures). A held request whose client goes
// is closed at once.
class DisplayGate : public httplib::Server {
  public:
    // Whether a request for the target (its path and query) would find no news yet. Asked
    // under the gate's lock (see `mutex_` for the order of locks).
    using Waits = std::function<bool(const std::string& target)>;

    static constexpr auto kHeaderTime = std::chrono::seconds(2);
    static constexpr std::size_t kWaitingPerClient = 32;
    static constexpr std::size_t kWaitingInAll = 128;
    static constexpr std::size_t kMaxHeader = 16 * 1024;
    static constexpr std::size_t kWorkers = 8;
    // The parts of a file one request may ask for: a thousand overlapping ranges of one file
    // would make an answer a thousand times its size. With more, the whole file is served once.
    static constexpr std::size_t kMaxRanges = 4;
    // The requests held for news; beyond them the one held longest is answered at once.
    static constexpr std::size_t kHeldInAll = 64;

    // The request (a whole header, what follows it untouched) without its Range headers when
    // together they ask for more than kMaxRanges parts.
    static std::string withFewRanges(std::string request);

    explicit DisplayGate(std::string token);
    ~DisplayGate() override;

    // Before the server listens: the GET requests for which `waits` says so are held, at
    // most `longest` each.
    void holdWhile(Waits waits, std::chrono::milliseconds longest);
    // Any thread: there is news; the held requests are asked again.
    void newsCame();

  private:
    using Clock = std::chrono::steady_clock;
    struct Connection {
        socket_t sock = INVALID_SOCKET;
        std::string client;
        // What came of the next request and is not read yet.
        std::string bytes;
        Clock::time_point deadline;
        std::size_t served = 0;
    };

    // Called by the listening thread for each accepted connection.
    bool process_and_close_socket(socket_t sock) override;
    void startGate();
    void stopGate();
    // Any thread: the connection waits at the gate for its next request.
    void admit(Connection connection);
    void watch();
    // What a read without waiting found: nothing yet, the client gone (its socket closed), or
    // bytes, appended to the connection's.
    enum class Received { Nothing, Left, Bytes };
    static Received receive(Connection& connection);
    // Under the lock: reads what came; false when the connection left the gate.
    bool readFrom(Connection& connection);
    // Under the lock: hands a whole request on to a worker, holds it, or refuses it.
    void pass(Connection connection);
    // Under the lock: whether the request waits for news.
    bool waitsForNews(const std::string& header) const;
    // Under the lock: what came on a held connection; false when it left the gate.
    bool readHeld(Connection& connection);
    void wake();
    void serveSoon(Connection connection);
    void serve(Connection connection);
    bool hasToken(const std::string& header) const;
    static void refuse(const Connection& connection, const char* status);

    const std::string token_;
    // Lock order: this one first. Under it `waits_` is asked, which reads the publication's
    // version under the publication's lock; the publication never calls into the gate while it
    // holds its own (`newsCame` comes after a publish has returned), so no thread takes them the
    // other way round.
    std::mutex mutex_;
    std::vector<Connection> waiting_;  // oldest first
    std::vector<Connection> held_;     // oldest first; their deadline is the wait's end
    Waits waits_;
    std::chrono::milliseconds longest_{0};
    bool open_ = false;
    int wake_[2] = {-1, -1};
    std::thread gate_;
    std::unique_ptr<httplib::ThreadPool> workers_;
};

}  // namespace ui
