// The measurements' pictures: the body-fat norm categories and the comparison's globe.
#include <string>

#include "tools/picgen/Drawing.h"
#include "tools/picgen/Painters.h"
#include "tools/picgen/PictureFiles.h"

namespace picgen {

namespace {

// The body-fat norm categories of the result pages: a swatch in the colour of the category's
// range on the norm bar, ringed for the person's own category.
void fatNormPictures() {
    const struct {
        const char* name;
        Color colour;
    } categories[] = {{"A", Color::rgb255(200, 235, 245)}, {"L", Color::rgb255(113, 207, 235)},
                      {"E", Color::rgb255(49, 188, 173)},  {"G", Color::rgb255(127, 181, 57)},
                      {"F", Color::rgb255(255, 195, 78)},  {"P", Color::rgb255(240, 64, 61)},
                      {"VP", Color::rgb255(164, 65, 24)}};
    for (const auto& category : categories) {
        for (int mine = 0; mine < 2; ++mine) {
            Canvas c({18, 18}, 2);
            c.setFillColor(category.colour);
            c.fillRect(
                {mine ? 3.0 : 4.0, mine ? 3.0 : 4.0, mine ? 12.0 : 10.0, mine ? 12.0 : 10.0});
            if (mine) {
                c.setStrokeColor(Color::grey(0.2));
                c.setLineWidth(2);
                c.strokeRect({2, 2, 14, 14});
            }
            save(c, std::string("WPicFat") + category.name + std::to_string(mine) + ".png");
        }
    }
}

// The comparison chart's label of its all-users row: a globe in black and white, 20 points.
void comparisonGlobe() {
    Canvas c({20, 20}, 2);
    c.setAntialias(true);
    c.setFillColor(Color::white());
    c.fillEllipse({1, 1, 18, 18});
    c.setStrokeColor(Color::black());
    c.setLineWidth(1.5);
    c.strokeEllipse({1.5, 1.5, 17, 17});
    c.setLineWidth(1);
    c.strokeEllipse({6, 1.5, 8, 17});
    c.beginPath();
    c.moveTo({10, 1.5}), c.lineTo({10, 18.5});
    c.moveTo({2, 7}), c.lineTo({18, 7});
    c.moveTo({1.5, 10}), c.lineTo({18.5, 10});
    c.moveTo({2, 13}), c.lineTo({18, 13});
    c.strokePath();
    save(c, "WPicGlobeBWS.png");
}

}  // namespace

void paintMeasurePictures(const PaintInput&) {
    fatNormPictures();
    comparisonGlobe();
}

}  // namespace picgen
