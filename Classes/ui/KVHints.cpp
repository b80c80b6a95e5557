/*
 * Shows short hints, as text or an image, in one bubble laid over the window. A text hint takes
 * its frame, wrapping and arrow position from placement, which touches no view; an image hint is
 * just centred on its target. Both then go through bubble, which creates the view once and
 * afterwards only moves it, and present, which reveals it and schedules the fade. As the view is
 * shared, each show call must reset what the previous hint left in it.
 */
#include "Classes/ui/KVHints.h"

#include <cmath>

#include "Classes/entities/KVUtils.h"
#include "Classes/ui/HintView.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"

namespace {

const gfx::Font kHintFont = gfx::Font::boldSystem(16);

}  // namespace

KVHints::KVHints(ui::View& window, Scheduler scheduler)
    : window_(window), scheduler_(std::move(scheduler)) {}

KVHints::Placement KVHints::placement(const std::string& text, const gfx::Rect& frame,
                                      std::int32_t arrow, std::int32_t wrap, double windowWidth) {
    const auto& measurer = gfx::textMeasurer();
    const double w1 = measurer.width(KVUtils::strFitInPixels(text, 290, kHintFont), kHintFont);
    Placement p;
    if (wrap == kWrapInFrame) {
        p.frame = frame;
        // The frame is kept as given, so only wrapping can adapt: a text 180.2 wide needs 181 + 30
        // = 211 and wraps in a frame of 200.
        p.canWrap = std::ceil(measurer.width(text, kHintFont)) + 30 > frame.width;
        p.middle = static_cast<std::int32_t>(std::round(frame.x + frame.width / 2));
        return p;
    }
    // w1 measures the text after fitting to 290, so a full width more than 5 beyond it means that
    // one line would cut the text.
    p.canWrap = wrap != 0 && measurer.width(text, kHintFont) - w1 > 5;
    // Rounded up: the bubble fits its text again in its width less the margins, and a width
    // rounded down would shorten the text it was measured for.
    gfx::Rect r{0, frame.y, std::ceil(w1) + 30, frame.height};
    if (p.canWrap) {
        r.width = 300;
        const double needed =
            std::ceil(HintView::wrappedBoxHeight(text, kHintFont, r.width)) + (arrow != 0 ? 10 : 0);
        if (needed > std::trunc(frame.height)) {
            r.height = needed;
            // Grows upwards with the bottom edge fixed: y 200, height 40 and needed 70 give y 170.
            // Other wrap values keep the top and grow downwards.
            if (wrap == 1) r.y = frame.y - (needed - frame.height);
        }
    }
    const double centre = std::round(frame.x + frame.width / 2);
    if (frame.width >= r.width) {
        r.width = frame.width;
        r.x = frame.x;
    } else {
        r.x = centre - std::trunc(r.width / 2);
    }
    if (r.x < 0) r.x = 0;
    // Shifts left by the overhang: x 250 and width 100 in a window of 320 give x 220.
    if (r.x + r.width > windowWidth) r.x -= std::trunc(r.x + r.width - windowWidth);
    p.frame = r;
    // Stays the target's centre in window coordinates, even when the bubble was shifted.
    p.middle = static_cast<std::int32_t>(centre);
    return p;
}

HintView& KVHints::bubble(const gfx::Rect& frame) {
    if (oneliners_.empty()) {
        auto view = std::make_shared<HintView>(frame);
        oneliners_.push_back(view);
        window_.addSubview(view);
    } else {
        oneliners_.front()->setFrame(frame);
    }
    return *oneliners_.front();
}

void KVHints::present(HintView& view, std::int32_t seconds) {
    window_.bringSubviewToFront(&view);
    view.setHidden(false);
    // Undoes the zero alpha that an earlier hide left on the reused view.
    view.setAlpha(1);
    view.setNeedsDisplay();
    // An earlier hide is not withdrawn: when due it fades whatever hint shows then.
    if (scheduler_)
        scheduler_(seconds, [this, alive = lifetime_.token()] {
            // The callback may outlive this object, so the token is checked before `this` is used.
            if (!alive.expired()) hideOnelinersAnimated();
        });
}

void KVHints::showHintText(const std::string& text, const gfx::Rect& frame, std::int32_t arrow,
                           std::int32_t seconds, std::int32_t color, bool red, std::int32_t wrap,
                           std::int32_t scheme) {
    const Placement p = placement(text, frame, arrow, wrap, window_.frame().width);
    HintView& view = bubble(p.frame);
    view.setImage(nullptr);
    view.setText(text);
    view.setFont(kHintFont);
    view.setArrow(arrow);
    view.setRed(red);
    view.setCanWrap(p.canWrap);
    view.setMiddle(p.middle);
    // Colour 0 contrasts with the scheme: dark unless the scheme is dark.
    view.setDark(color == 0 ? scheme != KVTheme::kDarkScheme : color == 2);
    present(view, seconds);
}

void KVHints::showHintImage(std::shared_ptr<gfx::Image> image, const gfx::Rect& frame,
                            std::int32_t seconds) {
    if (!image) return;
    const double w = std::trunc(image->size().width);
    const double h = std::trunc(image->size().height);
    HintView& view =
        bubble({frame.x + (frame.width - w) / 2, frame.y + (frame.height - h) / 2, w, h});
    view.setImage(std::move(image));
    view.setText("");
    view.setArrow(0);
    view.setRed(false);
    present(view, seconds);
}

void KVHints::hideOneliners() {
    for (auto& view : oneliners_) view->setAlpha(0);
}

void KVHints::hideOnelinersAnimated() {
    ui::View::animate(1.0, [this] { hideOneliners(); });
}
