#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVCmpScreen.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/ui/CmpScreenKit.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/WebViewDelegate.h"

class CmpChoice;
class KVPickerSession;
class TblGrpHdrView;
namespace ui {
class PopoverController;
class TextField;
class WebView;
}  // namespace ui

// The frame the comparison screens share (layout "LogCmp"): a header over the comparison page;
// the first load, a download when the statistics are missing; the compared gender and age range,
// picked in the header; the user's own gender and age, which open the basic data dialog; the
// unit switch; the page's "cmpmore:" link. A comparison screen builds the rest of its header,
// says what it compares and writes the page.
class KVCompareScreen : public KVScreen,
                        public KVViewControllerProtocol,
                        public KVMessageDelegate,
                        public KVCmpScreen,
                        public ui::WebViewDelegate,
                        public ui::TextFieldDelegate,
                        public ui::PickerViewDataSource,
                        public ui::PickerViewDelegate {
  public:
    // The tags of the header's shared controls in the screen's header layout.
    struct Tags {
        int gndrAge, gndrAgeDescr, myData, myDataCaption, myGender, myAge;
    };

    KVCompareScreen(const KVScreenContext& context, Tags tags);
    ~KVCompareScreen() override;

    ui::WebView* webView() const { return webView_.get(); }
    TblGrpHdrView* header() const { return headerView_.get(); }
    ui::View* control(int tag) const;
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

    // Loads the statistics and shows the page.
    void openFile() override;
    void initChart();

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

  protected:
    virtual CmpChoice& choice() = 0;
    // The header's layout and the screen's own controls (the unit switch's target among them,
    // when the screen switches units).
    virtual void buildHeaderControls() = 0;
    // Whether the statistics must be downloaded first, and the download.
    virtual bool needDownload() = 0;
    virtual void download() = 0;
    // Reads the stored statistics; false when no gender has data (the controls stay disabled).
    virtual bool openStats() = 0;
    virtual std::string pageHtml() = 0;
    // The page's other detail level.
    virtual void toggleMore() = 0;
    virtual void takeUnits(int units) = 0;
    virtual void enableControls(bool enabled) = 0;
    // The rows of another field the screen picks in the header (none by default), its selected
    // rows, a row picked and the pick confirmed.
    virtual std::vector<std::string> fieldRows(int /*tag*/) { return {}; }
    virtual int fieldRow(int /*tag*/) { return 0; }
    virtual void pickFieldRow(int /*tag*/, int /*row*/) {}
    virtual void didBeginPicking() {}
    virtual void didPick() {}

    // Ends the picker and lets go of the views' delegates; every screen calls it first when it
    // goes, while it still answers the picker (the base cannot: its pure parts are gone then).
    void tearDown();
    ui::TextField* field(int tag) const;
    void setLabel(int tag, const std::string& text);
    void setControlsEnabled(bool enabled);
    void showCmpGndrAge();
    void showMyGndrAge();
    void pickerOK();
    bool pickerActive() const;

    std::shared_ptr<TblGrpHdrView> headerView_;
    bool updatingGUI_ = false;

  private:
    const Tags tags_;
    CmpScreenKit kit_;
    std::shared_ptr<ui::WebView> webView_;
    std::unique_ptr<KVPickerSession> picker_;
    // The field the picker serves: the gender and age, or the screen's own.
    int pickedTag_ = 0;
    std::string html_;
    bool controlsEnabled_ = false;
    bool laidOut_ = false;
};
