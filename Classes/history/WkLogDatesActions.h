#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/history/WkLogActions.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/graphics/Rect.h"

namespace ui {
class PopoverController;
class ViewController;
}  // namespace ui

// The workout log list's action button: its sheet, the export confirmations, the period sheets
// and the date-range dialog (in a popover on a tablet), and the year's e-mail. Its rules are
// in WkLogActions, the e-mailed files in WkLogYearExport.
class WkLogDatesActions : public QZAlertManageDelegate,
                          public KVMessageDelegate,
                          public KVExportDelegate {
  public:
    // `host`: the list, which shows the sheets and dialogs; `year`: the list's selected year.
    WkLogDatesActions(const KVScreenContext& context, ui::ViewController& host,
                      std::function<std::int64_t()> year);
    ~WkLogDatesActions() override;

    WkLogActions& logic() { return logic_; }
    ui::PopoverController* popover() const { return popover_.get(); }

    void moreAction();
    void emailAction();

    void actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) override;
    void alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) override;
    void kvMessageDidClose(KVMessageController& dialog) override;
    bool kvExportFile(KVExportRequest& request) override;

  private:
    void showSheet(const std::optional<std::string>& title, const std::vector<std::string>& titles,
                   int tag);
    void confirmExport(int alertTag);
    void showPeriodDialog(int sheetTag);
    void createPopoverIfNeededWithContent(std::shared_ptr<ui::ViewController> content);
    gfx::Rect rectTopMid() const;

    KVScreenContext ctx_;
    ui::ViewController& host_;
    std::function<std::int64_t()> year_;
    WkLogActions logic_;
    std::unique_ptr<ui::PopoverController> popover_;
};
