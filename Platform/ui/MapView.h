#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/LinkTarget.h"
#include "Platform/foundation/WeakLink.h"
#include "Platform/graphics/Color.h"
#include "Platform/ui/View.h"

namespace ui {

class MapView;

struct MapCoordinate {
    double latitude = 0;   // degrees
    double longitude = 0;  // degrees

    friend bool operator==(const MapCoordinate&, const MapCoordinate&) = default;
};

// The part of the earth a map shows: a centre and spans in degrees.
struct MapRegion {
    MapCoordinate center;
    double latitudeDelta = 180;
    double longitudeDelta = 360;
};

// A line through coordinates, or a circle of a radius in metres around one coordinate. Owners
// may derive their own kinds of line and tell them apart when rendering.
struct MapOverlay {
    enum class Kind { Polyline, Circle };
    MapOverlay() = default;
    MapOverlay(const MapOverlay&) = default;
    MapOverlay& operator=(const MapOverlay&) = default;
    virtual ~MapOverlay() = default;

    Kind kind = Kind::Polyline;
    std::vector<MapCoordinate> points;
    double radius = 0;
    gfx::Color strokeColor = gfx::Color::rgb(0, 0.4, 1);
    gfx::Color fillColor = gfx::Color::clear();
    double lineWidth = 3;
};

// A labelled mark.
struct MapAnnotation {
    MapCoordinate coordinate;
    std::string title;
    std::string subtitle;
};

class MapViewDelegate : public fnd::LinkTarget {
  public:
    virtual ~MapViewDelegate() = default;
    // How to draw the overlay now; nullopt draws it as it is.
    virtual std::optional<MapOverlay> rendererForOverlay(MapView& map, const MapOverlay& overlay) {
        return std::nullopt;
    }
};

// The system's map, without tiles or network: a plain background with a faint grid of
// degrees, on which overlays and annotations are drawn in the Mercator projection, the region
// fitted into the view keeping its proportions. The display shows its painting.
class MapView : public View {
  public:
    MapView();
    explicit MapView(const gfx::Rect& frame);

    MapViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(MapViewDelegate* d);

    const MapRegion& region() const { return region_; }
    void setRegion(const MapRegion& region, bool animated = false);
    // The smallest region holding the coordinates with a margin around them.
    static MapRegion regionFitting(const std::vector<MapCoordinate>& points);

    void addOverlay(std::shared_ptr<MapOverlay> overlay);
    void removeOverlay(const MapOverlay* overlay);
    void removeOverlays();
    const std::vector<std::shared_ptr<MapOverlay>>& overlays() const { return overlays_; }
    void addAnnotation(MapAnnotation annotation);
    void removeAnnotations();
    const std::vector<MapAnnotation>& annotations() const { return annotations_; }

    // Replaces the overlays by the track as a line with a green start and a red end mark, and
    // fits the region to it.
    void showTrack(const std::vector<MapCoordinate>& points);

    // Where the coordinate lies in the view's bounds.
    gfx::Point pointForCoordinate(const MapCoordinate& c) const;

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;

  private:
    // Points per radian of the projection.
    double scale() const;
    void drawGrid(gfx::Canvas& canvas) const;
    void drawOverlay(gfx::Canvas& canvas, const MapOverlay& overlay) const;
    void drawAnnotation(gfx::Canvas& canvas, const MapAnnotation& annotation) const;

    fnd::WeakLink<MapViewDelegate> delegate_;
    MapRegion region_;
    std::vector<std::shared_ptr<MapOverlay>> overlays_;
    std::vector<MapAnnotation> annotations_;
};

}  // namespace ui
