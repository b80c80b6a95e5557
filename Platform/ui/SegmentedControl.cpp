/*
 * Lays out, draws and selects among a row of segments, each holding a title or a picture with its
 * own width and enabled flag. segmentFrame() is the shared geometry: drawing paints by it and a
 * touch finds its segment by it, so the two agree. A touch selects through userSelect(), which
 * sends ValueChanged, while selecting in code sends nothing. Backgrounds, dividers and title
 * colours are stored under the state that lookState() returns, and having at least one background
 * switches off the plain outline and divider lines.
 */
#include "Platform/ui/SegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/TextDrawing.h"

namespace ui {

namespace {

const gfx::Font kTitleFont = gfx::Font::system(13);
// Room a title keeps from its segment's sides.
constexpr double kTitleInset = 4;

}  // namespace

SegmentedControl::SegmentedControl(const gfx::Rect& frame, const std::vector<std::string>& titles)
    : Control(frame) {
    // Inserting at the current count appends, so the segments keep the order of the titles.
    for (const auto& t : titles) insertSegment(t, numberOfSegments());
}

// An index out of range is moved to the nearest end. The selection stays with its segment: if 1 is
// selected, inserting at 0 or 1 makes it 2, while inserting at 2 leaves it.
void SegmentedControl::insertSegment(const std::string& title, int index) {
    index = std::clamp(index, 0, numberOfSegments());
    segments_.insert(segments_.begin() + index, Segment{title, nullptr});
    if (selected_ >= index) ++selected_;
}

void SegmentedControl::insertSegment(std::shared_ptr<gfx::Image> image, int index) {
    index = std::clamp(index, 0, numberOfSegments());
    segments_.insert(segments_.begin() + index, Segment{std::nullopt, std::move(image)});
    if (selected_ >= index) ++selected_;
}

// Removing the selected segment clears the selection; removing one before it moves the index down
// by one, so the same segment stays selected. No action is sent.
void SegmentedControl::removeSegment(int index) {
    if (!valid(index)) return;
    segments_.erase(segments_.begin() + index);
    if (selected_ == index) {
        selected_ = NoSegment;
    } else if (selected_ > index) {
        --selected_;
    }
}

void SegmentedControl::removeAllSegments() {
    segments_.clear();
    selected_ = NoSegment;
}

// A segment shows either a title or a picture, so setting one drops the other.
void SegmentedControl::setTitle(const std::string& title, int index) {
    if (!valid(index)) return;
    segments_[index].title = title;
    segments_[index].image = nullptr;
}

std::optional<std::string> SegmentedControl::title(int index) const {
    return valid(index) ? segments_[index].title : std::nullopt;
}

void SegmentedControl::setImage(std::shared_ptr<gfx::Image> image, int index) {
    if (!valid(index)) return;
    segments_[index].image = std::move(image);
    segments_[index].title.reset();
}

std::shared_ptr<gfx::Image> SegmentedControl::image(int index) const {
    return valid(index) ? segments_[index].image : nullptr;
}

// A width of 0 means that the segment shares the space left over; negative widths become 0.
void SegmentedControl::setWidth(double width, int index) {
    if (valid(index)) segments_[index].width = std::max(0.0, width);
}

double SegmentedControl::width(int index) const {
    return valid(index) ? segments_[index].width : 0;
}

void SegmentedControl::setEnabled(bool enabled, int index) {
    if (valid(index)) segments_[index].enabled = enabled;
}

bool SegmentedControl::isEnabled(int index) const {
    return valid(index) && segments_[index].enabled;
}

// An index without a segment clears the selection.
void SegmentedControl::setSelectedSegmentIndex(int index) {
    selected_ = valid(index) ? index : NoSegment;
}

// A null image removes the entry. It has to be erased rather than stored as null, because an empty
// map is what tells drawing and title colours to use the plain look.
void SegmentedControl::setBackgroundImage(std::shared_ptr<gfx::Image> image, unsigned state) {
    if (image) {
        backgrounds_[lookState(state)] = std::move(image);
    } else {
        backgrounds_.erase(lookState(state));
    }
    setNeedsDisplay();
}

std::shared_ptr<gfx::Image> SegmentedControl::backgroundImage(unsigned state) const {
    auto it = backgrounds_.find(lookState(state));
    if (it != backgrounds_.end()) return it->second;
    // A state without a picture of its own uses the normal one, and gets null if that is missing
    // too.
    it = backgrounds_.find(StateNormal);
    return it != backgrounds_.end() ? it->second : nullptr;
}

void SegmentedControl::setDividerImage(std::shared_ptr<gfx::Image> image, unsigned leftState,
                                       unsigned rightState) {
    // The order matters: selected beside normal and normal beside selected are separate entries.
    const std::pair key{lookState(leftState), lookState(rightState)};
    if (image) {
        dividers_[key] = std::move(image);
    } else {
        dividers_.erase(key);
    }
    setNeedsDisplay();
}

std::shared_ptr<gfx::Image> SegmentedControl::dividerImage(unsigned leftState,
                                                           unsigned rightState) const {
    auto it = dividers_.find({lookState(leftState), lookState(rightState)});
    if (it != dividers_.end()) return it->second;
    // A pair without its own divider falls back to the one between two normal segments.
    it = dividers_.find({StateNormal, StateNormal});
    return it != dividers_.end() ? it->second : nullptr;
}

void SegmentedControl::setTitleColor(std::optional<gfx::Color> color, unsigned state) {
    if (color) {
        titleColors_[lookState(state)] = *color;
    } else {
        titleColors_.erase(lookState(state));
    }
    setNeedsDisplay();
}

// Takes the colour set for the state, or else white when selected and the tint when not. On a
// plain selected segment even a colour that was set gives way if it is too close to the tint.
gfx::Color SegmentedControl::titleColor(unsigned state) const {
    const bool selected = lookState(state) == StateSelected;
    gfx::Color ink = selected ? gfx::Color::white() : tint_;
    if (auto it = titleColors_.find(lookState(state)); it != titleColors_.end()) ink = it->second;
    // A selected segment is filled with the tint (unless pictures draw it): its title must stand
    // out from that fill, whatever the tint.
    if (!selected || !backgrounds_.empty()) return ink;
    const auto luminance = [](const gfx::Color& c) {
        return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue;
    };
    constexpr double kLeastContrast = 0.35;
    // White on a yellow tint of (1, 1, 0) differs by 1 - 0.886 = 0.114, below the limit, so the
    // title turns black. On a tint of luminance 0.4 the difference is 0.6 and white stays.
    if (std::abs(luminance(ink) - luminance(tint_)) >= kLeastContrast) return ink;
    return luminance(tint_) > 0.5 ? gfx::Color::black() : gfx::Color::white();
}

gfx::Color SegmentedControl::unselectedFill() const {
    // A segment not chosen is backed by a veil against its title's ink, so that the title stays
    // readable on any picture behind the control: light under a dark ink, dark under a light one.
    // The light veil is nearly opaque, so that the default blue holds 4.5:1 on it even over
    // the dark scheme's black.
    const gfx::Color ink = titleColor(StateNormal);
    const double luminance = 0.299 * ink.red + 0.587 * ink.green + 0.114 * ink.blue;
    return luminance < 0.5 ? gfx::Color::white().withAlpha(0.93) : gfx::Color::grey(0, 0.65);
}

// A momentary control shows no segment as selected, although the index of the last choice is still
// stored.
unsigned SegmentedControl::segmentState(int index) const {
    return index == selected_ && !momentary_ ? StateSelected : StateNormal;
}

// Fixed widths are taken first and the rest is split evenly among segments of width 0. In a frame
// 300 wide, widths 100, 0 and 0 give a share of 100, so the last segment starts at 200.
gfx::Rect SegmentedControl::segmentFrame(int index) const {
    if (!valid(index)) return {};
    double fixed = 0;
    int flexible = 0;
    for (const auto& s : segments_) {
        fixed += s.width;
        flexible += s.width == 0;
    }
    // The share is 0 when there is no flexible segment, which avoids dividing by zero, and also
    // when the fixed widths already fill the frame.
    double share = flexible ? std::max(0.0, frame().width - fixed) / flexible : 0;
    double x = 0;
    for (int i = 0; i < index; ++i) x += segments_[i].width ? segments_[i].width : share;
    double w = segments_[index].width ? segments_[index].width : share;
    return {x, 0, w, frame().height};
}

// The width at which shared segments can still show their longest word at the smallest title size,
// or their picture at its own size. One fixed segment of 60 and two shared ones needing at most 42
// give 60 + 2 * (42 + 8) = 160. Fixed widths count as they are, whatever they hold.
double SegmentedControl::leastWidth() const {
    const gfx::Font least = kTitleFont.withSize(wholeWordsLeastSize(kTitleFont));
    double fixed = 0, widest = 0;
    int flexible = 0;
    for (const auto& s : segments_) {
        const double need = s.image   ? s.image->size().width
                            : s.title ? widestWord(*s.title, least)
                                      : 0;
        fixed += s.width;
        flexible += s.width == 0;
        if (s.width == 0) widest = std::max(widest, need + 2 * kTitleInset);
    }
    // Shared segments are equally wide.
    return fixed + flexible * widest;
}

// Returns false when the control or the segment is disabled or the segment does not exist. A
// momentary control reports every accepted choice, even the same segment twice.
bool SegmentedControl::userSelect(int index) {
    if (!isEnabled() || !isEnabled(index)) return false;
    // Choosing the segment already chosen changes nothing and is not reported.
    if (index == selected_ && !momentary_) return true;
    // Stored before the action is sent, so that handlers read the new index.
    selected_ = index;
    sendActions(ValueChanged);
    return true;
}

void SegmentedControl::touchUpInside(gfx::Point location) {
    for (int i = 0; i < numberOfSegments(); ++i) {
        if (segmentFrame(i).contains(location)) {
            userSelect(i);
            break;
        }
    }
    // Sent after any ValueChanged, and also when the touch hit no segment or a disabled one.
    sendActions(TouchUpInside);
}

void SegmentedControl::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    const bool pictured = !backgrounds_.empty();
    canvas.setLineWidth(1);
    for (int i = 0; i < numberOfSegments(); ++i) {
        gfx::Rect r = segmentFrame(i);
        const unsigned state = segmentState(i);
        // If there are pictures but none for this state or the normal one, the segment falls back
        // to a colour fill.
        if (auto background = pictured ? backgroundImage(state) : nullptr) {
            canvas.drawImage(*background, r);
        } else {
            canvas.setFillColor(state == StateSelected ? tint_ : unselectedFill());
            canvas.fillRect(r);
        }
        const auto& seg = segments_[i];
        gfx::Color ink = titleColor(state);
        // A disabled control dims all its segments, a disabled segment only itself.
        if (!seg.enabled || !isEnabled()) ink = ink.withAlpha(0.4);
        if (seg.image) {
            gfx::Size s = seg.image->size();
            // The picture is centred at its own size and is not scaled to the segment.
            const gfx::Rect at{r.midX() - s.width / 2, r.midY() - s.height / 2, s.width, s.height};
            // A picture is the segment's symbol, drawn in the title's ink so that it stands out
            // from the fill as a title does; segments drawn with pictures keep their own colours.
            if (pictured)
                canvas.drawImage(*seg.image, at);
            else
                canvas.drawImageShape(*seg.image, at, ink);
        } else if (seg.title) {
            TextStyle style;
            style.font = kTitleFont;
            style.color = ink;
            style.alignment = gfx::TextAlignment::Center;
            const gfx::Rect box = r.insetBy(kTitleInset, 0);
            // A title too long for its segment shrinks, taking two lines between its words where
            // they fit, rather than being cut or broken inside a word.
            if (measureText(*seg.title, style, 0).width > box.width) {
                style.font = fontToHoldWords(*seg.title, style.font, box.size(), 2,
                                             wholeWordsLeastSize(style.font));
                style.lines = 2;
                style.lineBreak = gfx::LineBreakMode::WordWrap;
            }
            drawText(canvas, *seg.title, box, style);
        }
        // Each divider belongs to the left edge of its segment and is drawn after that segment's
        // fill, which would otherwise cover part of it. The first segment has none.
        if (i == 0) continue;
        if (auto divider = dividerImage(segmentState(i - 1), state)) {
            const double w = divider->size().width;
            // Centred on the boundary: a divider 10 wide at x 100 covers 95 to 105.
            canvas.drawImage(*divider, {r.x - w / 2, r.y, w, r.height});
        } else if (!pictured) {
            canvas.setStrokeColor(tint_);
            canvas.beginPath();
            // The half-point shift makes the one-point line cover x to x + 1 instead of straddling
            // the boundary.
            canvas.moveTo({r.x + 0.5, r.y});
            canvas.lineTo({r.x + 0.5, r.maxY()});
            canvas.strokePath();
        }
    }
    if (pictured) return;
    canvas.setStrokeColor(tint_);
    canvas.beginPath();
    // Inset by half the line's width, so that the whole outline lies inside the rectangle.
    canvas.addRoundedRect(rect.insetBy(0.5, 0.5), 4);
    canvas.strokePath();
}

// Gives, for example, "[Day|*Week|<picture>]", with a star before the stored selection, momentary
// or not.
std::string SegmentedControl::describe() const {
    std::string d = "[";
    for (int i = 0; i < numberOfSegments(); ++i) {
        if (i) d += "|";
        if (i == selected_) d += "*";
        d += segments_[i].title.value_or("<picture>");
    }
    return d + "]";
}

}  // namespace ui
