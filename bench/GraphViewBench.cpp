// Drawing a chart of three series of 5,000 points each, with lines and dots, must stay within
// 1.5 times the baseline: the same points drawn straight with the canvas's path and ellipse
// calls. The chart allocates nothing per point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Classes/ui/GraphView.h"
#include "Platform/graphics/Canvas.h"

namespace {

// Times the same three wavy series painted in two ways. One benchmark maps points to pixels by
// hand and issues canvas calls; the other hands the points to a chart view and asks it to draw.
// Both use a canvas of the same size and scale, and prepare their data before the timed loop.
constexpr int kPoints = 5000;
const gfx::Size kSize{600, 300};

// Series `which` swings by 10 around 50 + 20 * which, so the three cover 40 to 60, 60 to 80 and 80
// to 100.
std::vector<GraphPoint> seriesPoints(int which) {
    std::vector<GraphPoint> points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        points.push_back({60.0 * i, 50 + 20 * which + 10 * std::sin(i * 0.01 * (which + 1))});
    }
    return points;
}

void BM_ChartBaselineCanvasCalls(benchmark::State& state) {
    const std::vector<GraphPoint> series[] = {seriesPoints(0), seriesPoints(1), seriesPoints(2)};
    gfx::Canvas canvas(kSize, 2);
    const gfx::Rect chart{15, 10, kSize.width - 30, kSize.height - 35};
    const double span = 60.0 * (kPoints - 1);
    for (auto _ : state) {
        canvas.setFillColor(gfx::Color::white());
        canvas.fillRect({0, 0, kSize.width, kSize.height});
        for (const auto& points : series) {
            auto at = [&](const GraphPoint& p) {
                // Maps values 30 to 110 onto the chart's height, larger values further up: 50 lies
                // a quarter up, 275 - 265 * 0.25 = 208.75, rounded to 209.
                return gfx::Point{std::round(chart.x + p.x / span * chart.width),
                                  std::round(chart.maxY() - chart.height * (p.y - 30) / 80)};
            };
            canvas.setStrokeColor(gfx::Color::rgb(0, 0, 1));
            canvas.beginPath();
            canvas.moveTo(at(points[0]));
            for (const auto& p : points) canvas.lineTo(at(p));
            canvas.setLineWidth(2);
            canvas.strokePath();
            for (const auto& p : points) {
                const gfx::Point c = at(p);
                canvas.setFillColor(gfx::Color::rgb(0, 0, 1));
                canvas.fillEllipse({c.x - 3, c.y - 3, 6, 6});
                canvas.setFillColor(gfx::Color::white());
                canvas.fillEllipse({c.x - 1, c.y - 1, 2, 2});
            }
        }
        // Makes the compiler treat the drawn pixels as observed, so it cannot drop the drawing.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChartBaselineCanvasCalls)->Unit(benchmark::kMillisecond);

void BM_ChartDrawRect(benchmark::State& state) {
    GraphView graph({0, 0, kSize.width, kSize.height});
    graph.setData1(std::make_shared<const std::vector<GraphPoint>>(seriesPoints(0)));
    graph.setData2(std::make_shared<const std::vector<GraphPoint>>(seriesPoints(1)));
    graph.setData3(std::make_shared<const std::vector<GraphPoint>>(seriesPoints(2)));
    graph.setMinTime(0);
    graph.setMaxTime(60.0 * (kPoints - 1));
    std::vector<double> tics;
    // The points span 299,940 s, about 3.5 days, so the day marks 0 to 3 all fall inside.
    for (int day = 0; day < 4; ++day) tics.push_back(86400.0 * day);
    graph.setXLblTics(tics);
    graph.setXLblFormat("d MMM");
    graph.refresh();
    gfx::Canvas canvas(kSize, 2);
    for (auto _ : state) {
        graph.drawRect(canvas, graph.bounds());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChartDrawRect)->Unit(benchmark::kMillisecond);

}  // namespace
