#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVCmpScreen.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/measure/MsrHistoryHeader.h"
#include "Classes/measure/MsrLogCompareLogic.h"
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
class PopoverController;
class TextField;
class WebView;
}  // namespace ui

// One measurement's recent values compared with other users' (layout "LogCmp"): the header
// with the name, the compared gender and age range, the units and sides switches and the
// user's own gender and age (which open the basic data dialog), and the comparison page below.
// The statistics are downloaded first when the cache lacks them. Its rules are
// MsrLogCompareLogic's.
class MsrLogCompareController : public KVScreen,
                                public KVViewControllerProtocol,
                                public KVMessageDelegate,
                                public KVCmpScreen,
                                public ui::WebViewDelegate,
                                public ui::TextFieldDelegate,
                                public ui::PickerViewDataSource,
                                public ui::PickerViewDelegate {
  public:
    // Tags of the header's controls.
    static constexpr int kTagName = 21, kTagGndrAge = 22, kTagGndrAgeDescr = 23, kTagUnits = 2,
                         kTagSides = 3, kTagMyData = 4, kTagMyDataCaption = 5, kTagMyGender = 6,
                         kTagMyAge = 7;

    // `side` 0 left, 1 average, 2 right.
    MsrLogCompareController(const KVScreenContext& context, int msrIdn, int side);
    ~MsrLogCompareController() override;

    MsrLogCompareLogic& logic() { return logic_; }
    // 0 imperial, 1 metric.
    void setSelectedUnits(int units);
    ui::WebView* webView() const { return webView_.get(); }
    TblGrpHdrView* header() const { return headerView_.get(); }
    ui::View* control(int tag) const;
    ui::Button* editButton() const { return nav_.editButton(); }
    ui::PopoverController* popover() const { return kit_.popover(); }
    bool controlsEnabled() const { return controlsEnabled_; }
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
    bool shouldAutorotate() const override { return true; }

    void openFile() override;
    void initChart();

    void switchUnitAction(int segment);
    void switchSideAction(int segment);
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
    void buildHeader();
    void pickerOK();
    void showCmpGndrAge();
    void showMyGndrAge();
    void setControlsEnabled(bool enabled);
    void setLabel(int tag, const std::string& text);
    ui::TextField* gndrAgeField() const;

    MsrLogCompareLogic logic_;
    MsrHistoryHeader nav_;
    CmpScreenKit kit_;
    std::shared_ptr<TblGrpHdrView> headerView_;
    std::shared_ptr<ui::WebView> webView_;
    std::unique_ptr<KVPickerSession> picker_;
    std::string html_;
    bool updatingGUI_ = false;
    bool controlsEnabled_ = false;
    bool laidOut_ = false;
};
