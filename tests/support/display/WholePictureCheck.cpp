/*
 * Hooks into the drawing of window pictures, draws the same window again in full and reports a
 * test failure where the two differ. The count of checks switched on is shared by all instances:
 * the observer is in place while it is above zero and is taken out when it falls back to zero. A
 * comparison runs a pending change first, then draws, then gathers the differing pixels into one
 * box and lists the views that meet it.
 */
#include "tests/support/display/WholePictureCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Platform/graphics/Canvas.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/View.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/WindowPicture.h"

namespace {

// Several instances may be on at once, and one that goes off must not stop the check for the
// others.
int checksOn = 0;
std::function<void()> changeBeforeWhole;

// A part drawn under the clip of its squares may round an anti-aliased edge that another clip
// cuts (a rounded corner of a see-through view) one step apart from the whole window: what the
// display missed or drew wrong differs by more.
constexpr int kRounding = 2;

// The largest difference of a channel between two pixels.
int difference(const char* a, const char* b) {
    // The bytes are compared as unsigned: read as signed, 127 and 128 would seem 255 apart instead
    // of 1.
    int most = 0;
    for (int i = 0; i < 4; ++i)
        most = std::max(
            most, std::abs(static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i])));
    return most;
}

// The views drawn (at least in part) in the box of window points, deepest last.
void viewsMeeting(const ui::View& view, const gfx::Rect& box, std::vector<std::string>& found) {
    // A hidden or almost transparent view takes its whole subtree out of the list.
    if (view.isHidden() || view.alpha() <= 0.01) return;
    const gfx::Rect frame = view.convertRectTo(view.bounds(), nullptr);
    // Subviews may reach outside a view that does not clip, so the search ends here just for one
    // that does.
    if (frame.intersection(box).isEmpty() && view.clipsToBounds()) return;
    if (!frame.intersection(box).isEmpty()) {
        std::ostringstream out;
        out << view.typeName();
        if (!view.identifier().empty()) out << " " << view.identifier();
        out << " (" << frame.x << ", " << frame.y << ", " << frame.width << " x " << frame.height
            << ")";
        found.push_back(out.str());
    }
    for (const auto& sub : view.subviews()) viewsMeeting(*sub, box, found);
}

void compareWithWhole(ui::Window& window, const gfx::Canvas& picture) {
    // The slot is emptied before the call, so the change runs for one picture, and a change that
    // sets a further one does not lose it.
    if (auto change = std::exchange(changeBeforeWhole, nullptr)) change();
    gfx::Canvas whole(window.frame().size(), picture.scale());
    {
        // As the display draws it: web pages are the browser's to lay over it.
        ui::WebView::PagesShownOver pages;
        ui::drawSnapshot(window, whole);
    }
    if (whole.pixelWidth() != picture.pixelWidth() ||
        whole.pixelHeight() != picture.pixelHeight()) {
        ADD_FAILURE() << "The display's picture is " << picture.pixelWidth() << " x "
                      << picture.pixelHeight() << " pixels, the window drawn whole "
                      << whole.pixelWidth() << " x " << whole.pixelHeight();
        return;
    }
    const auto a = whole.pixels(), b = picture.pixels();
    long count = 0;
    int most = 0;
    // The box starts inside out, so the first differing pixel sets all four sides.
    int left = whole.pixelWidth(), right = -1, top = whole.pixelHeight(), bottom = -1;
    for (int y = 0; y < whole.pixelHeight(); ++y) {
        const char* rowA = a.data() + static_cast<size_t>(y) * whole.rowBytes();
        const char* rowB = b.data() + static_cast<size_t>(y) * picture.rowBytes();
        // Equal rows are skipped at once; the length covers the pixels alone, since the padding
        // after them may differ.
        if (std::memcmp(rowA, rowB, static_cast<size_t>(whole.pixelWidth()) * 4) == 0) continue;
        for (int x = 0; x < whole.pixelWidth(); ++x) {
            const int d = difference(rowA + x * 4, rowB + x * 4);
            if (d <= kRounding) continue;
            most = std::max(most, d);
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (count == 0) return;
    const double s = picture.scale();
    // Turns pixels back into points, with the last column and row included: at scale 2, columns 10
    // to 19 give x = 5 and a width of (19 + 1 - 10) / 2 = 5.
    const gfx::Rect box{left / s, top / s, (right + 1 - left) / s, (bottom + 1 - top) / s};
    std::vector<std::string> views;
    viewsMeeting(window, box, views);
    std::ostringstream out;
    out << count << " pixels of the display's picture differ from the window drawn whole, in ("
        << box.x << ", " << box.y << ", " << box.width << " x " << box.height
        << ") points, by up to " << most << " of 255; the views drawn there:";
    for (const auto& v : views) out << "\n  " << v;
    ADD_FAILURE() << out.str();
}

}  // namespace

WholePictureCheck::WholePictureCheck() {
    setOn(true);
}

WholePictureCheck::~WholePictureCheck() {
    setOn(false);
    // The pending change is shared, so one that never ran would otherwise reach a later test's
    // picture.
    changeBeforeWhole = nullptr;
}

void WholePictureCheck::setOn(bool on) {
    // Repeated calls must not count twice; this also lets the destructor switch off an instance
    // that is already off.
    if (on == on_) return;
    on_ = on;
    checksOn += on ? 1 : -1;
    ui::WindowPicture::observeDrawn(checksOn > 0 ? compareWithWhole : nullptr);
}

void WholePictureCheck::changeBeforeComparing(std::function<void()> change) {
    changeBeforeWhole = std::move(change);
}
