// The themed sets of the four colour schemes ("g1_" to "g4_"): buttons, window backgrounds,
// the home, schedule, introduction and measurement icons.
#include <cmath>
#include <string>

#include "tools/picgen/Drawing.h"
#include "tools/picgen/Painters.h"
#include "tools/picgen/PictureFiles.h"

namespace picgen {

namespace {

// The luminance a light scheme's window background keeps at its darkest, and a dark one's at
// its lightest: text drawn straight on it (black, the schemes' header inks, white on the dark
// scheme) holds 4.5:1 everywhere.
constexpr double kLightGroundLeast = 0.32;
constexpr double kDarkGroundMost = 0.05;

void background(const std::string& name, double w, double h, const Scheme& s, int variant,
                bool dark) {
    Canvas c({w, h});
    // Light schemes: from a pale accent at the top to a deeper one at the bottom; the dark
    // scheme: from a dark accent to the pressed one, darker still.
    const Color top = dark ? mixToLuminance(s.accent, Color::black(), kDarkGroundMost)
                           : mixToLuminance(s.accent, Color::white(),
                                            kLightGroundLeast + 0.13 + 0.03 * (variant % 4));
    const Color bottom =
        dark ? mix(s.pressed, Color::black(), 0.1 * (variant % 3))
             : mixToLuminance(s.accent, Color::white(), kLightGroundLeast + 0.02 * (variant % 3));
    c.drawLinearGradient({0, 0}, {variant % 2 ? w : 0, h}, {{0, top}, {1, bottom}});
    // Soft diagonal bands so that the pictures of a scheme differ.
    c.setStrokeColor(Color::white().withAlpha(0.06));
    c.setLineWidth(18 + 6 * variant);
    for (double x = -h; x < w; x += 90 + 20 * variant) {
        c.beginPath();
        c.moveTo({x, h});
        c.lineTo({x + h, 0});
        c.strokePath();
    }
    saveJpeg(c, name);
}

// The pictures of the home screen's main buttons, in the scheme's accent.
void homeIcons(const std::string& g, const Color& ink) {
    const double n = 30, m = n / 2;
    auto start = [&](double weight) { return iconCanvas(n, ink, weight); };
    {  // favourite exercises: a star over a dumbbell bar
        auto c = start(3);
        c->moveTo({5, 24}), c->lineTo({25, 24}), c->moveTo({7, 20}), c->lineTo({7, 28});
        c->moveTo({23, 20}), c->lineTo({23, 28});
        c->strokePath();
        c->beginPath();
        fillStar(*c, m, 10, 8);
        save(*c, g + "BPicExFavs.png");
    }
    {  // favourite routines: a star over list lines
        auto c = start(2.5);
        for (double y : {20.0, 25.0}) c->moveTo({5, y}), c->lineTo({25, y});
        c->strokePath();
        c->beginPath();
        fillStar(*c, m, 9, 7.5);
        save(*c, g + "BPicWkFavs.png");
    }
    {  // body map: a figure
        auto c = start(3);
        c->addArc({m, 6}, 3.5, 0, 2 * M_PI, true);
        c->fillPath();
        c->beginPath();
        c->moveTo({m, 10}), c->lineTo({m, 20}), c->moveTo({7, 13}), c->lineTo({23, 13});
        c->moveTo({m, 20}), c->lineTo({9, 28}), c->moveTo({m, 20}), c->lineTo({21, 28});
        c->strokePath();
        save(*c, g + "BPicBodyMap.png");
    }
    {  // history: a clock
        auto c = start(2.5);
        c->addArc({m, m}, 11, 0, 2 * M_PI, true);
        c->moveTo({m, 8}), c->lineTo({m, m}), c->lineTo({21, 19});
        c->strokePath();
        save(*c, g + "BPicWkHist.png");
    }
    {  // measurements: a tape with marks
        auto c = start(2);
        c->addRect({3, 10, 24, 10});
        for (double x = 7; x < 26; x += 4)
            c->moveTo({x, 10}), c->lineTo({x, x == 15 ? 17.0 : 14.0});
        c->strokePath();
        save(*c, g + "BPicMs.png");
    }
    {  // tools: a wrench
        auto c = start(4);
        c->moveTo({8, 24}), c->lineTo({19, 13});
        c->strokePath();
        c->beginPath();
        c->setLineWidth(3);
        c->addArc({21, 10}, 5, M_PI * 0.9, M_PI * 2.6, true);
        c->strokePath();
        save(*c, g + "BPicTools.png");
    }
    {  // protein: a drop
        auto c = start(2);
        c->moveTo({m, 4});
        c->lineTo({22, 17});
        c->addArc({m, 19}, 7, -M_PI / 7, M_PI + M_PI / 7, true);
        c->closePath();
        c->fillPath();
        save(*c, g + "BPicProtein.png");
    }
}

// The info button of a schedule row (a ringed "i") and the e-mail button of its footer (an
// envelope).
void scheduleIcons(const std::string& g, const Color& ink) {
    saveRingedInfo(ink, g + "BtnInfo.png");
    {
        Canvas c({40, 30});
        c.setStrokeColor(ink);
        c.setLineWidth(2);
        c.beginPath();
        c.addRoundedRect({4, 6, 32, 20}, 2);
        c.moveTo({5, 7});
        c.lineTo({20, 18});
        c.lineTo({35, 7});
        c.strokePath();
        save(c, g + "TPicEmail.png");
    }
}

// The pictures of the home screen's introduction rows, 35 x 29: a star (favourites), a
// calendar (schedules), a play mark (starting a workout) and a list of dated rows (history).
void introIcons(const std::string& g, const Color& ink) {
    const auto start = [&ink] {
        auto c = std::make_unique<Canvas>(gfx::Size{35, 29});
        c->setStrokeColor(ink);
        c->setFillColor(ink);
        c->setLineWidth(2);
        c->beginPath();
        return c;
    };
    {
        auto c = start();
        addStarPath(*c, {17.5, 15}, 13, 13 * 0.45);
        c->fillPath();
        save(*c, g + "TPicWkFavs.png");
    }
    {
        auto c = start();
        c->addRoundedRect({5, 5, 25, 21}, 2);
        c->strokePath();
        c->fillRect({5, 5, 25, 5});
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 4; ++col)
                c->fillRect({8.0 + col * 5.5, 13.0 + row * 6, 3.5, 3.5});
        save(*c, g + "TPicSched.png");
    }
    {
        auto c = start();
        c->addArc({17.5, 14.5}, 12, 0, 2 * M_PI, true);
        c->strokePath();
        c->beginPath();
        c->moveTo({14, 8});
        c->lineTo({24, 14.5});
        c->lineTo({14, 21});
        c->closePath();
        c->fillPath();
        save(*c, g + "TPicWkStart.png");
    }
    {
        auto c = start();
        for (int row = 0; row < 3; ++row) {
            const double y = 5 + row * 8;
            c->fillRect({5, y, 5, 5});
            c->fillRect({13, y + 1.5, 17, 2});
        }
        save(*c, g + "TPicHist.png");
    }
}

// The state of an exercise in the favourites: a star, filled when the exercise is in a group,
// and a list mark, filled when a routine of the user's uses it ("NPicExFavs0.png" to 3).
void favouritesStates(const std::string& g, const Color& accent) {
    for (int n = 0; n < 4; ++n) {
        Canvas c({64, 26});
        const Color star = n & 1 ? accent : kGrey;
        c.setStrokeColor(star);
        c.setFillColor(star);
        c.setLineWidth(1.5);
        c.beginPath();
        addStarPath(c, {14, 14}, 12, 5);
        n & 1 ? c.fillPath() : c.strokePath();
        const Color list = n & 2 ? accent : kGrey;
        c.setStrokeColor(list);
        c.setLineWidth(n & 2 ? 3 : 1.5);
        for (double y : {6.0, 13.0, 20.0}) {
            c.beginPath();
            c.moveTo({38, y});
            c.lineTo({60, y});
            c.strokePath();
        }
        save(c, g + "NPicExFavs" + std::to_string(n) + ".png");
    }
}

// The measurements screen's row buttons (a chart line, a picture frame) and its e-mail button
// (an envelope), in the scheme's ink.
// The progress pictures' buttons that add a picture from the camera or from the photo album.
void progressPictureButtons(const std::string& g, const Color& ink) {
    {
        Canvas c({30, 24});
        c.setStrokeColor(ink);
        c.setLineWidth(2);
        c.strokeRect({2, 6, 26, 16});
        c.strokeRect({10, 2, 10, 4});
        c.strokeEllipse({10, 9, 10, 10});
        save(c, g + "BPicCamera.png");
    }
    {
        Canvas c({30, 24});
        c.setStrokeColor(ink);
        c.setLineWidth(2);
        c.strokeRect({6, 2, 22, 16});
        c.strokeRect({2, 6, 22, 16});
        c.beginPath();
        c.moveTo({4, 20}), c.lineTo({11, 12}), c.lineTo({16, 17}), c.lineTo({22, 11});
        c.strokePath();
        save(c, g + "BPicPictures.png");
    }
}

void measurementIcons(const std::string& g, const Color& ink) {
    {
        Canvas c({30, 22});
        c.setStrokeColor(ink);
        c.setLineWidth(2);
        c.beginPath();
        c.moveTo({3, 2});
        c.lineTo({3, 19});
        c.lineTo({27, 19});
        c.moveTo({5, 15});
        c.lineTo({11, 9});
        c.lineTo({17, 12});
        c.lineTo({25, 4});
        c.strokePath();
        save(c, g + "TBPicGraph.png");
    }
    {
        Canvas c({30, 22});
        c.setStrokeColor(ink);
        c.setFillColor(ink);
        c.setLineWidth(2);
        c.beginPath();
        c.addRoundedRect({4, 2, 22, 18}, 2);
        c.moveTo({6, 17});
        c.lineTo({12, 10});
        c.lineTo({16, 14});
        c.lineTo({19, 11});
        c.lineTo({24, 17});
        c.strokePath();
        c.fillEllipse({17, 5, 4, 4});
        save(c, g + "TBPicPics.png");
    }
    {
        Canvas c({30, 22});
        c.setStrokeColor(ink);
        c.setLineWidth(2);
        c.beginPath();
        c.addRoundedRect({3, 3, 24, 16}, 2);
        c.moveTo({4, 4});
        c.lineTo({15, 12});
        c.lineTo({26, 4});
        c.strokePath();
        save(c, g + "NPicEmail.png");
    }
}

void themedSet(int index) {
    const Scheme& s = kSchemes[index];
    const std::string g = "g" + std::to_string(index + 1) + "_";
    const Color dis = mix(s.accent, Color::grey(0.8), 0.7);
    const struct {
        const char* size;
        double height;
    } pages[] = {{"", 30}, {"Sml", 26}, {"L", 40}, {"XL", 50}};
    for (const auto& p : pages) {
        const std::string base = g + "BtnPg" + p.size;
        button(base + "Reg.png", 21, p.height, s.accent, 6);
        button(base + "Def.png", 21, p.height, kGreen, 6);
        button(base + "Down.png", 21, p.height, s.pressed, 6);
        button(base + "Dis.png", 21, p.height, dis, 6);
    }
    for (const char* part : {"", "L", "R"}) {
        const std::string base = g + "BtnMain" + part;
        button(base + ".png", 31, 44, mix(s.accent, Color::white(), 0.6), 8);
        button(base + "Down.png", 31, 44, s.accent, 8);
        button(base + "Dis.png", 31, 44, mix(s.accent, Color::grey(0.85), 0.85), 8);
    }
    button(g + "BtnBarReg.png", 21, 30, mix(s.accent, Color::white(), 0.55), 5);
    button(g + "BtnBarRegDown.png", 21, 30, s.pressed, 5);
    button(g + "BtnBarDef.png", 21, 30, kGreen, 5);
    button(g + "BtnBarDefDown.png", 21, 30, mix(kGreen, Color::black(), 0.3), 5);
    for (const char* state : {"", "Down", "Dis"}) {
        const Color base = std::string(state) == "Down"  ? s.pressed
                           : std::string(state) == "Dis" ? dis
                                                         : mix(s.accent, Color::white(), 0.55);
        Canvas c({31, 30});
        face(c, {8, 0, 23, 30}, mix(base, Color::white(), 0.25), base, 5);
        c.setFillColor(base);
        c.beginPath();
        c.moveTo({0, 15});
        c.lineTo({9, 1});
        c.lineTo({9, 29});
        c.closePath();
        c.fillPath();
        save(c, g + "BtnBarBack" + state + ".png");
    }
    button(g + "BtnSgm.png", 21, 21, mix(s.accent, Color::white(), 0.7), 5);
    button(g + "BtnSgmFwhite.png", 21, 21, Color::white(), 5);
    button(g + "BtnTblRed.png", 21, 30, kRed, 5);
    button(g + "BtnTblRedDown.png", 21, 30, mix(kRed, Color::black(), 0.3), 5);
    glyph(g + "NPicPlus.png", 30, Glyph::Plus, s.accent, 4);
    // The log screen's navigation buttons: the exercise information and the day's log page.
    glyph(g + "NPicInfo.png", 22, Glyph::Info, index == 3 ? Color::white() : s.accent, 2);
    glyph(g + "NPicTable.png", 22, Glyph::Table, index == 3 ? Color::white() : s.accent, 2);
    // The log list's button of e-mail, export and the fitness services.
    glyph(g + "NPicActions.png", 22, Glyph::Actions, index == 3 ? Color::white() : s.accent, 2);
    // The day view's e-mail button in the friend's file.
    glyph(g + "NPicEmail.png", 22, Glyph::Email, index == 3 ? Color::white() : s.accent, 2);
    // The calculators' buttons of a measurement's chart and its progress pictures.
    glyph(g + "NPicGraph.png", 22, Glyph::Graph, index == 3 ? Color::white() : s.accent, 2);
    glyph(g + "NPicPics.png", 22, Glyph::Pics, index == 3 ? Color::white() : s.accent, 2);
    homeIcons(g, index == 3 ? Color::grey(0.15) : s.accent);
    favouritesStates(g, index == 3 ? Color::rgb255(230, 190, 60) : s.accent);
    glyph(g + "CCheck15.png", 15, Glyph::Check, index == 3 ? Color::white() : s.accent, 2);
    glyph(g + "CArRight15.png", 15, Glyph::Right, index == 3 ? Color::white() : kRed, 2.5);
    scheduleIcons(g, index == 3 ? Color::white() : s.accent);
    introIcons(g, index == 3 ? Color::white() : s.accent);
    measurementIcons(g, index == 3 ? Color::white() : s.accent);
    progressPictureButtons(g, Color::white());
    const Color toolInk = index == 3 ? Color::white() : s.accent;
    const struct {
        const char* name;
        Glyph shape;
    } tools[] = {{"TPicSave.png", Glyph::Up},          {"TPicOpen.png", Glyph::Down},
                 {"TPicUsr.png", Glyph::Check},        {"TPicWeights.png", Glyph::Dumbbell},
                 {"TPicCardio.png", Glyph::Heartbeat}, {"TPicPlyo.png", Glyph::RoundGo},
                 {"TPicProt.png", Glyph::Minus},       {"TPicGlossary.png", Glyph::Reorder},
                 {"TPicSettings.png", Glyph::Gear},    {"TPicColors.png", Glyph::Disclosure}};
    for (const auto& tool : tools) glyph(g + tool.name, 30, tool.shape, toolInk, 3);
    const int counts[4] = {6, 8, 4, 8};
    for (int n = 0; n < counts[index]; ++n) {
        const std::string base = g + "Bgnd" + std::to_string(n + 1);
        background(base + ".jpg", 320, 568, s, n, index == 3);
        background(base + "-iPad.jpg", 768, 1024, s, n, index == 3);
    }
}

}  // namespace

void paintThemedSets(const PaintInput&) {
    for (int scheme = 0; scheme < 4; ++scheme) themedSet(scheme);
}

}  // namespace picgen
