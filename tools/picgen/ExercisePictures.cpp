// The exercise library's pictures: a small picture per built-in exercise, the type stand-ins,
// the round strip's mask and border, the editor's and details' pictures, the body-map
// thumbnails, and the tiny movies of the animations and introductions.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/picgen/Drawing.h"
#include "tools/picgen/ExerciseTable.h"
#include "tools/picgen/Painters.h"
#include "tools/picgen/PictureFiles.h"

namespace picgen {

namespace {

// Small pictures (50 x 50 points at 2 pixels per point), the stand-ins of exercises without
// one, and the mask and border of the round strip of small pictures.
void exercisePictures(const std::string& tsv) {
    const auto exs = builtInExercises(tsv);
    if (exs.empty()) {
        std::cerr << "kv_picgen: no exercises in " << tsv << "\n";
        markFailed();
    }
    for (const auto& [id, type] : exs) {
        Canvas c({50, 50}, 2);
        const Color base = typeColour(type);
        c.drawLinearGradient(
            {0, 0}, {0, 50},
            {{0, mix(base, Color::white(), 0.75)}, {1, mix(base, Color::white(), 0.4)}});
        figure(c, 50, id, mix(base, Color::black(), 0.35));
        saveJpeg(c, "ex" + std::to_string(id) + "s.jpg");
    }
    const std::pair<const char*, int> standIns[] = {{"TNoPicWeights.png", 2},
                                                    {"TNoPicFlex.png", 3},
                                                    {"TNoPicCardio.png", 4},
                                                    {"TNoPicPlyo.png", 5}};
    for (const auto& [name, type] : standIns) {
        Canvas c({50, 58}, 2);
        c.setFillColor(Color::grey(0.93));
        c.fillRect({0, 4, 50, 50});
        c.translate(0, 4);
        figure(c, 50, 0, mix(typeColour(type), Color::white(), 0.45));
        save(c, name);
    }
    {  // dark where the strip shows: a pill with round ends
        Canvas c({50, 50}, 2);
        c.setFillColor(Color::black());
        c.beginPath();
        c.addRoundedRect({0, 0, 50, 50}, 24);
        c.fillPath();
        save(c, "ExsRoundStripMask.png");
    }
    {  // a thin grey rim along the pill
        Canvas c({50, 50}, 2);
        c.setStrokeColor(Color::grey(0.75));
        c.setLineWidth(1.5);
        c.beginPath();
        c.addRoundedRect({0.75, 0.75, 48.5, 48.5}, 23.5);
        c.strokePath();
        save(c, "ExsRoundStripBorder.png");
    }
    glyph("CArDown15Grey.png", 15, Glyph::Down, kGrey, 2);
    glyph("CArRight15Grey.png", 15, Glyph::Right, kGrey, 2);
}

// The exercise editor's picture page: the delete button halves and the add buttons.
void exerciseEditorPictures() {
    {
        Canvas c({23, 23});
        face(c, {0, 0, 23, 23}, Color::rgb255(230, 80, 70), kRed, 4);
        c.setStrokeColor(Color::white());
        c.setLineWidth(2);
        c.beginPath();
        c.moveTo({7, 7}), c.lineTo({16, 16}), c.moveTo({16, 7}), c.lineTo({7, 16});
        c.strokePath();
        save(c, "WPicDelPic_a.png");
    }
    button("WPicDelPic_btn.png", 40, 23, Color::grey(0.9), 4);
    // The pages ask for the screen's scale: "<name>@2x.png" on 2-pixel screens.
    auto addButton = [&](const std::string& name, double w, const Color& base, auto drawMark) {
        for (const double scale : {1.0, 2.0}) {
            Canvas c({w, 48}, scale);
            face(c, {0, 0, w, 48}, mix(base, Color::white(), 0.3), base, 8);
            drawMark(c, w);
            save(c, scale == 2 ? name.substr(0, name.size() - 4) + "@2x.png" : name);
        }
    };
    addButton("WPicCamera.png", 55, Color::grey(0.35), [](Canvas& c, double w) {
        c.setFillColor(Color::white());
        c.beginPath();
        c.addArc({w / 2, 25}, 10, 0, 2 * M_PI, true);
        c.fillPath();
    });
    addButton("WPicPictures.png", 60, kSchemes[1].accent, [](Canvas& c, double) {
        c.setStrokeColor(Color::white());
        c.setLineWidth(2);
        c.beginPath();
        c.moveTo({14, 36}), c.lineTo({26, 20}), c.lineTo({34, 30}), c.lineTo({40, 24}),
            c.lineTo({48, 36}), c.closePath();
        c.strokePath();
    });
    addButton("WMviYoutube.png", 60, kRed, [](Canvas& c, double) {
        c.setFillColor(Color::white());
        c.beginPath();
        c.moveTo({25, 15}), c.lineTo({39, 24}), c.lineTo({25, 33}), c.closePath();
        c.fillPath();
    });
}

// The body-map thumbnails "TPicBMap<page>_<slot>.jpg": a front (page 0) or back (page 1)
// outline of the body with the slot's region marked.
void bodyMapPictures() {
    // Where each slot's muscle group lies on a 37-point-high figure drawn from x 50.
    const Point regions[2][11] = {
        {{0, 4},
         {-7, 10},
         {0, 11},
         {-9, 14},
         {-4, 17},
         {-11, 19},
         {0, 16},
         {-3, 26},
         {0, 25},
         {-3, 33},
         {0, 0}},
        {{0, 9},
         {-9, 14},
         {-6, 11},
         {-3, 12},
         {-5, 15},
         {0, 18},
         {-3, 21},
         {-5, 22},
         {-2, 22},
         {-3, 27},
         {-3, 32}},
    };
    const Color ink = Color::grey(0.45), mark = Color::rgb255(220, 60, 40);
    for (int page = 0; page < 2; ++page) {
        for (int slot = 1; slot <= 11; ++slot) {
            Canvas c({140, 37}, 2);
            c.setFillColor(Color::grey(0.97));
            c.fillRect({0, 0, 140, 37});
            const double x = 70;
            c.setStrokeColor(ink);
            c.setLineWidth(1.2);
            c.setLineCap(Canvas::LineCap::Round);
            c.strokeEllipse({x - 2.5, 0.5, 5, 5});
            c.beginPath();
            c.addRoundedRect({x - 5, 6, 10, 14}, 3);
            c.moveTo({x - 5, 8}), c.lineTo({x - 10, 20});
            c.moveTo({x + 5, 8}), c.lineTo({x + 10, 20});
            c.moveTo({x - 3, 20}), c.lineTo({x - 4, 36});
            c.moveTo({x + 3, 20}), c.lineTo({x + 4, 36});
            c.strokePath();
            if (page == 1) {  // the back view: a spine line
                c.beginPath();
                c.moveTo({x, 7}), c.lineTo({x, 19});
                c.strokePath();
            }
            if (page == 0 && slot == 11) {  // the empty slot marks nothing
                saveJpeg(c, "TPicBMap0_11.jpg");
                continue;
            }
            const Point r = regions[page][slot - 1];
            c.setFillColor(mark.withAlpha(0.8));
            for (double side : {-1.0, 1.0}) {
                c.fillEllipse({x + side * r.x - 2.5, r.y - 2.5, 5, 5});
                if (r.x == 0) break;
            }
            char name[48];
            std::snprintf(name, sizeof name, "TPicBMap%d_%.2d.jpg", page, slot);
            saveJpeg(c, name);
        }
    }
}

// The exercise details page: the type and difficulty pictures of its header strip in the four
// schemes (difficulty at both scales, in English and Russian), the bullet of instructions,
// the walk and play buttons, and the two instruction pictures of every built-in exercise with
// their enlarged versions.
void exerciseDetailsPictures(const std::string& tsv) {
    const char* const types[][2] = {{"Wgt", "2"}, {"Car", "4"}, {"Plyo", "5"}, {"Flex", "3"}};
    for (int index = 0; index < 4; ++index) {
        const Scheme& s = kSchemes[index];
        const std::string g = "g" + std::to_string(index + 1) + "_";
        for (const auto& type : types) {
            Canvas c({30, 30});
            const Color base = typeColour(std::stoi(type[1]));
            c.setFillColor(mix(base, Color::white(), index == 3 ? 0.2 : 0.55));
            c.fillEllipse({1, 1, 28, 28});
            figure(c, 30, std::stoi(type[1]), mix(base, Color::black(), 0.3));
            save(c, g + "WPic" + type[0] + ".png");
        }
        // Four bars, as many filled as the level; the language's initial below them.
        for (int level = 1; level <= 4; ++level) {
            for (const char* lang : {"en", "ru"}) {
                for (const double scale : {1.0, 2.0}) {
                    Canvas c({56, 23}, scale);
                    for (int bar = 0; bar < 4; ++bar) {
                        const double h = 6 + bar * 4;
                        c.setFillColor(bar < level ? s.accent : Color::grey(0.82));
                        c.fillRect({4 + bar * 13.0, 21 - h, 10, h});
                    }
                    const std::string name = g + "Dif" + std::to_string(level) + "_" + lang;
                    save(c, name + (scale == 2 ? "@2x.png" : ".png"));
                }
            }
        }
        const Color dis = mix(s.accent, Color::grey(0.85), 0.75);
        glyph(g + "BtnLeft.png", 30, Glyph::Left, s.accent, 3.5);
        glyph(g + "BtnLeftNo.png", 30, Glyph::Left, dis, 3.5);
        glyph(g + "BtnRight.png", 30, Glyph::Right, s.accent, 3.5);
        glyph(g + "BtnRightNo.png", 30, Glyph::Right, dis, 3.5);
    }
    for (const double scale : {1.0, 2.0}) {
        Canvas c({5, 5}, scale);
        c.setFillColor(Color::rgb255(90, 146, 161));
        c.fillEllipse({0, 0, 5, 5});
        save(c, scale == 2 ? "dot5@2x.png" : "dot5.png");
    }
    button("BtnVideoSlim.png", 61, 30, Color::grey(0.93), 8);
    button("BtnVideoSlimDown.png", 61, 30, Color::grey(0.78), 8);
    // Two poses per exercise, at 140 x 100 and enlarged at 420 x 300.
    for (const auto& [id, type] : builtInExercises(tsv)) {
        for (int pic = 1; pic <= 2; ++pic) {
            for (const double zoom : {1.0, 3.0}) {
                Canvas c({140 * zoom, 100 * zoom});
                const Color base = typeColour(type);
                c.setFillColor(mix(base, Color::white(), 0.85));
                c.fillRect({0, 0, 140 * zoom, 100 * zoom});
                c.translate(20 * zoom, 0);
                figure(c, 100 * zoom, id + pic * 5, mix(base, Color::black(), 0.35));
                char name[40];
                if (zoom == 1)
                    std::snprintf(name, sizeof name, "ex%d_%d.jpg", id, pic);
                else
                    std::snprintf(name, sizeof name, "ex%d_%dx.jpg", id, pic);
                saveJpeg(c, name);
            }
        }
    }
}

// A QuickTime file of no pictures whose movie header says it lasts `seconds`: enough for the
// player, which shows a movie as its name and reads only its length.
void tinyMovie(const std::filesystem::path& file, double seconds) {
    const auto be32 = [](std::string& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
    };
    std::string movie;
    be32(movie, 20);
    movie += "ftypqt  ";
    be32(movie, 0x200);
    movie += "qt  ";
    const std::uint32_t scale = 600;
    be32(movie, 8 + 108);
    movie += "moov";
    be32(movie, 108);
    movie += "mvhd";
    be32(movie, 0);  // version and flags
    be32(movie, 0);  // created
    be32(movie, 0);  // modified
    be32(movie, scale);
    be32(movie, static_cast<std::uint32_t>(seconds * scale));
    be32(movie, 0x00010000);              // rate 1.0
    movie += std::string("\x01\x00", 2);  // volume 1.0
    movie += std::string(10, '\0');
    const std::uint32_t matrix[9] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};
    for (const auto v : matrix) be32(movie, v);
    for (int i = 0; i < 6; ++i) be32(movie, 0);  // preview, poster, selection and current time
    be32(movie, 1);                              // next track
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    if (!(out << movie)) {
        reportUnwritten(file);
    }
}

// The animations of the animated exercises ("ex<id>.mov", 4 s) and the introduction movies
// ("Intro/kvintro<n>_<lang>.mov", 12 s) in English and Russian; other languages play English.
void movies(const std::string& tsv) {
    for (const int id : animatedExercises(tsv))
        tinyMovie(outputPath("ex" + std::to_string(id) + ".mov"), 4);
    for (const int n : {11, 12, 20, 30})
        for (const char* lang : {"en", "ru"})
            tinyMovie(outputPath("Intro") / ("kvintro" + std::to_string(n) + "_" + lang + ".mov"),
                      12);
}

}  // namespace

void paintExercisePictures(const PaintInput& in) {
    exercisePictures(in.exerciseTable);
    exerciseEditorPictures();
    bodyMapPictures();
    exerciseDetailsPictures(in.exerciseTable);
    movies(in.exerciseTable);
}

}  // namespace picgen
