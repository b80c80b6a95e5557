/*
 * Keeps an HTTP server's connections between requests without a thread for each. The listening
 * thread hands an accepted socket to admit, which puts it in waiting_; one gate thread, in watch,
 * polls the waiting and held sockets, reads headers and checks the token. A whole request goes to
 * a worker, or into held_ while waits_ says it should wait. The worker answers one request in
 * serve and brings the connection back through admit. mutex_ guards both lists and open_, and a
 * byte in the wake_ pipe makes watch look at them again.
 */
#include "Platform/ui/display/DisplayGate.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/ui/display/DisplayToken.h"

namespace ui {
namespace {

// One request's exchange on a worker: first what the gate read already, then the socket.
class GateStream : public httplib::Stream {
  public:
    GateStream(socket_t sock, std::string bytes, int readMs, int writeMs)
        : sock_(sock), bytes_(std::move(bytes)), readMs_(readMs), writeMs_(writeMs) {}

    // Bytes already read count as readable, since poll knows only what is still in the socket.
    bool is_readable() const override { return at_ < bytes_.size() || waitFor(POLLIN, readMs_); }
    bool is_writable() const override { return waitFor(POLLOUT, writeMs_); }

    ssize_t read(char* ptr, size_t size) override {
        if (at_ == bytes_.size()) {
            if (!waitFor(POLLIN, readMs_)) return -1;
            char chunk[4096];
            // Takes up to 4096 bytes whatever size was asked, so the start of a next request may
            // come along; rest() hands that on.
            const ssize_t n = recv(sock_, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n <= 0) return n;
            bytes_.assign(chunk, static_cast<size_t>(n));
            at_ = 0;
        }
        const size_t n = std::min(size, bytes_.size() - at_);
        std::memcpy(ptr, bytes_.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!waitFor(POLLOUT, writeMs_)) return -1;
        // May send fewer bytes than asked and returns the count. Without MSG_NOSIGNAL, writing to
        // a client that has left would raise SIGPIPE, which by default ends the process.
        return send(sock_, ptr, size, MSG_NOSIGNAL);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            describe(address, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            describe(address, ip, port);
    }
    socket_t socket() const override { return sock_; }

    // What was read beyond the request.
    std::string rest() const { return bytes_.substr(at_); }

    static void describe(const sockaddr_storage& address, std::string& ip, int& port) {
        char text[INET6_ADDRSTRLEN] = "";
        if (address.ss_family == AF_INET) {
            const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
            inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
            port = ntohs(v4.sin_port);
        } else if (address.ss_family == AF_INET6) {
            const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
            inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
            port = ntohs(v6.sin6_port);
        }
        ip = text;
    }

  private:
    // A signal restarts the wait with the full time. A hang-up counts as ready, so that the recv
    // or send that follows reports it.
    bool waitFor(short events, int ms) const {
        pollfd fd{sock_, events, 0};
        int n;
        do {
            n = poll(&fd, 1, ms);
        } while (n < 0 && errno == EINTR);
        return n > 0 && (fd.revents & (events | POLLHUP)) != 0;
    }

    socket_t sock_;
    std::string bytes_;
    size_t at_ = 0;
    int readMs_;
    int writeMs_;
};

// The listening thread's queue: an accepted connection goes to the gate at once, which holds
// no thread of its own for it; the queue's end closes the gate.
class GateQueue : public httplib::TaskQueue {
  public:
    explicit GateQueue(std::function<void()> close) : close_(std::move(close)) {}
    // Runs the work on the listening thread itself; it stays short because
    // process_and_close_socket only admits the socket.
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override { close_(); }

  private:
    std::function<void()> close_;
};

// 5 s and 300000 microseconds give 5300; a part below a millisecond is dropped.
int milliseconds(time_t sec, time_t usec) {
    return static_cast<int>(sec * 1000 + usec / 1000);
}

void closeSocket(socket_t sock) {
    shutdown(sock, SHUT_RDWR);
    close(sock);
}

}  // namespace

DisplayGate::DisplayGate(std::string token) : token_(std::move(token)) {
    // The library calls this when it starts to listen and owns the queue it gets, so the gate
    // opens with the listening and closes at the queue's shutdown.
    new_task_queue = [this] {
        startGate();
        return new GateQueue([this] { stopGate(); });
    };
}

DisplayGate::~DisplayGate() {
    // Comes before the members go, as the gate's thread and the workers use them. Does nothing
    // when the queue has closed the gate already.
    stopGate();
}

// Despite its name, leaves the socket open and passes it to the gate. The client is known by its
// address without the port, so that its connections count together in admit.
bool DisplayGate::process_and_close_socket(socket_t sock) {
    Connection connection{sock, {}, {}, Clock::now() + kHeaderTime, 0};
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    int port = 0;
    if (getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        GateStream::describe(address, connection.client, port);
    admit(std::move(connection));
    return true;
}

void DisplayGate::startGate() {
    std::lock_guard lock(mutex_);
    // Both pipe ends are non-blocking: watch can drain until nothing is left, and a wake does not
    // block under the lock. Without a pipe the gate stays closed and admit closes what comes.
    if (open_ || pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    open_ = true;
    workers_ = std::make_unique<httplib::ThreadPool>(kWorkers);
    gate_ = std::thread([this] { watch(); });
}

// `waits` is asked with mutex_ held, so it must not call back into a method that takes the lock.
void DisplayGate::holdWhile(Waits waits, std::chrono::milliseconds longest) {
    std::lock_guard lock(mutex_);
    waits_ = std::move(waits);
    longest_ = longest;
}

// Carries no news itself: the wake makes watch ask waits_ about each held request again, and a
// worker answers those that need wait no longer.
void DisplayGate::newsCame() {
    std::lock_guard lock(mutex_);
    // Only a held request waits for news: with none, the gate's thread sleeps on. A request
    // held later is asked under this lock, so it sees the news already.
    if (open_ && !held_.empty()) wake();
}

void DisplayGate::wake() {
    const char wake = 1;
    // A write that fails on a full pipe loses nothing, since the bytes in it wake the gate's
    // thread as well.
    [[maybe_unused]] auto written = ::write(wake_[1], &wake, 1);
}

void DisplayGate::stopGate() {
    {
        std::lock_guard lock(mutex_);
        if (!open_) return;
        // Set before the byte is written, so that watch finds the gate closed when it wakes.
        open_ = false;
        const char wake = 0;
        [[maybe_unused]] auto written = ::write(wake_[1], &wake, 1);
    }
    // Joined without the lock, which watch needs to see open_ and the workers need in admit;
    // holding it here would block for good.
    gate_.join();
    // Requests being served end on their own (the publication is closed before the server
    // stops); they find the gate closed and close their connections.
    workers_->shutdown();
    workers_.reset();
    // Nobody writes to the pipe from here on: wake is called only under the lock with open_ true.
    std::lock_guard lock(mutex_);
    for (const auto& c : waiting_) closeSocket(c.sock);
    waiting_.clear();
    for (const auto& c : held_) closeSocket(c.sock);
    held_.clear();
    close(wake_[0]);
    close(wake_[1]);
    wake_[0] = wake_[1] = -1;
}

void DisplayGate::admit(Connection connection) {
    std::lock_guard lock(mutex_);
    if (!open_) {
        closeSocket(connection.sock);
        return;
    }
    // While the gate is open a new connection gets in: at a limit the one waiting longest is
    // closed instead, first among the same client's, then among all. push_back keeps the list in
    // that order.
    const auto sameClient = [&](const Connection& c) { return c.client == connection.client; };
    if (static_cast<std::size_t>(std::count_if(waiting_.begin(), waiting_.end(), sameClient)) >=
        kWaitingPerClient) {
        const auto oldest = std::find_if(waiting_.begin(), waiting_.end(), sameClient);
        closeSocket(oldest->sock);
        waiting_.erase(oldest);
    }
    if (waiting_.size() >= kWaitingInAll) {
        closeSocket(waiting_.front().sock);
        waiting_.erase(waiting_.begin());
    }
    waiting_.push_back(std::move(connection));
    // A poll in progress does not know the new socket; the wake makes watch build its list again.
    wake();
}

void DisplayGate::watch() {
    std::vector<pollfd> fds;
    while (true) {
        int timeout = -1;
        // Keeps the nearest deadline as the timeout. Rounded up: 0.4 ms left would otherwise give
        // 0, and poll would spin until the deadline.
        const auto until = [&timeout](Clock::time_point deadline, Clock::time_point now) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
            if (timeout < 0 || left < timeout) timeout = static_cast<int>(left);
        };
        std::size_t firstHeld = 0;
        {
            std::lock_guard lock(mutex_);
            if (!open_) return;
            const auto now = Clock::now();
            fds.assign(1, pollfd{wake_[0], POLLIN, 0});
            // Done before the loop over held_, because pass may add to held_ or take out its
            // oldest; what it adds still gets into this round's poll.
            for (auto it = waiting_.begin(); it != waiting_.end();) {
                if (it->deadline <= now) {
                    closeSocket(it->sock);
                    it = waiting_.erase(it);
                    continue;
                }
                // A request read whole before the connection came back waits for nothing.
                if (it->bytes.find("\r\n\r\n") != std::string::npos) {
                    Connection ready = std::move(*it);
                    it = waiting_.erase(it);
                    pass(std::move(ready));
                    continue;
                }
                fds.push_back(pollfd{it->sock, POLLIN, 0});
                until(it->deadline, now);
                ++it;
            }
            // fds has the pipe at 0, the waiting sockets from 1 to firstHeld - 1 and the held ones
            // after them.
            firstHeld = fds.size();
            for (auto it = held_.begin(); it != held_.end();) {
                if (it->deadline <= now || !waitsForNews(it->bytes)) {
                    serveSoon(std::move(*it));
                    it = held_.erase(it);
                    continue;
                }
                fds.push_back(pollfd{it->sock, POLLIN, 0});
                until(it->deadline, now);
                ++it;
            }
        }
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) return;
        if (fds[0].revents & POLLIN) {
            char drained[64];
            while (::read(wake_[0], drained, sizeof drained) > 0) {
            }
        }
        std::lock_guard lock(mutex_);
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            auto& list = i < firstHeld ? waiting_ : held_;
            // Looked up again, since the lock was free during the poll: admit may have closed the
            // connection, or an earlier turn of this loop may have sent it to a worker.
            const auto it = std::find_if(list.begin(), list.end(),
                                         [&](const auto& c) { return c.sock == fds[i].fd; });
            if (it == list.end()) continue;
            // False means the connection was passed on or closed. `it` stays valid during the call
            // because readFrom changes only held_ and readHeld changes neither list.
            if (!(i < firstHeld ? readFrom(*it) : readHeld(*it))) list.erase(it);
        }
    }
}

// One read a round is enough, as poll reports the socket again while bytes are left. After Left
// the socket is closed already.
DisplayGate::Received DisplayGate::receive(Connection& connection) {
    char chunk[4096];
    const ssize_t n = recv(connection.sock, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return Received::Nothing;
    if (n <= 0) {
        closeSocket(connection.sock);
        return Received::Left;
    }
    connection.bytes.append(chunk, static_cast<std::size_t>(n));
    return Received::Bytes;
}

// Returns whether the connection stays in waiting_. Arriving bytes do not move its deadline, so a
// header sent bit by bit must still be whole in time.
bool DisplayGate::readFrom(Connection& connection) {
    const Received received = receive(connection);
    if (received != Received::Bytes) return received == Received::Nothing;
    if (connection.bytes.find("\r\n\r\n") != std::string::npos) {
        pass(std::move(connection));
        return false;
    }
    if (connection.bytes.size() > kMaxHeader) {
        refuse(connection, "431 Request Header Fields Too Large");
        return false;
    }
    return true;
}

void DisplayGate::pass(Connection connection) {
    if (!hasToken(connection.bytes)) {
        refuse(connection, "403 Forbidden");
        return;
    }
    connection.bytes = withFewRanges(std::move(connection.bytes));
    if (!waitsForNews(connection.bytes)) {
        serveSoon(std::move(connection));
        return;
    }
    // When held_ is full, the request held longest is answered early rather than dropped.
    if (held_.size() >= kHeldInAll) {
        serveSoon(std::move(held_.front()));
        held_.erase(held_.begin());
    }
    connection.deadline = Clock::now() + longest_;
    held_.push_back(std::move(connection));
}

void DisplayGate::serveSoon(Connection connection) {
    workers_->enqueue([this, c = std::move(connection)]() mutable { serve(std::move(c)); });
}

bool DisplayGate::waitsForNews(const std::string& header) const {
    if (!waits_ || !header.starts_with("GET ")) return false;
    // "GET /t/x?v=3 HTTP/1.1" has its second space at 12, so waits_ gets the 8 characters
    // "/t/x?v=3".
    const std::size_t end = header.find(' ', 4);
    return end != std::string::npos && waits_(header.substr(4, end - 4));
}

// A held request's client sends nothing more before its answer: what comes is its leaving, or
// a next request, before which this one is answered.
bool DisplayGate::readHeld(Connection& connection) {
    const Received received = receive(connection);
    if (received != Received::Bytes) return received == Received::Nothing;
    // The new bytes stay behind the held request in `bytes`, and serve gives them back to the gate
    // after the answer.
    serveSoon(std::move(connection));
    return false;
}

// Takes out all Range lines when together they ask for more than kMaxRanges parts, so that the
// request asks for the whole content. "Range: bytes=0-1,5-9" has one comma and counts as 2.
std::string DisplayGate::withFewRanges(std::string request) {
    const std::size_t end = request.find("\r\n\r\n");
    if (end == std::string::npos) return request;
    std::vector<std::pair<std::size_t, std::size_t>> lines;  // each Range line with its "\r\n"
    std::size_t parts = 0;
    // `at` is the line break before a header line, first the one that ends the request line; after
    // the last header it equals `end` and the loop stops.
    for (std::size_t at = request.find("\r\n"); at < end;) {
        const std::size_t next = request.find("\r\n", at + 2);
        const std::string_view line = std::string_view(request).substr(at + 2, next - at - 2);
        if (line.size() > 6 && strncasecmp(line.data(), "range:", 6) == 0) {
            lines.emplace_back(at, next - at);
            parts += 1 + static_cast<std::size_t>(std::count(line.begin(), line.end(), ','));
        }
        at = next;
    }
    if (parts <= kMaxRanges) return request;
    // Erased from the back, so that the positions found for earlier lines stay right.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) request.erase(it->first, it->second);
    return request;
}

// Runs on a worker without the lock and answers a single request, so an idle connection takes up
// no worker.
void DisplayGate::serve(Connection connection) {
    GateStream stream(connection.sock, std::move(connection.bytes),
                      milliseconds(read_timeout_sec_, read_timeout_usec_),
                      milliseconds(write_timeout_sec_, write_timeout_usec_));
    const bool last = ++connection.served >= keep_alive_max_count_;
    bool closed = false;
    if (!process_request(stream, last, closed, nullptr) || closed || last) {
        closeSocket(connection.sock);
        return;
    }
    // A next request may have been read with this one; its bytes go along, and watch passes it on
    // without waiting for the socket if its header is whole.
    connection.bytes = stream.rest();
    connection.deadline = Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    admit(std::move(connection));
}

// The request line's path starts with "/<token>" followed by its end, "/" or a query.
bool DisplayGate::hasToken(const std::string& header) const {
    // For "GET /ab/x HTTP/1.1" the space is at 3, `start` at 5 and `end` at 7, so "ab" is
    // compared.
    const std::string line = header.substr(0, header.find("\r\n"));
    const auto space = line.find(' ');
    if (space == std::string::npos || line.compare(space + 1, 1, "/") != 0) return false;
    const auto start = space + 2;
    const auto end = line.find_first_of("/? ", start);
    if (end == std::string::npos) return false;
    return DisplayToken::matches(std::string_view(line).substr(start, end - start), token_);
}

// Answers at the gate and closes; what the client still sends is dropped first, so that the
// answer is not lost to a reset.
void DisplayGate::refuse(const Connection& connection, const char* status) {
    // `status` must have a space: the words after it become the body, so "403 Forbidden" gives
    // "Forbidden" and a line break, 10 bytes.
    const std::string words = std::string(std::strchr(status, ' ') + 1) + "\n";
    const std::string answer =
        std::string("HTTP/1.1 ") + status +
        "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(words.size()) +
        "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + words;
    // Runs on the gate's thread with mutex_ held, so neither this send nor the recv below may
    // wait.
    send(connection.sock, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    char dropped[4096];
    while (recv(connection.sock, dropped, sizeof dropped, MSG_DONTWAIT) > 0) {
    }
    shutdown(connection.sock, SHUT_WR);
    close(connection.sock);
}

}  // namespace ui
