/*
 * Lays out an optional title and an optional text as one attributed label and shows it in a
 * popover. popupInView finds a presenter and an anchor rectangle, then hands this controller to
 * the popover. loadView wraps both strings to the set width, adds up their height and sizes the
 * root view around the label. The width and title colour are read when the label is first built,
 * so they must be set before that.
 */
#include "Classes/ui/PopTextController.h"

#include <vector>

#include "Platform/graphics/TextLayout.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/InterfaceOrientation.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Window.h"

namespace {

constexpr double kPopTextTitleSize = 18;
constexpr double kPopTextTextSize = 16;
constexpr double kPopTextMargin = 20;

// The text broken into the lines of the width, joined by line feeds (labels do not wrap
// attributed text themselves); `lines` counts them.
std::string popTextWrapped(const std::string& text, const gfx::Font& font, double width,
                           int& lines) {
    const auto broken =
        gfx::layoutLines(text, font, width, 0, gfx::LineBreakMode::WordWrap, gfx::textMeasurer());
    std::string out;
    // The line feed goes before every line but the first, so three lines give two feeds and none
    // trails. An empty result leaves an empty string and a count of 0.
    for (size_t i = 0; i < broken.size(); ++i) out += (i ? "\n" : "") + broken[i];
    lines = static_cast<int>(broken.size());
    return out;
}

}  // namespace

PopTextController::PopTextController(std::weak_ptr<ui::ViewController> target,
                                     std::optional<std::string> title,
                                     std::optional<std::string> text)
    : target_(std::move(target)), title_(std::move(title)), text_(std::move(text)) {}

PopTextController::~PopTextController() = default;

void PopTextController::loadView() {
    // The label is made once and reused if the view is loaded again; a width or title colour set
    // after that no longer reaches it.
    if (!label_) {
        const std::string t = title_.value_or("");
        const std::string x = text_.value_or("");
        const gfx::Font titleFont = gfx::Font::system(kPopTextTitleSize);
        const gfx::Font textFont = gfx::Font::system(kPopTextTextSize);
        const auto& m = gfx::textMeasurer();
        double h = 0;
        ui::AttributedString s;
        if (!t.empty()) {
            int lines = 0;
            s.runs.push_back({popTextWrapped(t, titleFont, width_, lines), titleFont, titleColor_});
            h += lines * m.lineHeight(titleFont);
        }
        if (!x.empty()) {
            int lines = 0;
            std::string body = popTextWrapped(x, textFont, width_, lines);
            // A blank line parts the title from the text.
            if (!t.empty()) {
                // The first line feed ends the title's last line, the second makes the blank one.
                // The blank line is counted at the text's line height: a one-line title over three
                // lines of text takes one title line and four text lines.
                body = "\n\n" + body;
                h += m.lineHeight(textFont);
            }
            s.runs.push_back({body, textFont, gfx::Color::black()});
            h += lines * m.lineHeight(textFont);
        }
        label_ = std::make_shared<ui::Label>(
            gfx::Rect{kPopTextMargin, kPopTextMargin, static_cast<double>(width_), h});
        label_->setFont(textFont);
        label_->setTextAlignment(gfx::TextAlignment::Center);
        label_->setAutoresizingMask(ui::FlexibleWidth);
        label_->setNumberOfLines(100);
        label_->setAttributedText(s);
    }
    auto v = std::make_shared<ui::View>();
    v->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    const gfx::Rect f = label_->frame();
    // The margin counts on both sides: a label 300 wide and 100 high gives a view of 340 by 140.
    v->setBounds({0, 0, f.width + 2 * kPopTextMargin, f.height + 2 * kPopTextMargin});
    v->setBackgroundColor(gfx::Color::white());
    v->setOpaque(true);
    v->addSubview(label_);
    setView(v);
}

void PopTextController::popupInView(ui::View* view, ui::View* control) {
    std::shared_ptr<ui::ViewController> presenter = target_.lock();
    // Also reached when the target has been destroyed since construction, as only a weak link to
    // it is held.
    if (!presenter) {
        if (auto* window = ui::Application::shared().keyWindow()) {
            presenter = window->rootViewControllerPtr();
        }
    }
    if (!presenter) return;
    if (view && control) {
        // A control's frame is in its superview's coordinates, so it is converted to those of the
        // view the popover points into. shared_from_this needs this controller to be owned by a
        // shared_ptr already.
        popover_.show(shared_from_this(),
                      control->superview()
                          ? control->superview()->convertRectTo(control->frame(), view)
                          : control->frame(),
                      *view);
    } else {
        ui::View& root = presenter->view();
        // A one-point anchor: a root 320 wide puts it at x 160, y 0.
        popover_.show(shared_from_this(), {root.bounds().width * 0.5, 0, 1, 1}, root);
    }
}

unsigned PopTextController::supportedInterfaceOrientations() const {
    return ui::MaskPortrait | ui::MaskPortraitUpsideDown;
}
