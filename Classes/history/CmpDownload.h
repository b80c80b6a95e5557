#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Time.h"

namespace net {
class HttpClient;
class HttpQueue;
}  // namespace net
namespace ui {
class ViewController;
}

// The cache of other users' statistics, "kvteam" in the documents folder, and the batch that
// fills it from the vendor server. A file is "kvteam_<id>.txt.gz" with the id "ex<exercise>" or
// "msr"; the folder lives 5,400 s from its creation, and a file under 10 bytes counts as
// missing. A new cache also fetches the exercises logged in the last 60 days and the
// measurements. One batch at a time; main thread only.
class CmpDownload {
  public:
    static constexpr double kLifetime = 5400;
    static constexpr std::uintmax_t kSmallestFile = 10;
    static constexpr double kPrefetchWindow = 5184000;
    static constexpr double kTimeout = 15;
    static constexpr std::size_t kConcurrent = 2;

    struct Env {
        std::filesystem::path documents;
        std::function<fnd::AbsTime()> now;
        // When a folder was made; none when it is missing.
        std::function<std::optional<fnd::AbsTime>(const std::filesystem::path&)> createdAt;
        // The exercises logged in the range, in the data layer's order.
        std::function<std::vector<int>(fnd::AbsTime from, fnd::AbsTime to)> loggedExercises;
        // Whether a fetched file can be read as statistics; none takes every file.
        std::function<bool(const std::filesystem::path&)> readable;
    };

    explicit CmpDownload(Env env);
    // Cancels a running batch silently.
    ~CmpDownload();
    CmpDownload(const CmpDownload&) = delete;
    CmpDownload& operator=(const CmpDownload&) = delete;

    static std::string fileName(const std::string& id);
    static std::string exId(int exercise) { return "ex" + std::to_string(exercise); }
    std::filesystem::path folder() const;

    // Whether the file must be fetched; drops an expired cache.
    bool needDownload(const std::string& id);
    // Makes the cache ready for the file and answers what to fetch, in order: the file first,
    // then, for a new cache, the prefetch files. Empty when the file is present.
    std::vector<std::string> batchFor(const std::string& id);

    // Fetches the list from "<baseUrl>/kvteam/<name>" through the client, cancelling the batch
    // before without a word. Each reply goes to "<name>.part" and becomes the file only with a
    // 2xx status and a readable body; anything else fails the batch. When every request succeeded
    // `onFinished` runs; the first failure cancels the rest, removes their partial files and runs
    // `onFailed` once.
    void start(const std::vector<std::string>& names, net::HttpClient& client,
               const std::string& baseUrl);
    void cancel();
    bool running() const;

    std::function<void()> onFinished;
    std::function<void()> onFailed;
    // Seconds a request may go without traffic.
    double timeout = kTimeout;

    // The end of a batch for the screen on top: a comparison screen is sent `openFile`
    // (true); any other screen is left alone (false).
    static bool tellComparisonScreen(ui::ViewController* top);

  private:
    void failed();
    void removeParts();

    Env env_;
    std::unique_ptr<net::HttpQueue> queue_;
    std::vector<std::string> names_;
};
