#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Platform/foundation/Lifetime.h"

class KVMessageController;
class KVMessageDelegate;
class TblGrpHdrView;
struct KVPickerSessionBar;
namespace ui {
class PopoverController;
class View;
class ViewController;
class WebView;
}  // namespace ui

// What the exercise and measurement comparison screens do alike around their page: the first
// load (a download when the statistics are missing), the page shown with the bundle as its
// base, the "cmpmore:" link, the header over the page, the bar and file badge, and the own-data
// button's basic user data dialog (in the screen's popover on a tablet, presented on a phone).
class CmpScreenKit {
  public:
    CmpScreenKit(const KVScreenContext& context, ui::ViewController& screen);
    ~CmpScreenKit();
    CmpScreenKit(const CmpScreenKit&) = delete;
    CmpScreenKit& operator=(const CmpScreenKit&) = delete;

    // A needed download starts with a network, else the connection error shows and the screen
    // stays empty; stored statistics open 0.1 s after the indicator. Leaving the screen stops
    // the download it started.
    void load(bool needDownload, const std::function<void()>& download, std::function<void()> open);
    // The indicator (1 with its label, 0 without) and the work 0.1 s later.
    void later(int indicator, std::function<void()> work);
    // The page, its pictures and style sheet found from the bundle; the indicator goes.
    void showPage(ui::WebView* web, const std::string& html);
    // The page's link: "cmpmore:" runs `more` (the other detail level) and `rebuild` 0.1 s after
    // the indicator, and is not followed (false); any other link is.
    bool shouldFollow(const std::string& url, const std::function<void()>& more,
                      std::function<void()> rebuild);

    // The header's style for the scheme, the header on top and the page below (the page alone
    // on a phone turned sideways).
    void arrange(TblGrpHdrView* header, ui::WebView* web);
    // The screen takes the place of another; the swap passes by the home screen, which hides
    // the bar.
    void willAppear();
    // Leaving (Back) while the statistics still come in stops their download.
    void willDisappear();

    void openMyData(ui::View* anchor, KVMessageDelegate* delegate);
    // A dialog of the screen closed: whether it was the own-data dialog and closed with OK;
    // the popover goes either way.
    bool myDataClosedWithOK(KVMessageController& dialog);
    ui::PopoverController* popover() const { return popover_.get(); }

    // The bar of the comparison screens' pickers: OK alone.
    static KVPickerSessionBar pickerBar();

  private:
    KVScreenContext ctx_;
    ui::ViewController& screen_;
    std::shared_ptr<KVMessageController> dialog_;
    std::unique_ptr<ui::PopoverController> popover_;
    bool startedDownload_ = false;
    fnd::Lifetime lifetime_;
};
