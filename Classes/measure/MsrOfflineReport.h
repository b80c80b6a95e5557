#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/entities/DatedVals.h"
#include "Classes/ui/GraphViewDelegate.h"

class GraphView;

// One self-contained HTML document of every logged measurement of the open user file in a
// period: per measurement a heading, its values in one to three columns and, when asked, its
// chart as an embedded PNG. Reads the data layer only. One report writes one document.
class MsrOfflineReport final : public GraphViewDelegate {
  public:
    explicit MsrOfflineReport(const KVScreenContext& context);
    MsrOfflineReport(const MsrOfflineReport&) = delete;
    MsrOfflineReport& operator=(const MsrOfflineReport&) = delete;

    // `from` and `to` 0 leave the period open on that side; `to` is excluded. `msrSys` 0
    // imperial, any other metric. False when the stream did not take the whole document.
    bool htmlToStream(std::ostream& out, double from, double to, int msrSys, bool withPics);

    void htmlForMsr(int idn);
    // Positions `first` to `last` of the table-order log, both included.
    void tableFromInd(int first, int last);
    // The log oldest first.
    void chartForLog(const std::vector<DatedVals>& log);
    std::string strForValue(double value) const;
    double convertVal(double metric) const;

    std::optional<std::string> yLblForValue(GraphView& graph, double value) override;
    std::optional<std::string> xLblForDate(GraphView& graph, double time) override;

    // The chart as the last section left it.
    const GraphView& graphView() const { return *graphView_; }

  private:
    void write(const std::string& text);
    // The section, unless it is a derived measurement's second one.
    void sectionOnce(int idn);
    // The chart of the current section as a data address; nullopt when it could not be made.
    std::optional<std::string> chartDataUrl();

    KVScreenContext ctx_;
    std::ostream* outs_ = nullptr;
    int msrSys_ = 1;
    double dtFrom_ = 0;
    double dtTo_ = 0;
    double tmMin_ = 0;
    double tmMax_ = 0;
    bool withPics_ = false;
    // Tick steps of the current chart: 0 quarters, 1 months, 2 weeks, 3 days, 4 half-years.
    int period_ = 0;
    int msrType_ = 0;
    int kvmsr_ = 0;
    int nFrac_ = 0;
    // Single or left side, right side and the average of both, in table order (newest first
    // when the user asks) and in date order for the chart.
    std::vector<DatedVals> llTbl_, lrTbl_, laTbl_;
    std::vector<DatedVals> llGr_, lrGr_, laGr_;
    std::set<int> written_;
    std::shared_ptr<GraphView> graphView_;
};
