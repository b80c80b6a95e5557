/*
 * Connects the chart logic, the header with its switches and the graph view. The header's
 * callbacks first change the logic and then call initChart, which has the logic build a complete
 * chart and copies it into the graph. The graph in turn asks this class for its axis labels, and
 * those come from the logic too.
 */
#include "Classes/measure/MsrLogChartController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/GraphView.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/ui/SegmentedControl.h"

MsrLogChartController::MsrLogChartController(const KVScreenContext& context, int msrIdn, int side)
    : KVChartScreen("LogChart", context, true),
      logic_(context, msrIdn, side),
      header_(context, logic_, *this, 1,
              {.changed = [this] { initChart(); },
               .side =
                   [this](int side) {
                       // A side switch needs no reading, because the logic holds the values of all
                       // sides; choosing among them and rebuilding is enough.
                       logic_.switchSide(side);
                       initChart();
                   },
               .year =
                   [this](int segment) {
                       // This may read older values, so it has to run before the chart is rebuilt.
                       logic_.switchPeriod(segment);
                       initChart();
                   }}) {
    header_.buildNavigationBar(nullptr);
}

void MsrLogChartController::setSelectedUnits(int units) {
    logic_.setSelectedUnits(units);
    // Before the view is loaded only the logic takes the units; initChart picks them up from there
    // when it runs.
    if (!isViewLoaded()) return;
    header_.showGoal();
    initChart();
}

void MsrLogChartController::viewDidLoad() {
    headerView_ = header_.build();
    if (auto* periods = header_.years()) {
        ctx_.ui.headerFactory().initSgmPeriods(*periods, logic_.period(), logic_.limit3Y());
        periods->setIdentifier("sgmPeriod");
    }
    view().addSubview(headerView_);
    graphView_ = std::make_shared<GraphView>(gfx::Rect{});
    graphView_->setIdentifier("graph");
    graphView_->setDelegate(this);
    view().addSubview(graphView_);
}

void MsrLogChartController::schemeDidChange() {
    if (headerView_) {
        headerView_->setHdrtype(ctx_.ui.theme().isDark() ? 7 : 0);
        headerView_->setNeedsDisplay();
    }
    adjustLayout();
}

void MsrLogChartController::initChart() {
    // The header's callbacks and hkShowNewMsr can lead here before viewDidLoad has created the
    // graph.
    if (!graphView_) return;
    const auto chart = logic_.build(isLooseGrid_);
    graphView_->setXLblTics(chart.ticks);
    graphView_->setMinTime(chart.tmMin);
    graphView_->setMaxTime(chart.tmMax);
    graphView_->setData1(chart.points);
    graphView_->setXLblFormat(chart.xLblFormat);
    graphView_->setGoal(chart.goal);
    graphView_->refresh();
}

void MsrLogChartController::hkShowNewMsr(int idn) {
    if (idn != logic_.msrIdn()) return;
    // The chart is built from values held in memory, so they are read again first; a rebuild alone
    // would show the old ones.
    logic_.load();
    initChart();
}

void MsrLogChartController::kvMessageDidClose(KVMessageController& dialog) {
    header_.dialogDidClose(dialog);
}

std::optional<std::string> MsrLogChartController::yLblForValue(GraphView& /*graph*/,
                                                               double value) {
    // The value is already in the units shown, since the points and goals were converted when the
    // chart was built; only the formatting is left.
    return logic_.yLabel(value);
}

std::optional<std::string> MsrLogChartController::xLblForDate(GraphView& /*graph*/, double time) {
    return logic_.xLabel(time);
}
