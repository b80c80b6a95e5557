#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/context/KVHKMsrScreen.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/measure/MsrHistoryHeader.h"
#include "Classes/measure/MsrLogChartLogic.h"
#include "Classes/ui/GraphViewDelegate.h"
#include "Classes/ui/KVChartScreen.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Platform/ui/ViewController.h"

class GraphView;
class TblGrpHdrView;

// The history of one measurement as a chart (layout "LogChart"): the period, units and side
// switches and the goal above the chart of the side's values with its goal lines, the view
// switch to the table and the comparison; on a phone turned sideways the chart takes the whole
// screen. Its rules are in MsrLogChartLogic.
class MsrLogChartController : public KVChartScreen,
                              public KVViewControllerProtocol,
                              public KVMessageDelegate,
                              public KVHKMsrScreen,
                              public GraphViewDelegate {
  public:
    // `side` 0 left, 1 average, 2 right.
    MsrLogChartController(const KVScreenContext& context, int msrIdn, int side);

    MsrLogChartLogic& logic() { return logic_; }
    // 0 imperial, 1 metric.
    void setSelectedUnits(int units);

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;
    void hkShowNewMsr(int idn) override;

    void viewDidLoad() override;
    bool shouldAutorotate() const override { return true; }

    void kvMessageDidClose(KVMessageController& dialog) override;
    std::optional<std::string> yLblForValue(GraphView& graph, double value) override;
    std::optional<std::string> xLblForDate(GraphView& graph, double time) override;

  private:
    void initChart() override;

    MsrLogChartLogic logic_;
    MsrHistoryHeader header_;
};
