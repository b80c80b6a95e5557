#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/history/ExHistoryHeader.h"
#include "Classes/history/ExLogChartLogic.h"
#include "Classes/ui/GraphViewDelegate.h"
#include "Classes/ui/KVChartScreen.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Platform/ui/ViewController.h"

class Exercise;
class GraphView;
class TblGrpHdrView;

// The history of the current exercise as a chart (layout "LogChart") of the chosen statistic
// over the whole log, a year, 90 or 30 days, with the goal's lines. On a phone turned to
// landscape the chart takes the whole screen. Its rules are in ExLogChartLogic, its header in
// ExHistoryHeader.
class ExLogChartController : public KVChartScreen,
                             public KVViewControllerProtocol,
                             public KVMessageDelegate,
                             public GraphViewDelegate {
  public:
    ExLogChartController(const KVScreenContext& context, std::shared_ptr<Exercise> exercise);
    ~ExLogChartController() override;

    ExLogChartLogic& logic() { return logic_; }
    ExHistoryHeader& header() { return header_; }
    // Overrides the units found at creation (the application sets them when switching modes).
    void setSelectedUnits(int units);

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void switchYearAction(int segment);
    void kvMessageDidClose(KVMessageController& dialog) override;

    std::optional<std::string> yLblForValue(GraphView& graph, double value) override;
    std::optional<std::string> xLblForDate(GraphView& graph, double time) override;

  private:
    void initChart() override;
    void adjustToStatsType();

    ExLogChartLogic logic_;
    ExHistoryHeader header_;
};
