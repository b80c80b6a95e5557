#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ui {

// The PNG bytes of the window's pictures and patches by their keys, each encoded once, when a
// page first asks for it (an ask while it is encoded waits for that encoding). A key names its
// pixels for good, so bytes once encoded serve every later ask; they are kept up to a budget,
// the least recently used going first. Any thread.
class EncodedPictures {
  public:
    // Encodes a picture (any thread); nullptr when encoding failed.
    using Encoder = std::function<std::shared_ptr<const std::string>()>;

    EncodedPictures() = default;
    EncodedPictures(const EncodedPictures&) = delete;
    EncodedPictures& operator=(const EncodedPictures&) = delete;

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
    // Counts the key's finished bytes in and lets the least recently used go over the budget.
    void keep(const std::string& key, const Bytes& bytes);

    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    size_t kept_ = 0;
    std::uint64_t clock_ = 0;
};

}  // namespace ui
