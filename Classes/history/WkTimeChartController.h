#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/history/WkTimeChartLogic.h"
#include "Classes/history/WkTimeHeader.h"
#include "Classes/ui/GraphViewDelegate.h"
#include "Classes/ui/KVChartScreen.h"
#include "Platform/ui/ViewController.h"

class GraphView;
class TblGrpHdrView;

// The daily workout totals as a chart (layout "LogChart"): the total, the cardio part and the
// rest of time, calories or lifted weight over the whole log, a year, 90 or 30 days. On a phone
// turned to landscape the chart takes the whole screen. Its rules are in WkTimeChartLogic.
class WkTimeChartController : public KVChartScreen,
                              public KVViewControllerProtocol,
                              public GraphViewDelegate {
  public:
    WkTimeChartController(const KVScreenContext& context, int dataType);

    WkTimeChartLogic& logic() { return logic_; }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    void viewDidLoad() override;

    void switchDataTypeAction(int segment);
    void switchYearAction(int segment);

    std::optional<std::string> yLblForValue(GraphView& graph, double value) override;
    std::optional<std::string> xLblForDate(GraphView& graph, double time) override;

  private:
    void initChart() override;

    WkTimeChartLogic logic_;
    WkTimeHeader header_;
};
