#include "Platform/ui/display/WindowPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/HashMix.h"
#include "Platform/graphics/QuickPng.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"

// Inlined: a square's row is 128 bytes, where a call into the library would cost as much as the
// hashing.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace ui {
namespace {

// The picture is compared in squares of this many pixels.
constexpr int kTile = 32;
// The changed squares are sent in pictures of this many rows of squares at most (256 pixels):
// where much of the window changed, the page fetches them side by side and the display's
// threads encode them so, where one picture would be encoded by one thread.
constexpr int kBandRows = 8;
// The shown picture's bitmap and the one before it, which a page may still be fetching until the
// next picture is drawn into it.
constexpr size_t kBitmapsKept = 2;

std::string hexKey(std::uint64_t n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(n));
    return buf;
}

struct Span {
    int first, last;  // tile columns, inclusive
    int top, bottom;  // tile rows, inclusive
};

// Runs of marked squares in each row of squares, each joined with the same run of the row above.
std::vector<Span> joinedSpans(const std::vector<char>& marked, int columns, int rows) {
    std::vector<Span> spans;
    for (int r = 0; r < rows; ++r) {
        const char* tiles = marked.data() + static_cast<size_t>(r) * columns;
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
    return spans;
}

std::function<void(Window&, const gfx::Canvas&)>& drawnObserver() {
    static std::function<void(Window&, const gfx::Canvas&)> observer;
    return observer;
}

}  // namespace

WindowPicture::WindowPicture() = default;
WindowPicture::~WindowPicture() = default;

double WindowPicture::scale() const {
    if (scale_ > 0) return scale_;
    // A browser shows two pixels a point at most; three would only cost encoding time.
    return std::min(Device::screenScale(), 2.0);
}

std::vector<char> WindowPicture::changedTiles(const std::vector<char>& damaged) {
    std::vector<char> changed(damaged.size(), 0);
    const int columns = (spare_->pixelWidth() + kTile - 1) / kTile;
    for (size_t i = 0; i < damaged.size(); ++i) {
        if (!damaged[i]) continue;
        const std::uint64_t h =
            hashTile(static_cast<int>(i) % columns, static_cast<int>(i) / columns);
        changed[i] = h != tileHashes_[i];
        tileHashes_[i] = h;
    }
    return changed;
}

void WindowPicture::redraw(Window& window, const std::vector<char>& damaged) {
    const int width = spare_->pixelWidth();
    const int height = spare_->pixelHeight();
    const int columns = (width + kTile - 1) / kTile;
    const int rows = (height + kTile - 1) / kTile;
    // A part drawn again is drawn whole, so a box around many of them does as well.
    std::vector<Span> spans = joinedSpans(damaged, columns, rows);
    constexpr size_t kMostParts = 8;
    if (spans.size() > kMostParts) {
        Span box = spans.front();
        for (const auto& s : spans) {
            box.first = std::min(box.first, s.first);
            box.last = std::max(box.last, s.last);
            box.top = std::min(box.top, s.top);
            box.bottom = std::max(box.bottom, s.bottom);
        }
        spans = {box};
    }
    const double pixelsPerPoint = spare_->scale();
    for (const auto& s : spans) {
        const int x = s.first * kTile, y = s.top * kTile;
        const int partWidth = std::min(width, (s.last + 1) * kTile) - x;
        const int partHeight = std::min(height, (s.bottom + 1) * kTile) - y;
        // Cairo cuts what it draws at the clip (a stroke's joins, the smoothing of an edge),
        // which may leave the pixels beside the cut a few steps apart from the window drawn
        // whole: the part is drawn in place with a square's margin around it, and the margin's
        // pixels, which belong to the squares around the part, are put back as they were (those
        // of a part drawn before it too).
        const int left = std::max(0, x - kTile), top = std::max(0, y - kTile);
        const int right = std::min(width, x + partWidth + kTile);
        const int bottom = std::min(height, y + partHeight + kTile);
        // The margin: the rows above and below the part, then the columns beside it.
        const struct {
            int x, y, width, height;
        } strips[] = {{left, top, right - left, y - top},
                      {left, y + partHeight, right - left, bottom - y - partHeight},
                      {left, y, x - left, partHeight},
                      {x + partWidth, y, right - x - partWidth, partHeight}};
        margin_.clear();
        for (const auto& r : strips) spare_->appendPixels(r.x, r.y, r.width, r.height, margin_);
        const gfx::Rect drawn{left / pixelsPerPoint, top / pixelsPerPoint,
                              (right - left) / pixelsPerPoint, (bottom - top) / pixelsPerPoint};
        spare_->save();
        spare_->clipToRect(drawn);
        spare_->clearRect(drawn);
        drawSnapshot(window, *spare_);
        spare_->restore();
        const std::uint32_t* kept = margin_.data();
        for (const auto& r : strips) kept = spare_->putPixels(kept, r.x, r.y, r.width, r.height);
    }
}

void WindowPicture::hashTiles() {
    const int columns = (spare_->pixelWidth() + kTile - 1) / kTile;
    const int rows = (spare_->pixelHeight() + kTile - 1) / kTile;
    tileHashes_.resize(static_cast<size_t>(columns) * rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            tileHashes_[static_cast<size_t>(r) * columns + c] = hashTile(c, r);
    }
}

std::uint64_t WindowPicture::hashTile(int column, int row) const {
    const int width = spare_->pixelWidth();
    const int height = spare_->pixelHeight();
    const int rowBytes = spare_->rowBytes();
    const char* pixels = spare_->pixels().data();
    const int x = column * kTile;
    const size_t bytes = static_cast<size_t>(std::min(kTile, width - x)) * 4;
    // Each row's hash seeds the next row's.
    XXH64_hash_t h = 0;
    for (int y = row * kTile; y < std::min(height, (row + 1) * kTile); ++y)
        h = XXH3_64bits_withSeed(pixels + static_cast<size_t>(y) * rowBytes + x * 4, bytes, h);
    return h;
}

std::uint64_t WindowPicture::tileHash(int column, int row) const {
    const int columns = (spare_->pixelWidth() + kTile - 1) / kTile;
    return tileHashes_[static_cast<size_t>(row) * columns + column];
}

void WindowPicture::patch(const std::vector<char>& changed,
                          const std::shared_ptr<const BitmapLease>& lease,
                          std::vector<Patch>& patches) const {
    const int width = spare_->pixelWidth();
    const int height = spare_->pixelHeight();
    const int columns = (width + kTile - 1) / kTile;
    const int rows = (height + kTile - 1) / kTile;
    for (int first = 0; first < rows; first += kBandRows) {
        const int bandRows = std::min(kBandRows, rows - first);
        const std::vector<char> band(
            changed.begin() + static_cast<long>(first) * columns,
            changed.begin() + static_cast<long>(first + bandRows) * columns);
        std::vector<Span> spans = joinedSpans(band, columns, bandRows);
        if (spans.empty()) continue;
        for (auto& s : spans) {
            s.top += first;
            s.bottom += first;
        }
        // One picture holds the band's changed squares where they stand in the box around
        // them; the rest of the box is one flat colour, which costs next to nothing deflated.
        int left = columns, right = -1, top = rows, bottom = -1;
        for (const auto& s : spans) {
            left = std::min(left, s.first);
            right = std::max(right, s.last);
            top = std::min(top, s.top);
            bottom = std::max(bottom, s.bottom);
        }
        const int boxX = left * kTile, boxY = top * kTile;
        const int boxWidth = std::min(width, (right + 1) * kTile) - boxX;
        const int boxHeight = std::min(height, (bottom + 1) * kTile) - boxY;
        std::vector<PatchPicture::Part> parts;
        const size_t firstPatch = patches.size();
        // Named by the box's size and each changed square's place and pixels.
        std::uint64_t key = gfx::hashMix(static_cast<std::uint64_t>(boxWidth), boxHeight);
        for (const auto& s : spans) {
            Patch p;
            p.x = s.first * kTile;
            p.y = s.top * kTile;
            p.width = std::min(width, (s.last + 1) * kTile) - p.x;
            p.height = std::min(height, (s.bottom + 1) * kTile) - p.y;
            p.imageX = p.x - boxX;
            p.imageY = p.y - boxY;
            parts.push_back({p.x, p.y, p.width, p.height});
            key = gfx::hashMix(
                gfx::hashMix(key, static_cast<std::uint64_t>(p.imageX) << 32 | p.imageY),
                static_cast<std::uint64_t>(p.width) << 32 | p.height);
            for (int r = s.top; r <= s.bottom; ++r)
                for (int c = s.first; c <= s.last; ++c) key = gfx::hashMix(key, tileHash(c, r));
            patches.push_back(std::move(p));
        }
        const auto picture = std::make_shared<const PatchPicture>(
            spare_, lease, PatchPicture::Part{boxX, boxY, boxWidth, boxHeight}, std::move(parts));
        for (size_t i = firstPatch; i < patches.size(); ++i) {
            patches[i].key = hexKey(key);
            patches[i].picture = picture;
        }
    }
}

WindowPicture::Bitmap& WindowPicture::drawTarget(gfx::Size size, double pixelsPerPoint) {
    const auto fits = [&](const Bitmap& b) {
        return b.canvas->size() == size && b.canvas->scale() == pixelsPerPoint;
    };
    std::erase_if(bitmaps_, [&](const auto& b) {
        if (fits(b)) return false;
        if (b.lease) b.lease->end();
        return true;
    });
    if (bitmaps_.size() >= kBitmapsKept) {
        // The picture before the shown one: its encoders give up from now on.
        for (auto& b : bitmaps_) {
            if (b.canvas == shown_) continue;
            if (b.lease) b.lease->end();
            b.lease.reset();
            spare_ = b.canvas;
            return b;
        }
    }
    spare_ = std::make_shared<gfx::Canvas>(size, pixelsPerPoint);
    bitmaps_.push_back({spare_, nullptr, {}, false});
    return bitmaps_.back();
}

void WindowPicture::observeDrawn(std::function<void(Window&, const gfx::Canvas&)> observer) {
    drawnObserver() = std::move(observer);
}

const WindowPicture::Frame& WindowPicture::draw(Window& window) {
    const Frame& frame = drawChanged(window);
    if (drawnObserver() && shown_) drawnObserver()(window, *shown_);
    return frame;
}

const WindowPicture::Frame& WindowPicture::drawChanged(Window& window) {
    window.layoutIfNeeded();
    const gfx::Size size = window.frame().size();
    const double pixelsPerPoint = scale();
    // As the canvas sizes its bitmap.
    const int width = std::max(1, static_cast<int>(std::ceil(size.width * pixelsPerPoint)));
    const int height = std::max(1, static_cast<int>(std::ceil(size.height * pixelsPerPoint)));
    const int columns = (width + kTile - 1) / kTile;
    const int rows = (height + kTile - 1) / kTile;
    WebView::PagesShownOver pages;
    const auto damaged = damage_.collect(window, columns, rows, kTile, pixelsPerPoint);
    const bool comparable = shown_ && shown_->size() == size && shown_->scale() == pixelsPerPoint;
    if (comparable && std::find(damaged.begin(), damaged.end(), 1) == damaged.end()) return last_;
    Bitmap& target = drawTarget(size, pixelsPerPoint);
    std::vector<char> changed;
    if (comparable) {
        // The bitmap catches up with the shown picture where it is behind and nothing is to be
        // drawn anyway.
        if (!target.known) {
            spare_->copyPixels(*shown_, 0, 0, width, height);
        } else {
            // Runs of such squares in a row, each copied at once.
            for (int r = 0; r < rows; ++r) {
                const size_t row = static_cast<size_t>(r) * columns;
                for (int c = 0; c < columns;) {
                    const auto behind = [&](int k) {
                        return target.stale[row + k] && !damaged[row + k];
                    };
                    if (!behind(c)) {
                        ++c;
                        continue;
                    }
                    const int first = c;
                    while (c < columns && behind(c)) ++c;
                    spare_->copyPixels(*shown_, first * kTile, r * kTile, (c - first) * kTile,
                                       kTile);
                }
            }
        }
        redraw(window, damaged);
        changed = changedTiles(damaged);
        target.stale.assign(damaged.size(), 0);
        target.known = true;
        if (std::find(changed.begin(), changed.end(), 1) == changed.end()) {
            spare_.reset();
            return last_;
        }
    } else {
        spare_->reset();
        spare_->save();
        drawSnapshot(window, *spare_);
        spare_->restore();
        target.stale.assign(damaged.size(), 0);
        target.known = true;
        hashTiles();
    }
    for (auto& b : bitmaps_) {
        if (b.canvas == spare_) continue;
        if (!comparable) b.known = false;
        if (!b.known) continue;
        for (size_t i = 0; i < changed.size(); ++i) b.stale[i] |= changed[i];
    }
    Frame next;
    std::uint64_t whole = gfx::hashMix(static_cast<std::uint64_t>(spare_->pixelWidth()),
                                       static_cast<std::uint64_t>(spare_->pixelHeight()));
    for (const auto h : tileHashes_) whole = gfx::hashMix(whole, h);
    next.key = hexKey(whole);
    // The frame's pictures are read from its bitmap until the next frame but one is drawn there.
    target.lease = std::make_shared<BitmapLease>();
    if (comparable) {
        patch(changed, target.lease, next.patches);
        next.base = last_.key;
    }
    shown_ = std::move(spare_);
    const auto pixels = shown_->pixels();
    next.whole = [canvas = std::shared_ptr<const gfx::Canvas>(shown_),
                  lease = std::shared_ptr<const BitmapLease>(target.lease), pixels,
                  rowBytes = shown_->rowBytes(), width = shown_->pixelWidth(),
                  height = shown_->pixelHeight()]() -> std::shared_ptr<const std::string> {
        std::optional<std::string> png;
        lease->read([&] {
            png =
                gfx::QuickPng::ofPixels(reinterpret_cast<const unsigned char*>(pixels.data()),
                                        rowBytes, 0, 0, width, height, gfx::QuickPng::Effort::Fast);
        });
        return png ? std::make_shared<const std::string>(std::move(*png)) : nullptr;
    };
    last_ = std::move(next);
    return last_;
}

}  // namespace ui
