// The heart-rate, GPS and timer bars' pictures: the heart, the header's help button, the GPS
// signal steps, the workout map's buttons and the top bar's timer controls.
#include <cmath>
#include <string>

#include "tools/picgen/Drawing.h"
#include "tools/picgen/Painters.h"
#include "tools/picgen/PictureFiles.h"

namespace picgen {

namespace {

// The heart of the heart-rate header and bar (red while a rate comes in, white while idle, pink
// for the watch).
void heartRatePictures() {
    const std::pair<const char*, Color> hearts[] = {{"HrRed.png", Color::rgb(0.9, 0.15, 0.15)},
                                                    {"HrWhite.png", Color::white()},
                                                    {"HrPink.png", Color::rgb(1.0, 0.6, 0.7)}};
    for (const auto& [name, colour] : hearts) {
        Canvas c({40, 40});
        c.setFillColor(colour);
        // Two lobes over a point.
        c.fillEllipse({5, 6, 16, 16});
        c.fillEllipse({19, 6, 16, 16});
        c.beginPath();
        c.moveTo({5.6, 17});
        c.lineTo({34.4, 17});
        c.lineTo({20, 34});
        c.closePath();
        c.fillPath();
        save(c, name);
    }
}

// The help button of the heart-rate and GPS header: a white ringed "i", as the strip is dark in
// every scheme.
void sensorHeaderInfoPicture() {
    saveRingedInfo(Color::grey(1, 0.85), "BtnInfo.png");
}

// The GPS signal pictures of the header, in four steps: a track on a blue tile with a dot moving
// along it while fixes come in. "BPicGPS3s.png" is also the day pages' map link.
void gpsSignalPictures() {
    for (const bool small : {true, false}) {
        const double w = small ? 57 : 100, h = small ? 24 : 30;
        const Point track[] = {{w * 0.14, h * 0.71},
                               {w * 0.32, h * 0.33},
                               {w * 0.49, h * 0.58},
                               {w * 0.67, h * 0.25},
                               {w * 0.86, h * 0.5}};
        for (int step = 1; step <= 4; ++step) {
            Canvas gps({w, h});
            gps.setFillColor(Color::rgb(0.2, 0.5, 0.9));
            gps.beginPath();
            gps.addRoundedRect({0.5, 0.5, w - 1, h - 1}, 5);
            gps.fillPath();
            gps.setStrokeColor(Color::white());
            gps.setLineWidth(2);
            gps.beginPath();
            gps.moveTo(track[0]);
            for (int i = 1; i < 5; ++i) gps.lineTo(track[i]);
            gps.strokePath();
            gps.setFillColor(Color::rgb(1, 0.85, 0.2));
            gps.beginPath();
            gps.addArc(track[step], 3, 0, 2 * M_PI, false);
            gps.fillPath();
            save(gps, "BPicGPS" + std::to_string(step) + (small ? "s" : "") + ".png");
        }
    }
}

// The workout map's altitude button (a mountain profile, black and white) and the explanation of
// its two statistics lines: the totals and the moving part, each time, speed and pace, marked by
// a clock, a gauge and a stopwatch under their columns.
void workoutMapPictures() {
    for (const auto& [name, ink] : {std::pair{"BPicAltitudeB.png", Color::grey(0.2)},
                                    std::pair{"BPicAltitudeW.png", Color::white()}}) {
        Canvas c({20, 20});
        c.setFillColor(ink);
        c.beginPath();
        c.moveTo({1, 18});
        c.lineTo({7, 6});
        c.lineTo({10, 11});
        c.lineTo({13, 3});
        c.lineTo({19, 18});
        c.closePath();
        c.fillPath();
        save(c, name);
    }
    const double w = 300, h = 112;
    Canvas c({w, h});
    c.setFillColor(Color::grey(0.08));
    c.beginPath();
    c.addRoundedRect({0, 0, w, h}, 8);
    c.fillPath();
    const gfx::Font label = gfx::Font::system(14), value = gfx::Font::boldSystem(15);
    const Color yellow = Color::rgb(1, 1, 0), white = Color::white();
    const Color paceUnit = Color::rgb(0.8, 0.8, 0.4);
    // The first line sums the whole track, the second only the time spent moving.
    const struct {
        const char* mark;
        const char* time;
        const char* speed;
        const char* pace;
    } lines[] = {{"\u03A3", "62'05\"", "9.7", "6'11\""}, {"\u25B6", "55'40\"", "10.8", "5'33\""}};
    const double columns[] = {40, 120, 205};
    for (int i = 0; i < 2; ++i) {
        const double y = 8 + 24 * i;
        c.drawText(lines[i].mark, {12, y}, label, yellow);
        c.drawText(lines[i].time, {columns[0], y}, value, white);
        c.drawText(lines[i].speed, {columns[1], y}, value, white);
        c.drawText(lines[i].pace, {columns[2], y}, value, yellow);
        c.drawText("/", {columns[2] + 42, y}, label, paceUnit);
    }
    // Brackets under the three columns, then their signs.
    c.setStrokeColor(Color::grey(0.7));
    c.setLineWidth(1.5);
    for (double x : columns) {
        c.beginPath();
        c.moveTo({x, 60});
        c.lineTo({x, 66});
        c.lineTo({x + 60, 66});
        c.lineTo({x + 60, 60});
        c.strokePath();
    }
    const Point clock{columns[0] + 30, 88}, gauge{columns[1] + 30, 96}, watch{columns[2] + 30, 88};
    c.setStrokeColor(white);
    c.setLineWidth(2);
    c.strokeEllipse({clock.x - 12, clock.y - 12, 24, 24});
    c.beginPath();
    c.moveTo({clock.x, clock.y - 8});
    c.lineTo(clock);
    c.lineTo({clock.x + 6, clock.y + 3});
    c.strokePath();
    c.beginPath();
    c.addArc(gauge, 16, M_PI, 2 * M_PI, true);
    c.strokePath();
    c.beginPath();
    c.moveTo(gauge);
    c.lineTo({gauge.x + 10, gauge.y - 11});
    c.strokePath();
    c.setStrokeColor(yellow);
    c.strokeEllipse({watch.x - 11, watch.y - 10, 22, 22});
    c.beginPath();
    c.moveTo({watch.x - 4, watch.y - 15});
    c.lineTo({watch.x + 4, watch.y - 15});
    c.moveTo({watch.x, watch.y + 1});
    c.lineTo({watch.x + 5, watch.y - 5});
    c.strokePath();
    save(c, "hlpMapStats.png");
}

// The top bar's timer controls: play and pause, the lap marker and the four volume levels.
void timerBarPictures() {
    {
        Canvas c({30, 30});
        c.setFillColor(Color::white());
        c.beginPath();
        c.moveTo({9, 6}), c.lineTo({24, 15}), c.lineTo({9, 24}), c.closePath();
        c.fillPath();
        save(c, "BPicPlay.png");
    }
    {
        Canvas c({30, 30});
        c.setFillColor(Color::white());
        c.fillRect({8, 6, 5, 18});
        c.fillRect({17, 6, 5, 18});
        save(c, "BPicPause.png");
    }
    {
        // Skip to the next lap: two triangles against a bar.
        Canvas c({30, 30});
        c.setFillColor(Color::white());
        c.beginPath();
        c.moveTo({4, 7}), c.lineTo({13, 15}), c.lineTo({4, 23}), c.closePath();
        c.moveTo({13, 7}), c.lineTo({22, 15}), c.lineTo({13, 23}), c.closePath();
        c.fillPath();
        c.fillRect({23, 7, 3, 16});
        save(c, "BPicFF.png");
    }
    {
        // A lap: a loop with its arrow.
        Canvas c({20, 20});
        c.setStrokeColor(Color::white());
        c.setFillColor(Color::white());
        c.setLineWidth(2);
        c.strokeEllipse({3, 3, 14, 14});
        c.beginPath();
        c.moveTo({14, 1}), c.lineTo({19, 4}), c.lineTo({14, 7}), c.closePath();
        c.fillPath();
        save(c, "TmLapL.png");
    }
    for (int level = 0; level <= 3; ++level) {
        Canvas c({30, 30});
        c.setFillColor(Color::white());
        c.setStrokeColor(Color::white());
        c.beginPath();
        c.moveTo({4, 11}), c.lineTo({9, 11}), c.lineTo({15, 5}), c.lineTo({15, 25});
        c.lineTo({9, 19}), c.lineTo({4, 19}), c.closePath();
        c.fillPath();
        c.setLineWidth(2);
        if (level == 0) {
            c.beginPath();
            c.moveTo({19, 11}), c.lineTo({27, 19}), c.moveTo({27, 11}), c.lineTo({19, 19});
            c.strokePath();
        }
        for (int arc = 1; arc <= level; ++arc) {
            const double x = 15 + arc * 4;
            c.beginPath();
            c.moveTo({x, 15 - arc * 3.0}), c.lineTo({x + 1.5, 15}), c.lineTo({x, 15 + arc * 3.0});
            c.strokePath();
        }
        save(c, "Volume" + std::to_string(level) + ".png");
    }
    // The timer screen's stop button: grey while more than 10 s are left, red at the end; the
    // huge pair is a stopwatch's start button (green) and its running face (red).
    button("BtnTimerBdyBig.png", 100, 56, Color::grey(0.35), 14);
    button("BtnTimerBdyBigRed.png", 100, 56, Color::rgb(0.25, 0.07, 0.07), 14);
    button("BtnTimerBdyHuge.png", 200, 200, Color::rgb(0.15, 0.55, 0.2), 40);
    button("BtnTimerBdyHugeRed.png", 200, 200, Color::rgb(0.7, 0.12, 0.1), 40);
    {
        Canvas c({30, 30});
        c.setFillColor(Color::white());
        c.beginPath();
        c.moveTo({6, 12}), c.lineTo({16, 12}), c.lineTo({16, 6}), c.lineTo({26, 15});
        c.lineTo({16, 24}), c.lineTo({16, 18}), c.lineTo({6, 18}), c.closePath();
        c.fillPath();
        save(c, "BPicArRight.png");
    }
    {
        // A circuit's rest step: the count-down face in dark ink with room around it, so that
        // it sits like an exercise picture.
        Canvas c({60, 60});
        c.setStrokeColor(Color::grey(0.2));
        c.setFillColor(Color::grey(0.2));
        c.setLineWidth(3);
        c.strokeEllipse({16, 19, 28, 28});
        c.beginPath();
        c.moveTo({30, 33}), c.lineTo({30, 24});
        c.moveTo({30, 33}), c.lineTo({37, 37});
        c.strokePath();
        c.fillRect({26, 12, 8, 5});
        save(c, "BPicTimerDarkPadded.png");
    }
}

}  // namespace

void paintSensorPictures(const PaintInput&) {
    heartRatePictures();
    sensorHeaderInfoPicture();
    gpsSignalPictures();
    workoutMapPictures();
    timerBarPictures();
}

}  // namespace picgen
