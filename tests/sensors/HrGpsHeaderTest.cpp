/*
 * Checks the strip that shows heart rate and GPS side by side: where its halves go, what its state
 * texts say and whether they can be read. The screen tests set the device profile, build a
 * TestScreenContext on it, let a header fill a bare view, then change the simulated radio, clock,
 * preferences or location service. Such a change is let through with settleHr() or the loop, the
 * strip is told to update, and only then are its views looked up by tag. Profile, bundle language
 * and text measurer belong to the whole process and outlive a test's context.
 */
#include "Classes/sensors/HrGpsHeader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "Classes/sensors/KVHRRecorder.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/graphics/Image.h"
#include "Platform/location/AuthorizationStatus.h"
#include "Platform/location/SimulatedLocationService.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextDrawing.h"
#include "Platform/ui/Window.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

TEST(HrGpsHeaderHalves, WidthsAndPlacesOfTheHalves) {
    // One half is at most 250 wide and centred: (1024 - 250) / 2 = 387, and 62.5 becomes 62 on a
    // width of 375. Two halves keep 8 points between them: 5 + 152 + 8 = 165 on 320, and 131 + 250
    // + 8 = 389 on 768.
    const struct {
        int width;
        bool hr, gps;
        int c, hrX, gpsX;
    } cases[] = {
        {320, true, true, 152, 5, 165},
        {1024, true, false, 250, 387, 0},
        {375, false, true, 250, 0, 62},
        {768, true, true, 250, 131, 389},
    };
    for (const auto& c : cases) {
        const auto h = HrGpsHeader::halves(c.width, c.hr, c.gps);
        EXPECT_EQ(h.c, c.c) << c.width;
        // The x of a half that is off is not compared; the 0 in its column only fills the table.
        if (c.hr) EXPECT_EQ(h.hrX, c.hrX) << c.width;
        if (c.gps) EXPECT_EQ(h.gpsX, c.gpsX) << c.width;
    }
}

// Holds a context and an empty strip for the tests of a heart-rate half. GPS is not switched on
// here, so a lone half is what these tests see.
class HrGpsHeaderTest : public ::testing::Test {
  protected:
    // The inner parentheses make a comma expression: the profile is set first and the bundle
    // directory is what the context receives. The context is thus built on the 375-point phone,
    // while the strip gets a width of 320, and it is the strip's width that the frames checked
    // below follow.
    HrGpsHeaderTest()
        : ctx((ui::Device::setProfile(ui::DeviceProfile::phone375x667()), KV_BUNDLE_DIR)) {
        ctx.prefs.hrMonitorOn = true;
        strip->setFrame({0, 0, 320, 48});
    }
    // The cast is dereferenced unchecked, so call this, like shown(), only once header.init() has
    // filled the strip.
    ui::Label& state() {
        return *dynamic_cast<ui::Label*>(strip->viewWithTag(HrGpsHeader::HrState));
    }
    bool shown(int tag) { return !strip->viewWithTag(tag)->isHidden(); }
    // Joins the runs with nothing between them; the line break of a two-line state is part of the
    // runs' own text.
    std::string stateText() {
        std::string out;
        for (const auto& run : state().attributedText().runs) out += run.text;
        return out;
    }

    // Outlives the header of each test, which is a local of the test body built from this context.
    kvtest::TestScreenContext ctx;
    std::shared_ptr<ui::View> strip = std::make_shared<ui::View>();
};

TEST_F(HrGpsHeaderTest, TheStateTextFollowsTheRadioAndTheWatch) {
    // The radio is off before Bluetooth is probed, so the header's first state is already the one
    // with a second line giving the reason.
    ctx.radio().setState(bt::ManagerState::PoweredOff);
    ctx.probeBluetooth();
    HrGpsHeader header(ctx.context());
    header.init(*strip);
    ctx.settleHr();
    header.showHrState(*strip);
    const std::string base = fnd::localized("hrNotMonitored");
    EXPECT_EQ(stateText(), base + "\n" + fnd::localized("hrPoweredOff"));
    // The label grows with its text: 40 points for two lines here, 20 for the single line once the
    // radio is on.
    EXPECT_EQ(state().numberOfLines(), 2);
    EXPECT_EQ(state().frame().height, 40);
    EXPECT_FALSE(shown(HrGpsHeader::HrConnect));
    EXPECT_TRUE(shown(HrGpsHeader::HrHelp));
    EXPECT_FALSE(shown(HrGpsHeader::HrDisconnect));

    ctx.radio().setState(bt::ManagerState::PoweredOn);
    ctx.settleHr();
    header.showHrState(*strip);
    EXPECT_EQ(stateText(), base);
    EXPECT_EQ(state().numberOfLines(), 1);
    EXPECT_EQ(state().frame().height, 20);
    EXPECT_TRUE(shown(HrGpsHeader::HrConnect));

    // The watch's prompt is shown for a limited time after this start. At 6 s it still stands; at
    // 6 + 2 = 8 s the ordinary text is back. The clock alone does not redraw anything here, so
    // showHrState() is called after each step.
    ctx.hrRecorder().hrAWLastStart = ctx.clock().now();
    ctx.clock().advance(6);
    header.showHrState(*strip);
    EXPECT_EQ(stateText(), fnd::localized("hrAWOpen"));
    ctx.clock().advance(2);
    header.showHrState(*strip);
    EXPECT_EQ(stateText(), base);
}

TEST_F(HrGpsHeaderTest, ARateShowsTheValueGraphAndDisconnect) {
    ctx.probeBluetooth();
    HrGpsHeader header(ctx.context());
    header.init(*strip);
    // The sample carries the clock's present time, so it counts as a current rate, and the value
    // with its graph button takes the place of the state text and the connect button.
    ctx.hrAddValues({HrValue(ctx.clock().now(), 130)});
    ctx.settleHr();
    header.showHrState(*strip);
    EXPECT_FALSE(shown(HrGpsHeader::HrState));
    EXPECT_FALSE(shown(HrGpsHeader::HrConnect));
    EXPECT_TRUE(shown(HrGpsHeader::HrValue));
    EXPECT_TRUE(shown(HrGpsHeader::HrGraphButton));
    EXPECT_TRUE(shown(HrGpsHeader::HrDisconnect));
    // Heart rate alone on 320 points: the half is 250 wide, centred.
    EXPECT_EQ(strip->viewWithTag(HrGpsHeader::HrBgnd)->frame(), gfx::Rect(35, 4, 250, 40));
    // The button ends at 233 + 50 = 283, two points inside the half's right edge at 35 + 250 =
    // 285.
    EXPECT_EQ(strip->viewWithTag(HrGpsHeader::HrDisconnect)->frame(), gfx::Rect(233, 6, 50, 36));
    EXPECT_TRUE(strip->viewWithTag(HrGpsHeader::GpsBgnd)->isHidden());

    // The monitor option off: the heart-rate half goes.
    ctx.prefs.hrMonitorOn = false;
    // The preference is read again by layout(), so a header already on screen drops its half
    // without a new init().
    header.layout(*strip);
    EXPECT_FALSE(shown(HrGpsHeader::HrBgnd));
    EXPECT_FALSE(shown(HrGpsHeader::HrValue));
}

// The contrast of a text's colour, laid over an opaque ground, with that ground (1 to 21).
double hdrContrast(const gfx::Color& text, const gfx::Color& ground) {
    auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    auto luminance = [&](double r, double g, double b) {
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const double a = text.alpha;
    // The colours are mixed as stored and only then made linear; mixing the luminances instead
    // would give another result for translucent text.
    const double shown =
        luminance(text.red * a + ground.red * (1 - a), text.green * a + ground.green * (1 - a),
                  text.blue * a + ground.blue * (1 - a));
    const double behind = luminance(ground.red, ground.green, ground.blue);
    // Larger over smaller, so light text on dark and dark text on light are measured alike and the
    // result is never below 1.
    return (std::max(shown, behind) + 0.05) / (std::min(shown, behind) + 0.05);
}

// Every state the strip can say, in every colour scheme: its texts read on the halves' grey.
class HrGpsHeaderLooksTest : public ::testing::TestWithParam<int> {};

// The test's parameter is the index of the colour scheme, handed to the context before the header
// draws anything. Both halves are switched on, as each has its own texts and its own background.
TEST_P(HrGpsHeaderLooksTest, StateTextsReadOnTheirGround) {
    ui::Device::setProfile(ui::DeviceProfile::phone375x667());
    kvtest::TestScreenContext::Options options;
    options.scheme = GetParam();
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR, options);
    ctx.prefs.hrMonitorOn = true;
    ctx.gps = true;
    ctx.prefs.gpsOn = true;
    auto strip = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 48});
    ctx.radio().setState(bt::ManagerState::PoweredOff);
    ctx.probeBluetooth();
    HrGpsHeader header(ctx.context());
    header.init(*strip);
    ctx.settleHr();
    // Takes the middle pixel of the half's background image as the colour behind the text. Without
    // an image it answers black, and the contrast is then measured against that.
    auto ground = [&](int tag) {
        auto* bgnd = dynamic_cast<ui::ImageView*>(strip->viewWithTag(tag));
        const auto image = bgnd ? bgnd->image() : nullptr;
        return image ? image->pixel(image->pixelWidth() / 2, image->pixelHeight() / 2)
                     : gfx::Color::black();
    };
    // An ASSERT inside this lambda leaves only the lambda, not the test, so the later states are
    // still tried. It also means that the lambda must return void.
    auto expectReadable = [&](int stateTag, int connectTag, int bgndTag, const std::string& what) {
        const gfx::Color behind = ground(bgndTag);
        auto* state = dynamic_cast<ui::Label*>(strip->viewWithTag(stateTag));
        ASSERT_TRUE(state);
        for (const auto& run : state->attributedText().runs) {
            // The run's colour is dereferenced on the next line, so a run without one has to stop
            // the check here.
            ASSERT_TRUE(run.color) << what;
            EXPECT_GE(hdrContrast(*run.color, behind), 3.0) << what << ": " << run.text;
        }
        auto* connect = dynamic_cast<ui::Button*>(strip->viewWithTag(connectTag));
        // A hidden connect button is passed over, since its title is not on screen.
        if (connect && !connect->isHidden())
            EXPECT_GE(hdrContrast(connect->titleColor(ui::StateNormal), behind), 3.0) << what;
    };
    // Heart rate: Bluetooth off, then on and idle, then the watch asked to measure.
    header.showHrState(*strip);
    expectReadable(HrGpsHeader::HrState, HrGpsHeader::HrConnect, HrGpsHeader::HrBgnd, "radio off");
    ctx.radio().setState(bt::ManagerState::PoweredOn);
    ctx.settleHr();
    header.showHrState(*strip);
    expectReadable(HrGpsHeader::HrState, HrGpsHeader::HrConnect, HrGpsHeader::HrBgnd, "idle");
    ctx.hrRecorder().hrAWLastStart = ctx.clock().now();
    header.showHrState(*strip);
    expectReadable(HrGpsHeader::HrState, HrGpsHeader::HrConnect, HrGpsHeader::HrBgnd, "watch");

    // GPS: idle, refused, location services off; its caption too.
    const std::pair<std::function<void()>, std::string> gpsStates[] = {
        {[] {}, "GPS idle"},
        {[&] { ctx.locationService.setStatus(loc::AuthorizationStatus::Denied); }, "refused"},
        {[&] { ctx.locationService.setServicesEnabled(false); }, "services off"}};
    for (const auto& [make, what] : gpsStates) {
        make();
        // Each state is met by a new connection, undone at the end of the round. The loop runs
        // until idle in between, so that what the connection set going is done before the state is
        // written into the strip.
        ctx.gpsConnect();
        ctx.loop().runUntilIdle();
        ctx.gpsShowStateInView(*strip);
        expectReadable(HrGpsHeader::GpsState, HrGpsHeader::GpsConnect, HrGpsHeader::GpsBgnd, what);
        auto* caption = dynamic_cast<ui::Label*>(strip->viewWithTag(HrGpsHeader::GpsCaption));
        EXPECT_GE(hdrContrast(caption->textColor(), ground(HrGpsHeader::GpsBgnd)), 3.0) << what;
        ctx.gpsDisconnect();
    }
    // The profile is global, so the 375-point phone set above would otherwise remain for whatever
    // test runs next.
    ui::Device::setProfile(ui::DeviceProfile::phone320x480());
}

INSTANTIATE_TEST_SUITE_P(Schemes, HrGpsHeaderLooksTest, ::testing::Values(0, 1, 2, 3));

// The states of two lines in the halves of the 375-point phone, measured as the program draws
// them: in every language each is read whole.
TEST(HrGpsHeaderTexts, TwoLineStatesAreReadWholeInEveryLanguage) {
    ui::Device::setProfile(ui::DeviceProfile::phone375x667());
    {
        // The context lives in a block of its own, so it is gone before the profile changes at the
        // end.
        kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
        // Static because setTextMeasurer() is given its address: a plain local would leave a
        // dangling pointer after this block.
        static gfx::CairoTextMeasurer cairo;
        gfx::setTextMeasurer(&cairo);
        fnd::Bundle& bundle = fnd::Bundle::main();
        // The bundle is the shared main one; its language is kept here and put back after the
        // loop.
        const std::string saved = bundle.language();
        ctx.prefs.hrMonitorOn = true;
        ctx.gps = true;
        ctx.prefs.gpsOn = true;
        auto strip = std::make_shared<ui::View>(gfx::Rect{0, 100, 375, 48});
        strip->setBackgroundColor(gfx::Color::grey(0, 0.8));
        ctx.window().addSubview(strip);
        // Radio off gives the heart-rate half its two-line text; the refused or switched-off
        // location service does the same for the GPS half.
        ctx.radio().setState(bt::ManagerState::PoweredOff);
        ctx.probeBluetooth();
        HrGpsHeader header(ctx.context());
        header.init(*strip);
        ctx.settleHr();
        for (const std::string lang : {"en", "de", "fr", "es", "ru", "ja"}) {
            ASSERT_TRUE(bundle.setLanguage(lang));
            // The status is Denied in both rounds; only the services switch differs, and with the
            // services off it is that state which is expected.
            for (const bool servicesOn : {true, false}) {
                SCOPED_TRACE(lang + (servicesOn ? ", refused" : ", services off"));
                ctx.locationService.setStatus(loc::AuthorizationStatus::Denied);
                ctx.locationService.setServicesEnabled(servicesOn);
                ctx.loop().runUntilIdle();
                // Both halves are brought up to date after the language and the location state
                // have changed, since the labels are measured as they stand.
                header.layout(*strip);
                ctx.gpsShowStateInView(*strip);
                for (int tag : {HrGpsHeader::HrState, HrGpsHeader::GpsState}) {
                    auto* state = dynamic_cast<ui::Label*>(strip->viewWithTag(tag));
                    ASSERT_TRUE(state);
                    // Each line, wrapped where it must be, within the label's width: all of
                    // them within its height.
                    ui::TextStyle style;
                    style.lines = 0;
                    style.lineBreak = gfx::LineBreakMode::WordWrap;
                    const auto& runs = state->attributedText().runs;
                    // One run for each line is what the sum below relies on, and the failure
                    // message reads runs[1].
                    ASSERT_EQ(runs.size(), 2u);
                    double height = 0;
                    for (const auto& run : runs) {
                        style.font = *run.font;
                        // Cuts the run at its line break, so that the break does not add an empty
                        // line to the height. Where there is none, find() gives npos and substr()
                        // keeps the whole run.
                        const std::string line = run.text.substr(0, run.text.find('\n'));
                        height += ui::measureText(line, style, state->frame().width).height;
                    }
                    // One point of slack: a label 40 high accepts lines that add up to 41.
                    EXPECT_LE(height, state->frame().height + 1) << runs[1].text;
                }
            }
        }
        bundle.setLanguage(saved);
        strip->removeFromSuperview();
    }
    ui::Device::setProfile(ui::DeviceProfile::phone320x480());
}

// The watch's prompt beside the GPS half on the 320-point phone, measured as the program draws
// it: in every language it fits its label at a readable size.
TEST(HrGpsHeaderTexts, TheWatchPromptBesideTheGpsIsReadableInEveryLanguage) {
    ui::Device::setProfile(ui::DeviceProfile::phone320x480());
    {
        kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
        static gfx::CairoTextMeasurer cairo;
        gfx::setTextMeasurer(&cairo);
        fnd::Bundle& bundle = fnd::Bundle::main();
        const std::string saved = bundle.language();
        ctx.prefs.hrMonitorOn = true;
        ctx.gps = true;
        ctx.prefs.gpsOn = true;
        auto strip = std::make_shared<ui::View>(gfx::Rect{0, 100, 320, 48});
        ctx.window().addSubview(strip);
        // With the radio on there is no reason line, so the prompt stands alone as a single run.
        ctx.radio().setState(bt::ManagerState::PoweredOn);
        ctx.probeBluetooth();
        HrGpsHeader header(ctx.context());
        header.init(*strip);
        ctx.settleHr();
        for (const std::string lang : {"en", "de", "fr", "es", "ru", "ja"}) {
            ASSERT_TRUE(bundle.setLanguage(lang));
            header.layout(*strip);
            // Started anew for each language, so the prompt's short time cannot run out during the
            // loop.
            ctx.hrRecorder().hrAWLastStart = ctx.clock().now();
            header.showHrState(*strip);
            auto* state = dynamic_cast<ui::Label*>(strip->viewWithTag(HrGpsHeader::HrState));
            ASSERT_TRUE(state);
            const auto& runs = state->attributedText().runs;
            ASSERT_EQ(runs.size(), 1u);
            // Shrunk as far as its label allows it, the prompt is whole at 9 points or more.
            const double least = runs[0].font->size * state->minimumScaleFactor();
            // Text width is taken to grow in step with font size. A 12-point prompt 120 wide in a
            // label of 100 gives 12 * 100 / 120 = 10 points, which passes the limit of 9.
            const double fitting = runs[0].font->size * state->frame().width /
                                   cairo.width(runs[0].text, *runs[0].font);
            // A short prompt gives a fitting size above the font's own and is held at that; a very
            // long one is held at the smallest size the label allows. std::clamp needs least <=
            // size, so the label's scale factor must not exceed 1.
            const double size = std::clamp(fitting, least, runs[0].font->size);
            EXPECT_GE(size, 9) << lang << ": " << runs[0].text;
            // Needed beside the size check: when the size was held at the least one, the prompt
            // may be large enough to read and still too wide for its label.
            EXPECT_LE(cairo.width(runs[0].text, runs[0].font->withSize(size)),
                      state->frame().width + 0.5)
                << lang << ": " << runs[0].text;
        }
        bundle.setLanguage(saved);
        strip->removeFromSuperview();
    }
    ui::Device::setProfile(ui::DeviceProfile::phone320x480());
}

}  // namespace
