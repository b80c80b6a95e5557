#pragma once

#include <cstdint>
#include <optional>

// A list a store read from the user file, kept while nothing it was read from changed: the stamp
// it was read at (the generation of the kinds it is read from, see DataChanges) is
// compared with the current one. `reads` counts its readings, so that a screen that showed it at
// one count knows to show it again at another.
template <class List>
struct CachedList {
    List list;
    std::optional<std::uint64_t> stamp;
    std::uint64_t reads = 0;

    bool staleAt(std::uint64_t now) const { return stamp != now; }
    void readAt(std::uint64_t now) {
        stamp = now;
        ++reads;
    }
    // The list, read again by `read` when it is stale at `now`.
    template <class Read>
    const List& current(std::uint64_t now, Read&& read) {
        if (staleAt(now)) {
            list = read();
            readAt(now);
        }
        return list;
    }
    // For a change no write announces (another user file opened).
    void drop() { stamp.reset(); }
};
