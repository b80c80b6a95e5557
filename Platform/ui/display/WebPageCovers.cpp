#include "Platform/ui/display/WebPageCovers.h"

#include "Platform/ui/Control.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/KeyboardPanel.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/View.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"

namespace ui {
namespace {

constexpr double kSolidAlpha = 0.6;

bool drawsContent(View& view) {
    return dynamic_cast<Label*>(&view) || dynamic_cast<ImageView*>(&view) ||
           dynamic_cast<Control*>(&view) || dynamic_cast<TextView*>(&view) ||
           dynamic_cast<PickerView*>(&view);
}

}  // namespace

std::vector<WebPageCovers::Cover> WebPageCovers::of(Window& window) {
    WebPageCovers covers(window);
    covers.visit(window, window.bounds());
    if (window.isKeyboardVisible()) covers.cover(KeyboardPanel::frame(window));
    return std::move(covers.covers_);
}

// `shown` is the part of the window the view's clipping ancestors leave to be seen.
void WebPageCovers::visit(View& view, gfx::Rect shown) {
    if (view.isHidden() || view.alpha() <= 0) return;
    const gfx::Rect frame = view.convertRectTo(view.bounds(), &window_);
    if (!frame.intersects(shown)) return;
    const gfx::Rect drawn = frame.intersection(shown);
    if (dynamic_cast<WebView*>(&view)) {
        pages_.push_back(drawn);
        return;
    }
    const gfx::Color& background = view.backgroundColor();
    // A panel of a mostly solid colour (a sheet's buttons, a bar) is read as solid: a page's
    // text showing through it would only muddle what it holds.
    const bool solid =
        !background.isClear() && (background.pattern || background.alpha >= kSolidAlpha);
    if (drawsContent(view) || solid) {
        cover(drawn);
    } else if (!background.isClear()) {
        // A dimming container of a see-through colour only tints what lies under it.
        cover(drawn, background.withAlpha(background.alpha * view.alpha()));
    }
    for (const gfx::Rect& panel : view.paintedPanels()) {
        const gfx::Rect painted = view.convertRectTo(panel, &window_);
        if (painted.intersects(drawn)) cover(painted.intersection(drawn));
    }
    if (view.clipsToBounds()) shown = drawn;
    for (const auto& sub : view.subviews()) visit(*sub, shown);
}

void WebPageCovers::cover(const gfx::Rect& drawn, std::optional<gfx::Color> tint) {
    for (const auto& page : pages_) {
        if (!page.intersects(drawn)) continue;
        const gfx::Rect covered = page.intersection(drawn);
        if (covered.width > 0 && covered.height > 0) covers_.push_back({covered, tint});
    }
}

}  // namespace ui
