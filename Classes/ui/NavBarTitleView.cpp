#include "Classes/ui/NavBarTitleView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextDrawing.h"

namespace {

// The room a button keeps around its title: its insets, a drawn border's margin, its picture and
// what its title is moved over for (a back button's arrow).
double roomAroundTitle(const ui::Button& b) {
    const gfx::Rect wide{0, 0, 1000, b.frame().height};
    return wide.width - b.titleRoom(wide);
}

// The width the button needs for its title at the smallest size its title may shrink to.
double widthForTitle(const ui::Button& b) {
    if (b.isHidden() || b.currentTitle().empty()) return 0;
    const auto& label = b.titleLabel();
    const double scale = label.adjustsFontSizeToFitWidth() && label.minimumScaleFactor() > 0
                             ? label.minimumScaleFactor()
                             : 1;
    const double size = std::max(label.font().size * scale, ui::wholeWordsLeastSize(label.font()));
    return std::ceil(gfx::textMeasurer().width(b.currentTitle(), label.font().withSize(size)) +
                     roomAroundTitle(b));
}

// The width the button needs for its title's words at the readable size they shrink to, each
// word whole on a line.
double widthForWords(const ui::Button& b) {
    if (b.isHidden() || b.currentTitle().empty()) return 0;
    const auto& label = b.titleLabel();
    const gfx::Font least = label.font().withSize(ui::wholeWordsLeastSize(label.font()));
    return std::ceil(ui::widestWord(b.currentTitle(), least) + roomAroundTitle(b));
}

// The width the button needs for its whole title on one line at the readable size: a clock,
// which never breaks.
double widthOnOneLine(const ui::Button& b) {
    if (b.isHidden() || b.currentTitle().empty()) return 0;
    const auto& label = b.titleLabel();
    const gfx::Font least = label.font().withSize(ui::wholeWordsLeastSize(label.font()));
    return std::ceil(gfx::textMeasurer().width(b.currentTitle(), least) + roomAroundTitle(b));
}

// The width the button needs for its title on one line at its full size, beside what its title
// is moved over for (a back button's arrow).
double widthAtFullSize(const ui::Button& b) {
    if (b.isHidden() || b.currentTitle().empty()) return 0;
    const double titleShift = std::max(0.0, b.titleEdgeInsets().left - b.titleEdgeInsets().right);
    return std::ceil(b.sizeThatFits({}).width + titleShift);
}

// The width a button that shows only a picture keeps when it gives up room to titles: its
// picture with a little room either side, and never less than a finger's touch.
double pictureLeastWidth(const ui::Button& b) {
    constexpr double kTouch = 40;
    const auto picture = b.currentImage();
    return std::max(kTouch, std::ceil((picture ? picture->size().width : 0) + 10));
}

// The width the button needs to draw its title on one line at `size` points: the text's width
// and the room around it the button's width leaves beside its title's.
double widthAtSize(const ui::Button& b, double size) {
    if (b.isHidden() || b.currentTitle().empty()) return 0;
    const double around = b.frame().width - b.titleRoom(b.bounds());
    return std::ceil(
        gfx::textMeasurer().width(b.currentTitle(), b.titleLabel().font().withSize(size)) + around);
}

// Grows the buttons among the views to the width `need` answers, by `most` at the most in all,
// moving those right of a grown one along; answers the width added.
double growButtons(const std::vector<std::shared_ptr<ui::View>>& subviews,
                   const std::function<double(const ui::Button&)>& need, double most) {
    std::vector<ui::View*> views;
    for (const auto& sub : subviews) views.push_back(sub.get());
    std::stable_sort(views.begin(), views.end(),
                     [](ui::View* a, ui::View* b) { return a->frame().x < b->frame().x; });
    double added = 0;
    for (ui::View* v : views) {
        gfx::Rect f = v->frame();
        f.x += added;
        if (auto* b = dynamic_cast<ui::Button*>(v)) {
            const double grow = std::min(need(*b) - f.width, most - added);
            if (grow > 0) {
                added += grow;
                f.width += grow;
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
    restoreTitleFonts();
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
    if (rightView_) growRightView(widthForTitle, std::numeric_limits<double>::max());
    makeRoomForTheNamesWords();
    shareTheRoomToSpare();
    givePicturesRoomToTitles();
    makeRoomForTheBackTitle();
    giveTheNameItsFullSize();
    drawTitlesAtOneSize();
    // A back button that read "Abbrechen" while the screen edited keeps its width after: the
    // name left with too little room for its words is left out as it would be when made.
    leaveOutANameThatDoesNotFit();
}

bool NavBarTitleView::nameFits() const {
    if (!nameButton_ || nameButton_->currentTitle().empty()) return true;
    const auto& label = nameButton_->titleLabel();
    const gfx::Font least = label.font().withSize(ui::wholeWordsLeastSize(label.font()));
    const double room = nameButton_->titleRoom(nameButton_->bounds());
    const std::string& title = nameButton_->currentTitle();
    if (ui::widestWord(title, least) > room) return false;
    ui::TextStyle style;
    style.font = least;
    style.lineBreak = gfx::LineBreakMode::WordWrap;
    style.lines = 0;
    return ui::measureText(title, style, room).height <=
           std::min(2 * gfx::textMeasurer().lineHeight(least), nameButton_->frame().height) + 0.5;
}

void NavBarTitleView::setNameShownBelow(bool shown) {
    nameShownBelow_ = shown;
    leaveOutANameThatDoesNotFit();
}

void NavBarTitleView::setFrame(const gfx::Rect& frame) {
    const double before = this->frame().width;
    // The titles fit the new widths from their full sizes, then are drawn at one size again.
    restoreTitleFonts();
    View::setFrame(frame);
    // The name button narrows with the bar (the bar is fitted to the window a point narrower
    // than it was built): it takes again what its words lack.
    if (frame.width < before && nameButton_) {
        makeRoomForTheNamesWords();
        giveTheNameItsFullSize();
    }
    leaveOutANameThatDoesNotFit();
    drawTitlesAtOneSize();
}

void NavBarTitleView::fitTheClock() {
    if (!nameButton_ || showingTimer_ == 0) return;
    makeRoomForTheNamesWords();
    // Where the bar's buttons hold no more room, the clock gives up its picture: the time is
    // what a person reads there.
    if (nameButton_->currentImage() && widthOnOneLine(*nameButton_) > nameButton_->frame().width) {
        for (unsigned state : ui::kAllControlStates) nameButton_->setImage(nullptr, state);
    }
}

void NavBarTitleView::leaveOutANameThatDoesNotFit() {
    // A name left out already is not left out again.
    if (!nameShownBelow_ || nameLeftOut_ || !nameButton_ || showingTimer_ != 0 || nameFits())
        return;
    nameLeftOut_ = true;
    // The button still opens the timers: it says so where their word fits, and shows their
    // clock rather than an empty face where it does not.
    nameButton_->setTitle(fnd::localized("Timers"), ui::StateNormal);
    if (!nameFits()) nameButton_->setTitle("◷", ui::StateNormal);
    title_.clear();
    fitButtonsToTitles();
}

void NavBarTitleView::refitBarOf(ui::View& button) {
    for (ui::View* v = button.superview(); v; v = v->superview())
        if (auto* bar = dynamic_cast<NavBarTitleView*>(v)) {
            bar->fitButtonsToTitles();
            return;
        }
}

void NavBarTitleView::growRightView(const std::function<double(const ui::Button&)>& need,
                                    double most) {
    double added = 0;
    if (auto* only = dynamic_cast<ui::Button*>(rightView_.get()))
        added = std::clamp(need(*only) - only->frame().width, 0.0, most);
    else
        added = growButtons(rightView_->subviews(), need, most);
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
    // A timer's clock lies on one line beside its picture.
    double lacking = (showingTimer_ != 0 ? widthOnOneLine : widthForWords)(*nameButton_) -
                     nameButton_->frame().width;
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
    if (lacking <= 0) return;
    takeFromRightView(lacking, [](const ui::View& sub) {
        if (auto* segments = dynamic_cast<const ui::SegmentedControl*>(&sub))
            return segments->leastWidth();
        auto* button = dynamic_cast<const ui::Button*>(&sub);
        if (button && !button->currentTitle().empty()) return widthForWords(*button);
        // A picture keeps a finger's touch.
        if (button && button->currentImage())
            return std::min(sub.frame().width, pictureLeastWidth(*button));
        return sub.frame().width;
    });
}

void NavBarTitleView::takeFromRightView(double lacking,
                                        const std::function<double(const ui::View&)>& least) {
    if (!rightView_) return;
    double taken = 0;
    for (const auto& sub : std::vector(rightView_->subviews())) {
        const double take =
            std::min(lacking - taken, std::max(0.0, sub->frame().width - least(*sub)));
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
        taken += take;
    }
}

void NavBarTitleView::makeRoomForTheBackTitle() {
    if (!backButton_ || !rightView_) return;
    const double lacking = widthAtFullSize(*backButton_) - backButton_->frame().width;
    if (lacking <= 0) return;
    // Segments give what they hold beyond their pictures or words ("Мышцы" beside its three
    // views) where that is room for the name's title and the back button's both at full size;
    // a titled button keeps its room for its own title.
    const auto least = [](const ui::View& sub) {
        auto* segments = dynamic_cast<const ui::SegmentedControl*>(&sub);
        return segments ? std::min(segments->leastWidth(), sub.frame().width) : sub.frame().width;
    };
    const double nameLacking =
        std::max(0.0, widthAtFullSize(*nameButton_) - nameButton_->frame().width);
    double held = 0;
    for (const auto& sub : rightView_->subviews()) held += sub->frame().width - least(*sub);
    // Where they cannot hold both, the name keeps what the fitting gave it.
    if (held < lacking + nameLacking) return;
    takeFromRightView(lacking + nameLacking, least);
    moveNameEdgeToBack(lacking);
}

void NavBarTitleView::moveNameEdgeToBack(double points) {
    gfx::Rect b = backButton_->frame();
    b.width += points;
    backButton_->setFrame(b);
    gfx::Rect n = nameButton_->frame();
    n.x += points;
    n.width -= points;
    nameButton_->setFrame(n);
}

void NavBarTitleView::shareTheRoomToSpare() {
    double spare = nameButton_->frame().width - widthAtFullSize(*nameButton_);
    if (spare <= 0) return;
    if (backButton_) {
        const double grow =
            std::min(spare, widthAtFullSize(*backButton_) - backButton_->frame().width);
        if (grow > 0) {
            moveNameEdgeToBack(grow);
            spare -= grow;
        }
    }
    if (rightView_ && spare > 0) growRightView(widthAtFullSize, spare);
}

void NavBarTitleView::givePicturesRoomToTitles() {
    if (!rightView_ || dynamic_cast<ui::Button*>(rightView_.get())) return;
    double lacking = 0;
    for (const auto& sub : rightView_->subviews())
        if (auto* b = dynamic_cast<const ui::Button*>(sub.get()))
            lacking += std::max(0.0, widthAtFullSize(*b) - b->frame().width);
    if (lacking <= 0) return;
    // The pictures' room passes through the name button, whose width comes out as it was.
    const double before = nameButton_->frame().width;
    takeFromRightView(lacking, [](const ui::View& sub) {
        auto* b = dynamic_cast<const ui::Button*>(&sub);
        if (!b || !b->currentTitle().empty() || !b->currentImage()) return sub.frame().width;
        return std::min(sub.frame().width, pictureLeastWidth(*b));
    });
    const double taken = nameButton_->frame().width - before;
    if (taken > 0) growRightView(widthAtFullSize, taken);
}

bool NavBarTitleView::nameAtFullSize() const {
    if (!nameButton_ || showingTimer_ != 0 || nameButton_->currentTitle().empty()) return false;
    return nameButton_->titleFont(nameButton_->bounds()).size >=
           nameButton_->titleLabel().font().size;
}

void NavBarTitleView::giveTheNameItsFullSize() {
    if (!nameButton_ || showingTimer_ != 0 || nameButton_->currentTitle().empty()) return;
    const double lacking = widthAtFullSize(*nameButton_) - nameButton_->frame().width;
    if (lacking <= 0) return;
    // The size the other titles are drawn at already: the name takes only what the titled
    // buttons hold beyond it; pictures keep their widths.
    double size = std::numeric_limits<double>::max();
    for (const auto& b : titledButtons())
        if (b != nameButton_) size = std::min(size, b->titleFont(b->bounds()).size);
    const auto least = [size](const ui::View& v) {
        auto* b = dynamic_cast<const ui::Button*>(&v);
        if (!b || b->currentTitle().empty() || size == std::numeric_limits<double>::max())
            return v.frame().width;
        return std::min(v.frame().width, widthAtSize(*b, size));
    };
    // The back button keeps its width: its title changes after the bar is made ("Start" for
    // "Zurück", "Abbrechen" while editing).
    double held = 0;
    if (rightView_ && !dynamic_cast<ui::Button*>(rightView_.get()))
        for (const auto& sub : rightView_->subviews()) held += sub->frame().width - least(*sub);
    if (held >= lacking) takeFromRightView(lacking, least);
}

std::vector<std::shared_ptr<ui::Button>> NavBarTitleView::titledButtons() const {
    std::vector<std::shared_ptr<ui::Button>> buttons;
    const auto add = [&buttons](const std::shared_ptr<ui::View>& v) {
        auto b = std::dynamic_pointer_cast<ui::Button>(v);
        if (b && !b->isHidden() && !b->currentTitle().empty()) buttons.push_back(std::move(b));
    };
    add(backButton_);
    if (showingTimer_ == 0) add(nameButton_);
    if (rightView_) {
        add(rightView_);
        for (const auto& sub : rightView_->subviews()) add(sub);
    }
    return buttons;
}

void NavBarTitleView::restoreTitleFonts() {
    std::erase_if(madeFonts_, [](const auto& made) { return made.first.expired(); });
    for (const auto& b : titledButtons())
        for (const auto& [made, font] : madeFonts_)
            if (made.lock() == b) b->titleLabel().setFont(font);
}

void NavBarTitleView::drawTitlesAtOneSize() {
    auto buttons = titledButtons();
    // A name drawn at its full size keeps it, whatever size the buttons beside it shrink to.
    if (nameAtFullSize()) std::erase(buttons, nameButton_);
    double size = std::numeric_limits<double>::max();
    for (const auto& b : buttons) {
        const bool kept = std::any_of(madeFonts_.begin(), madeFonts_.end(),
                                      [&b](const auto& made) { return made.first.lock() == b; });
        if (!kept) madeFonts_.emplace_back(b, b->titleLabel().font());
        size = std::min(size, b->titleFont(b->bounds()).size);
    }
    const auto& m = gfx::textMeasurer();
    for (const auto& b : buttons) {
        const gfx::Font one = b->titleLabel().font().withSize(size);
        // A title that would shrink on below the size or break into lines keeps its own.
        if (b->titleLabel().font().size > size &&
            m.width(b->currentTitle(), one) <= b->titleRoom(b->bounds()))
            b->titleLabel().setFont(one);
    }
}
