#include "Platform/ui/display/EncodedPictures.h"

namespace ui {

EncodedPictures::EncodedPictures() = default;

EncodedPictures::~EncodedPictures() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& job : jobs_) job.bytes.set_value(nullptr);
        jobs_.clear();
    }
    queued_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void EncodedPictures::prepare(const std::string& key, Encoder encode) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || !encode || entries_.contains(key)) return;
        Job job{key, {}, std::move(encode)};
        entries_[key] = {job.bytes.get_future().share(), 0, ++clock_};
        jobs_.push_back(std::move(job));
        // Started at the first picture a page is handed: a program whose display no page
        // looks at never starts it.
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    queued_.notify_one();
}

std::shared_ptr<const std::string> EncodedPictures::get(const std::string& key,
                                                        const Encoder& encode) {
    std::shared_future<Bytes> waiting;
    std::promise<Bytes> mine;
    {
        std::lock_guard lock(mutex_);
        if (auto it = entries_.find(key); it != entries_.end()) {
            it->second.used = ++clock_;
            waiting = it->second.bytes;
        } else {
            if (!encode) return nullptr;
            entries_[key] = {mine.get_future().share(), 0, ++clock_};
        }
    }
    if (waiting.valid()) return waiting.get();
    auto bytes = encode();
    mine.set_value(bytes);
    keep(key, bytes);
    return bytes;
}

void EncodedPictures::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        auto bytes = job.encode();
        // The encoder holds the window's bitmap, which the program may draw into again once
        // it is let go.
        job.encode = nullptr;
        job.bytes.set_value(bytes);
        keep(job.key, bytes);
        lock.lock();
    }
}

void EncodedPictures::keep(const std::string& key, const Bytes& bytes) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    if (!bytes) {
        // Failed: the next ask tries again.
        entries_.erase(it);
        return;
    }
    it->second.size = bytes->size();
    kept_ += bytes->size();
    while (kept_ > kBudget) {
        auto oldest = entries_.end();
        for (auto e = entries_.begin(); e != entries_.end(); ++e) {
            if (e->first != key && e->second.size > 0 &&
                (oldest == entries_.end() || e->second.used < oldest->second.used))
                oldest = e;
        }
        if (oldest == entries_.end()) break;
        kept_ -= oldest->second.size;
        entries_.erase(oldest);
    }
}

}  // namespace ui
