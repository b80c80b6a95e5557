// What a person's tap costs with the display open in a browser, as the person pays for it: the
// ten-year file's home screen on the tablet, shown by a started display to a page on the
// loopback that behaves as the browser's page does. Each tap goes through the server as the
// page sends it (the finger down, then up), the main loop plays it and publishes, and the page
// takes each new tree (compressed as the browser asks for it) and the pictures it names that
// its cache does not hold. Taps go Home → Routines → Home and so on, as the outside measure
// does, so after the first round the pictures come from the cache. Real time is measured: the
// server's threads (compression, encoding, sending) work while the tap waits for them, so the
// figure is the process's CPU for the tap, which the outside measure reads from /proc.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <zlib.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "MyApp/MyApp.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationBar.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/Display.h"
#include "bench/TenYearApp.h"

namespace {

std::string inflated(const std::string& body) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 32) != Z_OK) return {};
    std::string out;
    char buffer[65536];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    z.avail_in = static_cast<uInt>(body.size());
    int result = Z_OK;
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        result = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    return out;
}

// What the browser's page does: long-polls the tree, fetches the pictures it names that its
// cache does not hold, on a thread of its own; counts the bytes it receives.
class Page {
  public:
    Page(int port, const std::string& token)
        : port_(port), http_("127.0.0.1", port), prefix_("/" + token + "/") {
        http_.set_decompress(false);
        http_.set_read_timeout(30);
        thread_ = std::thread([this] { run(); });
    }
    ~Page() { thread_.join(); }
    // Before the display stops, which ends the page's waiting request.
    void stop() { stopping_ = true; }

    // Waits until the page shows the tree of `version` (or a newer one) with its picture.
    void waitFor(std::uint64_t version) {
        std::unique_lock lock(mutex_);
        shown_.wait(lock, [&] { return version_ >= version; });
    }
    long long bytes() const { return bytes_; }
    // False when the display refused the event.
    bool send(const nlohmann::json& event) {
        httplib::Client input("127.0.0.1", port_);
        auto res = input.Post((prefix_ + "input").c_str(), event.dump(), "application/json");
        if (res) bytes_ += answerBytes(*res);
        if (!res || res->status != 204) {
            std::fprintf(stderr, "input %s: %d %s\n", event.dump().c_str(), res ? res->status : 0,
                         res ? res->body.c_str() : httplib::to_string(res.error()).c_str());
            return false;
        }
        return true;
    }

  private:
    static long long answerBytes(const httplib::Response& res) {
        long long n = 17 + static_cast<long long>(res.body.size());
        for (const auto& [key, value] : res.headers)
            n += static_cast<long long>(key.size() + value.size() + 4);
        return n;
    }
    bool get(const std::string& path, std::string& body) {
        auto res = http_.Get((prefix_ + path).c_str(), {{"Accept-Encoding", "gzip, deflate, br"}});
        if (!res || res->status != 200) return false;
        bytes_ += answerBytes(*res);
        body =
            res->get_header_value("Content-Encoding") == "gzip" ? inflated(res->body) : res->body;
        return true;
    }
    // The pictures the page lacks, fetched side by side as the browser does (each over a
    // connection of its own).
    void fetchPicture(const nlohmann::json& picture) {
        const std::string key = picture.value("src", "");
        // A picture it holds whole is shown from there.
        const bool patched = picture.contains("base") && picture["base"] == shownPicture_ &&
                             !cached_.contains(key);
        std::vector<std::string> wanted;
        if (patched) {
            for (const auto& p : picture["patches"]) {
                const std::string patch = p.value("src", "");
                if (cached_.insert(patch).second) wanted.push_back(patch);
            }
        } else if (cached_.insert(key).second) {
            wanted.push_back(key);
        }
        std::vector<std::thread> fetches;
        for (const auto& src : wanted) {
            fetches.emplace_back([this, src] {
                httplib::Client http("127.0.0.1", port_);
                auto res = http.Get((prefix_ + "img/" + src + ".png").c_str());
                if (res && res->status == 200) bytes_ += answerBytes(*res);
            });
        }
        for (auto& f : fetches) f.join();
        shownPicture_ = key;
    }
    void run() {
        std::uint64_t version = 0;
        while (!stopping_) {
            std::string body;
            if (!get("tree?since=" + std::to_string(version), body)) continue;
            auto tree = nlohmann::json::parse(body, nullptr, false);
            if (tree.is_discarded() || !tree.contains("version")) continue;
            const auto next = tree["version"].get<std::uint64_t>();
            if (next == version) continue;
            version = next;
            if (tree.contains("picture")) fetchPicture(tree["picture"]);
            {
                std::lock_guard lock(mutex_);
                version_ = version;
            }
            shown_.notify_all();
        }
    }

    int port_;
    httplib::Client http_;
    std::string prefix_;
    std::set<std::string> cached_;
    std::string shownPicture_;
    std::atomic<long long> bytes_ = 0;
    std::atomic<bool> stopping_ = false;
    std::mutex mutex_;
    std::condition_variable shown_;
    std::uint64_t version_ = 0;
    std::thread thread_;
};

ui::View* named(ui::View& view, const std::string& name) {
    if (view.identifier() == name) return &view;
    for (const auto& sub : view.subviews()) {
        if (auto* found = named(*sub, name)) return found;
    }
    return nullptr;
}

// The button at the left end of a shown navigation bar (the way back), as a person finds it.
ui::View* backButton(ui::View& view, bool inBar = false) {
    if (view.isHidden()) return nullptr;
    inBar = inBar || dynamic_cast<ui::NavigationBar*>(&view) != nullptr;
    if (auto* button = dynamic_cast<ui::Button*>(&view); button && inBar && view.frame().x < 60)
        return button;
    for (const auto& sub : view.subviews()) {
        if (auto* found = backButton(*sub, inBar)) return found;
    }
    return nullptr;
}

// The tablet's home screen shown in a page.
class ShownTablet {
  public:
    ShownTablet() : app_("display_tap_cost", ui::DeviceProfile::tablet768x1024()) {
        app_.loop().advance(1);
        started_ = display_.start(0, KV_BUNDLE_DIR "/display");
        app_.loop().runUntilIdle();
        page_ = std::make_unique<Page>(display_.port(), display_.token());
        page_->waitFor(display_.publishedVersion());
    }
    ~ShownTablet() {
        page_->stop();
        display_.stop();
        page_.reset();
    }

    ui::Window& window() { return *app_.app().window(); }
    // Taps the view as the page sends a tap (the finger down, then up), the loop running after
    // each and once more a second later (the screens' short timers); the page takes every tree.
    bool tap(ui::View* view) {
        if (!started_ || !view) return false;
        const gfx::Point p = view->convertPointTo(view->bounds().center(), nullptr);
        for (const char* phase : {"began", "ended"}) {
            if (!page_->send({{"type", "touch"}, {"phase", phase}, {"x", p.x}, {"y", p.y}}))
                return false;
            app_.loop().runUntilIdle();
            page_->waitFor(display_.publishedVersion());
        }
        app_.loop().advance(1);
        page_->waitFor(display_.publishedVersion());
        return true;
    }
    long long bytes() const { return page_->bytes(); }

  private:
    TenYearApp app_;
    ui::Display display_;
    bool started_ = false;
    std::unique_ptr<Page> page_;
};

// Home ↔ Routines, one tap an iteration, both ways timed.
void BM_DisplayTapAsPaidTablet(benchmark::State& state) {
    ShownTablet shown;
    // A first round fills the page's cache as a person's first visit does.
    for (int i = 0; i < 2; ++i) {
        if (!shown.tap(i == 0 ? named(shown.window(), "btnWkBrowse")
                              : backButton(shown.window()))) {
            state.SkipWithError("the home screen shows no Routines button, or Routines no Back");
            return;
        }
    }
    const long long before = shown.bytes();
    long long taps = 0;
    for (auto _ : state) {
        const bool home = taps % 2 == 0;
        if (!shown.tap(home ? named(shown.window(), "btnWkBrowse") : backButton(shown.window()))) {
            state.SkipWithError("a tap found nothing to tap");
            return;
        }
        ++taps;
    }
    state.counters["KB_per_tap"] =
        taps ? static_cast<double>(shown.bytes() - before) / 1024.0 / static_cast<double>(taps) : 0;
}
BENCHMARK(BM_DisplayTapAsPaidTablet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The first tap to a screen the page never saw, in a fresh page: Routines from home, nearly all
// of the window changed, its squares encoded in bands of rows that the page fetches side by side.
void BM_DisplayTapAsPaidTabletNewScreen(benchmark::State& state) {
    double received = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownTablet>();
        const long long before = shown->bytes();
        state.ResumeTiming();
        if (!shown->tap(named(shown->window(), "btnWkBrowse"))) {
            state.SkipWithError("the home screen shows no Routines button");
            return;
        }
        state.PauseTiming();
        received += static_cast<double>(shown->bytes() - before);
        shown.reset();
        state.ResumeTiming();
    }
    state.counters["KB_per_tap"] = received / 1024.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DisplayTapAsPaidTabletNewScreen)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
