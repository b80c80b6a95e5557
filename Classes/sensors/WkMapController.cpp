/*
 * Shows a GPS track as a map, a table of splits or a graph, either for a finished session or live
 * during recording. On a finished track the slider picks a part: circles, labels and graph follow
 * at once, while the coloured track or the table waits for the timer until the slider rests. On a
 * live track the same timer fetches new points and extends or rebuilds the path. Part indices
 * refer to locations_, with -1 for no part, and agrPart_ holds the totals of the part or of the
 * live stretch.
 */
#include "Classes/sensors/WkMapController.h"

#include <algorithm>
#include <cstdio>

#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/sensors/MulticolorPolyline.h"
#include "Classes/ui/GraphView.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVRangeSlider.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/PopPicController.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TableView.h"

namespace {

// Height of the speed graph that setViewVisible keeps between the map and the footer for a
// finished track.
constexpr double kWkMapGraphStrip = 52;
constexpr double kWkMapNotchShorter = 25;

ui::MapCoordinate wkMapCoordinate(const KVLocation& l) {
    return {l.lat, l.lon};
}

// Each call fills a new vector, so a series handed to the graph earlier is not changed under it.
GraphSeries wkMapSeries(const std::vector<std::pair<double, double>>& points) {
    auto out = std::make_shared<std::vector<GraphPoint>>();
    out->reserve(points.size());
    for (const auto& [x, y] : points) out->push_back({x, y});
    return out;
}

// Both formats go straight to snprintf and must hold exactly one %s. Callers use them for padding
// and line breaks: "  %s\n" indents the number and puts the unit on the next line. Each piece is
// cut at 63 bytes.
ui::AttributedString wkMapDistance(double meters, int units, const gfx::Color& number,
                                   const gfx::Color& unit, const char* numberFormat,
                                   const char* unitFormat, double numberSize) {
    const auto [value, unitText] = WkMapLogic::distanceText(meters, units);
    char first[64], second[64];
    std::snprintf(first, sizeof first, numberFormat, value.c_str());
    std::snprintf(second, sizeof second, unitFormat, unitText.c_str());
    ui::AttributedString s;
    s.runs = {{first, gfx::Font::boldSystem(numberSize), number},
              {second, gfx::Font::system(15), unit}};
    return s;
}

}  // namespace

// A null track becomes an empty one, so the rest of the class can use gpsTtl_ without checking it.
WkMapController::WkMapController(const KVScreenContext& context, std::shared_ptr<GpsCombo> track)
    : KVMessageController("WkMap", context),
      gpsTtl_(track ? std::move(track) : std::make_shared<GpsCombo>()) {
    locations_ = gpsTtl_->locationsFromTime(0, 0);
}

WkMapController::WkMapController(const KVScreenContext& context, fnd::AbsTime tmFrom)
    : KVMessageController("WkMap", context), active_(true), tmFrom_(tmFrom) {
    gpsTtl_ = context.sensors.sharedGpsComboToGraph();
    if (!gpsTtl_) {
        // From now on the recording fills the track this screen shows.
        gpsTtl_ = std::make_shared<GpsCombo>();
        context.sensors.setGpsComboToGraph(gpsTtl_);
    }
    locations_ = gpsTtl_->locationsFromTime(tmFrom, 0);
    // The live totals count from tmFrom only, so they are summed here instead of being taken from
    // the shared track, which may hold earlier points.
    for (const auto& l : locations_) agrPart_.addTime(l.time, l.lat, l.lon, l.alt);
    actDSpan_ = WkMapLogic::actDSpanForZoomInd(1, actDSpanBase_);
}

WkMapController::~WkMapController() {
    // Covers a screen destroyed without being closed. After closeWithResult the pointer is already
    // empty, hence the check.
    if (timer_) timer_->invalidate();
}

// The zoom buttons are bound into an array because their position is the index that zoomAction and
// showZoomButtons pass to actDSpanForZoomInd.
std::vector<ui::Outlet> WkMapController::layoutOutlets() {
    return {ui::outlet("scrl", scrl),
            ui::outlet("vTtlBgnd", vTtlBgnd),
            ui::outlet("vFtrBgnd", vFtrBgnd),
            ui::outlet("btnMap", btnMap),
            ui::outlet("btnMore", btnMore),
            ui::outlet("btnAltitude", btnAltitude),
            ui::outlet("lblTitle2", lblTitle2),
            ui::outlet("lblTitle3", lblTitle3),
            ui::outlet("btnClose", btnClose),
            ui::outlet("btnInfo", btnInfo),
            ui::outlet("tbl", tbl),
            ui::outlet("mapview", mapview),
            ui::outlet("vGraphLegend", vGraphLegend),
            ui::outlet("btnLegendHR", btnLegendHR),
            ui::outlet("btnLegendSpeed", btnLegendSpeed),
            ui::outlet("btnLegendAlt", btnLegendAlt),
            ui::outlet("vPart", vPart),
            ui::outlet("lblPart1", lblPart1),
            ui::outlet("lblPart2", lblPart2),
            ui::outlet("lblPart3", lblPart3),
            ui::outlet("slider", slider_),
            ui::outlet("vAltGraph", vAltGraph),
            ui::outlet("btnZoom0", zoomButtons_[0]),
            ui::outlet("btnZoom1", zoomButtons_[1]),
            ui::outlet("btnZoom2", zoomButtons_[2]),
            ui::outlet("btnZoom3", zoomButtons_[3]),
            ui::outlet("lblSpdCap", lblSpdCap),
            ui::outlet("lblSpd", lblSpd),
            ui::outlet("lblSpdUnit", lblSpdUnit),
            ui::outlet("lblPaceCap", lblPaceCap),
            ui::outlet("lblPace", lblPace),
            ui::outlet("lblPaceUnit", lblPaceUnit)};
}

// agrPart_ serves two purposes: the live totals, and the slider's part of a finished track. When a
// part is given up it keeps its old sums, so it must not be read for a finished track unless
// partDrawn() holds.
const GpsAggregator& WkMapController::shownAgr() const {
    return active_ || partDrawn() ? agrPart_ : gpsTtl_->agr();
}

void WkMapController::viewDidLoad() {
    // Everything below uses the outlets without checks, so a failed layout leaves the screen
    // without handlers, graph or timer.
    if (layoutFailed()) return;
    clrNow_ = gfx::Color::rgb(0, 0, 1, 0.3);
    clrStart_ = gfx::Color::rgb(0.2, 0.8, 0, 0.7);
    clrEnd_ = gfx::Color::rgb(0.8, 0.2, 0, 0.7);
    clrPoint_ = gfx::Color::grey(0, 0.3);
    if (auto bar = KVImages::named("BtnSgmSwhite.png")) imBarBtn_ = bar->stretchable(10, 10);
    // Length of one split in metres, also the divisor for the graph's axis labels. It is worked
    // out once here, so the units have to be set before the view loads.
    dst1Interval_ = units_ != 0 ? 1000 : WkMapLogic::kMetersPerMile;

    const bool notched = ui::Device::profile().isNotched;
    KVScreenUtils::addStatusBarBgndToView(
        view(), scrl.get(),
        {vTtlBgnd.get(), btnMap.get(), btnMore.get(), btnAltitude.get(), lblTitle2.get(),
         lblTitle3.get(), btnClose.get(), btnInfo.get()},
        notched);
    if (notched) KVGeometry::changeViewHeightBy(scrl.get(), -kWkMapNotchShorter);

    btnAltitude->setEnabled(!active_);
    // Its pictures draw it alike in every state: dimmed, it says that the live map has no
    // altitude graph.
    btnAltitude->setAlpha(active_ ? 0.4 : 1);
    slider_->setTintColorBetweenHandles(slider_->tintColor());
    slider_->setRightHandleColor(slider_->tintColor());
    slider_->setRightHandleBorderColor(slider_->tintColor());
    slider_->setHandleDiameter(24);
    slider_->setSelectedHandleDiameterMultiplier(1.5);
    slider_->setHidden(active_);
    slider_->setDelegate(this);
    for (auto& zoom : zoomButtons_) zoom->setHidden(!active_);
    for (auto* l : {lblSpdCap.get(), lblSpd.get(), lblSpdUnit.get(), lblPaceCap.get(),
                    lblPace.get(), lblPaceUnit.get()})
        l->setHidden(!active_);

    KVControlFactory::button(*btnMore, fnd::localized("wkMapIntervals"));
    // Between the two other mode buttons a longer word ("Abschnitte") shrinks a little.
    btnMore->titleLabel().setAdjustsFontSizeToFitWidth(true);
    btnMore->titleLabel().setMinimumScaleFactor(0.75);
    KVControlFactory::button(*btnClose, fnd::localized("Done"));
    lblSpdCap->setText(fnd::localized("Spd"));
    lblSpdUnit->setText(fnd::localized(units_ != 0 ? "km_h" : "mi_h"));
    lblPaceCap->setText(fnd::localized(units_ != 0 ? "kmin" : "miin"));
    // As the totals lines write a pace: 5'36" /km, not 5'36" m's".
    lblPaceUnit->setText(fnd::localized(units_ != 0 ? "kminS" : "miinS"));

    for (unsigned state : ui::kAllControlStates)
        btnInfo->setImage(KVImages::named("BtnHelpBlue.png"), state);
    btnClose->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeAction(); });
    btnInfo->addTarget(this, ui::TouchUpInside, [this](ui::Control&) {
        auto picture = std::make_shared<PopPicController>(KVImages::named("hlpMapStats.png"));
        PopPicController::popupInView(picture, view(), *btnInfo);
    });
    const std::pair<ui::Button*, int> modes[] = {
        {btnMap.get(), kMapMode}, {btnMore.get(), kTableMode}, {btnAltitude.get(), kGraphMode}};
    for (const auto& [b, m] : modes) {
        // A structured binding cannot be captured by a lambda in C++17, so the value is copied
        // into a plain local first.
        const int mode = m;
        b->addTarget(this, ui::TouchUpInside, [this, mode](ui::Control&) {
            // This goes first: it sets mode_ and the hidden flags from which the next two calls
            // choose their colours and texts.
            setViewVisible(mode);
            showTbrButtons();
            showPartLbls();
            // Brings the legend values and the point on the map in line with the graph's current
            // cursor, once setViewVisible has given the graph its series.
            if (mode == kGraphMode) onSelectTime(*vAltGraph, vAltGraph->selectedTime());
        });
    }
    // Pointers to members let one handler serve the three flags. A tap flips its flag, then the
    // series and the button's square are drawn again from it.
    const std::pair<ui::Button*, bool WkMapController::*> legends[] = {
        {btnLegendHR.get(), &WkMapController::graphHR_},
        {btnLegendSpeed.get(), &WkMapController::graphPace_},
        {btnLegendAlt.get(), &WkMapController::graphAlt_}};
    for (const auto& [b, f] : legends) {
        bool WkMapController::*flag = f;
        b->addTarget(this, ui::TouchUpInside, [this, flag](ui::Control&) {
            this->*flag = !(this->*flag);
            showGraphData();
            showLegendButtonsState();
        });
    }
    for (int i = 0; i < 4; ++i)
        zoomButtons_[static_cast<size_t>(i)]->addTarget(this, ui::TouchUpInside,
                                                        [this, i](ui::Control&) { zoomAction(i); });

    showZoomButtons();
    showTtlDst();
    showTotals();
    // The speed and pace of what is recorded, also when no more fixes come.
    if (active_) showActSpd();
    showAltRange(shownAgr().maxAlt() - shownAgr().minAlt());

    mapview->setDelegate(this);
    if (locations_.size() >= 2) {
        const GpsCombo::Region r = gpsTtl_->region();
        mapview->setRegion({{r.center.lat, r.center.lon}, r.latSpan, r.lonSpan});
        // This only builds the segments. They reach the map through redrawTrack, called by
        // setViewVisible during layout or by the timer because of the flag set below.
        createMapPathOverlays();
        // With -1 for no part, showStart and showEnd place their circles on the first and last
        // location.
        indPartFrom_ = indPartTo_ = indPartFromShown_ = indPartToShown_ = -1;
        if (!active_) {
            showStart();
            showEnd();
        }
        shouldRefreshMap_ = true;
    }

    tbl->setDataSource(&splitTable_);
    tbl->setDelegate(&splitTable_);
    tbl->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 100}));
    tbl->setRowHeight(44);

    // Needs locations_, the units and the heart-rate values in place, since it computes the series
    // at once.
    initGraph();
    // The callback uses this screen, so closeWithResult and the destructor both invalidate the
    // timer.
    timer_ = fnd::mainLoop().scheduleTimer(
        kTimerInterval, true, [this](fnd::Timer&) { timerAction(); }, lifetime_.token());
}

void WkMapController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    if (keepScrollFrame(scrl.get())) schemeDidChange();
    fixNavItemSize();
    showTbrButtons();
    // Frames are computed from the footer's position and the scroll view's width, so each layout
    // pass applies the current mode again.
    setViewVisible(mode_);
}

void WkMapController::viewWillTransitionToSize(gfx::Size) {
    if (isViewLoaded()) view().setBackgroundColor(gfx::Color::black());
}

void WkMapController::schemeDidChange() {
    vTtlBgnd->setBackgroundColor(gfx::Color::black());
    vFtrBgnd->setBackgroundColor(gfx::Color::black());
    context().ui.controlFactory().initBtnBarDone(*btnClose);
    tbl->setBackgroundColor(gfx::Color::clear());
    tbl->setSeparatorColor(gfx::Color::grey(1, 0.3));
    KVScreenUtils::tableViewSetZeroInsets(*tbl);
    restoreScrollFrame(scrl.get());
}

void WkMapController::closeWithResult(std::int32_t result) {
    // The timer stops before the base class closes the screen; timerAction also returns at once
    // when timer_ is empty.
    if (timer_) timer_->invalidate();
    timer_.reset();
    KVMessageController::closeWithResult(result);
}

// ---- Texts

void WkMapController::showTotals() {
    // For a finished track these lines stay those of the whole session even when a part is
    // selected; the part's own totals appear in showPartLbls.
    const auto lines =
        WkMapLogic::descriptionForAgr(active_ ? agrPart_ : gpsTtl_->agr(), units_, true, 1, true);
    lblTitle2->setAttributedText(lines[0]);
    lblTitle3->setAttributedText(lines[1]);
}

void WkMapController::showTtlDst() {
    const bool mapShown = mapview && !mapview->isHidden();
    const double meters = (active_ ? agrPart_ : gpsTtl_->agr()).ttlDist();
    // The title carries its own colours, dark on the chosen button and light otherwise, so it has
    // to be built again whenever the mode changes. That is why showTbrButtons ends by calling this
    // method.
    KVControlFactory::buttonSetAttributedTitle(
        *btnMap,
        wkMapDistance(meters, units_, mapShown ? gfx::Color::grey(0.33) : gfx::Color::white(),
                      mapShown ? gfx::Color::grey(0.5) : gfx::Color::grey(1, 0.8), "%s", "%s", 18));
}

void WkMapController::showAltRange(double meters) {
    KVControlFactory::button(*btnAltitude, WkMapLogic::altRangeText(meters, units_));
}

void WkMapController::showPartLbls() {
    // The legend is visible only in graph mode, so its hidden flag tells which texts to show:
    // altitude figures over the graph, the general description elsewhere. Outside the graph the
    // box appears only for a selected part.
    const bool legend = !vGraphLegend->isHidden();
    vPart->setHidden(!legend && !partDrawn());
    const GpsAggregator& agr = partDrawn() ? agrPart_ : gpsTtl_->agr();
    lblPart1->setNumberOfLines(2);
    lblPart1->setAttributedText(wkMapDistance(agr.ttlDist(), units_, gfx::Color::white(),
                                              gfx::Color::grey(1, 0.8), "  %s\n", "  %s", 17));
    const auto lines = legend ? WkMapLogic::altDescriptionForAgr(agr, units_, partDrawn())
                              : WkMapLogic::descriptionForAgr(agr, units_, true, 1, false);
    lblPart2->setAttributedText(lines[0]);
    lblPart3->setAttributedText(lines[1]);
}

void WkMapController::showActSpd() {
    const double speed = WkMapLogic::convertedSpeed(agrPart_.ttlSpd(), units_);
    lblSpd->setText(WsUtils::fixedToLocalizedStr(speed, 1) + " ");
    lblPace->setText(WkMapLogic::paceText(agrPart_.ttlSpd(), units_) + " ");
}

void WkMapController::showTbrButtons() {
    const auto& factory = context().ui.controlFactory();
    const std::pair<ui::Button*, int> buttons[] = {
        {btnMap.get(), kMapMode}, {btnMore.get(), kTableMode}, {btnAltitude.get(), kGraphMode}};
    for (const auto& [b, m] : buttons) {
        if (m == mode_) {
            factory.initBtnEdt(*b);
            KVControlFactory::buttonSetTitleColor(*b, gfx::Color::grey(0.33));
        } else {
            KVControlFactory::buttonSetBgIm(*b, imBarBtn_, imBarBtn_, imBarBtn_);
            KVControlFactory::buttonSetTitleColor(*b, gfx::Color::white());
        }
    }
    const auto altitude =
        KVImages::named(mode_ == kGraphMode ? "BPicAltitudeB.png" : "BPicAltitudeW.png");
    for (unsigned state : ui::kAllControlStates) btnAltitude->setImage(altitude, state);
    showTtlDst();
}

// ---- Switching views

void WkMapController::setViewVisible(int mode) {
    if (layoutFailed()) return;
    mode_ = mode;
    const double p = vPart->frame().height;
    const double f = vFtrBgnd->frame().y;
    const double w = scrl->bounds().width;
    if (mode == kMapMode && !active_) {
        vAltGraph->setFrame({0, f - kWkMapGraphStrip, w, kWkMapGraphStrip});
        vPart->setFrame({0, f - kWkMapGraphStrip - p, w, p});
        mapview->setFrame({0, 0, w, f - kWkMapGraphStrip});
    } else if (mode == kMapMode) {
        vPart->setFrame({0, f - p, w, p});
        mapview->setFrame({0, 0, w, f});
    } else if (mode == kTableMode) {
        vPart->setFrame({0, f - p, w, p});
        tbl->setFrame({0, 0, w, f - p});
    } else {
        vPart->setFrame({0, f - p, w, p});
        vAltGraph->setFrame({0, 0, w, f - p});
    }
    mapview->setHidden(mode != kMapMode);
    // The spans are the map's: over the table or the graph they would hide rows and points.
    for (auto& zoom : zoomButtons_) zoom->setHidden(!active_ || mode != kMapMode);
    tbl->setHidden(mode != kTableMode);
    // One graph view serves both the graph mode and the strip under the map, so only the table
    // hides it.
    vAltGraph->setHidden(mode == kTableMode);
    // Must be set before showGraphData runs below, which takes a hidden legend to mean the strip.
    vGraphLegend->setHidden(mode != kGraphMode);
    if (mode == kMapMode) {
        // The track is redrawn right here, so a redraw still pending for the timer is dropped.
        shouldRefreshMap_ = false;
        redrawTrack();
        showGraphData();
    } else if (mode == kTableMode) {
        showIntervals();
    } else {
        showGraphData();
    }
}

// ---- The track on the map

std::shared_ptr<ui::MapOverlay> WkMapController::circleAt(const KVLocation& at,
                                                          double radius) const {
    auto circle = std::make_shared<ui::MapOverlay>();
    circle->kind = ui::MapOverlay::Kind::Circle;
    circle->points = {wkMapCoordinate(at)};
    circle->radius = radius;
    return circle;
}

void WkMapController::showStart() {
    if (locations_.empty()) return;
    // The map is given the old circle's pointer to remove, so this has to happen before ovStart_
    // is replaced.
    if (ovStart_) mapview->removeOverlay(ovStart_.get());
    const int at = indPartFromShown_ == -1 ? 0 : indPartFromShown_;
    ovStart_ = circleAt(locations_[static_cast<size_t>(at)], 5);
    mapview->addOverlay(ovStart_);
}

void WkMapController::showEnd() {
    if (locations_.empty()) return;
    if (ovEnd_) mapview->removeOverlay(ovEnd_.get());
    // Without a part the circle sits on the last location, index 199 of 200; the check above keeps
    // an empty track from giving -1.
    const int at =
        indPartToShown_ == -1 ? static_cast<int>(locations_.size()) - 1 : indPartToShown_;
    ovEnd_ = circleAt(locations_[static_cast<size_t>(at)], 5);
    mapview->addOverlay(ovEnd_);
}

void WkMapController::createMapPathOverlays() {
    // Clearing the list drops the pointers needed to take segments off the map, so when they are
    // already on it the caller removes them first, as liveRefresh does.
    aovPath_.clear();
    for (const auto& s : WkMapLogic::segments(locations_, active_ ? agrPart_ : gpsTtl_->agr()))
        aovPath_.push_back(std::make_shared<MulticolorPolyline>(
            wkMapCoordinate(s.from), wkMapCoordinate(s.to), s.ind, s.color));
    // compareLive later gets this time, to tell points already on the map from new ones.
    if (!locations_.empty()) tmLastMappedLoc_ = locations_.back().time;
}

// Segments get their width and fade in rendererForOverlay, so they are taken off and added again
// to pick up a changed part. The whole path is handled each time, which is why slider moves leave
// this to the timer.
void WkMapController::redrawTrack() {
    for (const auto& o : aovPath_) mapview->removeOverlay(o.get());
    for (const auto& o : aovPath_) mapview->addOverlay(o);
}

std::optional<ui::MapOverlay> WkMapController::rendererForOverlay(ui::MapView&,
                                                                  const ui::MapOverlay& overlay) {
    ui::MapOverlay look = overlay;
    // Speed-coloured segments are recognised by their type; a plain polyline, such as the tail
    // added in liveRefresh, gets one fixed blue look instead.
    if (const auto* segment = dynamic_cast<const MulticolorPolyline*>(&overlay)) {
        const auto [width, alpha] =
            WkMapLogic::segmentLook(segment->ind, indPartFromShown_, indPartToShown_);
        // A gap's clear colour stays clear when faded.
        look.strokeColor = segment->color.withAlpha(segment->color.alpha * alpha);
        look.lineWidth = width;
        return look;
    }
    if (overlay.kind == ui::MapOverlay::Kind::Polyline) {
        look.strokeColor = gfx::Color::rgb(0, 0, 1);
        look.lineWidth = 3;
        return look;
    }
    // Circles are told apart by address, and one that matches none of the three is taken for the
    // current position. So each caller stores a new circle in its member before adding it to the
    // map.
    const gfx::Color& c = &overlay == ovStart_.get()   ? clrStart_
                          : &overlay == ovEnd_.get()   ? clrEnd_
                          : &overlay == ovPoint_.get() ? clrPoint_
                                                       : clrNow_;
    look.strokeColor = c;
    look.fillColor = c;
    return look;
}

// ---- Splits

void WkMapController::makeIntervals() {
    intervals_ = WkMapLogic::makeIntervals(locations_, partDrawn() ? agrPart_ : gpsTtl_->agr(),
                                           dst1Interval_);
}

void WkMapController::showIntervals() {
    makeIntervals();
    splitTable_.setRows(WkMapLogic::splitRows(intervals_, dst1Interval_, units_), units_);
    tbl->reloadData();
}

// ---- The graph

void WkMapController::initGraph() {
    // Series 1 is the speed, 2 the altitude and 3 the heart rate; showGraphData and onSelectTime
    // rely on the same numbering.
    vAltGraph->setDelegate(this);
    vAltGraph->setSkipZeros(true);
    vAltGraph->setDrawAxis(false);
    vAltGraph->setScaleCombined(false);
    vAltGraph->setDrawLine3(false);
    vAltGraph->setClr3(gfx::Color::rgb(1.0, 0.5, 0.5));
    vAltGraph->setDrawCircles2(false);
    vAltGraph->setClr2(gfx::Color::rgb(0.3, 0.3, 0.3));
    vAltGraph->setDrawCircles1(false);
    vAltGraph->setClr1(gfx::Color::rgb(0, 1, 0));
    vAltGraph->setVLineVisible(true);
    // The heart-rate series starts switched off when there are no values, so they have to be set
    // before the view loads.
    graphHR_ = !hrVals_.empty();
    graphAlt_ = graphPace_ = true;
    initLegendBtn(*btnLegendHR, fnd::localized("H_R"), "");
    initLegendBtn(*btnLegendSpeed, fnd::localized("Pace"), "");
    initLegendBtn(*btnLegendAlt, fnd::localized("wkMapAlt"), "");
    showLegendButtonsState();
    initGraphData();
}

void WkMapController::initGraphData() {
    // Both ends are included. An empty track without a part gives 0 to -1, a range with nothing in
    // it.
    const int from = partDrawn() ? indPartFromShown_ : 0;
    const int to = partDrawn() ? indPartToShown_ : static_cast<int>(locations_.size()) - 1;
    series_ = WkMapLogic::graphSeries(locations_, from, to, units_, hrVals_);
    // The graph speaks of times, but x is a distance along the track here, as the division in
    // xLblForDate shows.
    vAltGraph->setMinTime(series_.minX);
    vAltGraph->setMaxTime(series_.maxX);
    showGraphData();
    // The old cursor may lie outside the new range, so it is reset whenever the range is set.
    vAltGraph->resetVLine();
    vAltGraph->refresh();
}

void WkMapController::showGraphData() {
    GraphView& g = *vAltGraph;
    const GraphSeries none = std::make_shared<std::vector<GraphPoint>>();
    // The map's strip shows the speed alone; the graph view each series in its own band.
    const bool strip = vGraphLegend->isHidden();
    g.setScaleY1(strip ? 1 : 0.5);
    g.setMidY1(0.5);
    g.setScaleY2(strip ? 1 : 0.5);
    g.setMidY2(strip ? 0.5 : 0.7);
    g.setScaleY3(strip ? 1 : 0.4);
    g.setMidY3(strip ? 0.5 : 0.3);
    // The strip ignores the legend's flags and shows the speed even when it is switched off in the
    // graph. A series left out is replaced by an empty one, which clears what was drawn before.
    g.setData1(strip || graphPace_ ? wkMapSeries(series_.speed) : none);
    g.setData2(!strip && graphAlt_ ? wkMapSeries(series_.altitude) : none);
    g.setData3(!strip && graphHR_ ? wkMapSeries(series_.heartRate) : none);
    g.setBackgroundColor(strip ? gfx::Color::black() : gfx::Color::white());
    g.setClrVLine(strip ? gfx::Color::grey(1, 0.5) : gfx::Color::grey(0, 0.5));
    g.refresh();
}

void WkMapController::showLegendButtonsState() {
    initLegendBtn(*btnLegendHR, gfx::Color::rgb(1, 0, 0), graphHR_);
    initLegendBtn(*btnLegendSpeed, gfx::Color::rgb(0, 1, 0), graphPace_);
    initLegendBtn(*btnLegendAlt, gfx::Color::rgb(0.4, 0.4, 0.4), graphAlt_);
}

// Draws the button's 12 by 12 square, filled while its series is shown and outlined while it is
// not. The 3 wide stroke is centred on its path, so the 1.5 inset puts its outer edge exactly on
// the square's border, from 0 to 12.
void WkMapController::initLegendBtn(ui::Button& b, const gfx::Color& color, bool active) {
    const double scale = ui::Device::profile().scale;
    gfx::Canvas c({12, 12}, scale);
    if (active) {
        c.setFillColor(color);
        c.fillRect({0, 0, 12, 12});
    } else {
        c.setStrokeColor(color);
        c.setLineWidth(3);
        c.strokeRect({1.5, 1.5, 9, 9});
    }
    const auto picture = c.makeImage();
    for (unsigned state : ui::kAllControlStates) b.setImage(picture, state);
    KVControlFactory::buttonSetNumberOfLines(b, 2);
    KVControlFactory::buttonSetLineBreakMode(b, gfx::LineBreakMode::WordWrap);
}

void WkMapController::initLegendBtn(ui::Button& b, const std::string& text,
                                    const std::string& value) {
    // A value goes on a second line, for which the other overload allows two lines with word wrap.
    KVControlFactory::button(b, value.empty() ? text : text + "\n" + value);
}

std::optional<std::string> WkMapController::xLblForDate(GraphView&, double x) {
    // With kilometre splits, 2500 metres gives 2.5.
    return WsUtils::fixedToLocalizedStr(x / dst1Interval_, 1);
}

void WkMapController::onSelectTime(GraphView& graph, double x) {
    // A series switched off in the legend is empty and cannot be interpolated, so its value counts
    // as 0.
    const double speed = graph.dataSize1() > 0 ? graph.interpolatedVal1ForDate(x) : 0;
    const double altitude = graph.dataSize2() > 0 ? graph.interpolatedVal2ForDate(x) : 0;
    const double heartRate = graph.dataSize3() > 0 ? graph.interpolatedVal3ForDate(x) : 0;
    const auto texts = WkMapLogic::selectionTexts(speed, altitude, heartRate, units_);
    initLegendBtn(*btnLegendSpeed, fnd::localized("Pace"), texts.pace);
    initLegendBtn(*btnLegendAlt, fnd::localized("wkMapAlt"), texts.altitude);
    initLegendBtn(*btnLegendHR, fnd::localized("H_R"), texts.heartRate);
    if (ovPoint_) mapview->removeOverlay(ovPoint_.get());
    ovPoint_.reset();
    // 0 stands for no selection: the texts are updated and the old circle is gone, but no new one
    // is placed.
    if (x == 0) return;
    // The index counts within the drawn series, which starts at the part's first location, so
    // indPartFrom_ goes along to find the place in locations_.
    const auto at =
        WkMapLogic::pointForIndex(locations_, graph.interpolatedInd1ForDate(x), indPartFrom_);
    if (!at) return;
    ovPoint_ = circleAt(*at, 5);
    mapview->addOverlay(ovPoint_);
}

// ---- The part

void WkMapController::rangeSliderDidChange(KVRangeSlider&, float lo, float hi) {
    selectPart(lo, hi);
}

void WkMapController::selectPart(float lo, float hi) {
    if (locations_.size() < 2) return;
    // Noted for every move, even one that ends on the same locations, so the timer goes on waiting
    // while the slider is being dragged.
    tmMovedSlider_ = fnd::mainLoop().now();
    const auto [from, to] = WkMapLogic::partForSlider(locations_, gpsTtl_->agr().ttlDist(), lo, hi);
    indPartFrom_ = from;
    indPartTo_ = to;
    // Many slider positions fall on the same pair of locations; the sums and series are computed
    // again only when an index changes.
    if (from == indPartFromShown_ && to == indPartToShown_) return;
    const bool startChanged = from != indPartFromShown_, endChanged = to != indPartToShown_;
    indPartFromShown_ = from;
    indPartToShown_ = to;
    if (from == -1) {
        showAltRange(gpsTtl_->agr().maxAlt() - gpsTtl_->agr().minAlt());
    } else {
        agrPart_.reset();
        // Both ends belong to the part: from 10 to 12 adds three locations. The reset before the
        // loop keeps the previous part out of the sums.
        for (int i = from; i <= to; ++i) {
            const KVLocation& l = locations_[static_cast<size_t>(i)];
            agrPart_.addTime(l.time, l.lat, l.lon, l.alt);
        }
        showAltRange(agrPart_.maxAlt() - agrPart_.minAlt());
    }
    // The new indices are already stored, since both circle methods read them.
    if (startChanged) showStart();
    if (endChanged) showEnd();
    shouldRefreshMap_ = true;
    initGraphData();
    showPartLbls();
}

// ---- Zoom and the timer

void WkMapController::showZoomButtons() {
    for (size_t i = 0; i < zoomButtons_.size(); ++i) {
        // Comparing doubles for equality works because both sides come from the same function and
        // the same base.
        const bool chosen =
            WkMapLogic::actDSpanForZoomInd(static_cast<int>(i), actDSpanBase_) == actDSpan_;
        KVControlFactory::buttonSetTitleColor(
            *zoomButtons_[i], chosen ? gfx::Color::white() : gfx::Color::grey(0.67));
    }
}

void WkMapController::zoomAction(int index) {
    actDSpan_ = WkMapLogic::actDSpanForZoomInd(index, actDSpanBase_);
    showZoomButtons();
    // Keeps the centre and changes only the span; liveRefresh uses the stored span again when it
    // follows the newest point.
    mapview->setRegion({mapview->region().center, actDSpan_, actDSpan_}, true);
}

void WkMapController::timerAction() {
    if (!timer_ || !timer_->isValid()) return;
    const fnd::AbsTime now = fnd::mainLoop().now();
    // Waits until the slider has been still for kSliderRest, so a drag causes one redraw instead
    // of one per move. In graph mode the flag is cleared without drawing, since setViewVisible
    // brings the map or the table up to date when it is shown.
    if (shouldRefreshMap_ && now - tmMovedSlider_ > kSliderRest) {
        shouldRefreshMap_ = false;
        if (!mapview->isHidden()) {
            redrawTrack();
        } else if (!tbl->isHidden()) {
            showIntervals();
        }
        return;
    }
    if (!active_ || now - tmActiveRefresh_ <= kLiveRefresh) return;
    // Without a fix newer than the last one held there is nothing to refresh. An empty track goes
    // on, so that the map can still centre on the sensors' last position.
    if (!locations_.empty() && gpsTtl_->agr().lastTime() <= locations_.back().time) return;
    tmActiveRefresh_ = now;
    liveRefresh();
}

void WkMapController::liveRefresh() {
    // Compares the recording with the points held here: the result brings fresh totals, whether
    // the held points still match, and the points added since.
    auto found = WkMapLogic::compareLive(*gpsTtl_, tmFrom_, locations_, tmLastMappedLoc_);
    agrPart_ = found.agr;
    indPartFrom_ = indPartTo_ = indPartFromShown_ = indPartToShown_ = -1;
    shouldRefreshMap_ = false;
    showAltRange(agrPart_.maxAlt() - agrPart_.minAlt());
    initGraphData();
    if (!tbl->isHidden()) showIntervals();
    vPart->setHidden(true);
    showTtlDst();
    showTotals();
    showActSpd();

    if (found.matches) {
        if (!found.added.empty()) {
            auto tail = std::make_shared<ui::MapOverlay>();
            // The tail starts at the last point already drawn so that it joins the path: five
            // added points make a line of six. It is kept in aovPath_ too, so later redraws and
            // removals include it.
            tail->points.push_back(wkMapCoordinate(locations_.back()));
            for (const auto& l : found.added) tail->points.push_back(wkMapCoordinate(l));
            aovPath_.push_back(tail);
            mapview->addOverlay(tail);
            locations_.insert(locations_.end(), found.added.begin(), found.added.end());
            tmLastMappedLoc_ = locations_.back().time;
        }
    } else {
        // The recording straightened points already shown: the whole track is drawn anew.
        if (GpsCombo* live = context().sensors.gpsComboToGraph())
            locations_ = live->locationsFromTime(tmFrom_, 0);
        if (locations_.size() >= 2) {
            // The old overlays come off the map before createMapPathOverlays empties the list that
            // holds them.
            for (const auto& o : aovPath_) mapview->removeOverlay(o.get());
            createMapPathOverlays();
            for (const auto& o : aovPath_) mapview->addOverlay(o);
        }
    }
    std::optional<KVLocation> newest;
    if (!locations_.empty()) {
        newest = locations_.back();
    } else {
        // Until the track has a first point, the last position known to the sensors is used;
        // without that either, the map stays where it is.
        newest = context().sensors.gpsLocLast();
    }
    if (!newest) return;
    // Each refresh centres the map on the newest point again, at the span chosen with the zoom
    // buttons, even if the user has moved the map meanwhile.
    mapview->setRegion({wkMapCoordinate(*newest), actDSpan_, actDSpan_}, true);
    if (ovNow_) mapview->removeOverlay(ovNow_.get());
    ovNow_ = circleAt(*newest, 6);
    mapview->addOverlay(ovNow_);
}
