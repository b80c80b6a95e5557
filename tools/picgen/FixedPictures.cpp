// The pictures every scheme shares: fixed buttons and boxes, the health and import marks.
#include <cmath>
#include <string>

#include "tools/picgen/Drawing.h"
#include "tools/picgen/Painters.h"
#include "tools/picgen/PictureFiles.h"

namespace picgen {

namespace {

// Builds a heart from three overlapping shapes in one fill colour: two circles for the lobes and a
// triangle for the point. The circles span x 2.5 to 11.5 and 10.5 to 19.5, so they overlap by one
// point and the heart is symmetric about x 11. `recent` picks the full red; otherwise the red is
// mixed with white.
void healthMark(const std::string& name, bool recent) {
    const Color red = Color::rgb255(230, 60, 80);
    Canvas c({22, 22});
    c.setFillColor(recent ? red : mix(red, Color::white(), 0.55));
    c.fillEllipse({2.5, 3.5, 9, 9});
    c.fillEllipse({10.5, 3.5, 9, 9});
    c.beginPath();
    // The triangle's upper corners lie just inside the circles, 4.3 points from a centre with
    // radius 4.5, so no corner juts out at the sides. Moving or resizing a lobe means checking
    // these points again.
    c.moveTo({3.2, 10});
    c.lineTo({11, 19});
    c.lineTo({18.8, 10});
    c.closePath();
    c.fillPath();
    save(c, name);
}

void fixedSet() {
    for (const char* size : {"", "Sml", "L", "XL"}) {
        // Compared as std::string because == on two char pointers would compare addresses, not
        // text. The last branch takes whatever is left, so a new suffix gets height 50 unless it
        // has its own case. For example, "Sml" gives BtnPgSmlRed.png, 26 high.
        const double h = std::string(size) == ""      ? 30
                         : std::string(size) == "Sml" ? 26
                         : std::string(size) == "L"   ? 40
                                                      : 50;
        button(std::string("BtnPg") + size + "Red.png", 21, h, kRed, 6);
    }
    button("BtnBarRed.png", 21, 30, kRed, 5);
    button("BtnBarRedDown.png", 21, 30, mix(kRed, Color::black(), 0.3), 5);
    button("BtnBarName.png", 21, 30, Color::rgb255(60, 60, 66), 5);
    button("BtnBarNameDown.png", 21, 30, Color::rgb255(20, 20, 24), 5);
    button("BtnBarDis.png", 21, 30, Color::grey(0.75), 5);
    button("BtnEdt.png", 21, 21, Color::grey(0.96), 5);
    button("BtnSgmSwhite.png", 21, 21, Color::rgb255(80, 130, 220), 5);
    button("BtnSilverTab.png", 25, 27, Color::grey(0.82), 6);
    {
        Canvas c({32, 32});
        c.setFillColor(Color::rgb255(40, 110, 210));
        c.fillEllipse({2, 2, 28, 28});
        // A question mark: a hook and a dot.
        c.setStrokeColor(Color::white());
        c.setLineWidth(3);
        c.beginPath();
        // The hook sweeps three quarters of a circle, from the left point (11, 12) over the top to
        // the bottom point (16, 17), where the stem carries on down to y 20.
        c.addArc({16, 12}, 5, M_PI, M_PI * 2.5, true);
        c.lineTo({16, 20});
        c.strokePath();
        // The fill colour is still the disc's blue here, so without this the dot would vanish into
        // the disc.
        c.setFillColor(Color::white());
        c.fillEllipse({14, 23, 4, 4});
        save(c, "BtnHelpBlue.png");
    }
    box("GrpWhite.png", 33, 33, Color::white(), Color::grey(0.6), 10);
    box("GrpSemiWhite.png", 33, 33, Color::grey(1, 0.75), Color::grey(0.6), 10);
    box("GrpTipsBW.png", 33, 33, Color::grey(1, 0.9), Color::grey(0.2), 10);
    box("GrpSemiGray.png", 27, 27, Color::grey(0.1, 0.7), Color::grey(0.1, 0.7), 10);
    // Dark enough under its white number on the light schemes' pale backgrounds.
    box("FileNumNav.png", 31, 17, Color::grey(0, 0.45), Color::grey(0, 0.6), 8);
    // The three bases get identical pictures under different names; only the "Dis" variants
    // differ, by a darker grey.
    for (const char* base : {"BtnMain", "BtnMainL", "BtnMainR"}) {
        button(std::string(base) + ".png", 31, 44, Color::grey(0.93), 8);
        button(std::string(base) + "Dis.png", 31, 44, Color::grey(0.8), 8);
    }

    // White and dark versions of a mark share glyph, size and weight, so change both together.
    const Color dark = Color::grey(0.3);
    const Color white = Color::white();
    glyph("NPicPlusDis.png", 30, Glyph::Plus, kGrey, 4);
    glyph("NPicPlusWhite.png", 30, Glyph::Plus, white, 4);
    glyph("NPicMinus.png", 30, Glyph::Minus, kRed, 4);
    glyph("NPicMinusDis.png", 30, Glyph::Minus, kGrey, 4);
    glyph("NPicMinusWhite.png", 30, Glyph::Minus, white, 4);
    glyph("EPicMinus.png", 15, Glyph::Minus, kRed, 2);
    glyph("BtnRndGtR.png", 30, Glyph::RoundGo, kGrey, 2);
    glyph("CArLeft15White.png", 15, Glyph::Left, white, 2);
    glyph("CArRight15White.png", 15, Glyph::Right, white, 2);
    glyph("CArUp15White.png", 15, Glyph::Up, white, 2);
    glyph("CArDown15White.png", 15, Glyph::Down, white, 2);
    // exercisePictures also writes this picture and the next, with the same arguments; keep both
    // places in step.
    glyph("CArDown15Grey.png", 15, Glyph::Down, kGrey, 2);
    glyph("CArRight15Grey.png", 15, Glyph::Right, kGrey, 2);
    glyph("BPicGear.png", 30, Glyph::Gear, white, 3);
    glyph("BPicGearDark.png", 30, Glyph::Gear, dark, 3);
    glyph("BPicCircuit.png", 30, Glyph::Circuit, white, 3);
    glyph("TPicAdd.png", 30, Glyph::Plus, kGreen, 4);
    glyph("TPicDisclosureWhite.png", 15, Glyph::Disclosure, white, 2);
    glyph("TPicDisclosureDark.png", 15, Glyph::Disclosure, dark, 2);
    glyph("TPicReorderWhite.png", 20, Glyph::Reorder, white, 2);
    glyph("TPicReorderDark.png", 20, Glyph::Reorder, dark, 2);
    healthMark("TPicHKAct.png", true);
    healthMark("TPicHK.png", false);
}

// The mark of a value from the health store: a heart, full while the value lies in the data
// layer's recent range, faded outside it.
// The marks of an import preview's row: where the move comes from (a service's initials on its
// colour) and where it goes (this log's), 22 x 22.
void importMark(const std::string& name, const std::string& initials, const Color& fill) {
    Canvas c({22, 22});
    c.setFillColor(fill);
    c.beginPath();
    c.addRoundedRect({1, 1, 20, 20}, 4);
    c.fillPath();
    // The text box has the plate's left edge and width, so centring in it centres the initials on
    // the plate.
    c.drawText(initials, {1, 5, 20, 14}, gfx::Font::boldSystem(10), Color::white(),
               gfx::TextAlignment::Center, gfx::LineBreakMode::Clip, 1);
    save(c, name);
}

void importMarks() {
    importMark("TPicRK.png", "RK", Color::rgb255(0, 140, 200));
    importMark("TPicUA.png", "UA", Color::rgb255(40, 40, 48));
    importMark("TPicKV.png", "KV", Color::rgb255(200, 40, 50));
}

}  // namespace

// The input goes unnamed because nothing here depends on it. The two helpers share no state or
// file names, so their order is free.
void paintFixedPictures(const PaintInput&) {
    fixedSet();
    importMarks();
}

}  // namespace picgen
