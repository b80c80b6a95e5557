// The segment pictures of the list headers and bars, and of the popover segments.
#include <cmath>
#include <string>

#include "tools/picgen/Drawing.h"
#include "tools/picgen/Painters.h"
#include "tools/picgen/PictureFiles.h"

namespace picgen {

namespace {

// The segment pictures of the list headers and bars, white on the segment's tint.
void segmentIcons() {
    const Color ink = Color::white();
    const double n = 20, m = n / 2;
    auto start = [&](double weight) { return iconCanvas(n, ink, weight); };
    {  // weights: a dumbbell
        auto c = start(2);
        c->moveTo({3, m}), c->lineTo({17, m});
        c->strokePath();
        c->fillRect({3, 5, 3, 10});
        c->fillRect({14, 5, 3, 10});
        save(*c, "SPicWeights.png");
    }
    {  // cardio: a pulse line
        auto c = start(2);
        c->moveTo({1, 11}), c->lineTo({6, 11}), c->lineTo({8, 4}), c->lineTo({11, 17});
        c->lineTo({13, 9}), c->lineTo({14, 11}), c->lineTo({19, 11});
        c->strokePath();
        save(*c, "SPicCardio.png");
    }
    {  // stretching: a figure reaching down
        auto c = start(2);
        c->addArc({5, 5}, 2.5, 0, 2 * M_PI, true);
        c->fillPath();
        c->beginPath();
        c->moveTo({7, 7}), c->lineTo({13, 12}), c->lineTo({17, 18}), c->moveTo({13, 12});
        c->lineTo({12, 18}), c->moveTo({9, 9}), c->lineTo({6, 16});
        c->strokePath();
        save(*c, "SPicFlex.png");
    }
    {  // plyometrics: an arrow jumping over a bar
        auto c = start(2);
        c->moveTo({2, 17}), c->lineTo({18, 17});
        c->moveTo({3, 14}), c->lineTo({m, 4}), c->lineTo({17, 14});
        c->moveTo({13, 13}), c->lineTo({17, 14}), c->lineTo({17, 10});
        c->strokePath();
        save(*c, "SPicPlyo.png");
    }
    {  // favourite exercises: a star over a dumbbell bar
        auto c = start(2);
        c->moveTo({3, 17}), c->lineTo({17, 17}), c->moveTo({4, 14}), c->lineTo({4, 20});
        c->moveTo({16, 14}), c->lineTo({16, 20});
        c->strokePath();
        c->beginPath();
        fillStar(*c, m, 7, 6);
        save(*c, "SPicExFavs.png");
    }
    {  // body map: a figure
        auto c = start(2);
        c->addArc({m, 4}, 2.5, 0, 2 * M_PI, true);
        c->fillPath();
        c->beginPath();
        c->moveTo({m, 7}), c->lineTo({m, 13}), c->moveTo({4, 9}), c->lineTo({16, 9});
        c->moveTo({m, 13}), c->lineTo({6, 19}), c->moveTo({m, 13}), c->lineTo({14, 19});
        c->strokePath();
        save(*c, "SPicBMap.png");
    }
    {  // by name: lines of text under a capital A
        auto c = start(1.5);
        c->moveTo({2, 9}), c->lineTo({5, 1}), c->lineTo({8, 9}), c->moveTo({3.2, 6});
        c->lineTo({6.8, 6});
        for (double y : {12.0, 15.5, 19.0}) c->moveTo({2, y}), c->lineTo({18, y});
        c->strokePath();
        save(*c, "SPicByName.png");
    }
    {  // favourite routines: a star over list lines
        auto c = start(2);
        for (double y : {14.0, 18.0}) c->moveTo({3, y}), c->lineTo({17, y});
        c->strokePath();
        c->beginPath();
        fillStar(*c, m, 6, 5.5);
        save(*c, "SPicWkFavs.png");
    }
    {  // information: a ringed "i"
        auto c = start(1.8);
        c->addArc({m, m}, 8, 0, 2 * M_PI, true);
        c->strokePath();
        c->fillEllipse({m - 1.2, 4.5, 2.4, 2.4});
        c->fillRect({m - 1.1, 8.5, 2.2, 7});
        save(*c, "SPicInfo.png");
    }
    {  // chart: a rising line over an axis
        Canvas c({20, 20});
        c.setStrokeColor(ink);
        c.setLineWidth(1.5);
        c.beginPath();
        c.moveTo({2, 2}), c.lineTo({2, 18}), c.lineTo({18, 18});
        c.moveTo({4, 15}), c.lineTo({8, 9}), c.lineTo({12, 12}), c.lineTo({17, 4});
        c.strokePath();
        save(c, "BPicGraph.png");
    }
    {  // a ticked progress picture: a white tick on a green disc
        Canvas c({26, 26});
        c.setFillColor(Color::rgb255(40, 160, 60));
        c.fillEllipse({1, 1, 24, 24});
        c.setStrokeColor(Color::white());
        c.setLineWidth(3);
        c.beginPath();
        c.moveTo({7, 13}), c.lineTo({11, 18}), c.lineTo({19, 8});
        c.strokePath();
        save(c, "TPicRoundCheck.png");
    }
    {  // clear: a cross in a circle
        Canvas c({30, 30});
        c.setFillColor(Color::grey(1, 0.85));
        c.fillEllipse({5, 5, 20, 20});
        c.setStrokeColor(Color::grey(0.35));
        c.setLineWidth(2.5);
        c.beginPath();
        c.moveTo({11, 11}), c.lineTo({19, 19}), c.moveTo({19, 11}), c.lineTo({11, 19});
        c.strokePath();
        save(c, "BPicClear.png");
    }
    glyph("NBtnPrev.png", 30, Glyph::Left, ink, 3);
    glyph("NBtnNext.png", 30, Glyph::Right, ink, 3);
    button("BtnBarNameXL.png", 21, 56, Color::rgb255(60, 60, 66), 6);
    button("BtnBarNameXLDown.png", 21, 56, Color::rgb255(20, 20, 24), 6);
}

void segmentPopover() {
    auto strip = [](const std::string& name, double w, const Color& top, const Color& bottom) {
        Canvas c({w, 45});
        c.drawLinearGradient({0, 0}, {0, 45}, {{0, top}, {1, bottom}});
        save(c, name);
    };
    strip("SgmPopBgndNorm.png", 21, Color::rgb255(88, 98, 116), Color::rgb255(52, 58, 70));
    strip("SgmPopBgndSel.png", 21, Color::white(), Color::grey(0.84));
    strip("SgmPopDivNone.png", 1, Color::grey(1, 0.35), Color::grey(1, 0.2));
    strip("SgmPopDivLeft.png", 1, Color::grey(0.7), Color::grey(0.55));
    strip("SgmPopDivRight.png", 1, Color::grey(0.7), Color::grey(0.55));
}

// The segments of the segment popover: a dark face for the normal segments, a light one for
// the chosen segment, and the dividers by which neighbour is chosen (none, left, right).
// The sharing segments of the server account: each shared part's symbol, with a tick while it
// is shared and faint while it is not.
void sharingSegmentIcons() {
    const double n = 20;
    auto start = [n](double alpha) {
        auto c = std::make_unique<Canvas>(gfx::Size{n, n});
        const Color ink = Color::grey(1, alpha);
        c->setStrokeColor(ink);
        c->setFillColor(ink);
        c->setLineWidth(1.8);
        c->beginPath();
        return c;
    };
    auto tick = [](Canvas& c) {
        c.setStrokeColor(Color::white());
        c.setLineWidth(2.2);
        c.beginPath();
        c.moveTo({12, 15}), c.lineTo({15, 18.5}), c.lineTo({19.5, 10.5});
        c.strokePath();
    };
    auto figure = [](Canvas& c) {
        c.addArc({7.5, 3.5}, 2.5, 0, 2 * M_PI, true);
        c.fillPath();
        c.beginPath();
        c.moveTo({7.5, 6}), c.lineTo({7.5, 12}), c.moveTo({2, 8}), c.lineTo({13, 8});
        c.moveTo({7.5, 12}), c.lineTo({3.5, 18}), c.moveTo({7.5, 12}), c.lineTo({11.5, 18});
        c.strokePath();
    };
    auto clock = [](Canvas& c) {
        c.addArc({8, 9}, 7, 0, 2 * M_PI, true);
        c.moveTo({8, 4.5}), c.lineTo({8, 9}), c.lineTo({11.5, 11});
        c.strokePath();
    };
    auto tape = [](Canvas& c) {
        c.addRect({1, 5, 14, 7});
        for (double x = 4; x < 15; x += 3) c.moveTo({x, 5}), c.lineTo({x, x == 10 ? 10.0 : 8.0});
        c.strokePath();
    };
    const std::vector<std::pair<std::string, std::function<void(Canvas&)>>> parts = {
        {"SPicBMap", figure}, {"SPicHist", clock}, {"SPicMsr", tape}};
    for (const auto& [name, draw] : parts) {
        auto on = start(1);
        draw(*on);
        tick(*on);
        save(*on, name + "On.png");
        // The body map's own picture already exists: only the two switchable parts have an off.
        if (name == "SPicBMap") continue;
        auto off = start(0.45);
        draw(*off);
        save(*off, name + ".png");
    }
}

}  // namespace

void paintSegmentPictures(const PaintInput&) {
    segmentIcons();
    segmentPopover();
    sharingSegmentIcons();
}

}  // namespace picgen
