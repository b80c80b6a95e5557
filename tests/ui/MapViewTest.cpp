/*
 * Paints a map view into an image and samples single pixels where pointForCoordinate says a track
 * point, mark or line should be, so the projection and the drawing are checked against each other.
 * The second test also reads the map's picture back through the display, to show that a delegate's
 * restyling reaches it too.
 */
#include <memory>
#include <vector>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/MapView.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/display/Display.h"
#include "UiTest.h"
#include "tests/support/display/DisplayClient.h"

using namespace ui;

namespace {

// A short walk in a park, south-west to north-east.
const std::vector<MapCoordinate> kTrack = {
    {52.5100, 13.3900}, {52.5110, 13.3930}, {52.5125, 13.3945}, {52.5140, 13.3990}};

// Shifts the canvas by the frame's origin, so that a view placed at y 100 still starts at the
// image's top and a point from pointForCoordinate can serve directly as a pixel position.
std::shared_ptr<gfx::Image> paint(MapView& map) {
    gfx::Canvas canvas(map.frame().size());
    canvas.translate(-map.frame().x, -map.frame().y);
    map.drawHierarchy(canvas);
    return canvas.makeImage();
}

// Leaves room for rounding and smoothed edges; alpha is not compared.
bool near(const gfx::Color& a, const gfx::Color& b) {
    return std::abs(a.red - b.red) < 0.1 && std::abs(a.green - b.green) < 0.1 &&
           std::abs(a.blue - b.blue) < 0.1;
}

}  // namespace

class MapViewTest : public UiTest {};

TEST_F(MapViewTest, TrackIsDrawnFittedWithItsStartAndEndMarks) {
    MapView map(gfx::Rect{0, 0, 200, 150});
    map.showTrack(kTrack);
    map.addAnnotation({{52.5120, 13.3910}, "Bench", ""});
    for (const auto& c : kTrack) {
        const gfx::Point p = map.pointForCoordinate(c);
        // The frame less 10 points on each side.
        EXPECT_TRUE(gfx::Rect(10, 10, 180, 130).contains(p)) << p.x << "," << p.y;
    }
    // The track runs east further than north, so it spans the width and not the height.
    const gfx::Point start = map.pointForCoordinate(kTrack.front());
    const gfx::Point end = map.pointForCoordinate(kTrack.back());
    // The fit leaves a factor of 1.25, so the track may take 160 by 120 points. It covers 0.009
    // degrees of longitude and 0.004 of latitude; at this latitude a degree of longitude is about
    // 0.61 as long, which makes the shape 1.37 to 1, wider than 160 to 120. The width is therefore
    // used up and the height stays just under 120.
    EXPECT_NEAR(end.x - start.x, 200 / 1.25, 1);
    EXPECT_LT(start.y - end.y, 150 / 1.25);

    const auto image = paint(map);
    ASSERT_EQ(image->size(), (gfx::Size{200, 150}));
    const auto at = [&](gfx::Point p) {
        return image->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_TRUE(near(at(start), gfx::Color::rgb(0, 0.7, 0.2)));
    EXPECT_TRUE(near(at(end), gfx::Color::rgb(0.9, 0, 0)));
    const gfx::Point a = map.pointForCoordinate(kTrack[1]);
    const gfx::Point b = map.pointForCoordinate(kTrack[2]);
    EXPECT_TRUE(near(at({(a.x + b.x) / 2, (a.y + b.y) / 2}), gfx::Color::rgb(0, 0.4, 1)));
    EXPECT_TRUE(
        near(at(map.pointForCoordinate({52.5120, 13.3910})), gfx::Color::rgb(0.9, 0.1, 0.1)));
    EXPECT_TRUE(near(image->pixel(1, 148), map.backgroundColor()));
}

TEST_F(MapViewTest, DelegateRestylesOverlaysAndTheDisplayShowsThePainting) {
    struct Grey : MapViewDelegate {
        std::optional<MapOverlay> rendererForOverlay(MapView&, const MapOverlay& o) override {
            // Working on a copy keeps the track's points and changes the colour alone.
            MapOverlay styled = o;
            styled.strokeColor = gfx::Color::grey(0.2);
            return styled;
        }
    } grey;
    auto root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    auto map = std::make_shared<MapView>(gfx::Rect{0, 100, 320, 200});
    map->setIdentifier("map");
    map->setDelegate(&grey);
    map->showTrack(kTrack);
    root->view().addSubview(map);
    driver->settle();
    const gfx::Point a = map->pointForCoordinate(kTrack[1]);
    const gfx::Point b = map->pointForCoordinate(kTrack[2]);
    EXPECT_TRUE(near(
        paint(*map)->pixel(static_cast<int>((a.x + b.x) / 2), static_cast<int>((a.y + b.y) / 2)),
        gfx::Color::grey(0.2)));

    Display display;
    ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
    DisplayClient client(display);
    const auto tree = client.tree();
    const auto* node = DisplayClient::named(tree, "map");
    ASSERT_TRUE(node);
    const auto shown = client.pictureOf(tree, *node);
    ASSERT_TRUE(shown);
    // The picture may hold several pixels per point, so the position is scaled before it is cut to
    // whole pixels.
    const double s = shown->scale();
    EXPECT_TRUE(near(shown->pixel(static_cast<int>((a.x + b.x) / 2 * s), static_cast<int>((a.y + b.y) / 2 * s)),
                     gfx::Color::grey(0.2)));
}
