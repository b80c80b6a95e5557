#pragma once

#include <memory>
#include <string>

#include "Classes/ui/KVScreen.h"

class GraphView;
class TblGrpHdrView;

// The frame the chart screens share: a header over a chart, which on a phone turned to
// landscape fills the screen alone without bars; the graph's orientations; the file badge only
// beside the loose grid of an upright phone. A chart screen builds the header and the chart when
// its view loads and draws the chart in initChart.
class KVChartScreen : public KVScreen {
  public:
    // `looseGrid`: the grid before the first layout.
    KVChartScreen(std::string layoutName, const KVScreenContext& context, bool looseGrid);
    ~KVChartScreen() override;

    GraphView* graph() const { return graphView_.get(); }
    bool isLooseGrid() const { return isLooseGrid_; }

    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override;

    virtual void schemeDidChange() = 0;

  protected:
    virtual void initChart() = 0;
    // Places the header and the chart for the orientation.
    void adjustLayout();

    std::shared_ptr<TblGrpHdrView> headerView_;
    std::shared_ptr<GraphView> graphView_;
    bool isLooseGrid_;

  private:
    bool laidOut_ = false;
};
