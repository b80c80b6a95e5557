#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/history/WkLogDayLogic.h"
#include "Classes/history/WkLogPageScreen.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/foundation/Time.h"

// One logged training session as its page ("Html" layout): the page's links lead to the
// exercise histories, the workout totals, the heart-rate graph and the map; the bar leads to
// the day editor and to the action menu (e-mail, a new routine, a new day of a routine, the
// routine update, RunKeeper). The rules are WkLogDayLogic's.
class WkLogDayController : public WkLogPageScreen,
                           public KVMessageDelegate,
                           public KVExportDelegate,
                           public QZAlertManageDelegate {
  public:
    enum Tag : std::int64_t { kTagMenu = 1, kTagRoutines = 2, kTagRunKeeper = 1 };

    WkLogDayController(const KVScreenContext& context, fnd::AbsTime date);

    WkLogDayLogic& logic() { return logic_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Renders the session into the web view.
    void showHtml();
    void editDayAction();
    void moreAction();
    void emailAction();

    bool shouldStartLoad(ui::WebView& webView, const std::string& url,
                         ui::NavigationType type) override;
    void actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) override;
    void alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) override;
    void kvMessageDidClose(KVMessageController& dialog) override;
    bool kvExportFile(KVExportRequest& request) override;

  protected:
    double pageScrollY() const override { return logic_.yScrl(); }

  private:
    void buildNavigationBar();
    void showSheet(const std::vector<std::string>& titles, std::int64_t tag);
    void runKeeperAction();

    WkLogDayLogic logic_;
};
