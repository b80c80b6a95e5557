#include "Platform/ui/NavigationBar.h"

#include <algorithm>
#include <cmath>

#include "Platform/graphics/Canvas.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/TextDrawing.h"

namespace ui {
namespace {

// A title wider than its room takes two lines ("Расписание тренировок"), in a smaller font
// where it must, before it is shortened.
TextStyle fitted(const std::string& title, TextStyle style, double width) {
    constexpr double kLeastTwoLines = 12;
    if (width <= 0 || measureText(title, style, 0).width <= width) return style;
    style.lines = 2;
    style.lineBreak = gfx::LineBreakMode::WordWrap;
    style.font =
        fontToHoldWords(title, style.font, {width, NavigationBar::Height - 4}, 2, kLeastTwoLines);
    return style;
}

}  // namespace

NavigationBar::NavigationBar() : View(gfx::Rect{0, 0, 320, Height}) {
    setAutoresizingMask(FlexibleWidth);
}

gfx::Color NavigationBar::buttonTint() const {
    // A blue that holds 4.5:1 on the bar: light on the black bar, deep on the default one.
    return style_ == Style::Black ? gfx::Color::rgb(0.35, 0.65, 1) : gfx::Color::rgb(0, 0.4, 0.85);
}

std::shared_ptr<View> NavigationBar::viewFor(const std::shared_ptr<BarButtonItem>& item) {
    if (!item) return nullptr;
    if (item->customView) return item->customView;
    auto button = std::make_shared<Button>(gfx::Rect{0, 7, 70, 30});
    button->setTitle(item->title, StateNormal);
    button->setTitleColor(buttonTint(), StateNormal);
    std::weak_ptr<BarButtonItem> weak = item;
    button->addTarget(this, TouchUpInside, [weak](Control&) {
        if (auto i = weak.lock(); i && i->action) i->action();
    });
    titled_.push_back(button.get());
    return button;
}

void NavigationBar::show(const NavigationItem& item, const std::optional<std::string>& backTitle,
                         std::function<void()> onBack) {
    for (auto* v : {&titleView_, &left_, &right_}) {
        if (*v && (*v)->superview() == this) (*v)->removeFromSuperview();
        v->reset();
    }
    if (backButton_) backButton_->removeFromSuperview();
    backButton_.reset();
    titled_.clear();

    title_ = item.title;
    titleView_ = item.titleView;
    left_ = viewFor(item.leftBarButtonItem);
    right_ = viewFor(item.rightBarButtonItem);
    if (!left_ && backTitle && !item.hidesBackButton) {
        backButton_ = std::make_shared<Button>(gfx::Rect{0, 7, 70, 30});
        backButton_->setTitle(backTitle->empty() ? "Back" : *backTitle, StateNormal);
        backButton_->setTitleColor(buttonTint(), StateNormal);
        backButton_->addTarget(this, TouchUpInside, [onBack](Control&) {
            if (onBack) onBack();
        });
        left_ = backButton_;
        titled_.push_back(backButton_.get());
    }
    for (auto& v : {titleView_, left_, right_}) {
        if (v) addSubview(v);
    }
    setNeedsLayout();
    layoutIfNeeded();
    // The painted title belongs to the item shown before.
    setNeedsDisplay();
}

gfx::Rect NavigationBar::titleRect() const {
    if (titleView_ || title_.empty()) return {};
    constexpr double kGap = 8;
    constexpr double kNarrowest = 40;
    const double w = frame().width;
    const double lo = left_ ? left_->frame().maxX() + kGap : kGap;
    const double hi = right_ ? right_->frame().x - kGap : w - kGap;
    if (hi - lo < kNarrowest) return {};
    // Centred on the bar when the items leave room for it, else in the room between them.
    const double textWidth = measureText(title_, titleStyle(), 0).width;
    const double width = std::min(textWidth, hi - lo);
    const double x = std::clamp((w - width) / 2, lo, hi - width);
    return {x, 0, width, Height};
}

TextStyle NavigationBar::titleStyle() const {
    TextStyle style;
    style.font = gfx::Font::boldSystem(17);
    style.alignment = gfx::TextAlignment::Center;
    style.color = style_ == Style::Black ? gfx::Color::white() : gfx::Color::black();
    return style;
}

void NavigationBar::layoutSubviews() {
    double w = frame().width;
    // A button the bar made is as wide as its title ("Enregistrer", "Сохранить"), up to a third
    // of the bar, which leaves the screen's title its middle; a longer title ("Trainingsplan")
    // takes what the other button and the middle title's widest word at its least size leave.
    constexpr double kNarrowest = 70;
    constexpr double kPadding = 12;
    constexpr double kGap = 8;
    const auto made = [&](View* v) {
        return v && std::find(titled_.begin(), titled_.end(), v) != titled_.end();
    };
    const auto need = [&](View* v) {
        return std::max(kNarrowest, v->sizeThatFits({w, Height}).width + 2 * kPadding);
    };
    const double third = std::max(kNarrowest, w / 3 - 8);
    const double middle =
        titleView_ || title_.empty()
            ? 0
            : std::max(40.0, std::ceil(widestWord(title_, titleStyle().font.withSize(12))) + 2);
    const auto width = [&](View* v) {
        return !v ? 0 : made(v) ? std::min(need(v), third) : v->frame().width;
    };
    double spare = w - 2 * 8 - 2 * kGap - middle - width(left_.get()) - width(right_.get());
    for (auto* v : {left_.get(), right_.get()}) {
        if (!made(v)) continue;
        gfx::Rect f = v->frame();
        f.width = width(v);
        const double grow = std::clamp(need(v) - f.width, 0.0, std::max(0.0, spare));
        f.width += grow;
        spare -= grow;
        v->setFrame(f);
    }
    if (left_) {
        gfx::Rect f = left_->frame();
        left_->setFrame({8, (Height - f.height) / 2, f.width, f.height});
    }
    if (right_) {
        gfx::Rect f = right_->frame();
        right_->setFrame({w - 8 - f.width, (Height - f.height) / 2, f.width, f.height});
    }
    if (titleView_) {
        gfx::Rect f = titleView_->frame();
        double width = std::min(f.width, w);
        titleView_->setFrame({(w - width) / 2, (Height - f.height) / 2, width, f.height});
    }
}

void NavigationBar::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    const bool black = style_ == Style::Black;
    canvas.drawLinearGradient(
        {0, 0}, {0, rect.height},
        {{0, gfx::Color::grey(black ? 0.22 : 0.97)}, {1, gfx::Color::grey(black ? 0.08 : 0.88)}});
    canvas.setStrokeColor(gfx::Color::grey(black ? 0 : 0.7));
    canvas.setLineWidth(1);
    canvas.beginPath();
    canvas.moveTo({0, rect.maxY() - 0.5});
    canvas.lineTo({rect.width, rect.maxY() - 0.5});
    canvas.strokePath();
    // Items of the screen's own may cover the bar: the title goes where none lies.
    if (const gfx::Rect title = titleRect(); title.width > 0) {
        drawText(canvas, title_, title, fitted(title_, titleStyle(), title.width));
    }
}

}  // namespace ui
