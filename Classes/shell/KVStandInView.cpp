/*
 * Builds a plain page from two centred labels and a Close button, and places them from the top
 * down. The constructor sets the texts, the look and the close handler once; layoutSubviews alone
 * decides the frames, so the views have no useful position until it has run. The labels' heights
 * are measured at the current width, which moves the button down when a text wraps.
 */
#include "Classes/shell/KVStandInView.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"

namespace {

// "WkMapController" reads "WkMap": the name of the screen, not of its class.
std::string shownName(const std::string& screenName) {
    static const std::string kSuffix = "Controller";
    // A name that is just "Controller" is kept whole, so the label does not end up empty.
    if (screenName.size() > kSuffix.size() && screenName.ends_with(kSuffix))
        return screenName.substr(0, screenName.size() - kSuffix.size());
    return screenName;
}

std::shared_ptr<ui::Label> centredLabel(const std::string& text, const gfx::Font& font) {
    auto label = std::make_shared<ui::Label>();
    label->setText(text);
    label->setFont(font);
    label->setTextColor(gfx::Color::grey(0.2));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setNumberOfLines(0);
    // Long texts wrap between words; layoutSubviews gives each label the height this needs.
    label->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    return label;
}

}  // namespace

KVStandInView::KVStandInView(const std::string& screenName, std::function<void()> onClose)
    : title_(centredLabel(fnd::localized("StandInNotBuilt"), gfx::Font::boldSystem(17))),
      name_(centredLabel(shownName(screenName), gfx::Font::system(15))),
      close_(std::make_shared<ui::Button>()) {
    setBackgroundColor(gfx::Color::grey(0.94));
    close_->setIdentifier(kCloseName);
    close_->setTitle(fnd::localized("Close"), ui::StateNormal);
    close_->setTitleColor(gfx::Color::rgb(0, 0.48, 1), ui::StateNormal);
    close_->setTitleColor(gfx::Color::grey(0.6), ui::StateHighlighted);
    close_->setBackgroundColor(gfx::Color::white());
    close_->layer().cornerRadius = 8;
    close_->layer().borderWidth = 1;
    close_->layer().borderColor = gfx::Color::grey(0.75);
    // The handler owns the callback, so the constructor's argument need not outlive it. An empty
    // callback makes the tap do nothing.
    close_->addTarget(this, ui::TouchUpInside, [onClose = std::move(onClose)](ui::Control&) {
        if (onClose) onClose();
    });
    // The casts give the braced list a single element type, which labels and a button would not
    // have by themselves.
    for (const auto& v : {std::static_pointer_cast<ui::View>(title_),
                          std::static_pointer_cast<ui::View>(name_),
                          std::static_pointer_cast<ui::View>(close_)}) {
        addSubview(v);
    }
}

// From the real bounds: the view may fill a phone, a tablet or a popover.
void KVStandInView::layoutSubviews() {
    constexpr double kMargin = 20;
    const gfx::Rect b = bounds();
    // Bounds narrower than the two margins, under 40, give a width of 0 rather than a negative
    // one.
    const double width = std::max(0.0, b.width - 2 * kMargin);
    // A full-screen stand-in starts under the status bar; one in a popover at its top.
    double y = b.y + (frame().y < 1 ? ui::Device::profile().statusBarHeight() : 0) + kMargin;
    for (ui::Label* label : {title_.get(), name_.get()}) {
        // The height depends on the width: in bounds 320 wide each label is measured and set at
        // 280.
        const double height = label->sizeThatFits({width, 0}).height;
        label->setFrame({b.x + kMargin, y, width, height});
        y += height + 8;
    }
    // Adds to the 8 left after the name, so the button starts 28 below it.
    y += kMargin;
    constexpr double kButtonWidth = 120;
    // The button keeps its size at any width and is centred: in bounds 320 wide it starts at x
    // 100.
    close_->setFrame({b.x + (b.width - kButtonWidth) / 2, y, kButtonWidth, 44});
}
