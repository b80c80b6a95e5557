#include "Platform/ui/display/DisplayPublication.h"

namespace ui {

bool DisplayPublication::publish(const std::string& tree, Images images) {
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
        images_ = std::move(images);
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
    auto it = images_.find(key);
    return it == images_.end() ? nullptr : it->second;
}

void DisplayPublication::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

}  // namespace ui
