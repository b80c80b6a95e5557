// The display shows the running window in a browser as the program's own picture of it. An idle
// program must cost it next to nothing: the window is drawn only after the main loop ran work.
// Measured here: an idle turn of the loop (what the display costs while nothing happens),
// publishing an unchanged window (drawing it and its tree, nothing encoded or sent) and
// publishing an opaque window, as the program's screens are, with one changed label (the
// changed part encoded as PNG), on the phone and the tablet; and what a person pays for a tap
// on the tablet that opens a screen seen before (Routines from home): from the input to what
// the page waits for (the tree, and the picture's bytes only where the page's browser lacks
// them), beside the same tap with no picture drawn.
#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>

#include "Classes/shell/MyNavigationController.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/Display.h"
#include "Platform/ui/display/DisplayInput.h"
#include "Platform/ui/display/DisplayPublication.h"
#include "Platform/ui/display/ViewTreeWriter.h"
#include "Platform/ui/display/WindowPicture.h"
#include "bench/TenYearApp.h"

namespace {

// Paints itself, as charts and the home screen's backgrounds do.
class Chart : public ui::View {
  public:
    using View::View;
    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override {
        canvas.setStrokeColor(gfx::Color::rgb(0.2, 0.4, 0.8));
        canvas.setLineWidth(2);
        canvas.beginPath();
        canvas.moveTo({0, rect.height});
        for (int i = 1; i <= 20; ++i)
            canvas.lineTo({rect.width * i / 20, rect.height * (0.5 + 0.4 * ((i * 7) % 5 - 2) / 2)});
        canvas.strokePath();
    }
};

// A home-screen-like window on a manual loop, shown by a started display.
class Shown {
  public:
    explicit Shown(bool tablet = false) : loop_(clock_) {
        fnd::setMainLoop(&loop_);
        window_ = std::make_shared<ui::Window>(tablet ? gfx::Rect{0, 0, 768, 1024}
                                                      : gfx::Rect{0, 0, 375, 667});
        window_->setBackgroundColor(gfx::Color::white());
        for (int i = 0; i < 16; ++i) {
            auto button = std::make_shared<ui::Button>(gfx::Rect{10, 60 + i * 36.0, 170, 32});
            button->setTitle("Screen " + std::to_string(i), ui::StateNormal);
            button->layer().cornerRadius = 6;
            window_->addSubview(button);
            auto caption = std::make_shared<ui::Label>(gfx::Rect{190, 60 + i * 36.0, 170, 32});
            caption->setText("Last: 3 x 10 at 60 kg");
            window_->addSubview(caption);
        }
        label_ = std::make_shared<ui::Label>(gfx::Rect{10, 20, 300, 30});
        window_->addSubview(label_);
        window_->addSubview(std::make_shared<Chart>(gfx::Rect{10, 640, 355, 20}));
        window_->makeKeyAndVisible();
        display_.start(0, KV_BUNDLE_DIR "/display");
        loop_.runUntilIdle();
    }
    ~Shown() {
        display_.stop();
        ui::Application::shared().reset();
        fnd::setMainLoop(nullptr);
    }

    fnd::ManualRunLoop& loop() { return loop_; }
    ui::Display& display() { return display_; }
    ui::Label& label() { return *label_; }

  private:
    fnd::ManualClock clock_;
    fnd::ManualRunLoop loop_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::Label> label_;
    ui::Display display_;
};

void BM_DisplayIdleTurn(benchmark::State& state) {
    Shown shown;
    for (auto _ : state) shown.loop().advance(0.1);
    state.counters["writes"] = static_cast<double>(shown.display().writes());
}
BENCHMARK(BM_DisplayIdleTurn)->Unit(benchmark::kMicrosecond);

// Argument 0: the 375-point phone; 1: the tablet.
void BM_DisplayPublishUnchanged(benchmark::State& state) {
    Shown shown(state.range(0) == 1);
    for (auto _ : state) shown.display().publish();
}
BENCHMARK(BM_DisplayPublishUnchanged)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DisplayPublishChanged(benchmark::State& state) {
    Shown shown(state.range(0) == 1);
    int n = 0;
    for (auto _ : state) {
        shown.label().setText("Timer " + std::to_string(++n));
        shown.display().publish();
    }
}
BENCHMARK(BM_DisplayPublishChanged)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The home screen of the ten-year file on the tablet, where each timed tap lands on Routines and
// the screen is left again untimed.
class TabletHome {
  public:
    TabletHome() : app_("display_tap", ui::DeviceProfile::tablet768x1024()) {
        app_.loop().advance(1);
        button_ = find(*app_.app().window(), "btnWkBrowse");
    }

    ui::Window& window() { return *app_.app().window(); }
    bool ready() const { return button_ != nullptr; }
    // Taps Routines as the display plays a tap and runs the loop until the screen is shown.
    void tapRoutines() {
        const gfx::Point p = button_->convertPointTo(button_->bounds().center(), nullptr);
        ui::DisplayInput::apply({{"type", "tap"}, {"x", p.x}, {"y", p.y}}, window(), writer_);
        app_.loop().advance(1);
    }
    void backHome() {
        app_.app().navController()->popToRootViewController(false);
        app_.loop().advance(1);
    }
    ui::ViewTreeWriter& writer() { return writer_; }

  private:
    static ui::View* find(ui::View& view, const std::string& name) {
        if (view.identifier() == name) return &view;
        for (const auto& sub : view.subviews()) {
            if (auto* found = find(*sub, name)) return found;
        }
        return nullptr;
    }

    TenYearApp app_;
    ui::View* button_ = nullptr;
    ui::ViewTreeWriter writer_;
};

void BM_DisplayTapOpensRoutinesTablet(benchmark::State& state) {
    TabletHome home;
    if (!home.ready()) {
        state.SkipWithError("the home screen shows no Routines button");
        return;
    }
    ui::WindowPicture picture;
    ui::DisplayPublication publication;
    // The pictures the page's browser holds: it asks only for those it lacks, and the tap waits
    // only for what it asks for.
    std::set<std::string> held;
    const auto show = [&]() -> std::shared_ptr<const std::string> {
        const auto& frame = picture.draw(home.window());
        publication.publish(home.writer().write(home.window()).dump(), frame);
        // The page asks for the whole picture when no patches came, else for each picture of
        // the patches it lacks.
        std::shared_ptr<const std::string> bytes;
        if (frame.base.empty()) {
            if (held.insert(frame.key).second) bytes = publication.image(frame.key);
        } else {
            for (const auto& patch : frame.patches)
                if (held.insert(patch.key).second) bytes = publication.image(patch.key);
        }
        return bytes;
    };
    show();
    for (auto _ : state) {
        home.tapRoutines();
        auto bytes = show();
        benchmark::DoNotOptimize(bytes);
        state.PauseTiming();
        home.backHome();
        show();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DisplayTapOpensRoutinesTablet)->Unit(benchmark::kMillisecond);

// Baseline: the same tap and screen with nothing drawn for the display.
void BM_DisplayTapOpensRoutinesTabletBaseline(benchmark::State& state) {
    TabletHome home;
    if (!home.ready()) {
        state.SkipWithError("the home screen shows no Routines button");
        return;
    }
    for (auto _ : state) {
        home.tapRoutines();
        home.window().layoutIfNeeded();
        state.PauseTiming();
        home.backHome();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DisplayTapOpensRoutinesTabletBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
