#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "Platform/ui/display/EncodedPictures.h"
#include "Platform/ui/display/WindowPicture.h"

namespace ui {

// The latest view tree that the main thread published, and the window's picture it refers to,
// for the display server's threads, which never touch views themselves. A few earlier pictures
// are kept too: a page may ask for the picture of a tree that was replaced meanwhile.
class DisplayPublication {
  public:
    struct Snapshot {
        std::uint64_t version = 0;
        // {"version":N, ...the tree's fields}; empty before the first publication.
        std::string body;
    };

    // Main thread: publishes the tree (a JSON object) with the picture it names when the tree
    // differs from the one published last; returns whether it did. Nothing is encoded here.
    bool publish(const std::string& tree, const WindowPicture::Frame& picture);

    // Server threads: the latest snapshot.
    Snapshot latest() const;
    // The PNG bytes of the picture of a recent tree or of one of its patches (or of one that a
    // page was sent before), or nullptr: encoded when a page first asks for them, since a page
    // may hold them already (its browser keeps every picture it fetched).
    std::shared_ptr<const std::string> image(const std::string& key) const;

    // The version of the latest tree published (0 before the first).
    std::uint64_t version() const;

  private:
    mutable std::mutex mutex_;
    std::string tree_;
    Snapshot snapshot_;
    struct Kept {
        std::string key;
        // The latest pictures' encoder, until newer pictures came.
        std::function<std::shared_ptr<const std::string>()> encode;
        std::string base;
        std::vector<WindowPicture::Patch> patches;
    };
    // The latest pictures, oldest first.
    std::deque<Kept> pictures_;
    mutable EncodedPictures encoded_;
};

}  // namespace ui
