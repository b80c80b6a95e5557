/*
 * Lays out and paints a row of colour swatches with a name beside each and up to two value texts
 * below. Drawing first takes positions from placement() and colours from inks(), both worked out
 * afresh from the public fields, so nothing is cached between draws. The item count bounds each
 * loop, and value rows are looked up through legendEntry because they may be shorter.
 */
#include "Classes/ui/ChartLegendView.h"

#include <algorithm>
#include <cmath>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Font.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/LayoutLoader.h"

namespace {

constexpr double kSwatch = 15;    // the swatch's side
constexpr double kNameGap = 20;   // from the swatch's left edge to its name
constexpr double kItemGap = 35;   // a name's width plus this is the next item's x
constexpr double kMinGap = 4;     // the least gap between an item's texts and the next swatch
constexpr double kValueRow = 22;  // from one text row to the next
const gfx::Font kLegendFont = gfx::Font::boldSystem(14);

// Widths are cut to whole points, so the positions summed from them stay whole too.
double legendTextWidth(const std::string& text) {
    return std::trunc(gfx::textMeasurer().width(text, kLegendFont));
}

const std::string* legendEntry(const std::optional<std::vector<std::string>>& row, size_t i) {
    return row && i < row->size() ? &(*row)[i] : nullptr;
}

}  // namespace

ChartLegendView::ChartLegendView() {
    initialize();
}

ChartLegendView::ChartLegendView(const gfx::Rect& frame) : View(frame) {
    initialize();
}

void ChartLegendView::initialize() {
    setClipsToBounds(true);
}

void ChartLegendView::registerLayoutType() {
    ui::LayoutLoader::registerType(kLayoutType, [](const std::map<std::string, std::string>&) {
        return std::make_shared<ChartLegendView>();
    });
}

// Zero unless both lists are set; the callers index names and colors up to this count without
// further checks.
size_t ChartLegendView::itemCount() const {
    if (!names || !colors) return 0;
    return std::min(names->size(), colors->size());
}

ChartLegendView::Placement ChartLegendView::placement(gfx::Size size) const {
    Placement p;
    const size_t n = itemCount();
    double total = 0;
    // The 15 between items and the 20 before a name make up kItemGap, so this total agrees with
    // the advance below. Names 40 and 60 wide give 60, then 155; in a view 300 wide the items
    // start at 145 and 220, and the last name ends at 300.
    for (size_t i = 0; i < n; ++i)
        total = std::trunc(total + (i > 0 ? 15 : 0) + legendTextWidth((*names)[i]) + kNameGap);
    double x = contentMode() == ui::ContentMode::Right ? std::trunc(size.width - total) : 0;

    p.y0 = std::trunc((size.height - kSwatch) * 0.5);
    // The swatch row moves up to make room for the values. At height 60 it starts at 22 with names
    // alone, at 12 with one value row and at 0 with two.
    if (values1 && values2)
        p.y0 -= 22;
    else if (values1 || values2)
        p.y0 -= 10;

    for (size_t i = 0; i < n; ++i) {
        p.xs.push_back(x);
        double w = legendTextWidth((*names)[i]);
        if (const auto* second = legendEntry(values2, i)) w = std::max(w, legendTextWidth(*second));
        x += w + kItemGap;
    }
    // Longer names (a language's own) close the gaps between the items, down to a few points,
    // rather than run past the view's edge.
    if (n > 1) {
        double last = legendTextWidth((*names)[n - 1]);
        for (const auto* row : {legendEntry(values1, n - 1), legendEntry(values2, n - 1)})
            if (row) last = std::max(last, legendTextWidth(*row));
        const double over = p.xs.back() + kNameGap + last - size.width;
        if (over > 0) {
            // The overrun is shared among the gaps, each giving up at most 35 - 20 - 4 = 11
            // points. With three items and 15 points over, the step is 8 and the items move by 0,
            // 8 and 16; with 30 over, the step stops at 11 and the last item still passes the edge
            // by 8.
            const double step = std::min(std::ceil(over / static_cast<double>(n - 1)),
                                         kItemGap - kNameGap - kMinGap);
            for (size_t i = 1; i < n; ++i) p.xs[i] -= step * static_cast<double>(i);
        }
    }
    return p;
}

ChartLegendView::Inks ChartLegendView::inks() const {
    if (highlighted) {
        const gfx::Color all = highlightedTextColor.value_or(gfx::Color::white());
        return {all, all, std::nullopt};
    }
    return {nameColor.value_or(gfx::Color::black()), valueColor.value_or(gfx::Color::black()),
            shadowColor};
}

void ChartLegendView::drawRect(gfx::Canvas& canvas, const gfx::Rect&) {
    const size_t n = itemCount();
    if (n == 0) return;
    const Placement p = placement(bounds().size());

    const Inks ink = inks();
    const auto& shadow = ink.shadow;
    const auto text = [&](const std::string& s, gfx::Point at, const gfx::Color& color) {
        // The shadow goes first so that the text lies over it.
        if (shadow)
            canvas.drawText(s, {at.x + shadowOffset.width, at.y + shadowOffset.height}, kLegendFont,
                            *shadow);
        canvas.drawText(s, at, kLegendFont, color);
    };

    const double y0 = p.y0;
    for (size_t i = 0; i < n; ++i) {
        const double x = p.xs[i];
        canvas.setAntialias(false);
        canvas.setFillColor(gfx::Color::grey(1, 1));
        canvas.fillRect({x, y0, kSwatch, kSwatch});
        canvas.setFillColor((*colors)[i]);
        // Inset by a point on each side, the colour leaves a one-point rim of the fill below it.
        canvas.fillRect({x + 1, y0 + 1, kSwatch - 2, kSwatch - 2});
        canvas.setAntialias(true);

        text((*names)[i], {x + kNameGap, y0 - 1}, ink.name);
        const auto* first = legendEntry(values1, i);
        if (first) text(*first, {x + kNameGap, y0 + 21}, ink.value);
        // An item without a first value has its second moved up into the first row, at y0 + 21
        // instead of y0 + 43.
        if (const auto* second = legendEntry(values2, i))
            text(*second, {x + kNameGap, first ? y0 + 21 + kValueRow : y0 + 21}, ink.value);
    }
    canvas.setAntialias(true);
}
