#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"

class TblGrpHdrView;
namespace ui {
class SegmentedControl;
class ViewController;
}  // namespace ui

// The header and navigation bar both workout totals screens show: the data-type control, the
// year or period control and the legend under them, and the table and chart switch.
class WkTimeHeader {
  public:
    static constexpr int kTagDataType = 17, kTagYear = 1, kTagLegend = 18;

    WkTimeHeader(const KVScreenContext& context, ui::ViewController& owner);

    // `modeIndex`: 0 table, 1 chart; `switched` hears the chosen segment.
    void buildNavigationBar(int modeIndex, std::function<void(int)> switched);
    // The header filled for the window, showing the data type; `typeChanged` hears a new one.
    std::shared_ptr<TblGrpHdrView> build(int dataType, std::function<void(int)> typeChanged);
    ui::SegmentedControl* segments(int tag) const;
    void showLegend(const std::vector<std::string>& names);
    void restyle();
    bool updatingGUI() const { return updatingGUI_; }

  private:
    KVScreenContext ctx_;
    ui::ViewController& owner_;
    std::shared_ptr<TblGrpHdrView> view_;
    std::shared_ptr<ui::SegmentedControl> sgmView_;
    bool updatingGUI_ = false;
};
