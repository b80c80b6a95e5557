#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/graphics/Size.h"
#include "Platform/ui/display/PatchPicture.h"
#include "Platform/ui/display/WindowDamage.h"

namespace gfx {
class Canvas;
}

namespace ui {

class Window;

// The window as the program draws it, for the browser display: the page shows these pixels and
// nothing of its own, so the person sees exactly what the program's snapshots show. Web pages are
// the one exception: the browser lays each over its web view, which draws only its background
// here. Only the parts of the window whose views' drawing changed are drawn again (nothing at
// all when none did), into the kept bitmap least behind the window (one that holds the picture
// of a screen come back to needs next to nothing drawn, whatever differs from the shown one),
// and the squares are compared with the picture before by their hashes: only the changed parts are
// encoded, as patches the page paints over the picture it holds (in bands of rows, which the page
// fetches side by side); the whole picture is encoded only when asked for. Pictures and patches are
// named by their pixels, so a screen seen again, or the same change made again, comes from the
// browser's cache and is neither encoded nor sent. Main thread only, but for Frame::whole.
class WindowPicture {
  public:
    // A changed rectangle, in the picture's pixels, and where it stands in the picture named
    // by the key, which holds every changed rectangle of the frame in its band of rows.
    struct Patch {
        std::string key;
        int x = 0, y = 0, width = 0, height = 0;
        int imageX = 0, imageY = 0;
        std::shared_ptr<const PatchPicture> picture;
    };
    struct Frame {
        // Names this picture's pixels for good: the page may cache a key's picture forever.
        std::string key;
        // The picture the patches turn into this one; empty when none came before of the
        // same size.
        std::string base;
        std::vector<Patch> patches;
        // The whole picture's PNG bytes, encoded when called, on any thread; nullptr when
        // encoding failed or the next frame but one was drawn (its bitmap is drawn into again).
        std::function<std::shared_ptr<const std::string>()> whole;
    };

    WindowPicture();
    ~WindowPicture();
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    // Draws the window at the picture's scale, where its views changed; the frame is the last
    // one when no pixel changed.
    const Frame& draw(Window& window);
    // Hears of every picture drawn, with the window and the pixels the frame shows: tests
    // compare them with the window drawn whole. One at a time; empty for none.
    static void observeDrawn(std::function<void(Window&, const gfx::Canvas&)> observer);
    // The pixels the last frame shows (nullptr before the first), for checks.
    const gfx::Canvas* picture() const { return shown_.get(); }
    // Pixels per point of the pictures: the device's, at most two, unless set.
    double scale() const;
    // One pixel a point costs a quarter of the drawing and encoding: for programs that read
    // the tree and seldom look at the picture (tests); a person's browser keeps the device's.
    void setScale(double scale) { scale_ = scale; }

    // The squares drawn again for the last picture, for checks: only those where the bitmap
    // drawn into differed from the window.
    int squaresDrawn() const { return squaresDrawn_; }

  private:
    // A bitmap kept from picture to picture (a new one each time costs the kernel fresh
    // pages), the lease under which its frame's pictures read it, the sums of the views'
    // drawing its pixels show and the hashes of its squares: a bitmap drawn into again needs
    // only what changed since it was last drawn: next to nothing for a screen come back to.
    struct Bitmap {
        std::shared_ptr<gfx::Canvas> canvas;
        std::shared_ptr<BitmapLease> lease;
        std::shared_ptr<const WindowDamage::Sums> sums;  // nullptr: it may differ anywhere
        std::vector<std::uint64_t> hashes;               // rows of columns
    };

    // draw's work, before the observer hears of it.
    const Frame& drawChanged(Window& window);
    // Draws the window again in the damaged squares of the target and hashes them again.
    void redraw(Window& window, Bitmap& target, const std::vector<char>& damaged);
    // The hash of a square of the canvas's pixels.
    static std::uint64_t hashTile(const gfx::Canvas& canvas, int column, int row);
    // Patches of the rectangles of changed squares, a picture for each band of rows of them,
    // read from the target under its lease.
    static void patch(const Bitmap& target, const std::vector<char>& changed,
                      std::vector<Patch>& patches);

    double scale_ = 0;  // 0: the device's

    // The bitmap to draw into now, not the shown one, and its squares behind the window's
    // sums `now`; `damaged`: those where the shown picture is behind (empty: none comparable).
    Bitmap& drawTarget(gfx::Size size, double pixelsPerPoint, const WindowDamage::Sums& now,
                       const std::vector<char>& damaged, std::vector<char>& behind);
    // The bitmap the last frame shows; nullptr before the first.
    Bitmap* shownBitmap();

    // The one the last frame shows and those before, which the publication may still encode
    // (on another thread) until a frame is drawn into them.
    std::vector<Bitmap> bitmaps_;
    WindowDamage damage_;
    // The bitmap of the picture drawn last that differed from the one before, which the last
    // frame shows.
    std::shared_ptr<gfx::Canvas> shown_;
    // The pixels around a damaged part, kept while the part is drawn with its margin.
    std::vector<std::uint32_t> margin_;
    int squaresDrawn_ = 0;
    // Maps the memory of the bitmaps to come on a thread of its own, once, so that the next
    // pictures do not wait for the kernel to clear it.
    void reserveBitmaps(int width, int height, int count);
    std::thread reserver_;
    Frame last_;
};

}  // namespace ui
