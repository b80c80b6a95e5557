/*
 * Encodes the changed parts of a bitmap as one PNG the size of their box. The pixels are touched
 * only inside BitmapLease::read, so the bitmap's owner can call end() and then draw into it again.
 * A single part that fills the box is encoded straight from the bitmap; otherwise the parts are
 * first copied into a buffer of their own.
 */
#include "Platform/ui/display/PatchPicture.h"

#include <cstring>
#include <optional>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/QuickPng.h"

namespace ui {

bool BitmapLease::read(const std::function<void()>& read) const {
    std::shared_lock lock(mutex_);
    if (ended_) return false;
    read();
    return true;
}

// The exclusive lock waits for the shared locks of running reads; a read that starts later sees
// ended_ and does nothing.
void BitmapLease::end() {
    std::unique_lock lock(mutex_);
    ended_ = true;
}

PatchPicture::PatchPicture(std::shared_ptr<const gfx::Canvas> bitmap,
                           std::shared_ptr<const BitmapLease> lease, Part box,
                           std::vector<Part> parts)
    : bitmap_(std::move(bitmap)),
      lease_(std::move(lease)),
      pixels_(bitmap_->pixels().data()),
      rowBytes_(bitmap_->rowBytes()),
      box_(box),
      parts_(std::move(parts)) {}

std::shared_ptr<const std::string> PatchPicture::png() const {
    const auto encoded = [](std::optional<std::string> bytes) {
        return bytes ? std::make_shared<const std::string>(std::move(*bytes)) : nullptr;
    };
    // One part filling the box (a band where all changed) is encoded where it stands.
    if (parts_.size() == 1 && parts_[0].x == box_.x && parts_[0].y == box_.y &&
        parts_[0].width == box_.width && parts_[0].height == box_.height) {
        // Stays empty if the lease has ended, which becomes nullptr below just as a failed
        // encoding does.
        std::optional<std::string> bytes;
        lease_->read([&] {
            bytes = gfx::QuickPng::ofPixels(reinterpret_cast<const unsigned char*>(pixels_),
                                            rowBytes_, box_.x, box_.y, box_.width, box_.height,
                                            gfx::QuickPng::Effort::Fast);
        });
        return encoded(std::move(bytes));
    }
    // Opaque black around the parts, which costs next to nothing deflated.
    std::vector<std::uint32_t> box(static_cast<size_t>(box_.width) * box_.height, 0xff000000u);
    const bool read = lease_->read([&] {
        // With a box at (32, 8) of width 64, a part at (40, 10) starts at buffer index 2 * 64 + 8
        // = 136. Source offsets are in bytes, four to a pixel.
        for (const auto& p : parts_) {
            for (int y = 0; y < p.height; ++y)
                std::memcpy(box.data() + static_cast<size_t>(p.y - box_.y + y) * box_.width +
                                (p.x - box_.x),
                            pixels_ + static_cast<size_t>(p.y + y) * rowBytes_ + p.x * 4,
                            static_cast<size_t>(p.width) * 4);
        }
    });
    if (!read) return nullptr;
    // The lease is already released here, since the encoder works on the copy.
    return encoded(gfx::QuickPng::ofPixels(reinterpret_cast<const unsigned char*>(box.data()),
                                           box_.width * 4, 0, 0, box_.width, box_.height,
                                           gfx::QuickPng::Effort::Fast));
}

}  // namespace ui
