#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/graphics/Rect.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"

class ExHistoryHeaderLogic;
class KVMessageController;
class KVPickerSession;
class TblGrpHdrView;
namespace ui {
class Button;
class Label;
class SegmentedControl;
class TextField;
class View;
class ViewController;
}  // namespace ui

// The header views of an exercise's history screens over their shared rules: the statistic
// field with its picker, the unit switch, the goal labels and button, and the table, chart and
// comparison switch on the navigation bar. The screen hears when its content must follow.
class ExHistoryHeader : public ui::TextFieldDelegate,
                        public ui::PickerViewDataSource,
                        public ui::PickerViewDelegate,
                        public QZAlertManageDelegate {
  public:
    // Tags of the header's controls.
    static constexpr int kTagYear = 1, kTagUnits = 2, kTagStats = 7, kTagStatsDescr = 9,
                         kTagGoal = 10, kTagGoalCaption = 11, kTagGoalValue = 12,
                         kTagGoalDate = 13, kTagMonth = 15, kTagMonthLabel = 16;

    // `refresh`: the content follows a new statistic, unit or goal; `adjust`: the layout
    // follows a new statistic.
    ExHistoryHeader(const KVScreenContext& context, ExHistoryHeaderLogic& logic,
                    ui::ViewController& owner, std::function<void()> refresh,
                    std::function<void()> adjust);
    ~ExHistoryHeader() override;

    // The navigation bar with the mode switch; `helpTopic` as the screen says.
    void buildNavigationBar(int helpTopic);
    // The header view filled for the current exercise, its controls wired.
    std::shared_ptr<TblGrpHdrView> build(const gfx::Rect& frame);
    TblGrpHdrView* view() const { return view_.get(); }
    ui::View* control(int tag) const;
    ui::SegmentedControl* segments(int tag) const;
    ui::SegmentedControl* modeSwitch() const { return sgmView_.get(); }
    bool updatingGUI() const { return updatingGUI_; }

    void showStatsType();
    void showUnits();
    void showGoal();
    // Hides the goal's controls (the text log shows none).
    void setGoalHidden(bool hidden);
    // Ends the picker (when the screen goes).
    void hidePicker();

    // A dialog of the header closed: true when it was one (the goal editor, the profile).
    bool dialogDidClose(KVMessageController& dialog);

    // Mode switch
    void sgmViewAction(int segment);
    void switchToCompare();
    void alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) override;

    // Statistic field and picker
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    int numberOfComponents(ui::PickerView& picker) override;
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row,
                                           int component) override;
    std::optional<double> widthForComponent(ui::PickerView& picker, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

  private:
    void goalAction();
    void switchUnitAction(int segment);
    void pickerOK();
    void reloadAndSelectPcr(ui::PickerView& picker);
    void later(std::function<void()> work);

    KVScreenContext ctx_;
    ExHistoryHeaderLogic& logic_;
    ui::ViewController& owner_;
    std::function<void()> refresh_, adjust_;
    std::shared_ptr<TblGrpHdrView> view_;
    std::shared_ptr<ui::SegmentedControl> sgmView_;
    std::shared_ptr<ui::TextField> edtStats_;
    std::unique_ptr<KVPickerSession> picker_;
    std::shared_ptr<KVMessageController> goalDialog_;
    bool updatingGUI_ = false;
    fnd::Lifetime lifetime_;
};
