#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/history/WkLogDayLogic.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/foundation/Time.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/WebViewDelegate.h"

namespace ui {
class Button;
class WebView;
}  // namespace ui

// One logged training session as its page ("Html" layout): the page's links lead to the
// exercise histories, the workout totals, the heart-rate graph and the map; the bar leads to
// the day editor and to the action menu (e-mail, a new routine, a new day of a routine, the
// routine update, RunKeeper). The rules are WkLogDayLogic's.
class WkLogDayController : public KVScreen,
                           public KVViewControllerProtocol,
                           public KVMessageDelegate,
                           public KVExportDelegate,
                           public QZAlertManageDelegate,
                           public ui::WebViewDelegate {
  public:
    enum Tag : std::int64_t { kTagMenu = 1, kTagRoutines = 2, kTagRunKeeper = 1 };

    WkLogDayController(const KVScreenContext& context, fnd::AbsTime date);
    ~WkLogDayController() override;

    WkLogDayLogic& logic() { return logic_; }
    ui::WebView* webView() const { return webView_.get(); }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Renders the session into the web view.
    void showHtml();
    void editDayAction();
    void moreAction();
    void emailAction();

    bool shouldStartLoad(ui::WebView& webView, const std::string& url,
                         ui::NavigationType type) override;
    void didFinishLoad(ui::WebView& webView) override;
    void actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) override;
    void alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) override;
    void kvMessageDidClose(KVMessageController& dialog) override;
    bool kvExportFile(KVExportRequest& request) override;

  private:
    void buildNavigationBar();
    void showSheet(const std::vector<std::string>& titles, std::int64_t tag);
    void runKeeperAction();

    WkLogDayLogic logic_;
    KVKeptFrame webFrame_;
    std::shared_ptr<ui::WebView> webView_;
};
