/*
 * Carries the sensors' news into the log screen's banner, cardio header and map. New values go
 * through ExLogLive first, which updates the session, and only then are the labels filled. The
 * HrGpsPanel is created on first demand and its view is built by makeBanner, so code that draws in
 * the banner tests for both. Delayed calls carry the token of life_, which ties them to this
 * object's lifetime.
 */
#include "Classes/exlog/ExLogLivePanel.h"

#include <cmath>
#include <string>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/SensorsOpeners.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/HrValue.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogTableHeader.h"
#include "Classes/sensors/HrGpsPanel.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

ExLogLivePanel::ExLogLivePanel(const KVScreenContext& context, ExLogSession& session,
                               ExLogTableHeader& header, bool& updating, Screen screen)
    : ctx_(context),
      session_(session),
      header_(header),
      updating_(updating),
      screen_(std::move(screen)),
      live_(context, session) {}

ExLogLivePanel::~ExLogLivePanel() = default;

HrGpsPanel& ExLogLivePanel::hrGpsPanel() {
    // The panel can exist without a banner: hrGraphAction needs it for the picker even when no
    // view was ever built.
    if (!hrGps_)
        hrGps_ = std::make_unique<HrGpsPanel>(
            ctx_, HrGpsPanel::Screen{.owner = screen_.owner,
                                     .mayAskWatch = true,
                                     .map = [this] { gpsMapAction(); },
                                     .gpsChanged =
                                         [this] {
                                             session_.recording().setGpsBufToGraph();
                                             gpsShowValsInBanner();
                                         }});
    return *hrGps_;
}

void ExLogLivePanel::makeBanner() {
    auto* table = screen_.page->table();
    // A banner already built ends the call here; otherwise the table would lose the banner's
    // height again at each GPS change.
    if (!table || (hrGps_ && hrGps_->view()) || !HrGpsPanel::shows(ctx_)) return;
    const auto t = table->frame();
    constexpr double h = HrGpsPanel::kHeight;
    // The top moves down by as much as the height shrinks, so the bottom edge stays put: with h at
    // 40, y 100 and height 500 become 140 and 460.
    table->setFrame({t.x, t.y + h, t.width, t.height - h});
    auto* bar = screen_.page->headerBar();
    // With the bar hidden or absent, the banner takes the table's former top; t still holds the
    // frame from before the table moved.
    const double y = bar && !bar->isHidden() ? bar->frame().y + bar->frame().height : t.y;
    hrGpsPanel().build(screen_.owner->view(), y);
}

void ExLogLivePanel::layOutBanner() {
    if (!hrGps_ || !hrGps_->view()) return;
    ctx_.sensors.hrGpsLayoutHdrView(*hrGps_->view());
    // The layout shows each side's views afresh; the sensors' states choose again.
    hrGps_->hrStateChanged();
    hrGps_->gpsStateChanged();
}

void ExLogLivePanel::showBannerUnlessRaised() {
    if (!screen_.page->table() || !hrGps_ || !hrGps_->view()) return;
    hrGps_->view()->setHidden(screen_.page->tableRaised());
}

void ExLogLivePanel::hrGraphAction() {
    // The picker's choice is kept in timer slot 4, so without that slot there is nothing to edit.
    if (!ctx_.data.prefsRef().timerInfo[4] || updating_) return;
    screen_.page->endEditing();
    hrGpsPanel().hrGraphAction();
}

void ExLogLivePanel::hrStateChanged() {
    if (hrGps_) hrGps_->hrStateChanged();
    const auto* monitor = ctx_.sensors.hrMonitor();
    // Other monitor states do not count as a recording that has begun.
    if (monitor && monitor->state() == KVHRMonitor::Connected) session_.saver().recordingStarted();
    showExHrIfAuto();
}

void ExLogLivePanel::hrValueChanged() {
    // The samples are taken into the day first, so that the header and the graph drawn afterwards
    // include them.
    const ExLogLive::HrTaken taken = live_.takeHr(fnd::mainLoop().now());
    if (taken.headerHr) header_.showExHr();
    if (taken.dayStats) {
        // A label the header does not have is skipped. Values are rounded to whole beats: 71.5
        // shows as 72.
        auto set = [this](const char* name, double value) {
            if (auto* l = header_.hdr<ui::Label>(name))
                l->setText(std::to_string(std::lround(value)));
        };
        set("lblWkHRMin", taken.dayStats->min);
        set("lblWkHRMax", taken.dayStats->max);
        set("lblWkHRAvg", taken.dayStats->avg);
    }
    // After the current event, as the monitor's other news.
    fnd::mainLoop().performAfter(
        0, [this] { hrRefreshGraph(); }, life_.token());
}

void ExLogLivePanel::hrRefreshGraph() {
    if (hrGps_) hrGps_->hrRefreshGraph();
    showExHrIfAuto();
}

void ExLogLivePanel::showExHrIfAuto() {
    // All of these must hold: a heart rate that is not automatic, a move with num 0, a move shown
    // as sets or a day without samples leaves the header as it is.
    const auto& m = session_.wmove();
    const ELDay* el = session_.elDay();
    if (el && session_.recording().loggedHere() && session_.cardio.hrauto && m && m->num != 0 &&
        !session_.isSets() && !el->hrVals.empty())
        header_.showExHr();
}

// GPS turned on shows the banner, and the recording writes into this workout's track.
void ExLogLivePanel::gpsStateChanged() {
    // The banner has to be there before the state and the values can be drawn in it; when it
    // already is, this call changes nothing.
    makeBanner();
    if (hrGps_) hrGps_->gpsStateChanged();
    session_.recording().setGpsBufToGraph();
    gpsShowValsInBanner();
    if (ctx_.sensors.gpsActive()) session_.saver().recordingStarted();
}

void ExLogLivePanel::gpsValueChanged() {
    // The banner's values are refreshed even when the session did not take the points.
    if (live_.takeGps(fnd::mainLoop().now())) header_.showDst();
    gpsShowValsInBanner();
}

void ExLogLivePanel::gpsShowValsInBanner() {
    if (hrGps_ && hrGps_->view()) ctx_.sensors.gpsShowValsInView(*hrGps_->view(), mapUnits());
}

void ExLogLivePanel::gpsMapAction() {
    const ExLogLive::Map map = live_.mapRequest();
    const ELDay* el = session_.elDay();
    if (!el) return;
    switch (map.kind) {
        case ExLogLive::Map::Kind::Stored:
            ctx_.open.sensors.showWkMapForWk(*el, map.moveInd);
            break;
        case ExLogLive::Map::Kind::Live:
            ctx_.open.sensors.showActiveMapWithTitle(map.title, map.units, map.tmFrom);
            break;
        case ExLogLive::Map::Kind::None:
            break;
    }
}

void ExLogLivePanel::gpsConnectAction() {
    ctx_.ui.showActIndWithOptions(4);
    // The indicator goes after a fixed time, whether or not GPS has connected by then.
    fnd::mainLoop().performAfter(
        HrGpsPanel::kGpsIndicatorSeconds, [this] { ctx_.ui.hideActIndMsg(); }, life_.token());
    ctx_.sensors.gpsConnect();
    // Called directly, so the banner shows the new state without waiting for news from the sensor.
    gpsStateChanged();
}
