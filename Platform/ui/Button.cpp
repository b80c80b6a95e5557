/*
 * Keeps a button's titles, colours and pictures by control state and draws the ones that apply to
 * the state it is in. The setters fill one map per kind of value, and the getters read them
 * through one shared fallback, so drawing and measuring resolve a state alike. Drawing sets the
 * picture and the title side by side as one group, in a width from titleRoom and a font from
 * titleFont. Both depend on the insets, the current picture and the current title, so their
 * results hold only until one of these changes.
 */
#include "Platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/TextDrawing.h"

namespace ui {

// The label holds settings only and is not added as a subview here: drawRect reads its font, line
// breaking and shadow offset and draws the text itself.
Button::Button() : titleLabel_(std::make_shared<Label>()) {
    titleLabel_->setFont(gfx::Font::system(15));
}

Button::Button(const gfx::Rect& frame) : Control(frame), titleLabel_(std::make_shared<Label>()) {
    titleLabel_->setFont(gfx::Font::system(15));
}

// Tries the exact combination of state bits, then the selected value if that bit is set, then the
// normal one. Highlighted and selected together fall back to selected, while highlighted and
// disabled together go straight to normal, even if either has a value of its own.
template <class T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& values, unsigned state) {
    if (auto it = values.find(state); it != values.end()) return it->second;
    if (state & StateSelected) {
        if (auto it = values.find(StateSelected); it != values.end()) return it->second;
    }
    if (auto it = values.find(StateNormal); it != values.end()) return it->second;
    return std::nullopt;
}

namespace {

// How far a title keeps off the edge a button draws around it (its background picture or
// border).
constexpr double kTitleBorderMargin = 4;

// No value removes the entry instead of storing an empty one, so that lookup falls back for that
// state again.
template <class T>
void store(std::map<unsigned, T>& values, unsigned state, std::optional<T> value) {
    if (value) {
        values[state] = std::move(*value);
    } else {
        values.erase(state);
    }
}

// The picture's size in the content box, shrunk to fit it.
gfx::Size pictureSize(const std::shared_ptr<gfx::Image>& img, const gfx::Rect& content) {
    gfx::Size size = img ? img->size() : gfx::Size{};
    if (size.width > content.width || size.height > content.height) {
        // The smaller ratio keeps the proportions: 200 by 100 in a 100 by 100 box gives 0.5, so
        // 100 by 50. The lower bound of 1 keeps a zero side from being divided by.
        double f = std::min(content.width / std::max(size.width, 1.0),
                            content.height / std::max(size.height, 1.0));
        size = {size.width * f, size.height * f};
    }
    return size;
}

}  // namespace

void Button::setTitle(std::optional<std::string> title, unsigned state) {
    store(titles_, state, std::move(title));
}

// An attributed title wins even when it is found by fallback: one set for the normal state hides a
// plain title set for the selected state.
std::optional<std::string> Button::title(unsigned state) const {
    if (auto a = attributedTitle(state)) return a->plainText();
    return lookup(titles_, state);
}

void Button::setAttributedTitle(std::optional<AttributedString> title, unsigned state) {
    store(attributedTitles_, state, std::move(title));
}

std::optional<AttributedString> Button::attributedTitle(unsigned state) const {
    return lookup(attributedTitles_, state);
}

void Button::setTitleColor(std::optional<gfx::Color> color, unsigned state) {
    store(titleColors_, state, std::move(color));
}

gfx::Color Button::titleColor(unsigned state) const {
    return lookup(titleColors_, state).value_or(gfx::Color::white());
}

void Button::setTitleShadowColor(std::optional<gfx::Color> color, unsigned state) {
    store(shadowColors_, state, std::move(color));
}

std::optional<gfx::Color> Button::titleShadowColor(unsigned state) const {
    return lookup(shadowColors_, state);
}

void Button::setImage(std::shared_ptr<gfx::Image> image, unsigned state) {
    // A null picture must become no value; stored as a null pointer it would be found by lookup
    // and stop the fallback.
    store(images_, state, image ? std::optional(image) : std::nullopt);
}

std::shared_ptr<gfx::Image> Button::image(unsigned state) const {
    return lookup(images_, state).value_or(nullptr);
}

void Button::setBackgroundImage(std::shared_ptr<gfx::Image> image, unsigned state) {
    store(backgrounds_, state, image ? std::optional(image) : std::nullopt);
}

std::shared_ptr<gfx::Image> Button::backgroundImage(unsigned state) const {
    return lookup(backgrounds_, state).value_or(nullptr);
}

// The offered size plays no part. The picture counts at its full size here, not shrunk as in
// drawing.
gfx::Size Button::sizeThatFits(gfx::Size) const {
    const auto& m = gfx::textMeasurer();
    const gfx::Font& font = titleLabel_->font();
    gfx::Size img = currentImage() ? currentImage()->size() : gfx::Size{};
    double w =
        img.width + m.width(currentTitle(), font) + contentInsets_.left + contentInsets_.right;
    double h =
        std::max(img.height, m.lineHeight(font)) + contentInsets_.top + contentInsets_.bottom;
    return {w, h};
}

double Button::widthForFullTitle(double height) const {
    // In a box 1000 wide, whatever titleRoom leaves out is the width taken by insets, border
    // margin, picture and shift. With content insets of 10 on both sides and nothing else the room
    // is 980, so a title 85.3 wide needs 105.3, rounded up to 106.
    const gfx::Rect wide{0, 0, 1000, height};
    // Whole points: a picture stretched to a fraction of a point shows a seam.
    return std::ceil(gfx::textMeasurer().width(currentTitle(), titleLabel().font()) + wide.width -
                     titleRoom(wide));
}

// For a box 100 wide with content insets of 10 at the sides, a picture 20 wide and a left title
// inset of 6, the room is 80 - 20 - 6 = 54. It never goes below zero.
double Button::titleRoom(const gfx::Rect& rect) const {
    const gfx::Rect content = rect.inset(contentInsets_);
    // The title keeps to the button's own box, even where insets reach past it, and off a
    // drawn border.
    const double margin =
        currentBackgroundImage() || layer().borderWidth > 0 ? kTitleBorderMargin : 0;
    const double left = std::max(content.x, rect.x + margin);
    const double right = std::min(content.maxX(), rect.maxX() - margin);
    // Only a shift to the right costs room; one to the left counts as zero and does not widen the
    // title.
    const double shift = std::max(0.0, titleInsets_.left - titleInsets_.right);
    return std::max(0.0, right - left - pictureSize(currentImage(), content).width - shift);
}

gfx::Font Button::titleFont(const gfx::Rect& rect, bool* twoLines) const {
    const Label& label = *titleLabel_;
    gfx::Font font = label.font();
    // Set before the early return, so the caller gets a defined answer on every path.
    if (twoLines) *twoLines = false;
    // The title shrinks to fit when its label allows.
    if (!label.adjustsFontSizeToFitWidth() || label.numberOfLines() != 1) return font;
    const std::string title = currentTitle();
    const double room = titleRoom(rect);
    const auto& m = gfx::textMeasurer();
    font = fontToFit(title, font, room, label.minimumScaleFactor());
    // Still too long at its smallest, a title keeps its words whole: it shrinks on to a
    // readable size, taking a second line between words where there is room.
    if (m.width(title, font) > room) {
        // A hyphened word ("PRO-Statistik") breaks after its hyphen as between words, a
        // Japanese title ("お気に入り") between its characters.
        const bool breaks = widestWord(title, font) < m.width(title, font);
        const int most = breaks ? 2 : 1;
        const double height = rect.inset(contentInsets_).height;
        font =
            fontToHoldWords(title, font, {room, height}, most, wholeWordsLeastSize(label.font()));
        // Two lines are reported only if the title is still too wide in the final font and the
        // content box is high enough for both.
        if (twoLines)
            *twoLines =
                most == 2 && m.width(title, font) > room && height >= 2 * m.lineHeight(font);
    }
    return font;
}

void Button::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    unsigned s = state();
    if (auto bg = currentBackgroundImage()) canvas.drawImage(*bg, rect);

    gfx::Rect content = rect.inset(contentInsets_);
    const auto& m = gfx::textMeasurer();
    auto img = currentImage();
    const gfx::Size imgSize = pictureSize(img, content);
    std::string title = currentTitle();
    // The margin, edges and shift must be worked out as in titleRoom, or the group's position no
    // longer agrees with the room its title was given.
    const double margin =
        currentBackgroundImage() || layer().borderWidth > 0 ? kTitleBorderMargin : 0;
    const double left = std::max(content.x, rect.x + margin);
    const double right = std::min(content.maxX(), rect.maxX() - margin);
    const double shift = std::max(0.0, titleInsets_.left - titleInsets_.right);
    const double room = titleRoom(rect);
    const Label& label = *titleLabel_;
    bool twoLines = false;
    const gfx::Font font = titleFont(rect, &twoLines);
    double titleWidth = std::min(m.width(title, font), room);
    double total = imgSize.width + titleWidth;
    // The group is centred first, and left or right alignment then replaces that. In a content box
    // 200 wide at 0, a picture of 20 and a title of 60 start at 60.
    double x = content.x + (content.width - total) / 2;
    if (contentHorizontalAlignment() == HorizontalAlignment::Left) x = content.x;
    if (contentHorizontalAlignment() == HorizontalAlignment::Right) x = content.maxX() - total;
    // Keeps the group and its title's shift inside the right edge. The left edge is applied last
    // and so wins when both cannot be kept.
    x = std::max(left, std::min(x, right - total - shift));

    if (img) {
        // Insets move the picture by their difference without resizing it, so equal left and right
        // insets cancel out.
        gfx::Rect r{x + imageInsets_.left - imageInsets_.right,
                    content.y + (content.height - imgSize.height) / 2 + imageInsets_.top -
                        imageInsets_.bottom,
                    imgSize.width, imgSize.height};
        // A picture set for exactly the highlighted or disabled state already shows that state, so
        // it is not dimmed as well.
        bool dim = (isHighlighted() && dimsHighlighted_ && !images_.count(StateHighlighted)) ||
                   (!isEnabled() && dimsDisabled_ && !images_.count(StateDisabled));
        // The layer makes the finished picture half transparent as a whole; its begin and end must
        // stay under the same condition.
        if (dim) canvas.beginTransparencyLayer();
        canvas.drawImage(*img, r);
        if (dim) canvas.endTransparencyLayer(0.5);
    }
    if (title.empty()) return;
    // Top and bottom insets cut the box the title is centred in, as a title pushed down under
    // a label above it expects; equal and opposite ones move it whole.
    gfx::Rect titleBox{x + imgSize.width + titleInsets_.left - titleInsets_.right,
                       content.y + titleInsets_.top, titleWidth,
                       std::max(0.0, content.height - titleInsets_.top - titleInsets_.bottom)};
    TextStyle style;
    style.font = font;
    style.color = titleColor(s);
    // The box already starts where the alignment put the group, so the text is simply set from its
    // left edge.
    style.alignment = gfx::TextAlignment::Left;
    style.lineBreak = twoLines ? gfx::LineBreakMode::WordWrap : label.lineBreakMode();
    style.lines = twoLines ? 2 : label.numberOfLines();
    style.shadowColor = titleShadowColor(s);
    style.shadowOffset = titleLabel_->shadowOffset();
    if (reversesShadow_ && isHighlighted()) {
        style.shadowOffset = {-style.shadowOffset.width, -style.shadowOffset.height};
    }
    // The style made above still serves here, for the runs that set no font or colour of their
    // own.
    if (auto attributed = attributedTitle(s)) {
        drawAttributedText(canvas, *attributed, titleBox, style);
    } else {
        drawText(canvas, title, titleBox, style);
    }
}

std::string Button::describe() const {
    std::string d = "\"" + currentTitle() + "\"";
    if (!isEnabled()) d += " disabled";
    if (isSelected()) d += " selected";
    return d;
}

}  // namespace ui
