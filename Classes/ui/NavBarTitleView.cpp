#include "Classes/ui/NavBarTitleView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextDrawing.h"

namespace {

// The width the button needs for its title at the smallest size its title may shrink to.
double widthForTitle(const ui::Button& b) {
    if (b.isHidden() || b.currentTitle().empty()) return 0;
    const auto& label = b.titleLabel();
    const double scale = label.adjustsFontSizeToFitWidth() && label.minimumScaleFactor() > 0
                             ? label.minimumScaleFactor()
                             : 1;
    const double insets = b.contentEdgeInsets().left + b.contentEdgeInsets().right;
    return std::ceil((b.sizeThatFits({}).width - insets) * scale + insets);
}

// The width the button needs for its title's words at the readable size they shrink to, each
// word whole on a line.
double widthForWords(const ui::Button& b) {
    if (b.isHidden() || b.currentTitle().empty()) return 0;
    const auto& label = b.titleLabel();
    const gfx::Font least =
        label.font().withSize(ui::wholeWordsLeastSize(label.font(), label.minimumScaleFactor()));
    const double titleShift = std::max(0.0, b.titleEdgeInsets().left - b.titleEdgeInsets().right);
    return std::ceil(ui::widestWord(b.currentTitle(), least) + b.contentEdgeInsets().left +
                     b.contentEdgeInsets().right + titleShift);
}

// Grows the buttons among the views, moving those right of a grown one along; answers the
// width added.
double growButtons(const std::vector<std::shared_ptr<ui::View>>& subviews) {
    std::vector<ui::View*> views;
    for (const auto& sub : subviews) views.push_back(sub.get());
    std::stable_sort(views.begin(), views.end(),
                     [](ui::View* a, ui::View* b) { return a->frame().x < b->frame().x; });
    double added = 0;
    for (ui::View* v : views) {
        gfx::Rect f = v->frame();
        f.x += added;
        if (auto* b = dynamic_cast<ui::Button*>(v)) {
            const double need = widthForTitle(*b);
            if (need > f.width) {
                added += need - f.width;
                f.width = need;
            }
        }
        v->setFrame(f);
    }
    return added;
}

}  // namespace

NavBarTitleView::NavBarTitleView(const gfx::Rect& frame, std::shared_ptr<ui::Button> backButton,
                                 std::shared_ptr<ui::Button> nameButton,
                                 std::shared_ptr<ui::View> rightView)
    : View(frame),
      backButton_(std::move(backButton)),
      nameButton_(std::move(nameButton)),
      rightView_(std::move(rightView)) {
    if (backButton_) addSubview(backButton_);
    if (nameButton_) {
        addSubview(nameButton_);
        nameButton_->setAutoresizingMask(ui::FlexibleWidth);
    }
    if (rightView_) {
        addSubview(rightView_);
        rightView_->setAutoresizingMask(nameButton_ ? ui::FlexibleLeftMargin : ui::FlexibleWidth);
    }
    setAutoresizingMask(ui::FlexibleWidth);
}

void NavBarTitleView::fitButtonsToTitles() {
    if (!nameButton_) return;
    if (backButton_) {
        // A back button that reads as "Cancel" while its screen edits needs more than "Back".
        const double grown = widthForTitle(*backButton_) - backButton_->frame().width;
        if (grown > 0) {
            gfx::Rect b = backButton_->frame();
            b.width += grown;
            backButton_->setFrame(b);
            gfx::Rect n = nameButton_->frame();
            n.x += grown;
            n.width = std::max(0.0, n.width - grown);
            nameButton_->setFrame(n);
        }
    }
    if (rightView_) growRightView();
    makeRoomForTheNamesWords();
}

void NavBarTitleView::refitBarOf(ui::View& button) {
    for (ui::View* v = button.superview(); v; v = v->superview())
        if (auto* bar = dynamic_cast<NavBarTitleView*>(v)) {
            bar->fitButtonsToTitles();
            return;
        }
}

void NavBarTitleView::growRightView() {
    double added = 0;
    if (auto* only = dynamic_cast<ui::Button*>(rightView_.get()))
        added = std::max(0.0, widthForTitle(*only) - only->frame().width);
    else
        added = growButtons(rightView_->subviews());
    if (added <= 0) return;
    const bool autoresizes = rightView_->autoresizesSubviews();
    rightView_->setAutoresizesSubviews(false);
    gfx::Rect r = rightView_->frame();
    r.x -= added;
    r.width += added;
    rightView_->setFrame(r);
    rightView_->setAutoresizesSubviews(autoresizes);
    gfx::Rect n = nameButton_->frame();
    n.width = std::max(0.0, n.width - added);
    nameButton_->setFrame(n);
}

void NavBarTitleView::makeRoomForTheNamesWords() {
    double lacking = widthForWords(*nameButton_) - nameButton_->frame().width;
    if (lacking > 0 && backButton_) {
        const double take = std::min(
            lacking, std::max(0.0, backButton_->frame().width - widthForWords(*backButton_)));
        gfx::Rect b = backButton_->frame();
        b.width -= take;
        backButton_->setFrame(b);
        gfx::Rect n = nameButton_->frame();
        n.x -= take;
        n.width += take;
        nameButton_->setFrame(n);
        lacking -= take;
    }
    if (lacking <= 0 || !rightView_) return;
    for (const auto& sub : std::vector(rightView_->subviews())) {
        double least = sub->frame().width;
        if (auto* segments = dynamic_cast<ui::SegmentedControl*>(sub.get()))
            least = segments->leastWidth();
        else if (auto* button = dynamic_cast<ui::Button*>(sub.get());
                 button && !button->currentTitle().empty())
            least = widthForWords(*button);
        const double take = std::min(lacking, std::max(0.0, sub->frame().width - least));
        if (take <= 0) continue;
        // The view narrows from its right; what lies right of it keeps its place, and the
        // right view gives the room up at its left.
        const double edge = sub->frame().maxX();
        gfx::Rect f = sub->frame();
        f.width -= take;
        sub->setFrame(f);
        for (const auto& other : rightView_->subviews()) {
            gfx::Rect o = other->frame();
            if (other != sub && o.x >= edge - 1) {
                o.x -= take;
                other->setFrame(o);
            }
        }
        const bool autoresizes = rightView_->autoresizesSubviews();
        rightView_->setAutoresizesSubviews(false);
        gfx::Rect r = rightView_->frame();
        r.x += take;
        r.width -= take;
        rightView_->setFrame(r);
        rightView_->setAutoresizesSubviews(autoresizes);
        gfx::Rect n = nameButton_->frame();
        n.width += take;
        nameButton_->setFrame(n);
        lacking -= take;
    }
}
