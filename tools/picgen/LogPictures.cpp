// The routines', files' and exercise log's pictures: routine icons, file labels, set dialogs,
// automatic-value marks and the training-day page's marks.
#include <string>

#include "tools/picgen/Drawing.h"
#include "tools/picgen/Painters.h"
#include "tools/picgen/PictureFiles.h"

namespace picgen {

namespace {

// The routine screen's bar and header: the favourites star and the schedule calendar.
void routineIcons() {
    const auto star = [](const std::string& name, bool filled) {
        Canvas c({30, 30});
        c.setFillColor(Color::rgb255(250, 200, 40));
        c.setStrokeColor(filled ? Color::rgb255(250, 200, 40) : Color::white());
        c.setLineWidth(1.5);
        c.beginPath();
        addStarPath(c, {15, 16}, 12, 5);
        if (filled)
            c.fillPath();
        else
            c.strokePath();
        save(c, name);
    };
    glyph("BPicWDEditMore.png", 30, Glyph::Down, Color::white(), 3);
    glyph("BPicWDayMore.png", 30, Glyph::Right, Color::white(), 3);
    star("NPicWkFavs.png", true);
    star("NPicWkFavsNo.png", false);
    const auto calendar = [](const std::string& name, bool on) {
        Canvas c({40, 40});
        c.setFillColor(Color::white());
        c.fillRect({6, 8, 28, 26});
        c.setFillColor(Color::rgb255(200, 60, 50));
        c.fillRect({6, 8, 28, 7});
        c.setStrokeColor(kGrey);
        c.setLineWidth(1);
        c.strokeRect({6, 8, 28, 26});
        if (on) {
            c.setStrokeColor(kGreen);
            c.setLineWidth(3);
            c.beginPath();
            c.moveTo({12, 24}), c.lineTo({18, 30}), c.lineTo({29, 18});
            c.strokePath();
        }
        save(c, name);
    };
    calendar("BPicSchedWk.png", false);
    calendar("BPicSchedWkOn.png", true);
}

// The colour labels of user files: label 0 is an empty ring, the others filled dots.
void fileLabels() {
    const Color colours[8] = {Color::grey(0.75),           Color::rgb(0.86, 0.18, 0.16),
                              Color::rgb(0.96, 0.55, 0.1), Color::rgb(0.95, 0.82, 0.1),
                              Color::rgb(0.3, 0.72, 0.2),  Color::rgb(0.2, 0.5, 0.9),
                              Color::rgb(0.6, 0.3, 0.8),   Color::grey(0.45)};
    for (int n = 0; n < 8; ++n) {
        Canvas c({17, 17});
        c.setLineWidth(1.5);
        c.setStrokeColor(n == 0 ? colours[0] : mix(colours[n], Color::black(), 0.25));
        c.setFillColor(n == 0 ? Color::clear() : colours[n]);
        c.beginPath();
        c.addRoundedRect({1.5, 1.5, 14, 14}, 7);
        c.fillAndStrokePath();
        save(c, "SPicFileLbl" + std::to_string(n) + ".png");
    }
}

// The exercise log's set dialogs: the "no label" row of the colour picker, the set-type
// marks (warm-up, drop, to failure) and the small information button.
void setDialogPictures() {
    {
        Canvas c({40, 40});
        c.setLineWidth(2);
        c.setStrokeColor(Color::grey(0.55));
        c.strokeEllipse({6, 6, 28, 28});
        c.beginPath();
        c.moveTo({11, 29}), c.lineTo({29, 11});
        c.strokePath();
        save(c, "PPicFileLbl0.png");
    }
    const Color ink[4] = {Color::grey(0.4), Color::rgb(0.96, 0.55, 0.1), Color::rgb(0.2, 0.5, 0.9),
                          Color::rgb(0.86, 0.18, 0.16)};
    for (int n = 1; n <= 3; ++n) {
        Canvas c({24, 24});
        c.setFillColor(ink[n]);
        c.setStrokeColor(ink[n]);
        c.setLineWidth(2.5);
        c.beginPath();
        if (n == 1) {  // warm-up: a flame
            c.moveTo({12, 3}), c.lineTo({18, 14}), c.lineTo({15, 21}), c.lineTo({9, 21});
            c.lineTo({6, 14}), c.closePath();
            c.fillPath();
        } else if (n == 2) {  // drop: steps down
            c.moveTo({3, 6}), c.lineTo({9, 6}), c.lineTo({9, 12}), c.lineTo({15, 12});
            c.lineTo({15, 18}), c.lineTo({21, 18});
            c.strokePath();
        } else {  // to failure: an exclamation mark
            c.moveTo({12, 3}), c.lineTo({12, 15});
            c.strokePath();
            c.fillEllipse({10, 18, 4, 4});
        }
        save(c, "SPicWSet" + std::to_string(n) + ".png");
    }
    {
        Canvas c({22, 22});
        c.setFillColor(Color::rgb(0.2, 0.5, 0.9));
        c.fillEllipse({1, 1, 20, 20});
        c.setFillColor(Color::white());
        c.fillEllipse({9.5, 4.5, 3, 3});
        c.fillRect({9.5, 9, 3, 9});
        save(c, "SPicInfo.png");
    }
}

// The exercise log's marks of automatic values (grey: the exercise's own activity, red: a chosen
// one) and the stopwatch and count-down pictures of the picker bar.
void exLogValuePictures() {
    const std::pair<const char*, Color> marks[] = {
        {"EPicAuto.png", Color::grey(0.55)}, {"EPicAutoRed.png", Color::rgb(0.86, 0.18, 0.16)}};
    for (const auto& [name, ink] : marks) {
        Canvas c({20, 20});
        c.setStrokeColor(ink);
        c.setLineWidth(1.5);
        c.strokeEllipse({1, 1, 18, 18});
        c.setLineWidth(2);
        c.beginPath();
        c.moveTo({6, 15}), c.lineTo({10, 4}), c.lineTo({14, 15});
        c.moveTo({7.5, 11}), c.lineTo({12.5, 11});
        c.strokePath();
        save(c, name);
    }
    for (const bool stopwatch : {false, true}) {
        Canvas c({30, 30});
        c.setStrokeColor(Color::white());
        c.setFillColor(Color::white());
        c.setLineWidth(2.5);
        c.strokeEllipse({5, 7, 20, 20});
        c.beginPath();
        c.moveTo({15, 17}), c.lineTo({15, 10});
        if (!stopwatch) c.moveTo({15, 17}), c.lineTo({20, 20});
        c.strokePath();
        c.fillRect({12, 1, 6, 4});
        if (stopwatch) c.fillRect({23, 5, 4, 3});
        save(c, stopwatch ? "BPicStopwatch.png" : "BPicTimer.png");
    }
    // The navigation bar's mark of a running user timer: a bold ring with one dot per timer
    // number.
    for (int n = 1; n <= 3; ++n) {
        Canvas c({24, 24});
        c.setStrokeColor(Color::white());
        c.setFillColor(Color::white());
        c.setLineWidth(3);
        c.strokeEllipse({2, 2, 20, 20});
        const double left = 12 - n * 2.5;
        for (int d = 0; d < n; ++d) c.fillEllipse({left + d * 5, 10, 4, 4});
        save(c, "BPicTmBold" + std::to_string(n) + ".png");
    }
    // The colour strips under a set's number, colours 1 to 7.
    const Color strips[8] = {Color::white(),          Color::rgb(1, 0.4, 0.4),
                             Color::rgb(1, 0.8, 0.4), Color::rgb(1, 1, 0.4),
                             Color::rgb(0.8, 1, 0.4), Color::rgb(0.4, 0.8, 1),
                             Color::rgb(0.8, 0.4, 1), Color::grey(0.8)};
    for (int n = 1; n < 8; ++n) {
        Canvas c({35, 4});
        c.setFillColor(strips[n]);
        c.fillRect({0, 0, 35, 4});
        save(c, "PicFileLbl" + std::to_string(n) + ".png");
        // The same colour as the small strip of the exercise history table's cells.
        saveSolidGif(strips[n], 8, 5, "WPicFileLbl" + std::to_string(n) + ".gif");
    }
}

// The training-day page's marks of set kinds 1 to 3 (a warm-up diamond, a filled diamond, a
// bolt) and its track button.
void dayPagePictures() {
    const Color kinds[4] = {Color::clear(), Color::rgb(0.2, 0.4, 0.9), Color::rgb(0.86, 0.18, 0.16),
                            Color::rgb(0.86, 0.18, 0.16)};
    for (int n = 1; n <= 3; ++n) {
        Canvas c({9, 16});
        c.setFillColor(kinds[n]);
        c.setStrokeColor(kinds[n]);
        c.setLineWidth(1.2);
        c.beginPath();
        if (n == 3) {
            c.moveTo({6, 1}), c.lineTo({2, 8}), c.lineTo({5, 8}), c.lineTo({3, 15});
            c.lineTo({8, 6}), c.lineTo({5, 6}), c.closePath();
            c.fillPath();
        } else {
            c.moveTo({4.5, 1}), c.lineTo({8, 5}), c.lineTo({4.5, 9}), c.lineTo({1, 5});
            c.closePath();
            if (n == 1)
                c.strokePath();
            else
                c.fillPath();
        }
        save(c, "WPicWSet" + std::to_string(n) + ".png");
    }
}

}  // namespace

void paintLogPictures(const PaintInput&) {
    routineIcons();
    fileLabels();
    setDialogPictures();
    exLogValuePictures();
    dayPagePictures();
}

}  // namespace picgen
