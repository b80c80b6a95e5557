/*
 * Fills the GPS views of a header from the session's state, looking them up by tag on each call
 * and skipping those it does not find. gpsShowStateInView() decides which views show and explains
 * why nothing is recorded; gpsShowValsInView() writes the speed and steps the signal picture. Both
 * write the caption: while GPS is active the first changes only its colour and leaves the text to
 * the second. The picture's step is the only state kept between calls.
 */
#include "Classes/sensors/KVGpsHeader.h"

#include <string>

#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/sensors/HrGpsHeader.h"
#include "Classes/sensors/KVGpsSession.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/AttributedString.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/View.h"

namespace {

constexpr double kGpsFreshSeconds = 5;
constexpr double kGpsMetersPerMile = 1609.343989;

// Null both when no view has the tag and when the view is of another type, so callers test the
// result before use.
template <class T>
T* gpsPart(ui::View& view, int tag) {
    return dynamic_cast<T*>(view.viewWithTag(tag));
}

void gpsHide(ui::View* v, bool hidden) {
    if (v) v->setHidden(hidden);
}

}  // namespace

// A fix at 100.0 is fresh at 104.9 and no longer at 105.0. `now` must come from the same clock as
// the fix times.
bool KVGpsHeader::fresh(const KVGpsSession& gps, double now) {
    const auto& last = gps.gpsLocLast();
    return gps.gpsActive() && last && now - last->time < kGpsFreshSeconds;
}

void KVGpsHeader::gpsShowStateInView(ui::View& view, const KVGpsSession& gps, const KVTheme& theme,
                                     const Facts& facts) const {
    auto* bgnd = gpsPart<ui::ImageView>(view, kBgnd);
    auto* caption = gpsPart<ui::Label>(view, kCaption);
    auto* state = gpsPart<ui::Label>(view, kState);
    ui::View* connect = view.viewWithTag(kConnect);
    ui::View* signal = view.viewWithTag(kSignal);
    ui::View* disconnect = view.viewWithTag(kDisconnect);
    ui::View* info = view.viewWithTag(kInfo);
    if (!facts.offered) {
        // The casts give the list one element type, which the braces need to be deduced.
        for (ui::View* v : {static_cast<ui::View*>(bgnd), static_cast<ui::View*>(caption),
                            static_cast<ui::View*>(state), connect, signal, disconnect, info})
            gpsHide(v, true);
        return;
    }
    const bool active = gps.gpsActive();
    const bool canMonitor = gps.canMonitor();
    if (active) {
        if (bgnd) bgnd->setImage(theme.imBtnEdt);
        if (caption) caption->setTextColor(gfx::Color::grey(0.4));
    } else {
        if (bgnd) bgnd->setImage(theme.imBtnSgmGrey);
        if (caption) {
            caption->setTextColor(HrGpsHeader::stateColour());
            caption->setText("GPS");
        }
        // The short texts are separate keys with an "S" at the end, such as "gpsNotMonitoredS", so
        // each state text needs both keys in the string table.
        const std::string suffix = facts.shortTexts ? "S" : "";
        const std::string first = fnd::localized("gpsNotMonitored" + suffix);
        const gfx::Color dim = HrGpsHeader::stateColour();
        if (state && canMonitor) {
            ui::AttributedString text;
            text.runs.push_back({first, gfx::Font::system(14), dim});
            state->setAttributedText(text);
            state->setNumberOfLines(1);
            state->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
        } else if (state) {
            // Services on: the permission is refused; else services are off.
            const bool enabled = gps.servicesEnabled();
            const std::string second =
                fnd::localized((enabled ? "gpsUnauthorized" : "gpsPoweredOff") + suffix);
            const gfx::Color secondColor = enabled ? dim : HrGpsHeader::alertColour();
            HrGpsHeader::showTwoLineState(*state, first, second, secondColor);
        }
    }
    // While active only disconnect shows of these three; when idle, help shows, joined by connect
    // if monitoring is possible. Connect and disconnect thus never show together.
    gpsHide(connect, active || !canMonitor);
    gpsHide(disconnect, !active);
    gpsHide(info, active);
    gpsHide(signal, !fresh(gps, facts.now));
    if (state) {
        gfx::Rect f = state->frame();
        // Without permission or services the state has two lines and needs the double height.
        f.height = canMonitor ? 20 : 40;
        state->setFrame(f);
        state->setHidden(active);
    }
}

void KVGpsHeader::gpsShowValsInView(ui::View& view, const KVGpsSession& gps, const GpsCombo* live,
                                    int units, double now) {
    auto* caption = gpsPart<ui::Label>(view, kCaption);
    const auto& last = gps.gpsLocLast();
    if (!gps.gpsActive() || !last) {
        if (caption) {
            caption->setText("GPS");
            caption->setNumberOfLines(1);
        }
        return;
    }
    // The live track's speed replaces the fix's own once the track has two points.
    double speed = last->speed;
    if (live && live->agr().count() >= 2) speed = live->agr().lastSpd();
    const bool metric = units == 1;
    // Speeds come in metres per second: 5 becomes 18 km/h, or about 11.2 mi/h.
    const double value = metric ? speed * 3.6 : speed * 3600 / kGpsMetersPerMile;
    if (caption) {
        ui::AttributedString text;
        text.runs.push_back(
            {WsUtils::fixedToLocalizedStr(value, 1) + "\n", gfx::Font::system(17), std::nullopt});
        text.runs.push_back(
            {fnd::localized(metric ? "km_h" : "mi_h"), gfx::Font::system(12), std::nullopt});
        caption->setAttributedText(text);
        caption->setNumberOfLines(2);
    }
    if (!fresh(gps, now)) return;
    // Steps 1, 2, 3, 4 and back to 1. The return above holds the step while no fresh fix comes, so
    // a moving picture means that fixes are arriving.
    picNum_ = picNum_ >= 4 ? 1 : picNum_ + 1;
    if (auto* signal = gpsPart<ui::Button>(view, kSignal)) {
        // Step 2 gives "BPicGPS2.png", or "BPicGPS2s.png" on a button narrower than 120.
        const std::string name =
            "BPicGPS" + std::to_string(picNum_) + (signal->frame().width < 120 ? "s" : "") + ".png";
        const auto picture = KVImages::named(name);
        KVControlFactory::buttonSetIm(*signal, picture, picture, picture);
        signal->setHidden(false);
    }
}
