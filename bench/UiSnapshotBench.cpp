// Drawing a whole screen into a picture (snapshot) must stay under 20 ms for a screen of about a
// hundred views; the baseline is a blank picture of the same size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"

namespace {

// Feeds the table 40 rows that differ only by their number. It holds no state, so one instance can
// serve the table for the whole run.
class Rows : public ui::TableViewDataSource {
  public:
    int numberOfRows(ui::TableView&, int) override { return 40; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t,
                                                  const ui::IndexPath& p) override {
        auto cell = t.dequeueReusableCell("row");
        // A cell is made only when the queue has none to reuse. The accessory is set here once
        // because it is the same for each row.
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Subtitle, "row");
            cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
        }
        // Both texts are set on reused cells too, since such a cell still carries the text of the
        // row it showed before.
        cell->textLabel().setText("Bench press " + std::to_string(p.row));
        cell->detailTextLabel().setText("3 x 10 at 60 kg");
        return cell;
    }
};

// About a hundred views: labels, buttons, fields, switches, segments, pictures and a table.
std::shared_ptr<ui::Window> makeScreen(Rows& rows) {
    // The table is given the address of `rows`, so the caller must keep it alive as long as the
    // window. The code below adds 57 views directly, 48 of them in the first loop; the table's
    // cells come on top.
    auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
    window->setBackgroundColor(gfx::Color::rgb255(240, 232, 216));
    auto picture = gfx::Image::blank(24, 24);
    for (int i = 0; i < 12; ++i) {
        // Two columns of six groups, 36 points apart: i = 7 lands at x = 160, y = 40. The last row
        // starts at y = 184 and its fields end at 218, just above the switches at 220.
        double y = 4 + (i % 6) * 36, x = i < 6 ? 0 : 160;
        auto label = std::make_shared<ui::Label>(gfx::Rect{x + 4, y, 70, 30});
        label->setText("Label " + std::to_string(i));
        auto button = std::make_shared<ui::Button>(gfx::Rect{x + 76, y, 80, 30});
        button->setTitle("Button", ui::StateNormal);
        button->setBackgroundColor(gfx::Color::rgb255(32, 96, 192));
        button->layer().cornerRadius = 5;
        button->setImage(picture, ui::StateNormal);
        // Only 4 points high, to fit between the label's bottom edge and the next group.
        auto field = std::make_shared<ui::TextField>(gfx::Rect{x + 4, y + 30, 60, 4});
        field->setText("42.5");
        auto icon = std::make_shared<ui::ImageView>(picture);
        icon->setFrame({x + 140, y, 16, 16});
        for (auto v :
             std::initializer_list<std::shared_ptr<ui::View>>{label, button, field, icon}) {
            window->addSubview(v);
        }
    }
    for (int i = 0; i < 4; ++i) {
        window->addSubview(std::make_shared<ui::Switch>(gfx::Rect{4 + i * 60.0, 220, 0, 0}));
        // The segments are 76 wide at a step of 80, so the fourth runs from 244 to 320, the
        // window's right edge.
        auto seg = std::make_shared<ui::SegmentedControl>(gfx::Rect{4 + i * 80.0, 256, 76, 28},
                                                          std::vector<std::string>{"kg", "lb"});
        seg->setSelectedSegmentIndex(i % 2);
        window->addSubview(seg);
    }
    // The table takes the height that is left: 290 + 190 = 480.
    auto table = std::make_shared<ui::TableView>(gfx::Rect{0, 290, 320, 190});
    table->setDataSource(&rows);
    window->addSubview(table);
    // Layout is done before the window is handed out, which keeps this pass out of the timed loop.
    window->layoutIfNeeded();
    return window;
}

// Creating the canvas, filling it and making the image are all timed, at the window's size and
// with the same scale of 2 as the snapshot below.
void BM_BlankPicture(benchmark::State& state) {
    for (auto _ : state) {
        gfx::Canvas canvas({320, 480}, 2);
        canvas.setFillColor(gfx::Color::white());
        canvas.fillRect({0, 0, 320, 480});
        benchmark::DoNotOptimize(canvas.makeImage());
    }
}
BENCHMARK(BM_BlankPicture)->Unit(benchmark::kMillisecond);

void BM_SnapshotHundredViews(benchmark::State& state) {
    // Declared before the window so that it is destroyed after it; the table inside still points
    // here.
    Rows rows;
    auto window = makeScreen(rows);
    for (auto _ : state) benchmark::DoNotOptimize(ui::snapshot(*window, 2));
}
BENCHMARK(BM_SnapshotHundredViews)->Unit(benchmark::kMillisecond);

}  // namespace
