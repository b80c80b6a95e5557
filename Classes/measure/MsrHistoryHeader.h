#pragma once

#include <functional>
#include <memory>

#include "Classes/context/KVScreenContext.h"
#include "Classes/measure/MsrHistoryLogic.h"
#include "Classes/ui/QZAlertManageDelegate.h"

class KVMessageController;
class KVMessageDelegate;
class NavBarTitleView;
class TblGrpHdrView;
namespace ui {
class Button;
class Label;
class SegmentedControl;
class ViewController;
}  // namespace ui

// The header and navigation bar the history screens of a measurement share: the name, the year
// (or period) switch, units, sides and the goal button above the table or chart, and the view
// switch with its sharing question in the bar. The owning screen hears what changed.
class MsrHistoryHeader : public QZAlertManageDelegate {
  public:
    struct Actions {
        // The units or the goal changed: redraw.
        std::function<void()> changed;
        // The side switch chose a side.
        std::function<void(int)> side;
        // The year or period switch chose a segment.
        std::function<void(int)> year;
    };

    // `viewIndex`: the view switch's own segment (0 table, 1 chart).
    MsrHistoryHeader(const KVScreenContext& context, MsrHistoryLogic& logic,
                     ui::ViewController& owner, int viewIndex, Actions actions);
    ~MsrHistoryHeader() override;

    // The bar's right side: the view switch and the edit button (no action: always disabled).
    void buildNavigationBar(std::function<void()> edit);
    std::shared_ptr<TblGrpHdrView> build();
    void showGoal();
    // Edit mode turns the header's controls off.
    void setEnabled(bool enabled);

    ui::SegmentedControl* years() const { return sgmYear_; }
    ui::Button* editButton() const { return btnEditSave_.get(); }
    ui::Button* backButton() const;
    bool updatingGUI() const { return updatingGUI_; }

    void goalAction();
    void sgmViewAction(int segment);
    // True when it was the header's dialog (the goal editor or the profile before comparing).
    bool dialogDidClose(KVMessageController& dialog);
    void alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) override;

  private:
    void later(std::function<void()> action);
    void switchToCompare();

    KVScreenContext ctx_;
    MsrHistoryLogic& logic_;
    ui::ViewController& owner_;
    int viewIndex_;
    Actions actions_;
    bool updatingGUI_ = false;
    std::shared_ptr<void> alive_ = std::make_shared<int>();
    std::shared_ptr<TblGrpHdrView> view_;
    std::shared_ptr<NavBarTitleView> titleView_;
    std::shared_ptr<ui::SegmentedControl> sgmView_;
    std::shared_ptr<ui::Button> btnEditSave_;
    std::shared_ptr<KVMessageController> goalDialog_;
    // Found by tag in the header, which owns them.
    ui::SegmentedControl *sgmYear_ = nullptr, *sgmUnit_ = nullptr, *sgmSides_ = nullptr;
    ui::Button* btnGoal_ = nullptr;
    ui::Label *lblMsrName_ = nullptr, *lblGoalVal_ = nullptr, *lblGoalDate_ = nullptr;
};
