/*
 * Paints data series over a time axis, with a grid, a goal, date labels and value labels.
 * setData() and setGoal() take the input; refresh() then works out the chart's rectangle, a scale
 * per series and the combined scale, and asks for a redraw. drawRect() reads these results without
 * renewing them, so refresh() has to follow a change of data or layout. Grid, goal and dates use
 * the combined scale, while a series uses its own unless scaleCombined_ is set.
 */
#include "Classes/ui/GraphView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/ui/GraphViewDateLabels.h"
#include "Classes/ui/GraphViewDelegate.h"
#include "Classes/ui/GraphViewLookups.h"
#include "Classes/ui/GraphViewScale.h"
#include "Classes/ui/GraphViewSeries.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Timer.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/LayoutLoader.h"

namespace {

const gfx::Font kBigFont = gfx::Font::system(12);
const gfx::Font kSmallFont = gfx::Font::system(10);
constexpr double kDateLabelWidth = 42;

gfx::Color seriesBlue() {
    return gfx::Color::rgb(0, 0, 1);
}

// Paints a series' line into the canvas's path and its dots straight away.
class CanvasSink final : public GraphViewSeries::Sink {
  public:
    // The faded colour has half the series colour's own alpha, so a translucent series fades in
    // proportion.
    CanvasSink(gfx::Canvas& canvas, const gfx::Color& color)
        : canvas_(canvas), color_(color), faded_(color.withAlpha(color.alpha * 0.5)) {}

    void moveTo(gfx::Point p) override { canvas_.moveTo(p); }
    void lineTo(gfx::Point p) override { canvas_.lineTo(p); }
    void dot(const GraphViewSeries::Dot& d) override {
        const double r = d.radius;
        canvas_.setFillColor(d.faded ? faded_ : color_);
        // The ellipse is given by its enclosing square, hence the corner one radius up and left of
        // the centre and sides of twice the radius.
        canvas_.fillEllipse({d.centre.x - r, d.centre.y - r, 2 * r, 2 * r});
        if (d.whiteCentre) {
            canvas_.setFillColor(gfx::Color::white());
            canvas_.fillEllipse({d.centre.x - 1, d.centre.y - 1, 2, 2});
        }
    }

  private:
    gfx::Canvas& canvas_;
    gfx::Color color_;
    gfx::Color faded_;
};

// The year counts as well, so January of one year and January of the next are different months.
bool sameMonth(double a, double b) {
    const fnd::Calendar cal = fnd::Calendar::current();
    const auto ca = cal.components(a), cb = cal.components(b);
    return ca.year == cb.year && ca.month == cb.month;
}

// Rounds to no decimals, so 2.6 reads "3". snprintf cuts a text longer than the buffer instead of
// writing past it.
std::string wholeNumber(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

}  // namespace

GraphView::GraphView() {
    initialize();
}

GraphView::GraphView(const gfx::Rect& frame) : View(frame) {
    initialize();
}

GraphView::~GraphView() {
    // The timer's callback holds a bare pointer to this view, so it must not tick once the view is
    // gone.
    if (timer_) timer_->invalidate();
}

void GraphView::registerLayoutType() {
    ui::LayoutLoader::registerType(
        "GraphView", [](const std::map<std::string, std::string>&) -> std::shared_ptr<ui::View> {
            return std::make_shared<GraphView>();
        });
}

void GraphView::initialize() {
    setBackgroundColor(gfx::Color::white());
    // Set before the line view is made, which takes its background from it.
    if (!clrVLine_) clrVLine_ = gfx::Color::grey(0, 0.5);
    if (!lrVert_) {
        // The height is 0 for now; updateVLine() gives the line the chart's height.
        lrVert_ = std::make_shared<ui::View>(gfx::Rect{0, 0, 3, 0});
        lrVert_->setHidden(true);
        lrVert_->setBackgroundColor(*clrVLine_);
        // Like a layer of the chart: touches go through it to the chart.
        lrVert_->setUserInteractionEnabled(false);
        addSubview(lrVert_);
    }
}

// The number of points that may be read: size can ask for fewer than the data holds, but never
// gets more. Size 5 over 3 points gives 3, and missing data gives 0.
std::int32_t GraphView::Series::count() const {
    if (!data || size < 1) return 0;
    return static_cast<std::int32_t>(std::min<size_t>(static_cast<size_t>(size), data->size()));
}

void GraphView::setData(size_t index, GraphSeries data) {
    Series& s = series_[index];
    // The size is read before the pointer is moved away; after the move data would be null.
    s.size = data ? static_cast<std::int32_t>(std::min<size_t>(data->size(), INT32_MAX)) : 0;
    s.data = std::move(data);
}

void GraphView::setGoal(const MsrGoalStruct& goal) {
    goal_ = goal;
    // Depends on the end of the time range as it is now, so the range has to be set before the
    // goal.
    currentGoal_ = Msr::currentGoal(&goal_, coords_.maxTime);
}

void GraphView::refresh() {
    coords_.chart = GraphViewCoords::chartRect(bounds(), drawAxis_);
    std::optional<double> goalValue;
    // A goal takes part in the scales once it has a short or a long date; a start date alone does
    // not count.
    if (goal_.shortdt != 0 || goal_.longdt != 0) goalValue = currentGoal_.val;
    std::vector<SeriesScaleStruct> counted;
    notShown_ = 0;
    for (Series& s : series_) {
        const std::int32_t n = s.count();
        for (std::int32_t i = 0; i < n; ++i)
            if (!GraphViewScale::shownAsIs(s.points()[i])) ++notShown_;
        s.scale = GraphViewScale::scaleForData(s.points(), n, goalValue, roundKoef_);
        // An empty series has no values to show and must not stretch the combined scale.
        if (n < 1) continue;
        if (s.scaleY != 0) {
            // Dividing by the factor widens or narrows the range: with scaleY 0.5 a range of 10
            // becomes 20. It comes before addY, so that the middle is measured on the changed
            // scale.
            s.scale.rangeVal /= s.scaleY;
            // addY is the distance from where the middle value falls to where midY wants it. In a
            // chart with y 10 and height 200, a midY of 0.25 asks for 60; a middle that falls at
            // 110 gives -50.
            const double mid = s.scale.minVal + (s.scale.maxVal - s.scale.minVal) * 0.5;
            s.scale.addY =
                (coords_.chart.y + coords_.chart.height * s.midY) - valueToY(mid, s.scale);
        }
        counted.push_back(s.scale);
    }
    scC_ = GraphViewScale::combined(counted);
    // The formatter is kept between refreshes and remade when the label format has changed.
    if (!dateFormatter_ || dateFields_ != xLblFormat_) {
        // The day alone is a bare number in every language, close under its neighbours.
        dateFormatter_ = xLblFormat_ == "d" ? fnd::DateFormatter::withPattern("d")
                                            : fnd::DateFormatter::withTemplate(xLblFormat_);
        dateFields_ = xLblFormat_;
        monthDayFormatter_.reset();
    }
    // The selection line follows the chart's rectangle, which may have changed above.
    updateVLine();
    setNeedsDisplay();
}

float GraphView::valueToY(double value, const SeriesScaleStruct& scale) const {
    return coords_.valueToY(value, scale);
}

float GraphView::timeToX(double time, const SeriesScaleStruct& scale) const {
    return coords_.timeToX(time, scale);
}

float GraphView::xToTime(double x) const {
    return coords_.xToTime(x);
}

std::string GraphView::yLabelText(double value) {
    if (delegate_) {
        // An empty optional means that the delegate leaves this value to the default text.
        if (auto text = delegate_->yLblForValue(*this, value)) return *text;
    }
    return wholeNumber(value);
}

std::string GraphView::xLabelText(double time, const gfx::Font& font,
                                  std::optional<double> leftTime) {
    if (delegate_) {
        if (auto text = delegate_->xLblForDate(*this, time)) return *text;
    }
    // Among bare day numbers, the first label and the first of a new month also name the month.
    // After 31 January, 1 February is written with its month, and 2 February after it is the day
    // alone. The longer text is allowed twice the usual width, 84 points.
    if (xLblFormat_ == "d" && (!leftTime || !sameMonth(*leftTime, time))) {
        if (!monthDayFormatter_) monthDayFormatter_ = fnd::DateFormatter::withTemplate("MMMd");
        return KVUtils::strFitInPixels(monthDayFormatter_->format(time), 2 * kDateLabelWidth, font);
    }
    const std::string date = dateFormatter_ ? dateFormatter_->format(time) : std::string();
    return KVUtils::strFitInPixels(date, kDateLabelWidth, font);
}

std::vector<GraphPoint> GraphView::goalPathPoints(const MsrGoalStruct& goal) {
    std::vector<GraphPoint> points;
    if (goal.startdt != 0) points.push_back({goal.startdt, goal.startval});
    if (goal.shortdt != 0) points.push_back({goal.shortdt, goal.shortval});
    if (goal.longdt != 0) points.push_back({goal.longdt, goal.longval});
    // The stable sort keeps start, short, long in that order when dates are equal. A date of 0
    // means that the point is not set.
    std::stable_sort(points.begin(), points.end(),
                     [](const GraphPoint& a, const GraphPoint& b) { return a.x < b.x; });
    return points;
}

// Drawing

void GraphView::drawRect(gfx::Canvas& canvas, const gfx::Rect&) {
    canvas.save();
    canvas.setFillColor(backgroundColor());
    canvas.fillRect(bounds());
    // With no points there is nothing to scale by, so the background is all that gets painted.
    if (series_[0].count() < 1 && series_[1].count() < 1 && series_[2].count() < 1) {
        canvas.restore();
        return;
    }
    std::vector<double> grid;
    if (drawAxis_ || scaleCombined_) {
        // With labels, as many lines as labels fit one above the other with a gap between.
        // One point more for the rounding of the lines to whole points.
        const double labelRoom =
            gfx::textMeasurer().lineHeight(kBigFont) + GraphViewDateLabels::kGap + 1;
        // Cut to a whole number and at least one: at height 200 and 24 points per label, 8.33
        // gives 8 lines, and a very low chart still gets one.
        const std::size_t mostLines =
            drawAxis_ ? static_cast<std::size_t>(std::max(1.0, coords_.chart.height / labelRoom))
                      : GraphViewScale::kMostGridLines;
        grid = GraphViewScale::gridValues(
            scC_, GraphViewScale::gridStep(scC_, roundKoef_, mostLines), mostLines);
    }
    drawGrid(canvas, grid);
    if (goal_.shortdt != 0 || goal_.longdt != 0) drawGoal(canvas);
    drawFrameAndTicks(canvas);
    drawDateLabels(canvas);
    // Clipping starts after the ticks and date labels, since they lie below the chart and would be
    // cut off. The restore at the end lifts it.
    canvas.clipToRect(coords_.chart);
    // From last to first, so that the first series ends up on top; skipping zeros applies to that
    // one alone.
    for (size_t i = series_.size(); i-- > 0;) {
        drawSeries(canvas, series_[i], i == 0 && skipZeros_);
    }
    // Drawn after the series so that their lines do not cover the numbers.
    if (drawAxis_) drawValueLabels(canvas, grid);
    if (notShown_ > 0) drawNotShown(canvas);
    canvas.setAntialias(true);
    canvas.restore();
}

void GraphView::drawGrid(gfx::Canvas& canvas, const std::vector<double>& gridValues) {
    const gfx::Rect& c = coords_.chart;
    canvas.setAntialias(false);
    canvas.setStrokeColor(gfx::Color::grey(0.9));
    canvas.setLineWidth(1);
    canvas.beginPath();
    for (double v : gridValues) {
        const double y = valueToY(v, scC_);
        canvas.moveTo({c.x, y});
        canvas.lineTo({c.maxX(), y});
    }
    for (double t : xLblTics_) {
        const double x = timeToX(t, scC_);
        // Ticks may lie outside the time range shown; the grid is not clipped, so they are left
        // out here.
        if (x < c.x || x > c.maxX()) continue;
        canvas.moveTo({x, c.y});
        canvas.lineTo({x, c.maxY()});
    }
    canvas.strokePath();
}

void GraphView::drawGoal(gfx::Canvas& canvas) {
    const gfx::Rect& c = coords_.chart;
    canvas.setAntialias(true);
    canvas.setStrokeColor(gfx::Color::rgb(0, 0.8, 0, 0.3));
    canvas.setLineDash(0, {12, 6});
    const double y = valueToY(currentGoal_.val, scC_);
    if (std::isnan(y)) return;
    canvas.beginPath();
    // The line keeps a point clear of the frame at both ends.
    canvas.moveTo({std::trunc(c.x + 1), y});
    canvas.lineTo({std::trunc(c.maxX() - 1), y});
    canvas.setLineWidth(5);
    canvas.strokePath();
    // Width and dash outlive the stroke, so they are put back for the drawing that follows.
    canvas.setLineWidth(1);
    canvas.setLineDash(0, {});

    const std::vector<GraphPoint> points = goalPathPoints(goal_);
    // One point makes no path; the level line above is then the whole goal.
    if (points.size() < 2) return;
    canvas.save();
    // The goal's dates may reach beyond the time shown, and the canvas has no chart clip yet at
    // this stage.
    canvas.clipToRect(c);
    canvas.beginPath();
    for (size_t i = 0; i < points.size(); ++i) {
        const gfx::Point p{timeToX(points[i].x, scC_), valueToY(points[i].y, scC_)};
        if (std::isnan(p.x) || std::isnan(p.y)) continue;
        if (i == 0) {
            canvas.moveTo(p);
        } else {
            canvas.lineTo(p);
        }
    }
    canvas.setStrokeColor(gfx::Color::rgb(0, 0.8, 0, 0.5));
    canvas.setLineDash(0, {8, 4});
    canvas.setLineWidth(1.5);
    canvas.strokePath();
    canvas.restore();
}

void GraphView::drawFrameAndTicks(gfx::Canvas& canvas) {
    const gfx::Rect& c = coords_.chart;
    canvas.setAntialias(false);
    canvas.setStrokeColor(gfx::Color::grey(0.75));
    canvas.beginPath();
    if (drawAxis_) canvas.addRect(c);
    for (double t : xLblTics_) {
        const double x = std::trunc(timeToX(t, scC_));
        if (x < c.x || x > c.maxX()) continue;
        canvas.moveTo({x, c.maxY()});
        // The ticks end 5 points below the chart, exactly where drawDateLabels() starts its text.
        canvas.lineTo({x, c.maxY() + 5});
    }
    canvas.strokePath();
}

void GraphView::drawDateLabels(gfx::Canvas& canvas) {
    canvas.setAntialias(true);
    const double top = coords_.chart.maxY() + 5;
    const auto& measurer = gfx::textMeasurer();
    // Measures the very text that is drawn later, including the month that depends on the label to
    // the left, so the placement works with true widths.
    const auto width = [&](double time, std::optional<double> leftTime, bool big) {
        const gfx::Font& font = big ? kBigFont : kSmallFont;
        return measurer.width(xLabelText(time, font, leftTime), font);
    };
    for (const auto& label : GraphViewDateLabels::place(xLblTics_, coords_, scC_, width)) {
        const gfx::Font& font = label.big ? kBigFont : kSmallFont;
        const std::string text = xLabelText(label.time, font, label.leftTime);
        const double width = measurer.width(text, font);
        // Centred on the tick: a text 30 wide at x 100 starts at 85.
        canvas.drawText(text, {label.x - width * 0.5, top}, font,
                        label.big ? gfx::Color::black() : gfx::Color::grey(0.45));
    }
}

void GraphView::drawSeries(gfx::Canvas& canvas, const Series& series, bool skip0) {
    const std::int32_t n = series.count();
    if (n < 1) return;
    // On the combined scale the series can be compared with each other and with the grid; on its
    // own scale each fills its own range.
    const SeriesScaleStruct& scale = scaleCombined_ ? scC_ : series.scale;
    CanvasSink sink(canvas, series.clr.value_or(seriesBlue()));
    canvas.setAntialias(true);
    canvas.setLineCap(gfx::Canvas::LineCap::Round);
    canvas.setLineJoin(gfx::Canvas::LineJoin::Round);
    if (series.drawLine) {
        canvas.setStrokeColor(series.clr.value_or(seriesBlue()));
        canvas.beginPath();
        // The sink adds the line to the canvas's open path, so the stroke has to come after the
        // whole trace.
        GraphViewSeries::tracePath(series.points(), n, skip0, scale, coords_, sink);
        canvas.setLineWidth(2);
        canvas.strokePath();
        canvas.setLineWidth(1);
    }
    // Dots follow the stroke so that they lie over the line. They are filled as they are traced
    // and need no path of their own here.
    if (series.drawCircles) {
        GraphViewSeries::traceDots(series.points(), n, skip0, series.drawLine, scale, coords_,
                                   sink);
    }
}

void GraphView::drawValueLabels(gfx::Canvas& canvas, const std::vector<double>& gridValues) {
    canvas.setAntialias(true);
    for (double v : gridValues) {
        // The text starts 9 points above its grid line and 3 points inside the chart's left edge.
        canvas.drawText(yLabelText(v), {coords_.chart.x + 3, valueToY(v, scC_) - 9.0}, kBigFont,
                        gfx::Color::black());
    }
}

void GraphView::drawNotShown(gfx::Canvas& canvas) {
    canvas.setAntialias(true);
    const std::string text =
        formatText(fnd::localized("chartNotShown"), {std::to_string(notShown_)});
    const double width = gfx::textMeasurer().width(text, kSmallFont);
    // Right-aligned with 3 points to spare: with the edge at 310 and a text 80 wide it starts at
    // 227.
    canvas.drawText(text, {coords_.chart.maxX() - width - 3, coords_.chart.y + 2}, kSmallFont,
                    gfx::Color::rgb(0.7, 0, 0));
}

// Lookups

double GraphView::interpolatedValForDate(const Series& series, double time) const {
    // The lookup gets count() rather than the data's full size, so it reads the same points that
    // are drawn.
    return GraphViewLookups::interpolatedValFromData(series.points(), series.count(), time);
}

double GraphView::interpolatedVal1ForDate(double time) const {
    return interpolatedValForDate(series_[0], time);
}

double GraphView::interpolatedVal2ForDate(double time) const {
    return interpolatedValForDate(series_[1], time);
}

double GraphView::interpolatedVal3ForDate(double time) const {
    return interpolatedValForDate(series_[2], time);
}

double GraphView::interpolatedInd1ForDate(double time) const {
    return GraphViewLookups::interpolatedIndFromData(series_[0].points(), series_[0].count(), time);
}

void GraphView::setDelegate(GraphViewDelegate* delegate) {
    delegate_ = delegate;
}
