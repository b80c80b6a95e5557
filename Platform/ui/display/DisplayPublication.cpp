#include "Platform/ui/display/DisplayPublication.h"

namespace ui {

namespace {
constexpr size_t kPicturesKept = 4;
}  // namespace

bool DisplayPublication::publish(const std::string& tree, const std::string& pictureKey,
                                 std::shared_ptr<const std::string> picture) {
    {
        std::lock_guard lock(mutex_);
        if (tree == tree_) return false;
        tree_ = tree;
        ++snapshot_.version;
        std::string body = "{\"version\":" + std::to_string(snapshot_.version);
        if (tree.size() > 2)
            body += "," + tree.substr(1);
        else
            body += "}";
        snapshot_.body = std::move(body);
        if (picture && (pictures_.empty() || pictures_.back().first != pictureKey)) {
            pictures_.emplace_back(pictureKey, std::move(picture));
            if (pictures_.size() > kPicturesKept) pictures_.pop_front();
        }
    }
    changed_.notify_all();
    return true;
}

DisplayPublication::Snapshot DisplayPublication::waitNewer(std::uint64_t since,
                                                           std::chrono::milliseconds wait) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, wait, [&] { return closed_ || snapshot_.version > since; });
    return snapshot_;
}

std::shared_ptr<const std::string> DisplayPublication::image(const std::string& key) const {
    std::lock_guard lock(mutex_);
    for (const auto& [k, bytes] : pictures_) {
        if (k == key) return bytes;
    }
    return nullptr;
}

void DisplayPublication::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

}  // namespace ui
