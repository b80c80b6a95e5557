/*
 * Offers a row of titled segments in a popover and reports the pick to a target. The constructor
 * builds the control and sizes it from its measured titles, and popupInView shows it. A pick
 * queues the action on the main loop and dismisses the popover. Each layout works out the
 * segments' widths again from those the constructor stored.
 */
#include "Classes/ui/PopSegmentsController.h"

#include <algorithm>
#include <cmath>

#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVSegmentUtils.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/InterfaceOrientation.h"
#include "Platform/ui/SegmentedControl.h"

namespace {

// Below this total the segments share the width equally.
constexpr double kPopSegmentsEqualBelow = 290;
constexpr double kPopSegmentsMinWidth = 50;
constexpr double kPopSegmentsTitlePadding = 18;
constexpr double kPopSegmentsHeight = 45;

}  // namespace

// Titles 20, 40 and 60 wide give segments of 50, 58 and 78; three times the widest is 234, below
// 290, so the total is 244, the frame 248 wide and the stored widths zero. Three titles of 100
// give 118 each, and the sum of 354 is kept with its widths.
PopSegmentsController::Geometry PopSegmentsController::geometryForTitleWidths(
    const std::vector<double>& titleWidths) {
    Geometry g;
    double sum = 0, widest = 0;
    for (double titleWidth : titleWidths) {
        const double w =
            std::max(kPopSegmentsMinWidth, std::trunc(titleWidth + kPopSegmentsTitlePadding));
        g.widths.push_back(w);
        sum += w;
        widest = std::max(widest, w);
    }
    const double n = static_cast<double>(titleWidths.size());
    if (n * widest < kPopSegmentsEqualBelow) {
        g.total = n * widest + 10;
        std::fill(g.widths.begin(), g.widths.end(), 0.0);
    } else {
        g.total = sum;
    }
    g.frame = {1, 1, g.total + 4, kPopSegmentsHeight};
    return g;
}

PopSegmentsController::PopSegmentsController(std::weak_ptr<ui::ViewController> target,
                                             Action action, int selectedIndex,
                                             const std::vector<std::string>& titles)
    : target_(std::move(target)), action_(std::move(action)) {
    sgm_ = std::make_shared<ui::SegmentedControl>();
    sgm_->setAutoresizingMask(ui::FlexibleWidth);
    sgm_->setTintColor(gfx::Color::white());
    sgm_->setMomentary(false);
    sgm_->setDividerImage(KVImages::named("SgmPopDivNone.png"), ui::StateNormal, ui::StateNormal);
    sgm_->setDividerImage(KVImages::named("SgmPopDivLeft.png"), ui::StateSelected, ui::StateNormal);
    sgm_->setDividerImage(KVImages::named("SgmPopDivRight.png"), ui::StateNormal,
                          ui::StateSelected);
    sgm_->setBackgroundImage(KVImages::named("SgmPopBgndNorm.png"), ui::StateNormal);
    sgm_->setBackgroundImage(KVImages::named("SgmPopBgndSel.png"), ui::StateSelected);
    sgm_->setTitleColor(gfx::Color::white(), ui::StateNormal);
    sgm_->setTitleColor(gfx::Color::grey(1.0 / 3), ui::StateSelected);

    const gfx::Font font =
        KVSegmentUtils::fontOfLabelInSubview(*sgm_).value_or(gfx::Font::system(12));
    std::vector<double> titleWidths;
    for (const auto& title : titles) {
        const int i = sgm_->numberOfSegments();
        // Inserting at the current count appends, so each measured width has the index of its
        // segment.
        sgm_->insertSegment(title, i);
        titleWidths.push_back(gfx::textMeasurer().width(title, font));
    }
    const Geometry g = geometryForTitleWidths(titleWidths);
    widths_ = g.widths;
    for (int i = 0; i < sgm_->numberOfSegments(); ++i) sgm_->setWidth(g.widths[i], i);
    sgm_->setFrame(g.frame);
    sgm_->setSelectedSegmentIndex(selectedIndex);
    // Added after the starting selection is set, so that setting it cannot run onSgm.
    sgm_->addTarget(this, ui::ValueChanged, [this](ui::Control&) { onSgm(); });
}

// The handler holds a bare pointer to this controller, while the root view and a queued action
// share the control and may outlive it; the handler must go first.
PopSegmentsController::~PopSegmentsController() {
    sgm_->removeTarget(this, ui::ValueChanged);
}

void PopSegmentsController::onSgm() {
    // The target hears the pick after the current event, even if the popover has gone by then.
    fnd::mainLoop().post([target = target_, action = action_, sgm = sgm_] {
        // Runs from the closure's own copies, without touching the controller; a target gone by
        // then hears nothing.
        if (target.lock() && action) action(*sgm);
    });
    popover_.dismiss();
}

void PopSegmentsController::popupInView(ui::View* view, ui::View* control) {
    if (target_.expired() || !view || !control) return;
    // shared_from_this needs a shared_ptr to own the controller already, so this cannot be called
    // on one held otherwise.
    popover_.show(shared_from_this(),
                  control->superview() ? control->superview()->convertRectTo(control->frame(), view)
                                       : control->frame(),
                  *view);
}

void PopSegmentsController::loadView() {
    auto v = std::make_shared<ui::View>();
    v->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    const gfx::Rect f = sgm_->frame();
    // The control's frame starts at 1, 1, so two more points leave one on each side.
    v->setBounds({0, 0, f.width + 2, f.height + 2});
    v->setBackgroundColor(gfx::Color::clear());
    v->setOpaque(false);
    v->addSubview(sgm_);
    setView(v);
}

void PopSegmentsController::viewDidLayoutSubviews() {
    // A popover narrower than the titles want (a small phone's screen) shares its width among
    // the segments in their proportions, so that the last one is not cut at the edge.
    double wanted = 0;
    for (double w : widths_) wanted += w;
    const double room = sgm_->frame().width;
    // Scaling starts from the stored widths, so repeated layouts do not shrink the segments
    // further and a wider popover restores them. Three of 118 in a room of 295 scale by 5/6 to 98
    // each; rounding down keeps their sum within the room. Equal segments have a sum of zero,
    // which skips the division and leaves their widths zero.
    const double scale = wanted > room && wanted > 0 ? room / wanted : 1;
    for (int i = 0; i < sgm_->numberOfSegments() && i < static_cast<int>(widths_.size()); ++i)
        sgm_->setWidth(std::floor(widths_[i] * scale), i);
}

unsigned PopSegmentsController::supportedInterfaceOrientations() const {
    return ui::MaskPortrait | ui::MaskPortraitUpsideDown;
}
