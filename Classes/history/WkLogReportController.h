#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/history/WkLogPageScreen.h"
#include "Classes/history/WkLogReportModel.h"
#include "Classes/ui/KVMessageDelegate.h"

class PeriodController;
namespace ui {
class Button;
class PopoverController;
}  // namespace ui

// The screen of a period report ("Html" layout): the page of the period, rebuilt 0.1 s after
// the activity indicator shows; the bar's e-mail button and the settings button named by the
// period, which opens the date-range dialog (in a popover on a tablet). The report's own
// rules are its model's; a subclass makes the dialog and takes over its OK.
class WkLogReportController : public WkLogPageScreen,
                              public KVMessageDelegate,
                              public KVExportDelegate {
  public:
    ~WkLogReportController() override;

    ui::Button* settingsButton() const { return btnSettings_.get(); }
    ui::PopoverController* popover() const { return popover_.get(); }
    // The screen's title: the text of the key without the year the log list puts into it.
    static std::string title(const std::string& titleKey);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Reads the period, shows its page and hides the activity indicator.
    void doRefresh();
    void showHtml();
    void emailAction();
    void settingsAction();

    bool shouldStartLoad(ui::WebView& webView, const std::string& url,
                         ui::NavigationType type) override;
    void kvMessageDidClose(KVMessageController& dialog) override;
    bool kvExportFile(KVExportRequest& request) override;

  protected:
    WkLogReportController(const KVScreenContext& context, std::unique_ptr<WkLogReportModel> model,
                          const std::string& titleKey);
    WkLogReportModel& reportModel() const { return *model_; }
    double pageScrollY() const override { return model_->yScrl(); }
    // The date-range dialog on the report's period, with its limit.
    virtual std::shared_ptr<PeriodController> makeDialog() = 0;
    // The dialog's OK.
    virtual void takeDialog(PeriodController& dialog) = 0;

  private:
    void buildNavigationBar(const std::string& titleKey);
    // The indicator first; the page 0.1 s later.
    void scheduleRefresh();
    void createPopoverIfNeededWithContent(std::shared_ptr<ui::ViewController> content);
    void showFrom(ui::View& anchor, std::shared_ptr<ui::ViewController> content);

    std::unique_ptr<WkLogReportModel> model_;
    std::shared_ptr<ui::Button> btnEmail_, btnSettings_;
    std::unique_ptr<ui::PopoverController> popover_;
};
