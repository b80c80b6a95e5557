#include "Platform/ui/AlertController.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Log.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextDrawing.h"
#include "Platform/ui/TextField.h"

namespace ui {
namespace {

// A sheet in a popover is this wide.
constexpr double kPopoverWidth = 320;

// The box of the alert: title, message, fields and one row per button. The box grows with its
// message; a box taller than the screen scrolls (long messages, long action sheets); the dimmed
// backdrop stays. A sheet in a popover is its box alone: the popover is sized to it and nothing
// around it is dimmed.
class AlertView final : public ScrollView {
  public:
    explicit AlertView(AlertController& alert) : alert_(alert) {}

    // The height of the box at that width, whatever the room.
    double boxHeight(double width) const {
        return headerHeight(width) +
               static_cast<double>(alert_.actions().size() + alert_.textFields().size()) * 44;
    }

    // In content coordinates.
    gfx::Rect box() const {
        const gfx::Size s = frame().size();
        if (alert_.isPresentedInPopover()) return {0, 0, s.width, boxHeight(s.width)};
        double w = std::min(270.0, s.width - 20);
        const bool sheet = alert_.preferredStyle() == AlertController::Style::ActionSheet;
        if (sheet) w = s.width - 20;
        double h = boxHeight(w);
        const double top = Device::profile().statusBarHeight() + 10;
        if (top + h + 10 > s.height) return {(s.width - w) / 2, top, w, h};
        if (sheet) return {10, s.height - h - 10, w, h};
        return {(s.width - w) / 2, (s.height - h) / 2, w, h};
    }

    gfx::Rect messageRect() const {
        gfx::Rect r = box();
        return {r.x + 10, r.y + messageTop(r.width), r.width - 20, messageHeight(r.width)};
    }

    // The row of the button at the index, under the title, the message and the fields.
    gfx::Rect actionRow(size_t index) const {
        gfx::Rect r = box();
        return {r.x, r.y + headerHeight(r.width) + (alert_.textFields().size() + index) * 44,
                r.width, 44};
    }

    void layoutSubviews() override {
        const bool inPopover = alert_.isPresentedInPopover();
        setBackgroundColor(inPopover ? gfx::Color::clear() : gfx::Color::grey(0, 0.4));
        gfx::Rect r = box();
        setContentSize({frame().width, std::max(frame().height, r.maxY() + (inPopover ? 0 : 10))});
        setScrollEnabled(contentSize().height > frame().height);
        double y = r.y + headerHeight(r.width);
        for (auto& f : alert_.textFields()) {
            f->setFrame({r.x + 10, y + 7, r.width - 20, 30});
            y += 44;
        }
    }

    std::vector<gfx::Rect> paintedPanels() const override { return {box()}; }

    void drawRect(gfx::Canvas& canvas, const gfx::Rect&) override {
        gfx::Rect r = box();
        canvas.setFillColor(gfx::Color::grey(0.97));
        canvas.beginPath();
        canvas.addRoundedRect(r, 13);
        canvas.fillPath();
        drawText(canvas, alert_.alertTitle(),
                 {r.x + 10, r.y + 10, r.width - 20, titleHeight(r.width)}, titleStyle());
        drawText(canvas, alert_.message(), messageRect(), messageStyle());
        double y = r.y + headerHeight(r.width) + alert_.textFields().size() * 44;
        for (const auto& a : alert_.actions()) {
            canvas.setStrokeColor(gfx::Color::grey(0.8));
            canvas.setLineWidth(1);
            canvas.beginPath();
            canvas.moveTo({r.x, y + 0.5});
            canvas.lineTo({r.maxX(), y + 0.5});
            canvas.strokePath();
            TextStyle button = titleStyle();
            // A long choice ("Body fat by circumferences (US Navy)") takes two lines of its row,
            // smaller where it must.
            button.lines = 2;
            button.font =
                fontToHoldWords(a.title,
                                a.style == AlertAction::Style::Cancel ? gfx::Font::boldSystem(17)
                                                                      : gfx::Font::system(17),
                                {r.width - 20, 44}, 2, 13);
            // The deeper red and blue hold 4.5:1 on the alert's pale panel.
            button.color = a.style == AlertAction::Style::Destructive
                               ? gfx::Color::rgb(0.84, 0, 0.08)
                               : gfx::Color::rgb(0, 0.25, 0.87);
            drawText(canvas, a.title, {r.x + 10, y, r.width - 20, 44}, button);
            y += 44;
        }
    }

    // Its texts as drawn: the title, the message and the buttons' titles.
    std::string describe() const override {
        std::string d = "\"" + alert_.alertTitle() + "\" \"" + alert_.message() + "\"";
        for (const auto& a : alert_.actions()) d += " [" + a.title + "]";
        return d;
    }

    // A finger lifted on a button's row answers with that button.
    void touchesEnded(const std::vector<Touch>& touches) override {
        if (touches.empty()) return;
        const gfx::Point p = touches.front().locationIn(*this);
        for (size_t i = 0; i < alert_.actions().size(); ++i) {
            if (actionRow(i).contains(p)) {
                alert_.answer(i);
                return;
            }
        }
    }

  private:
    // Centred lines, as many as the text needs: a long title (a question naming what it acts
    // on) wraps rather than being cut.
    static TextStyle wrappedStyle(const gfx::Font& font) {
        TextStyle style;
        style.font = font;
        style.alignment = gfx::TextAlignment::Center;
        style.lines = 0;
        style.lineBreak = gfx::LineBreakMode::WordWrap;
        return style;
    }
    static TextStyle titleStyle() { return wrappedStyle(gfx::Font::boldSystem(17)); }
    // One line keeps the room of 30 points.
    double titleHeight(double boxWidth) const {
        const double text = measureText(alert_.alertTitle(), titleStyle(), boxWidth - 20).height;
        return std::max(30.0, std::ceil(text));
    }
    // Under the title; without a title the message starts at the box's top margin.
    double messageTop(double boxWidth) const {
        return alert_.alertTitle().empty() ? 10 : 12 + titleHeight(boxWidth);
    }
    // A short message keeps the room of two lines; no message takes no room.
    static constexpr double kLeastMessageHeight = 40;

    static TextStyle messageStyle() { return wrappedStyle(gfx::Font::system(13)); }
    double messageHeight(double boxWidth) const {
        if (alert_.message().empty()) return 0;
        const double text = measureText(alert_.message(), messageStyle(), boxWidth - 20).height;
        return std::max(kLeastMessageHeight, std::ceil(text));
    }
    // Title and message, above the fields and the buttons; a box of buttons alone has none.
    double headerHeight(double boxWidth) const {
        if (alert_.alertTitle().empty() && alert_.message().empty()) return 0;
        return messageTop(boxWidth) + messageHeight(boxWidth) + 8;
    }

    AlertController& alert_;
};

}  // namespace

AlertController::AlertController(std::string title, std::string message, Style style)
    : alertTitle_(std::move(title)), message_(std::move(message)), style_(style) {
    // Sheets on tablets point at their source from a popover; alerts stay over the screen.
    setModalPresentationStyle(style == Style::ActionSheet && Device::isTablet()
                                  ? ModalPresentationStyle::Popover
                                  : ModalPresentationStyle::OverFullScreen);
}

void AlertController::addAction(AlertAction action) {
    actions_.push_back(std::move(action));
    fitPopover();
}

void AlertController::addTextField(const std::function<void(TextField&)>& configure) {
    if (style_ != Style::Alert) {
        fnd::logMessage("Only alerts have text fields");
        return;
    }
    auto field = std::make_shared<TextField>();
    field->setBorderStyle(TextField::BorderStyle::RoundedRect);
    if (configure) configure(*field);
    fields_.push_back(field);
    if (isViewLoaded()) view().addSubview(field);
    fitPopover();
}

void AlertController::loadView() {
    setView(std::make_shared<AlertView>(*this));
    for (auto& f : fields_) view().addSubview(f);
    fitPopover();
}

void AlertController::fitPopover() {
    auto* box = isViewLoaded() ? dynamic_cast<AlertView*>(&view()) : nullptr;
    if (box) setPreferredContentSize({kPopoverWidth, box->boxHeight(kPopoverWidth)});
}

gfx::Rect AlertController::actionFrame(size_t index) {
    auto* box = dynamic_cast<AlertView*>(&view());
    return box && index < actions_.size() ? box->actionRow(index) : gfx::Rect{};
}

gfx::Rect AlertController::messageFrame() {
    auto* box = dynamic_cast<AlertView*>(&view());
    return box ? box->messageRect() : gfx::Rect{};
}

int AlertController::indexOfAction(const std::string& title) const {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i].title == title) return static_cast<int>(i);
    }
    return -1;
}

bool AlertController::answer(size_t index) {
    if (answered_ || index >= actions_.size() || !presentingViewController()) return false;
    answered_ = true;
    // The handler may drop the last owner of this alert; it runs on a copy.
    auto action = std::make_shared<AlertAction>(actions_[index]);
    dismissViewController(true, [action, keeper = keeper_] {
        if (action->handler) action->handler(*action);
    });
    return true;
}

void AlertController::tappedOutsidePopover() {
    const auto cancel = std::find_if(actions_.begin(), actions_.end(), [](const AlertAction& a) {
        return a.style == AlertAction::Style::Cancel;
    });
    if (cancel != actions_.end()) {
        answer(static_cast<size_t>(cancel - actions_.begin()));
        return;
    }
    if (answered_ || !presentingViewController()) return;
    answered_ = true;
    dismissViewController(true, [handler = dismissedOutside_, keeper = keeper_] {
        if (handler) handler();
    });
}

}  // namespace ui
