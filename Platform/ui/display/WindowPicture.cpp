#include "Platform/ui/display/WindowPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/HashMix.h"
#include "Platform/graphics/QuickPng.h"
#include "Platform/graphics/SurfaceMemory.h"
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
// The shown picture's bitmap and the two before it, which a page may still be fetching until a
// picture is drawn into them. A tap that opens a screen shows its button pressed, then the
// screen; the way back, the same: the third picture back is the screen come back to, pressed.
constexpr size_t kBitmapsKept = 3;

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

WindowPicture::~WindowPicture() {
    if (reserver_.joinable()) reserver_.join();
}

void WindowPicture::reserveBitmaps(int width, int height, int count) {
    if (reserver_.joinable() || count <= 0) return;
    reserver_ = std::thread([=] { gfx::SurfaceMemory::reserve(width, height, count); });
}

double WindowPicture::scale() const {
    if (scale_ > 0) return scale_;
    // A browser shows two pixels a point at most; three would only cost encoding time.
    return std::min(Device::screenScale(), 2.0);
}

void WindowPicture::redraw(Window& window, Bitmap& target, const std::vector<char>& damaged) {
    gfx::Canvas& canvas = *target.canvas;
    const int width = canvas.pixelWidth();
    const int height = canvas.pixelHeight();
    const int columns = (width + kTile - 1) / kTile;
    const int rows = (height + kTile - 1) / kTile;
    // Cairo cuts what it draws at the clip (a stroke's joins, the smoothing of an edge), which
    // may leave the pixels beside the cut a few steps apart from the window drawn whole: the
    // damaged squares are drawn in place with a square's margin around them, all at once under
    // one clip, and the margin's pixels, which belong to the squares around, are put back as
    // they were.
    std::vector<char> grown(damaged.size(), 0);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (!damaged[static_cast<size_t>(r) * columns + c]) continue;
            for (int gr = std::max(0, r - 1); gr <= std::min(rows - 1, r + 1); ++gr)
                for (int gc = std::max(0, c - 1); gc <= std::min(columns - 1, c + 1); ++gc)
                    grown[static_cast<size_t>(gr) * columns + gc] = 1;
        }
    }
    std::vector<char> margin(damaged.size(), 0);
    for (size_t i = 0; i < damaged.size(); ++i) margin[i] = grown[i] && !damaged[i];
    const auto pixelBox = [&](const Span& s) {
        const int x = s.first * kTile, y = s.top * kTile;
        return std::array<int, 4>{x, y, std::min(width, (s.last + 1) * kTile) - x,
                                  std::min(height, (s.bottom + 1) * kTile) - y};
    };
    const std::vector<Span> kept = joinedSpans(margin, columns, rows);
    margin_.clear();
    for (const auto& s : kept) {
        const auto [x, y, w, h] = pixelBox(s);
        canvas.appendPixels(x, y, w, h, margin_);
    }
    const double pixelsPerPoint = canvas.scale();
    std::vector<gfx::Rect> clip;
    for (const auto& s : joinedSpans(grown, columns, rows)) {
        const auto [x, y, w, h] = pixelBox(s);
        clip.push_back(
            {x / pixelsPerPoint, y / pixelsPerPoint, w / pixelsPerPoint, h / pixelsPerPoint});
    }
    if (clip.empty()) return;
    canvas.save();
    canvas.clipToRectsCleared(clip);
    drawSnapshot(window, canvas);
    canvas.restore();
    const std::uint32_t* in = margin_.data();
    for (const auto& s : kept) {
        const auto [x, y, w, h] = pixelBox(s);
        in = canvas.putPixels(in, x, y, w, h);
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const size_t i = static_cast<size_t>(r) * columns + c;
            if (!damaged[i]) continue;
            target.hashes[i] = hashTile(canvas, c, r);
            ++squaresDrawn_;
        }
    }
}

std::uint64_t WindowPicture::hashTile(const gfx::Canvas& canvas, int column, int row) {
    const int width = canvas.pixelWidth();
    const int height = canvas.pixelHeight();
    const int rowBytes = canvas.rowBytes();
    const char* pixels = canvas.pixels().data();
    const int x = column * kTile;
    const size_t bytes = static_cast<size_t>(std::min(kTile, width - x)) * 4;
    // Each row's hash seeds the next row's.
    XXH64_hash_t h = 0;
    for (int y = row * kTile; y < std::min(height, (row + 1) * kTile); ++y)
        h = XXH3_64bits_withSeed(pixels + static_cast<size_t>(y) * rowBytes + x * 4, bytes, h);
    return h;
}

void WindowPicture::patch(const Bitmap& target, const std::vector<char>& changed,
                          std::vector<Patch>& patches) {
    const int width = target.canvas->pixelWidth();
    const int height = target.canvas->pixelHeight();
    const int columns = (width + kTile - 1) / kTile;
    const int rows = (height + kTile - 1) / kTile;
    const auto tileHash = [&](int column, int row) {
        return target.hashes[static_cast<size_t>(row) * columns + column];
    };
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
            target.canvas, target.lease, PatchPicture::Part{boxX, boxY, boxWidth, boxHeight},
            std::move(parts));
        for (size_t i = firstPatch; i < patches.size(); ++i) {
            patches[i].key = hexKey(key);
            patches[i].picture = picture;
        }
    }
}

WindowPicture::Bitmap& WindowPicture::drawTarget(gfx::Size size, double pixelsPerPoint,
                                                 const WindowDamage::Sums& now,
                                                 const std::vector<char>& damaged,
                                                 std::vector<char>& behind) {
    const auto fits = [&](const Bitmap& b) {
        return b.canvas->size() == size && b.canvas->scale() == pixelsPerPoint;
    };
    std::erase_if(bitmaps_, [&](const auto& b) {
        if (fits(b)) return false;
        if (b.lease) b.lease->end();
        return true;
    });
    // The bitmap that costs least to bring up to the window: a square behind it is copied from
    // the shown picture where that one is not behind, else drawn again, which costs more. A new
    // one is behind everywhere: it is made while fewer are kept and none costs less.
    constexpr long kDrawnCost = 8;
    const auto cost = [&](const std::vector<char>& late) {
        long sum = 0;
        for (size_t i = 0; i < late.size(); ++i) sum += late[i] ? (damaged[i] ? kDrawnCost : 1) : 0;
        return sum;
    };
    const std::vector<char> everywhere(damaged.size(), 1);
    Bitmap* best = nullptr;
    long bestCost = 0;
    for (auto& b : bitmaps_) {
        if (b.canvas == shown_) continue;
        auto late = b.sums ? WindowDamage::between(b.sums.get(), now) : everywhere;
        const long c = cost(late);
        if (!best || c < bestCost) {
            best = &b;
            bestCost = c;
            behind = std::move(late);
        }
    }
    if (best && (bitmaps_.size() >= kBitmapsKept || bestCost < cost(everywhere))) {
        // Its encoders give up from now on.
        if (best->lease) best->lease->end();
        best->lease.reset();
        return *best;
    }
    behind = everywhere;
    bitmaps_.push_back({std::make_shared<gfx::Canvas>(size, pixelsPerPoint), nullptr, nullptr, {}});
    return bitmaps_.back();
}

WindowPicture::Bitmap* WindowPicture::shownBitmap() {
    for (auto& b : bitmaps_) {
        if (b.canvas == shown_) return &b;
    }
    return nullptr;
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
    const size_t tiles = static_cast<size_t>(columns) * rows;
    WebView::PagesShownOver pages;
    squaresDrawn_ = 0;
    const auto now = damage_.take(window, columns, rows, kTile, pixelsPerPoint);
    const Bitmap* before = shownBitmap();
    const bool comparable =
        before && before->canvas->size() == size && before->canvas->scale() == pixelsPerPoint;
    std::vector<char> damaged;
    if (comparable) {
        damaged = WindowDamage::between(before->sums.get(), *now);
        if (std::find(damaged.begin(), damaged.end(), 1) == damaged.end()) return last_;
    }
    std::vector<char> behind;
    Bitmap& target = drawTarget(size, pixelsPerPoint, *now, damaged, behind);
    // Found again: a bitmap added may have moved the others.
    Bitmap* shown = comparable ? shownBitmap() : nullptr;
    if (shown) {
        // The first picture drawn over another (a tap's button pressed) made a second bitmap;
        // the last one is mapped meanwhile.
        reserveBitmaps(width, height, static_cast<int>(kBitmapsKept - bitmaps_.size()));
        // Where the target is behind the window: next to nowhere for a screen left and come
        // back to, whose picture a kept bitmap holds. Where the shown picture is not, the
        // target copies it (a new bitmap, the whole of it); where both are, it is drawn again.
        target.hashes.resize(tiles);
        // Runs of squares to copy in a row, each copied at once.
        for (int r = 0; r < rows; ++r) {
            const size_t row = static_cast<size_t>(r) * columns;
            for (int c = 0; c < columns;) {
                if (!behind[row + c] || damaged[row + c]) {
                    ++c;
                    continue;
                }
                const int first = c;
                for (; c < columns && behind[row + c] && !damaged[row + c]; ++c)
                    target.hashes[row + c] = shown->hashes[row + c];
                target.canvas->copyPixels(*shown->canvas, first * kTile, r * kTile,
                                          (c - first) * kTile, kTile);
            }
        }
        for (size_t i = 0; i < tiles; ++i) damaged[i] &= behind[i];
        redraw(window, target, damaged);
    } else {
        target.canvas->reset();
        target.canvas->save();
        drawSnapshot(window, *target.canvas);
        target.canvas->restore();
        target.hashes.resize(tiles);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                target.hashes[static_cast<size_t>(r) * columns + c] =
                    hashTile(*target.canvas, c, r);
        }
        squaresDrawn_ = static_cast<int>(tiles);
    }
    target.sums = now;
    std::vector<char> changed;
    if (shown) {
        changed.resize(tiles);
        for (size_t i = 0; i < tiles; ++i) changed[i] = target.hashes[i] != shown->hashes[i];
        if (std::find(changed.begin(), changed.end(), 1) == changed.end()) {
            // The same pixels: the shown picture stays, as the window now draws it.
            shown->sums = now;
            return last_;
        }
    }
    Frame next;
    std::uint64_t whole =
        gfx::hashMix(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
    for (const auto h : target.hashes) whole = gfx::hashMix(whole, h);
    next.key = hexKey(whole);
    // The frame's pictures are read from its bitmap until the next frame but one is drawn there.
    target.lease = std::make_shared<BitmapLease>();
    if (shown) {
        patch(target, changed, next.patches);
        next.base = last_.key;
    }
    shown_ = target.canvas;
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
