/*
 * Shares one encoding per key among threads. The first get() for a key leaves a future in the map
 * and encodes outside the lock, later ones wait on that future, and keep() then books the size and
 * evicts.
 */
#include "Platform/ui/display/EncodedPictures.h"

namespace ui {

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
            // The entry goes in before encoding starts, so a second ask finds it. Size 0 marks it
            // unfinished, which keeps keep() from evicting it.
            entries_[key] = {mine.get_future().share(), 0, ++clock_};
        }
    }
    if (waiting.valid()) return waiting.get();
    auto bytes = encode();
    // Waiters are released before the bookkeeping; after a failure they get nullptr too.
    mine.set_value(bytes);
    keep(key, bytes);
    return bytes;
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
        // Nothing else is finished: the new picture stays even when it alone exceeds the budget.
        if (oldest == entries_.end()) break;
        kept_ -= oldest->second.size;
        entries_.erase(oldest);
    }
}

}  // namespace ui
