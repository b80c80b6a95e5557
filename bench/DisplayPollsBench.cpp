// Pages open in many tabs each keep a poll for the next tree waiting at the display's server.
// Measured here: how long a tap's input waits for its answer with none and with twenty such
// polls waiting, on a small window whose tree the tap does not change (the polls stay waiting
// throughout). Real time: the answer comes from the server's threads.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/Display.h"

namespace {

// A page's connection, as its browser opens it.
int connectTo(int port) {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (sock >= 0 &&
        connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return sock;
    if (sock >= 0) close(sock);
    return -1;
}

void BM_DisplayTapWithPagesPolling(benchmark::State& state) {
    fnd::ManualClock clock;
    fnd::ManualRunLoop loop(clock);
    fnd::setMainLoop(&loop);
    auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 375, 667});
    auto button = std::make_shared<ui::Button>(gfx::Rect{10, 60, 170, 32});
    button->setTitle("OK", ui::StateNormal);
    window->addSubview(button);
    window->makeKeyAndVisible();
    {
        ui::Display display;
        display.start(0, KV_BUNDLE_DIR "/display");
        loop.runUntilIdle();
        const std::string prefix = "/" + display.token() + "/";
        const std::string poll = "GET " + prefix +
                                 "tree?since=" + std::to_string(display.publishedVersion()) +
                                 " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        std::vector<int> pages;
        for (int i = 0; i < state.range(0); ++i) {
            const int sock = connectTo(display.port());
            send(sock, poll.data(), poll.size(), MSG_NOSIGNAL);
            pages.push_back(sock);
        }
        httplib::Client page("127.0.0.1", display.port());
        page.set_read_timeout(60);
        for (auto _ : state) {
            auto answer =
                page.Post(prefix + "input", R"({"type":"tap","x":20,"y":70})", "application/json");
            if (!answer || answer->status != 204) {
                state.SkipWithError("the tap was not answered");
                break;
            }
        }
        for (int sock : pages) close(sock);
        display.stop();
    }
    window.reset();
    ui::Application::shared().reset();
    fnd::setMainLoop(nullptr);
}
BENCHMARK(BM_DisplayTapWithPagesPolling)
    ->Arg(0)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(50);

}  // namespace
