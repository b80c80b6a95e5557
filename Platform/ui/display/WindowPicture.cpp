#include "Platform/ui/display/WindowPicture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/QuickPng.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"

namespace ui {
namespace {

// The picture is compared in squares of this many pixels.
constexpr int kTile = 32;
// More patches than this, or changed squares covering more than half of the picture, and the
// whole picture is sent instead: one large picture decodes faster than many.
constexpr size_t kMostPatches = 32;
// The shown picture's bitmap, the one before it (which a page may still be fetching) and one to
// draw into.
constexpr size_t kBitmapsKept = 3;

std::string hexKey(std::uint64_t n, int digits) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*llx", digits, static_cast<unsigned long long>(n));
    return buf;
}

struct Span {
    int first, last;  // tile columns, inclusive
    int top, bottom;  // tile rows, inclusive
};

}  // namespace

WindowPicture::WindowPicture() = default;
WindowPicture::~WindowPicture() = default;

double WindowPicture::scale() const {
    if (scale_ > 0) return scale_;
    // A browser shows two pixels a point at most; three would only cost encoding time.
    return std::min(Device::screenScale(), 2.0);
}

std::vector<char> WindowPicture::changedTiles() const {
    const int width = spare_->pixelWidth();
    const int height = spare_->pixelHeight();
    const int rowBytes = spare_->rowBytes();
    const char* now = spare_->pixels().data();
    const char* before = shown_->pixels().data();
    const int columns = (width + kTile - 1) / kTile;
    std::vector<char> changed(static_cast<size_t>(columns) * ((height + kTile - 1) / kTile), 0);
    const size_t lineBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const char* a = now + static_cast<size_t>(y) * rowBytes;
        const char* b = before + static_cast<size_t>(y) * rowBytes;
        if (std::memcmp(a, b, lineBytes) == 0) continue;
        char* tiles = changed.data() + static_cast<size_t>(y / kTile) * columns;
        for (int c = 0; c < columns; ++c) {
            if (tiles[c]) continue;
            const int x = c * kTile;
            const size_t bytes = static_cast<size_t>(std::min(kTile, width - x)) * 4;
            tiles[c] = std::memcmp(a + x * 4, b + x * 4, bytes) != 0;
        }
    }
    return changed;
}

bool WindowPicture::patch(const std::vector<char>& changed, std::vector<Patch>& patches) const {
    const int width = spare_->pixelWidth();
    const int height = spare_->pixelHeight();
    const int columns = (width + kTile - 1) / kTile;
    const int rows = (height + kTile - 1) / kTile;
    const auto count = std::count(changed.begin(), changed.end(), 1);
    if (count * 2 > static_cast<long>(changed.size())) return false;
    // Runs of changed squares in each row of squares, joined with the same run of the row above.
    std::vector<Span> spans;
    for (int r = 0; r < rows; ++r) {
        const char* tiles = changed.data() + static_cast<size_t>(r) * columns;
        for (int c = 0; c < columns;) {
            if (!tiles[c]) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < columns && tiles[c]) ++c;
            const int last = c - 1;
            auto above = std::find_if(spans.begin(), spans.end(), [&](const Span& s) {
                return s.bottom == r - 1 && s.first == first && s.last == last;
            });
            if (above != spans.end()) {
                above->bottom = r;
            } else {
                spans.push_back({first, last, r, r});
            }
        }
    }
    if (spans.size() > kMostPatches) return false;
    for (const auto& s : spans) {
        Patch p;
        p.x = s.first * kTile;
        p.y = s.top * kTile;
        p.width = std::min(width, (s.last + 1) * kTile) - p.x;
        p.height = std::min(height, (s.bottom + 1) * kTile) - p.y;
        auto png = spare_->quickPngData(p.x, p.y, p.width, p.height);
        if (!png) return false;
        p.png = std::make_shared<const std::string>(std::move(*png));
        patches.push_back(std::move(p));
    }
    return true;
}

gfx::Canvas& WindowPicture::drawTarget(gfx::Size size, double pixelsPerPoint) {
    const auto fits = [&](const std::shared_ptr<gfx::Canvas>& c) {
        return c->size() == size && c->scale() == pixelsPerPoint;
    };
    std::erase_if(bitmaps_, [&](const auto& c) { return !fits(c); });
    // A bitmap only this picture holds: no encoder reads it any more.
    for (const auto& c : bitmaps_) {
        if (c != shown_ && c.use_count() == 1) {
            spare_ = c;
            spare_->reset();
            return *spare_;
        }
    }
    if (bitmaps_.size() >= kBitmapsKept)
        bitmaps_.erase(std::find_if(bitmaps_.begin(), bitmaps_.end(),
                                    [&](const auto& c) { return c != shown_; }));
    spare_ = std::make_shared<gfx::Canvas>(size, pixelsPerPoint);
    bitmaps_.push_back(spare_);
    return *spare_;
}

const WindowPicture::Frame& WindowPicture::draw(Window& window) {
    window.layoutIfNeeded();
    const gfx::Size size = window.frame().size();
    const double pixelsPerPoint = scale();
    drawTarget(size, pixelsPerPoint);
    {
        WebView::PagesShownOver pages;
        drawSnapshot(window, *spare_);
    }
    const bool comparable = shown_ && shown_->size() == size && shown_->scale() == pixelsPerPoint;
    std::vector<char> changed;
    if (comparable) {
        changed = changedTiles();
        if (std::find(changed.begin(), changed.end(), 1) == changed.end()) {
            spare_.reset();
            return last_;
        }
    }
    Frame next;
    next.key = hexKey(++frames_, 16);
    if (comparable && patch(changed, next.patches)) {
        next.base = last_.key;
        for (size_t i = 0; i < next.patches.size(); ++i)
            next.patches[i].key = next.key + hexKey(i, 2);
    } else {
        next.patches.clear();
    }
    shown_ = std::move(spare_);
    const auto pixels = shown_->pixels();
    next.whole = [canvas = std::shared_ptr<const gfx::Canvas>(shown_), pixels,
                  rowBytes = shown_->rowBytes(), width = shown_->pixelWidth(),
                  height = shown_->pixelHeight()]() -> std::shared_ptr<const std::string> {
        auto png = gfx::QuickPng::ofPixels(reinterpret_cast<const unsigned char*>(pixels.data()),
                                           rowBytes, 0, 0, width, height);
        return png ? std::make_shared<const std::string>(std::move(*png)) : nullptr;
    };
    last_ = std::move(next);
    return last_;
}

}  // namespace ui
