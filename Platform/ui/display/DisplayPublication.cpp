#include "Platform/ui/display/DisplayPublication.h"

#include <utility>
#include <vector>

namespace ui {

namespace {
constexpr size_t kPicturesKept = 4;
constexpr size_t kBitmapsEncoded = 2;
}  // namespace

bool DisplayPublication::publish(const std::string& tree, const WindowPicture::Frame& picture) {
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
        if (!picture.key.empty() && (pictures_.empty() || pictures_.back().key != picture.key)) {
            pictures_.push_back({picture.key, picture.whole, picture.base, picture.patches});
            if (pictures_.size() > kPicturesKept) pictures_.pop_front();
            // Only the latest two pictures may be encoded, whole or their patches: the program
            // draws into the older ones' bitmaps again.
            for (size_t i = 0; i + kBitmapsEncoded < pictures_.size(); ++i) {
                pictures_[i].encode = nullptr;
                pictures_[i].patches.clear();
            }
        }
    }
    return true;
}

DisplayPublication::Snapshot DisplayPublication::latest() const {
    std::lock_guard lock(mutex_);
    return snapshot_;
}

std::shared_ptr<const std::string> DisplayPublication::image(const std::string& key) const {
    EncodedPictures::Encoder encode;
    {
        std::lock_guard lock(mutex_);
        // Pictures are named by their pixels: a screen shown again comes back under the key of
        // an older one, whose bitmap may be gone.
        for (auto kept = pictures_.rbegin(); kept != pictures_.rend() && !encode; ++kept) {
            for (const auto& patch : kept->patches) {
                if (patch.key == key) encode = [picture = patch.picture] { return picture->png(); };
            }
            if (!encode && kept->key == key) encode = kept->encode;
        }
    }
    // Encoded outside the lock: the main thread publishes meanwhile.
    return encoded_.get(key, encode);
}

std::uint64_t DisplayPublication::version() const {
    std::lock_guard lock(mutex_);
    return snapshot_.version;
}

}  // namespace ui
