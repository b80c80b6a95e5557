#pragma once

#include <memory>

#include "Classes/routines/WkPerfOptLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVMessageDelegate.h"

class TblGrpHdrView;
namespace ui {
class Button;
class Label;
class ScrollView;
class SegmentedControl;
class WebView;
}  // namespace ui

// Switches a routine's planned performance on or off and offers to rebuild the planned sets
// from history or as new default sets of a weight-training type (chosen in its own dialog).
// Result 0 OK, 1 Cancel; the choice is read from `logic()`.
class WkPerfOptController : public KVMessageController, public KVMessageDelegate {
  public:
    WkPerfOptController(const KVScreenContext& context, const WkExAdding::PerfChoice& start);

    const WkPerfOptLogic& logic() const { return logic_; }
    ui::SegmentedControl* optionSegments() const { return sgmOpt.get(); }
    ui::Button* fromHistoryButton() const { return btnFromHist.get(); }
    ui::Button* newSetsButton() const { return btnNewSets.get(); }
    ui::Button* okButton() const { return btnSave.get(); }
    TblGrpHdrView* tipBox() const { return vTipBgnd.get(); }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void optChangedAction();
    void refreshAction();
    void resetAction();
    void kvMessageDidClose(KVMessageController& dialog) override;

  private:
    void showSgmOptTitles();
    void showDefSetsButtons();

    WkPerfOptLogic logic_;
    double origHBgnd_ = 0, origHInfo_ = 0;
    std::shared_ptr<TblGrpHdrView> vTtlBgnd, vTipBgnd;
    std::shared_ptr<ui::Label> lblName, lblOpt, lblReset;
    std::shared_ptr<ui::Button> btnCancel, btnSave, btnFromHist, btnNewSets;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::SegmentedControl> sgmOpt;
    std::shared_ptr<ui::WebView> webInfo;
};
