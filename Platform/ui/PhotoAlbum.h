#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ui {

// The device's photo album, where a screen saves pictures for the person. Here it is the
// folder the image picker shows (the documents' "Pictures"), so that a saved picture can be
// found and picked again; without that folder the pictures are kept in memory. It can be told
// to fail, as a full or refused album would.
class PhotoAlbum {
  public:
    // The error text, empty when the picture was saved; called on the main run loop's next turn.
    using Completion = std::function<void(const std::string& error)>;

    static PhotoAlbum& shared();

    // Saves a picture's encoded bytes (JPEG, PNG or GIF) under a new name.
    void saveImageData(const std::string& bytes, const std::string& extension, Completion done);
    void setFailing(bool failing) { failing_ = failing; }
    // The pictures kept in memory (none when the folder takes them).
    const std::vector<std::string>& inMemory() const { return memory_; }
    void clear() { memory_.clear(); }

  private:
    bool failing_ = false;
    std::vector<std::string> memory_;
};

}  // namespace ui
