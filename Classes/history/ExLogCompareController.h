#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVCmpScreen.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/history/ExLogCompareModel.h"
#include "Classes/ui/CmpScreenKit.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/WebViewDelegate.h"

class KVMessageController;
class KVPickerSession;
class TblGrpHdrView;
namespace ui {
class Button;
class Label;
class PopoverController;
class SegmentedControl;
class TextField;
class WebView;
}  // namespace ui

// The current exercise's statistic compared with other users' (layout "LogCmp"): the header
// with the statistic, the compared gender and age range, the unit switch and the user's own
// gender and age (which open the basic data dialog), and the comparison page below. The
// statistics are downloaded first when the cache lacks them. Its rules are ExLogCompareModel's.
class ExLogCompareController : public KVScreen,
                               public KVViewControllerProtocol,
                               public KVMessageDelegate,
                               public KVCmpScreen,
                               public ui::WebViewDelegate,
                               public ui::TextFieldDelegate,
                               public ui::PickerViewDataSource,
                               public ui::PickerViewDelegate {
  public:
    // Tags of the header's controls.
    static constexpr int kTagGndrAge = 21, kTagGndrAgeDescr = 22, kTagUnits = 2, kTagStats = 7,
                         kTagStatsDescr = 9, kTagMyData = 10, kTagMyDataCaption = 11,
                         kTagMyGender = 12, kTagMyAge = 13;

    explicit ExLogCompareController(const KVScreenContext& context);
    ~ExLogCompareController() override;

    ExLogCompareModel& model() { return model_; }
    void setSelectedUnits(int units);
    ui::WebView* webView() const { return webView_.get(); }
    TblGrpHdrView* header() const { return headerView_.get(); }
    ui::View* control(int tag) const;
    ui::SegmentedControl* modeSwitch() const { return sgmView_.get(); }
    ui::PopoverController* popover() const { return kit_.popover(); }
    bool controlsEnabled() const { return controlsEnabled_; }
    // The page shown last.
    const std::string& html() const { return html_; }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Loads the exercise's statistics and shows the page.
    void openFile() override;
    void initChart();

    void sgmViewAction(int segment);
    void switchUnitAction(int segment);
    void goalAction();
    void kvMessageDidClose(KVMessageController& dialog) override;
    bool shouldStartLoad(ui::WebView& webView, const std::string& url,
                         ui::NavigationType type) override;

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    int numberOfComponents(ui::PickerView& picker) override;
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

  private:
    void buildNavigationBar();
    void buildHeader();
    void pickerOK();
    void showStatsType();
    void showCmpGndrAge();
    void showMyGndrAge();
    void showUnits();
    void setControlsEnabled(bool enabled);
    void setLabel(int tag, const std::string& text);
    ui::TextField* field(int tag) const;
    std::shared_ptr<ui::TextField> fieldShared(int tag) const;

    ExLogCompareModel model_;
    CmpScreenKit kit_;
    std::shared_ptr<ui::SegmentedControl> sgmView_;
    std::shared_ptr<TblGrpHdrView> headerView_;
    std::shared_ptr<ui::WebView> webView_;
    std::unique_ptr<KVPickerSession> picker_;
    // The field the picker serves: the statistic or the gender and age.
    int pickedTag_ = 0;
    std::string html_;
    bool updatingGUI_ = false;
    bool controlsEnabled_ = false;
    bool laidOut_ = false;
};
