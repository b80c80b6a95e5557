/*
 * Builds and updates a strip with a heart-rate half and a GPS half, each shown only when its
 * preference and device support allow it. init adds the parts once, without frames, and ends in
 * layout, which places them by the strip's width and then calls showHrState to pick the heart-rate
 * parts that suit the current state. The parts are not kept in members: each is found again by its
 * tag in the strip passed in, so the tags must be unique there. Run layout when the width or a
 * half's visibility changes, and showHrState when only the heart-rate state does.
 */
#include "Classes/sensors/HrGpsHeader.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/sensors/HrSmallGraphView.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"

namespace {

constexpr double kHdrY = 4, kHdrH = 40;
// The watch was asked to measure less than this before: the idle strip says to open its app.
constexpr double kHdrWatchAsked = 7;

template <class T>
T* hdrPart(ui::View& strip, int tag) {
    // Null when the tag is missing or belongs to a view of another class, so callers test the
    // result.
    return dynamic_cast<T*>(strip.viewWithTag(tag));
}

void hdrPlace(ui::View& strip, int tag, gfx::Rect frame, bool hidden) {
    // A strip without this part is simply left as it is.
    if (ui::View* v = strip.viewWithTag(tag)) {
        v->setFrame(frame);
        v->setHidden(hidden);
    }
}

std::shared_ptr<ui::Label> hdrStateLabel(int tag) {
    auto l = std::make_shared<ui::Label>();
    KVControlFactory::initNewLbl(*l, gfx::Color::white(), gfx::Font::boldSystem(20), tag);
    l->setNumberOfLines(2);
    l->setTextAlignment(gfx::TextAlignment::Center);
    // A one-line state shrinks to the narrow halves of a small phone rather than lose letters.
    l->setAdjustsFontSizeToFitWidth(true);
    l->setMinimumScaleFactor(0.6);
    l->setHidden(true);
    return l;
}

std::shared_ptr<ui::Button> hdrConnectButton(int tag) {
    auto b = std::make_shared<ui::Button>();
    b->setTag(tag);
    // Pushes the title to the lower part of the button, clear of the 20-high state line that
    // showHrState puts in the upper part of the same area.
    b->setTitleEdgeInsets({18, 0, 0, 0});
    KVControlFactory::buttonSetTitleColor(*b, HrGpsHeader::stateColour());
    KVControlFactory::buttonSetLineBreakMode(*b, gfx::LineBreakMode::TruncateTail);
    b->titleLabel().setAdjustsFontSizeToFitWidth(true);
    b->titleLabel().setMinimumScaleFactor(0.7);
    b->setHidden(true);
    return b;
}

std::shared_ptr<ui::Button> hdrRedCross(const KVControlFactory& factory, int tag) {
    auto b = std::make_shared<ui::Button>();
    factory.initBtnPgRed(*b);
    KVControlFactory::button(*b, "×");
    b->titleLabel().setFont(gfx::Font::system(28));
    b->setTag(tag);
    b->setHidden(true);
    return b;
}

std::shared_ptr<ui::Button> hdrImageButton(const std::string& picture, int tag) {
    auto b = std::make_shared<ui::Button>();
    const auto im = KVImages::named(picture);
    KVControlFactory::buttonSetIm(*b, im, im, im);
    b->setTag(tag);
    b->setHidden(true);
    return b;
}

}  // namespace

gfx::Color HrGpsHeader::stateColour() {
    return gfx::Color::grey(0.2);
}

gfx::Color HrGpsHeader::alertColour() {
    return gfx::Color::rgb(0.72, 0.08, 0.04);
}

void HrGpsHeader::showTwoLineState(ui::Label& state, const std::string& first,
                                   const std::string& second, const gfx::Color& secondColour) {
    // Both lines share one size, chosen between these limits so that the wider line fits.
    constexpr double kLargest = 14, kSmallest = 10;
    const auto& measurer = gfx::textMeasurer();
    const double width = state.frame().width;
    double size = kLargest;
    for (const std::string& line : {first, second}) {
        const double w = measurer.width(line, gfx::Font::system(kLargest));
        if (w > width) size = std::min(size, std::floor(kLargest * width / w * 2) / 2);
    }
    // A line twice the label's width would ask for 7 and gets 10, so it may still be too wide.
    size = std::max(size, kSmallest);
    // Measured again at the final size, because only the lower limit can leave a line too wide; a
    // third line then makes room for the wrapped rest.
    bool wraps = false;
    for (const std::string& line : {first, second})
        wraps = wraps || measurer.width(line, gfx::Font::system(size)) > width;
    const gfx::Font font = gfx::Font::system(size);
    ui::AttributedString text;
    text.runs = {{first + "\n", font, stateColour()}, {second, font, secondColour}};
    state.setAttributedText(text);
    state.setNumberOfLines(wraps ? 3 : 2);
    state.setLineBreakMode(gfx::LineBreakMode::WordWrap);
}

HrGpsHeader::Halves HrGpsHeader::halves(int width, bool hrShows, bool gpsShows) {
    Halves h;
    // At width 320 both halves get (320 - 15) / 2 = 152, starting at 5 and 165. A single half
    // would be 310 wide, is cut to 250 and is centred at 35. The cut keeps the halves from
    // stretching on wide screens.
    h.c = std::min(hrShows && gpsShows ? (width - 15) / 2 : width - 10, 250);
    h.hrX = gpsShows ? (width - (2 * h.c + 5)) / 2 : (width - h.c) / 2;
    h.gpsX = hrShows ? width / 2 + 5 : (width - h.c) / 2;
    return h;
}

bool HrGpsHeader::hrShows() const {
    return ctx_.data.prefsRef().hrMonitorOn && ctx_.sensors.btleSupportState() != 1;
}

bool HrGpsHeader::gpsShows() const {
    return ctx_.sensors.devGPS() && ctx_.data.prefsRef().gpsOn;
}

void HrGpsHeader::init(ui::View& strip) const {
    const auto& factory = ctx_.ui.controlFactory();
    // Parts added later lie above earlier ones, so each half starts with its background.
    auto hrBgnd = std::make_shared<ui::ImageView>();
    hrBgnd->setTag(HrBgnd);
    strip.addSubview(hrBgnd);
    strip.addSubview(hdrStateLabel(HrState));
    strip.addSubview(hdrConnectButton(HrConnect));
    auto graph = std::make_shared<HrSmallGraphView>(ctx_.sensors, gfx::Rect{});
    graph->setTag(HrGraph);
    strip.addSubview(graph);
    auto graphButton = std::make_shared<ui::Button>();
    graphButton->setTag(HrGraphButton);
    graphButton->setHidden(true);
    strip.addSubview(graphButton);
    strip.addSubview(hdrRedCross(factory, HrDisconnect));
    auto icon = std::make_shared<ui::ImageView>();
    icon->setTag(HrIcon);
    icon->setContentMode(ui::ContentMode::ScaleAspectFit);
    strip.addSubview(icon);
    auto hrHelp = hdrImageButton("BtnInfo.png", HrHelp);
    // The handler captures a pointer to the shell openers, not this object, so the openers have to
    // outlive the button.
    hrHelp->addTarget(hrHelp.get(), ui::TouchUpInside, [open = &ctx_.open.shell](ui::Control&) {
        open->showHelpTopic(kHrHelpTopic);
    });
    strip.addSubview(hrHelp);
    auto value = std::make_shared<ui::Label>();
    KVControlFactory::initNewLbl(*value, gfx::Color::grey(0, 0.5), gfx::Font::boldSystem(24),
                                 HrValue);
    // Three digits in every font the strip may meet.
    value->setAdjustsFontSizeToFitWidth(true);
    value->setMinimumScaleFactor(0.7);
    value->setHidden(true);
    strip.addSubview(value);

    auto gpsBgnd = std::make_shared<ui::ImageView>(ctx_.ui.theme().imBtnSgmGrey);
    gpsBgnd->setTag(GpsBgnd);
    strip.addSubview(gpsBgnd);
    auto caption = std::make_shared<ui::Label>();
    KVControlFactory::initNewLbl(*caption, stateColour(), gfx::Font::system(16), GpsCaption);
    caption->setTextAlignment(gfx::TextAlignment::Center);
    caption->setText("GPS");
    strip.addSubview(caption);
    strip.addSubview(hdrStateLabel(GpsState));
    strip.addSubview(hdrConnectButton(GpsConnect));
    strip.addSubview(hdrRedCross(factory, GpsDisconnect));
    // Created hidden, and layout gives it only a frame, so showing it is left to the code that
    // follows the GPS signal.
    strip.addSubview(hdrImageButton("BPicGPS1.png", GpsSignal));
    auto gpsHelp = hdrImageButton("BtnInfo.png", GpsHelp);
    gpsHelp->addTarget(gpsHelp.get(), ui::TouchUpInside, [open = &ctx_.open.shell](ui::Control&) {
        open->showHelpTopic(kGpsHelpTopic);
    });
    strip.addSubview(gpsHelp);
    // The parts have had no frames so far; this places them and gives the strip its first state.
    layout(strip);
}

void HrGpsHeader::layout(ui::View& strip) const {
    // Cut to whole points, as halves works with integer division.
    const int w = static_cast<int>(strip.bounds().width);
    const bool hr = hrShows(), gps = gpsShows();
    const Halves h = halves(w, hr, gps);
    const double c = h.c;
    // Two halves leave each button little room, so the short caption is used when both show.
    const std::string connect = fnd::localized(hr && gps ? "ConnectS" : "Connect");

    double x = h.hrX;
    const bool hrHidden = !hr;
    hdrPlace(strip, HrBgnd, {x, kHdrY, c, kHdrH}, hrHidden);
    hdrPlace(strip, HrIcon, {x + 5, kHdrY, 27, kHdrH}, hrHidden);
    // Leaves 35 free on each side for the icon and the help button; in a half 152 wide the text
    // gets 82.
    hdrPlace(strip, HrState, {x + 35, kHdrY, c - 70, kHdrH}, hrHidden);
    hdrPlace(strip, HrConnect, {x + 50, kHdrY, c - 100, kHdrH}, hrHidden);
    hdrPlace(strip, HrGraphButton, {x, kHdrY, c - 55, kHdrH}, hrHidden);
    // The small graph shows with its button, while a rate is monitored (laid out again when the
    // device turns).
    hdrPlace(strip, HrGraph, {x, kHdrY, c - 55, kHdrH}, hrHidden || !ctx_.sensors.hrActive());
    hdrPlace(strip, HrDisconnect, {x + c - 52, 6, 50, 36}, hrHidden);
    hdrPlace(strip, HrHelp, {x + c - 43, kHdrY, 45, kHdrH}, hrHidden);
    hdrPlace(strip, HrValue, {x + 25, 7, 60, 44}, hrHidden);
    // hdrPlace has just unhidden nearly all the parts of this half, idle and active ones alike.
    // showHrState must come after it to hide those that do not suit the state, and because it
    // reads the frames set here.
    if (hr) {
        if (auto* b = hdrPart<ui::Button>(strip, HrConnect)) KVControlFactory::button(*b, connect);
        showHrState(strip);
    }

    x = h.gpsX;
    const bool gpsHidden = !gps;
    hdrPlace(strip, GpsBgnd, {x, kHdrY, c, kHdrH}, gpsHidden);
    hdrPlace(strip, GpsCaption, {x, kHdrY, 40, kHdrH}, gpsHidden);
    hdrPlace(strip, GpsHelp, {x + c - 43, kHdrY, 45, kHdrH}, gpsHidden);
    hdrPlace(strip, GpsState, {x + 38, kHdrY, c - 72, kHdrH}, gpsHidden);
    hdrPlace(strip, GpsDisconnect, {x + c - 52, 6, 50, 36}, gpsHidden);
    hdrPlace(strip, GpsConnect, {x + 50, kHdrY, c - 100, kHdrH}, gpsHidden);
    // Only the frame is set, so a new layout does not change whether the signal picture shows.
    if (ui::View* signal = strip.viewWithTag(GpsSignal)) signal->setFrame({x + 40, 6, c - 95, 36});
    if (gps)
        if (auto* b = hdrPart<ui::Button>(strip, GpsConnect)) KVControlFactory::button(*b, connect);
}

void HrGpsHeader::showHrState(ui::View& strip) const {
    auto* bgnd = hdrPart<ui::ImageView>(strip, HrBgnd);
    auto* icon = hdrPart<ui::ImageView>(strip, HrIcon);
    auto* state = hdrPart<ui::Label>(strip, HrState);
    auto* connect = strip.viewWithTag(HrConnect);
    // A hidden half and a strip that lacks one of the needed parts are treated alike: what can be
    // found is hidden and nothing else is touched.
    if (!hrShows() || !bgnd || !icon || !state || !connect) {
        for (int tag :
             {HrBgnd, HrIcon, HrValue, HrState, HrConnect, HrGraphButton, HrDisconnect, HrHelp})
            if (ui::View* v = strip.viewWithTag(tag)) v->setHidden(true);
        return;
    }
    const bool active = ctx_.sensors.hrActive();
    // The icon is placed relative to the background, so layout must have run before.
    const gfx::Rect b = bgnd->frame();
    const auto& theme = ctx_.ui.theme();
    if (active) {
        ctx_.ui.hideActIndMsg();
        icon->setImage(KVImages::named("HrRed.png"));
        // While a rate is monitored the heart shrinks to 20 by 20 in the corner, which leaves room
        // for the number; idle, it is 27 wide and takes the full height.
        icon->setFrame({b.x + 3, b.y + 1, 20, 20});
        icon->setAlpha(0.7);
        bgnd->setImage(theme.imBtnEdt);
        connect->setHidden(true);
    } else {
        icon->setImage(KVImages::named("HrWhite.png"));
        icon->setFrame({b.x + 5, b.y, 27, 40});
        icon->setAlpha(1);
        bgnd->setImage(theme.imBtnSgmGrey);
        const std::string base = fnd::localized(gpsShows() ? "hrNotMonitoredS" : "hrNotMonitored");
        const gfx::Font font = gfx::Font::system(14);
        KVHRMonitor* monitor = ctx_.sensors.hrMonitor();
        // Without a monitor the radio counts as unknown, which leads to the plain "not monitored"
        // text below, with no reason added.
        const auto radio = monitor ? monitor->managerState() : bt::ManagerState::Unknown;
        // Only with the radio on and the monitor ready can a connection be started, so only then
        // is the connect button offered.
        const bool idleReady = monitor && radio == bt::ManagerState::PoweredOn &&
                               monitor->state() == KVHRMonitor::Ready;
        const gfx::Rect f = state->frame();
        ui::AttributedString text;
        if (idleReady) {
            const double asked = ctx_.sensors.hrAWLastStart();
            // A last start of 0 means none was asked for. One made 3 before now shows the hint to
            // open the app, one made 7 or more before does not. The time is compared only when
            // this method runs, so the hint stays until the next call.
            if (asked > 0 && fnd::mainLoop().now() - asked < kHdrWatchAsked)
                text.runs = {
                    {fnd::localized(gpsShows() ? "hrAWOpenS" : "hrAWOpen"), font, alertColour()}};
            else
                text.runs = {{base, font, stateColour()}};
            state->setNumberOfLines(1);
            state->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
            // Only the upper 20 of the strip, as the connect button's title stands below. The
            // position and width are kept from layout, so repeated calls do not shift the label.
            state->setFrame({f.x, kHdrY, f.width, 20});
            connect->setHidden(false);
        } else {
            const bool gps = gpsShows();
            std::string detail;
            if (radio == bt::ManagerState::PoweredOff)
                detail = fnd::localized(gps ? "hrPoweredOffS" : "hrPoweredOff");
            else if (radio == bt::ManagerState::Unauthorized)
                detail = fnd::localized(gps ? "hrUnauthorizedS" : "hrUnauthorized");
            // Gives back the full height, which an earlier idle state may have cut to 20.
            state->setFrame({f.x, kHdrY, f.width, kHdrH});
            connect->setHidden(true);
            // This branch leaves the attributed text empty, which makes the shared assignment
            // further down skip the label and keep the plain text set here.
            if (detail.empty()) {
                // The strip's whole height: a long message takes two lines, not a tiny font.
                // Plain text, as a label wraps only that.
                state->setFont(font);
                state->setTextColor(stateColour());
                state->setNumberOfLines(2);
                state->setLineBreakMode(gfx::LineBreakMode::WordWrap);
                state->setText(base);
            } else {
                showTwoLineState(*state, base, detail, alertColour());
                // Read back so that the shared assignment below sets this same text again instead
                // of losing it.
                text = state->attributedText();
            }
        }
        if (!text.runs.empty()) state->setAttributedText(text);
    }
    state->setHidden(active);
    // Help and disconnect overlap at the right end of the half, so one of them hides whenever the
    // other shows.
    if (ui::View* v = strip.viewWithTag(HrHelp)) v->setHidden(active);
    for (int tag : {HrValue, HrGraphButton, HrDisconnect})
        if (ui::View* v = strip.viewWithTag(tag)) v->setHidden(!active);
    // The number is raised first and the icon after it, so the icon ends on top and neither is
    // covered by the graph or its button.
    if (ui::View* v = strip.viewWithTag(HrValue)) strip.bringSubviewToFront(v);
    strip.bringSubviewToFront(icon);
}
