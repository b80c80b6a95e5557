/*
 * Joins the header, the chart rules and the graph view of the exercise chart screen. A change of
 * period, units or statistic is passed to the logic, and initChart then builds a new chart and
 * hands it to the graph. The graph in turn asks for its axis labels through the delegate methods,
 * which the logic answers from the same state.
 */
#include "Classes/history/ExLogChartController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/GraphView.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

ExLogChartController::ExLogChartController(const KVScreenContext& context,
                                           std::shared_ptr<Exercise> exercise)
    : KVChartScreen("LogChart", context, false),
      logic_(context, std::move(exercise)),
      header_(
          context, logic_.header(), *this, [this] { initChart(); },
          [this] { adjustToStatsType(); }) {
    header_.buildNavigationBar(logic_.header().exercise() ? 30 : 15);
}

ExLogChartController::~ExLogChartController() {
    header_.hidePicker();
}

void ExLogChartController::setSelectedUnits(int units) {
    logic_.header().setSelectedUnits(units);
    // Before the view is loaded only the choice is stored. Later the goal and the chart must
    // follow too, since their values depend on the units.
    if (!isViewLoaded()) return;
    header_.showUnits();
    header_.showGoal();
    initChart();
}

void ExLogChartController::viewDidLoad() {
    // The log is read before anything is built, so the first chart already finds its moves.
    logic_.loadIfNeeded();
    headerView_ = header_.build({0, 0, 320, 0});
    if (auto* periods = header_.segments(ExHistoryHeader::kTagYear)) {
        ctx_.ui.headerFactory().initSgmPeriods(*periods, logic_.period(), logic_.limit3Y());
        periods->setIdentifier("sgmPeriod");
        periods->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            switchYearAction(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        });
    }
    view().addSubview(headerView_);
    graphView_ = std::make_shared<GraphView>(gfx::Rect{});
    graphView_->setIdentifier("graph");
    graphView_->setDelegate(this);
    view().addSubview(graphView_);
    adjustToStatsType();
}

void ExLogChartController::schemeDidChange() {
    if (headerView_) {
        headerView_->setHdrtype(ctx_.ui.theme().isDark() ? 7 : 0);
        headerView_->setNeedsDisplay();
    }
    adjustLayout();
}

void ExLogChartController::initChart() {
    // The header's callbacks can ask for a chart before viewDidLoad has made the graph.
    if (!graphView_) return;
    // Building also stores the value range that yLblForValue relies on, so it comes before the
    // refresh.
    auto chart = logic_.build(isLooseGrid_);
    graphView_->setXLblTics(chart.ticks);
    graphView_->setMinTime(chart.tmMin);
    graphView_->setMaxTime(chart.tmMax);
    graphView_->setData1(chart.points);
    graphView_->setSkipZeros(chart.skipZeros);
    graphView_->setXLblFormat(chart.xLblFormat);
    graphView_->setGoal(chart.goal);
    graphView_->refresh();
    if (chart.warn1RM0) {
        // The hint is 100 wide and centred: a view 320 wide puts its left edge at 160 - 50 = 110.
        const gfx::Rect b = view().bounds();
        ctx_.ui.showHintText(logic_.warn1RM0Text(), {b.width / 2 - 50, b.height / 2, 100, 100},
                             0, 2, 0, true, 2);
    }
}

void ExLogChartController::adjustToStatsType() {
    header_.setGoalHidden(logic_.header().statsType() == 27);
    const auto hint = logic_.bdyPcntHint();
    ui::View* field = header_.control(ExHistoryHeader::kTagStats);
    if (!hint || !field) return;
    // The hint is centred on the height of the statistics field: a field at 100 with height 30
    // puts the top of the 40 high hint at 95.
    const gfx::Rect f = field->convertRectTo(field->bounds(), nullptr);
    ctx_.ui.showHintText(*hint,
                         {view().bounds().width / 2 - 50, f.y + f.height / 2 - 20, 100, 40}, 0,
                         3, 0, true, 0);
}

void ExLogChartController::viewWillDisappear(bool animated) {
    header_.hidePicker();
    KVChartScreen::viewWillDisappear(animated);
}

void ExLogChartController::switchYearAction(int segment) {
    // Changes that arrive while the header sets its own controls are ignored, so they neither
    // switch the period nor redraw.
    if (header_.updatingGUI()) return;
    logic_.switchPeriod(segment);
    initChart();
}

void ExLogChartController::kvMessageDidClose(KVMessageController& dialog) {
    header_.dialogDidClose(dialog);
}

std::optional<std::string> ExLogChartController::yLblForValue(GraphView& /*graph*/, double value) {
    return logic_.yLabel(value);
}

std::optional<std::string> ExLogChartController::xLblForDate(GraphView& /*graph*/, double time) {
    return logic_.xLabel(time);
}
