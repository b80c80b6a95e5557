/*
 * Paints a map from a stored region, a list of overlays and a list of annotations. Changes to
 * these ask for a repaint; drawRect then lays down the grid, the overlays in the order they were
 * added and the annotations on top. Positions go through pointForCoordinate, which works out the
 * projection afresh from the region and the bounds, so a resized view has no cached transform to
 * renew.
 */
#include "Platform/ui/MapView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/TextMeasurer.h"

namespace ui {
namespace {

constexpr double kEarthRadius = 6378137;  // metres, as the Mercator projection takes it
// The projection runs to infinity at the poles. At 85 degrees mercatorY gives about 3.13, close to
// pi, so the whole world comes out nearly square.
constexpr double kMostLatitude = 85;
// A track is shown with this much room around it, and never narrower than about 200 m.
constexpr double kMargin = 1.25;
constexpr double kLeastDelta = 0.002;
constexpr double kLeastMarkRadius = 4;  // points

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// The Mercator projection's vertical coordinate of a latitude, in radians of the equator.
double mercatorY(double latitude) {
    const double phi = radians(std::clamp(latitude, -kMostLatitude, kMostLatitude));
    return std::log(std::tan(std::numbers::pi / 4 + phi / 2));
}

// 1, 2 or 5 times a power of ten, near a fifth of the span: a handful of grid lines.
double gridStep(double span) {
    // The floor keeps log10 away from zero. A span of 20 gives 4 and a power of 1, so 5 is taken;
    // a span of 360 gives 72 and 10, where even 50 is too small and 100 is returned.
    const double rough = std::max(span / 5, 1e-6);
    const double power = std::pow(10, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0}) {
        if (m * power >= rough) return m * power;
    }
    return 10 * power;
}

}  // namespace

MapView::MapView() : MapView(gfx::Rect{0, 0, 320, 240}) {}

MapView::MapView(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(gfx::Color::rgb(0.93, 0.92, 0.88));
    setClipsToBounds(true);
}

// The change is immediate, whatever the second argument. Neither span may reach zero, since scale
// divides by what it derives from them.
void MapView::setRegion(const MapRegion& region, bool) {
    region_ = region;
    region_.latitudeDelta = std::clamp(region.latitudeDelta, 1e-6, 2 * kMostLatitude);
    region_.longitudeDelta = std::clamp(region.longitudeDelta, 1e-6, 360.0);
    setNeedsDisplay();
}

MapRegion MapView::regionFitting(const std::vector<MapCoordinate>& points) {
    if (points.empty()) return {};
    double south = points[0].latitude, north = south;
    double west = points[0].longitude, east = west;
    for (const auto& p : points) {
        south = std::min(south, p.latitude);
        north = std::max(north, p.latitude);
        west = std::min(west, p.longitude);
        east = std::max(east, p.longitude);
    }
    // Latitudes 10 and 10.1 give a centre of 10.05 and a span of 0.125. A single point has no
    // extent and gets the least span both ways.
    return {{(south + north) / 2, (west + east) / 2},
            std::max((north - south) * kMargin, kLeastDelta),
            std::max((east - west) * kMargin, kLeastDelta)};
}

void MapView::addOverlay(std::shared_ptr<MapOverlay> overlay) {
    // drawRect dereferences each entry, so null must stay out of the list.
    if (!overlay) return;
    overlays_.push_back(std::move(overlay));
    setNeedsDisplay();
}

void MapView::removeOverlay(const MapOverlay* overlay) {
    // The pointer is compared, not followed; an overlay added twice goes with one call.
    std::erase_if(overlays_, [overlay](const auto& o) { return o.get() == overlay; });
    setNeedsDisplay();
}

void MapView::removeOverlays() {
    overlays_.clear();
    setNeedsDisplay();
}

void MapView::addAnnotation(MapAnnotation annotation) {
    annotations_.push_back(std::move(annotation));
    setNeedsDisplay();
}

void MapView::removeAnnotations() {
    annotations_.clear();
    setNeedsDisplay();
}

void MapView::showTrack(const std::vector<MapCoordinate>& points) {
    // Clearing comes before the empty check, so an empty track wipes the old one but leaves the
    // region as it was.
    removeOverlays();
    if (points.empty()) return;
    auto line = std::make_shared<MapOverlay>();
    line->points = points;
    addOverlay(line);
    const std::pair<MapCoordinate, gfx::Color> marks[] = {
        {points.front(), gfx::Color::rgb(0, 0.7, 0.2)},
        {points.back(), gfx::Color::rgb(0.9, 0, 0)}};
    // The marks follow the line so as to lie on top of it. For a track of one point, red covers
    // green.
    for (const auto& [at, color] : marks) {
        auto mark = std::make_shared<MapOverlay>();
        mark->kind = MapOverlay::Kind::Circle;
        mark->points = {at};
        mark->radius = 5;
        mark->strokeColor = color;
        mark->fillColor = color;
        mark->lineWidth = 2;
        addOverlay(mark);
    }
    setRegion(regionFitting(points));
}

double MapView::scale() const {
    const gfx::Rect b = bounds();
    const double north = region_.center.latitude + region_.latitudeDelta / 2;
    const double south = region_.center.latitude - region_.latitudeDelta / 2;
    // A region wholly beyond 85 degrees has both edges clamped to one latitude; the floor avoids
    // dividing by zero.
    const double ySpan = std::max(mercatorY(north) - mercatorY(south), 1e-9);
    const double xSpan = radians(region_.longitudeDelta);
    // The smaller scale fits the whole region and leaves room along the other axis. The default
    // region in a 320 by 240 view allows 50.9 across and 38.3 down, so 38.3 is taken.
    return std::min(b.width / xSpan, b.height / ySpan);
}

gfx::Point MapView::pointForCoordinate(const MapCoordinate& c) const {
    const gfx::Rect b = bounds();
    const double north = region_.center.latitude + region_.latitudeDelta / 2;
    const double south = region_.center.latitude - region_.latitudeDelta / 2;
    // The middle is taken in projected units, so both edges lie equally far from it. Between 40
    // and 80 degrees it is 1.60, while latitude 60 projects to 1.32 and falls below the view's
    // middle.
    const double middleY = (mercatorY(north) + mercatorY(south)) / 2;
    const double s = scale();
    return {b.x + b.width / 2 + radians(c.longitude - region_.center.longitude) * s,
            b.y + b.height / 2 - (mercatorY(c.latitude) - middleY) * s};
}

void MapView::drawRect(gfx::Canvas& canvas, const gfx::Rect&) {
    drawGrid(canvas);
    for (const auto& overlay : overlays_) {
        // The styled copy lasts for this paint only. The delegate must not add or remove overlays
        // during the call, as the loop is walking the list.
        std::optional<MapOverlay> styled;
        if (delegate_) styled = delegate_->rendererForOverlay(*this, *overlay);
        drawOverlay(canvas, styled ? *styled : *overlay);
    }
    for (const auto& a : annotations_) drawAnnotation(canvas, a);
}

void MapView::drawGrid(gfx::Canvas& canvas) const {
    const gfx::Rect b = bounds();
    canvas.setStrokeColor(gfx::Color::grey(0.75, 0.5));
    canvas.setLineWidth(0.5);
    const double step = gridStep(std::max(region_.latitudeDelta, region_.longitudeDelta));
    const double lonFrom = region_.center.longitude - region_.longitudeDelta;
    // Starting on a multiple of the step ties the lines to fixed degrees as the region moves:
    // centre 7, span 20 and step 5 start at -10. The scan covers twice the span because one axis
    // may show more than the region.
    for (double lon = std::ceil(lonFrom / step) * step;
         lon <= region_.center.longitude + region_.longitudeDelta; lon += step) {
        const double x = pointForCoordinate({region_.center.latitude, lon}).x;
        if (x < b.x || x > b.maxX()) continue;
        canvas.beginPath();
        canvas.moveTo({x, b.y});
        canvas.lineTo({x, b.maxY()});
        canvas.strokePath();
    }
    const double latFrom = region_.center.latitude - region_.latitudeDelta;
    for (double lat = std::ceil(latFrom / step) * step;
         lat <= region_.center.latitude + region_.latitudeDelta; lat += step) {
        const double y = pointForCoordinate({lat, region_.center.longitude}).y;
        if (y < b.y || y > b.maxY()) continue;
        canvas.beginPath();
        canvas.moveTo({b.x, y});
        canvas.lineTo({b.maxX(), y});
        canvas.strokePath();
    }
}

void MapView::drawOverlay(gfx::Canvas& canvas, const MapOverlay& overlay) const {
    if (overlay.points.empty()) return;
    canvas.setStrokeColor(overlay.strokeColor);
    canvas.setLineWidth(overlay.lineWidth);
    if (overlay.kind == MapOverlay::Kind::Circle) {
        const MapCoordinate at = overlay.points.front();
        // A radian of longitude shrinks with the cosine of the latitude, so the same radius looks
        // twice as large at 60 degrees as on the equator.
        const double metresPerRadian =
            kEarthRadius *
            std::cos(radians(std::clamp(at.latitude, -kMostLatitude, kMostLatitude)));
        const double r = std::max(overlay.radius / metresPerRadian * scale(), kLeastMarkRadius);
        const gfx::Point c = pointForCoordinate(at);
        const gfx::Rect box{c.x - r, c.y - r, 2 * r, 2 * r};
        canvas.setFillColor(overlay.fillColor);
        canvas.fillEllipse(box);
        canvas.strokeEllipse(box);
        return;
    }
    canvas.beginPath();
    canvas.moveTo(pointForCoordinate(overlay.points.front()));
    for (size_t i = 1; i < overlay.points.size(); ++i)
        canvas.lineTo(pointForCoordinate(overlay.points[i]));
    canvas.strokePath();
}

void MapView::drawAnnotation(gfx::Canvas& canvas, const MapAnnotation& annotation) const {
    const gfx::Point p = pointForCoordinate(annotation.coordinate);
    canvas.setFillColor(gfx::Color::rgb(0.9, 0.1, 0.1));
    canvas.setStrokeColor(gfx::Color::white());
    canvas.setLineWidth(1.5);
    const gfx::Rect pin{p.x - 5, p.y - 5, 10, 10};
    canvas.fillEllipse(pin);
    canvas.strokeEllipse(pin);
    std::string label = annotation.title;
    if (!annotation.subtitle.empty())
        label += label.empty() ? annotation.subtitle : " · " + annotation.subtitle;
    if (label.empty()) return;
    const gfx::Font font = gfx::Font::system(12);
    const auto& measurer = gfx::textMeasurer();
    const double width = measurer.width(label, font) + 8;
    const double height = measurer.lineHeight(font) + 4;
    // The label starts 3 points clear of the pin, whose radius is 5, and is centred on it
    // vertically.
    const gfx::Rect box{p.x + 8, p.y - height / 2, width, height};
    canvas.setFillColor(gfx::Color::grey(1, 0.85));
    canvas.beginPath();
    canvas.addRoundedRect(box, 4);
    canvas.fillPath();
    canvas.drawText(label, {box.x + 4, box.y + 2}, font, gfx::Color::grey(0.15));
}

void MapView::setDelegate(MapViewDelegate* d) {
    delegate_ = d;
}

}  // namespace ui
