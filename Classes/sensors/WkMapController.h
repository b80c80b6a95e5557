#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "Classes/entities/GpsAggregator.h"
#include "Classes/entities/HrValue.h"
#include "Classes/entities/KVLocation.h"
#include "Classes/sensors/WkMapLogic.h"
#include "Classes/sensors/WkMapSplitTable.h"
#include "Classes/ui/GraphViewDelegate.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVRangeSliderDelegate.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/graphics/Color.h"
#include "Platform/ui/MapView.h"

class GpsCombo;
class GraphView;
class KVRangeSlider;
class TblGrpHdrView;
namespace fnd {
class Timer;
}
namespace gfx {
class Image;
}
namespace ui {
class Button;
class Label;
class ScrollView;
class TableView;
}  // namespace ui

// The full-screen map of a GPS track (layout "WkMap"): the track drawn in segments coloured by
// speed with start and end marks, the totals in two lines, and a toolbar switching between the
// map, the table of splits and a graph of speed, altitude and heart rate along the distance. A
// range slider picks a part of the track to highlight and sum. In live mode it shows the track
// being recorded since a time, follows its newest point and offers four zoom spans.
class WkMapController final : public KVMessageController,
                              private ui::MapViewDelegate,
                              private GraphViewDelegate,
                              private KVRangeSliderDelegate {
  public:
    enum ViewMode { kMapMode = 0, kTableMode = 1, kGraphMode = 2 };
    static constexpr double kTimerInterval = 0.2;
    static constexpr double kSliderRest = 0.4;
    static constexpr double kLiveRefresh = 3;

    // A recorded track.
    WkMapController(const KVScreenContext& context, std::shared_ptr<GpsCombo> track);
    // Live mode: the application's live track (made when missing) from `tmFrom` on.
    WkMapController(const KVScreenContext& context, fnd::AbsTime tmFrom);
    ~WkMapController() override;

    int units() const { return units_; }
    void setUnits(int units) { units_ = units; }
    const std::vector<HrValue>& hrVals() const { return hrVals_; }
    void setHrVals(std::vector<HrValue> values) { hrVals_ = std::move(values); }

    void setViewVisible(int mode);
    int viewShown() const { return mode_; }
    void closeAction() { closeWithResult(2); }

    // What tests read.
    bool active() const { return active_; }
    const std::vector<KVLocation>& locations() const { return locations_; }
    const std::vector<GpsAggregator>& intervals() const { return intervals_; }
    std::pair<int, int> partShown() const { return {indPartFromShown_, indPartToShown_}; }
    const GpsAggregator& agrPart() const { return agrPart_; }
    double actDSpan() const { return actDSpan_; }
    bool shouldRefreshMap() const { return shouldRefreshMap_; }
    const WkMapSplitTable& splitTable() const { return splitTable_; }
    const WkMapLogic::Series& series() const { return series_; }
    const ui::MapOverlay* pointMarker() const { return ovPoint_.get(); }
    ui::MapView* mapView() const { return mapview.get(); }
    ui::TableView* table() const { return tbl.get(); }
    GraphView* graph() const { return vAltGraph.get(); }
    KVRangeSlider* slider() const { return slider_.get(); }
    const std::vector<std::shared_ptr<ui::MapOverlay>>& trackOverlays() const { return aovPath_; }

    // The map's drawing of an overlay (the track's segments by part and speed, the marks).
    std::optional<ui::MapOverlay> rendererForOverlay(ui::MapView& map,
                                                     const ui::MapOverlay& overlay) override;
    // The graph's selection at a distance: the legend's values and the point marker.
    void onSelectTime(GraphView& graph, double x) override;
    // The slider's selection in percent of the distance, offset by 10.
    void selectPart(float lo, float hi);

  private:
    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(gfx::Size size) override;
    void closeWithResult(std::int32_t result) override;

    std::optional<std::string> yLblForValue(GraphView&, double) override { return ""; }
    std::optional<std::string> xLblForDate(GraphView& graph, double x) override;
    void rangeSliderDidChange(KVRangeSlider& slider, float lo, float hi) override;

    const GpsAggregator& shownAgr() const;
    bool partDrawn() const { return indPartFromShown_ != -1 || indPartToShown_ != -1; }
    void schemeDidChange();
    void showTbrButtons();
    void showTtlDst();
    void showTotals();
    void showAltRange(double meters);
    void showPartLbls();
    void showActSpd();
    void showStart();
    void showEnd();
    std::shared_ptr<ui::MapOverlay> circleAt(const KVLocation& at, double radius) const;
    void createMapPathOverlays();
    void redrawTrack();
    void makeIntervals();
    void showIntervals();
    void initGraph();
    void initGraphData();
    void showGraphData();
    void showLegendButtonsState();
    void initLegendBtn(ui::Button& b, const gfx::Color& color, bool active);
    void initLegendBtn(ui::Button& b, const std::string& text, const std::string& value);
    void showZoomButtons();
    void zoomAction(int index);
    void timerAction();
    void liveRefresh();

    std::shared_ptr<GpsCombo> gpsTtl_;
    std::vector<HrValue> hrVals_;
    bool active_ = false, laidOut_ = false;
    int units_ = 1;
    fnd::AbsTime tmFrom_ = 0;
    std::vector<KVLocation> locations_;
    std::vector<GpsAggregator> intervals_;
    WkMapLogic::Series series_;
    double actDSpan_ = 0, actDSpanBase_ = 0.0015, dst1Interval_ = 1000;
    int indPartFrom_ = -1, indPartTo_ = -1, indPartFromShown_ = -1, indPartToShown_ = -1;
    int mode_ = kMapMode;
    GpsAggregator agrPart_;
    std::vector<std::shared_ptr<ui::MapOverlay>> aovPath_;
    std::shared_ptr<ui::MapOverlay> ovNow_, ovStart_, ovEnd_, ovPoint_;
    gfx::Color clrNow_, clrStart_, clrEnd_, clrPoint_;
    bool shouldRefreshMap_ = false;
    fnd::AbsTime tmMovedSlider_ = 0, tmActiveRefresh_ = 0, tmLastMappedLoc_ = 0;
    std::shared_ptr<fnd::Timer> timer_;
    bool graphHR_ = false, graphAlt_ = true, graphPace_ = true;
    std::shared_ptr<gfx::Image> imBarBtn_;
    WkMapSplitTable splitTable_;
    fnd::Lifetime lifetime_;

    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<TblGrpHdrView> vTtlBgnd, vFtrBgnd;
    std::shared_ptr<ui::Button> btnMap, btnMore, btnAltitude, btnClose, btnInfo;
    std::shared_ptr<ui::Label> lblTitle2, lblTitle3;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::MapView> mapview;
    std::shared_ptr<ui::View> vGraphLegend, vPart;
    std::shared_ptr<ui::Button> btnLegendHR, btnLegendSpeed, btnLegendAlt;
    std::shared_ptr<ui::Label> lblPart1, lblPart2, lblPart3;
    std::shared_ptr<KVRangeSlider> slider_;
    std::shared_ptr<GraphView> vAltGraph;
    std::array<std::shared_ptr<ui::Button>, 4> zoomButtons_;
    std::shared_ptr<ui::Label> lblSpdCap, lblSpd, lblSpdUnit, lblPaceCap, lblPace, lblPaceUnit;
};
