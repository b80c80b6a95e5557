/*
 * Connects the chart view and its header controls to the chart logic. viewDidLoad() loads the log
 * and builds the views; after that a change of data type or period goes to the logic first and
 * then through initChart(), which hands a freshly built chart to the graph. The graph asks back
 * for its axis labels through the delegate methods.
 */
#include "Classes/history/WkTimeChartController.h"

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/GraphView.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/SegmentedControl.h"

WkTimeChartController::WkTimeChartController(const KVScreenContext& context, int dataType)
    : KVChartScreen("LogChart", context, false),
      logic_(context, dataType),
      header_(context, *this) {
    // Segment 1 is this chart. Both branches pass the current data type on, so the screen that
    // follows shows the same kind of values.
    header_.buildNavigationBar(1, [this](int segment) {
        if (segment == 0)
            ctx_.open.history.switchToWkTimeTableForType(logic_.dataType());
        else
            ctx_.open.history.switchToWkTimeChartForType(logic_.dataType());
    });
}

void WkTimeChartController::viewDidLoad() {
    // Comes before the header is set up, so the log is in memory by the time a chart is built.
    logic_.loadIfNeeded();
    headerView_ = header_.build(logic_.dataType(), [this](int t) { switchDataTypeAction(t); });
    // The header may have no period control; the chart then stays at the period the logic started
    // with.
    if (auto* periods = header_.segments(WkTimeHeader::kTagYear)) {
        ctx_.ui.headerFactory().initSgmPeriods(*periods, logic_.period(), logic_.times().limit3Y());
        periods->setIdentifier("sgmPeriod");
        periods->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            switchYearAction(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        });
    }
    view().addSubview(headerView_);
    graphView_ = std::make_shared<GraphView>(gfx::Rect{});
    graphView_->setIdentifier("graph");
    graphView_->setDelegate(this);
    // The colours go with the series in order: green for the total, half-transparent blue for
    // cardio and half-transparent red for the rest.
    graphView_->setClr1(gfx::Color::rgb(0, 0.5, 0));
    graphView_->setClr2(gfx::Color::rgb(0, 0, 1, 0.5));
    graphView_->setClr3(gfx::Color::rgb(1, 0, 0, 0.5));
    view().addSubview(graphView_);
}

void WkTimeChartController::schemeDidChange() {
    header_.restyle();
    adjustLayout();
}

void WkTimeChartController::initChart() {
    // The chart can be asked for before viewDidLoad() has made the graph; there is nothing to fill
    // then.
    if (!graphView_) return;
    auto chart = logic_.build(isLooseGrid_);
    graphView_->setXLblTics(chart.ticks);
    graphView_->setMinTime(chart.tmMin);
    graphView_->setMaxTime(chart.tmMax);
    graphView_->setData1(chart.series[0]);
    graphView_->setData2(chart.series[1]);
    graphView_->setData3(chart.series[2]);
    graphView_->setXLblFormat(chart.xLblFormat);
    // Redraws once, after the range, series and label format have all been replaced, so they
    // belong to the same chart.
    graphView_->refresh();
    header_.showLegend(logic_.legendNames());
}

void WkTimeChartController::switchDataTypeAction(int segment) {
    // The loaded days serve each data type, so a rebuild is enough and the log is not read again.
    logic_.setDataType(segment);
    initChart();
}

void WkTimeChartController::switchYearAction(int segment) {
    // Ignores changes made while the header is updating its own controls, which are not a choice
    // of period.
    if (header_.updatingGUI()) return;
    logic_.switchPeriod(segment);
    initChart();
}

std::optional<std::string> WkTimeChartController::yLblForValue(GraphView& /*graph*/,
                                                              double value) {
    return logic_.yLabel(value);
}

std::optional<std::string> WkTimeChartController::xLblForDate(GraphView& /*graph*/, double time) {
    return logic_.xLabel(time);
}
