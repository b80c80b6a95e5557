#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace ui {

// The PNG bytes of the window's pictures and patches by their keys, each encoded once: on a
// thread of its own as soon as a page is handed the tree that names it (the page asks for it
// once it has taken the tree), or when a page asks for it first. A key names its pixels for
// good, so bytes once encoded serve every later ask; they are kept up to a budget, the least
// recently used going first. Any thread.
class EncodedPictures {
  public:
    // Encodes a picture (any thread); nullptr when encoding failed.
    using Encoder = std::function<std::shared_ptr<const std::string>()>;

    EncodedPictures();
    // Waits for the encoding under way; pictures not yet begun are not encoded.
    ~EncodedPictures();
    EncodedPictures(const EncodedPictures&) = delete;
    EncodedPictures& operator=(const EncodedPictures&) = delete;

    // Starts encoding the key's picture on the encoding thread, unless its bytes are kept or
    // on their way.
    void prepare(const std::string& key, Encoder encode);
    // The key's bytes: kept ones, or those on their way once done, or else encoded now with
    // `encode` (nullptr when there is none).
    std::shared_ptr<const std::string> get(const std::string& key, const Encoder& encode);

    // The most bytes kept for later asks.
    static constexpr size_t kBudget = 24 * 1024 * 1024;

  private:
    using Bytes = std::shared_ptr<const std::string>;
    struct Entry {
        std::shared_future<Bytes> bytes;
        size_t size = 0;  // once done
        std::uint64_t used = 0;
    };
    struct Job {
        std::string key;
        std::promise<Bytes> bytes;
        Encoder encode;
    };

    void run();
    // Counts the key's finished bytes in and lets the least recently used go over the budget.
    void keep(const std::string& key, const Bytes& bytes);

    std::mutex mutex_;
    std::condition_variable queued_;
    std::unordered_map<std::string, Entry> entries_;
    std::deque<Job> jobs_;
    size_t kept_ = 0;
    std::uint64_t clock_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace ui
