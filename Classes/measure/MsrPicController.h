#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/measure/MsrPicViewerRules.h"
#include "Classes/ui/KVScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/ui/MailComposeDelegate.h"
#include "Platform/ui/ScrollViewDelegate.h"
#include "Platform/ui/ViewController.h"

class MsrPic;
class OnePicController;
class TouchTrackScrollView;
namespace ui {
class Button;
class TextView;
class Toolbar;
}  // namespace ui

// The full-screen viewer of a year's progress pictures (layout "MsrPic"): one page a picture,
// at most three pages alive, with a top bar and the note that fade out by themselves and come
// back on a touch. A picture is e-mailed, saved to the photo album, edited or deleted from
// here. It answers like a dialog: 2 when nothing changed, 0 after an edit or a deletion.
class MsrPicController : public KVScreen,
                         public KVViewControllerProtocol,
                         public ui::ScrollViewDelegate,
                         public QZAlertManageDelegate,
                         public ui::MailComposeDelegate {
  public:
    static constexpr int kSheetDelete = 1, kSheetActions = 2;
    using Closed = std::function<void(int result)>;

    MsrPicController(const KVScreenContext& context, int msrIdn,
                     std::vector<std::shared_ptr<MsrPic>> pics, int picInd, Closed closed);

    int messageResult() const { return messageResult_; }
    int picInd() const { return picInd_; }
    const std::vector<std::shared_ptr<MsrPic>>& pics() const { return pics_; }
    // The pages alive now, by index.
    std::vector<int> livePages() const;
    bool hudVisible() const { return hud_.visible; }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) override;
    void mailComposeController(ui::MailComposeViewController& controller,
                               ui::MailComposeResult result, const std::string& error) override;

    void closeAction();

  private:
    void fitDateToToolbar();
    void initScrl();
    void loadPage(int page);
    void dropPagesBut(const std::set<int>& alive);
    void goToPage(int page, bool animated);
    void showData();
    void showHUD();
    void hideHUD();
    void tick();
    void touched();
    // An action sheet on screen is only taken away; true when there was one.
    bool dismissSheet();
    void actionsAction();
    void deleteAction();
    void editAction();
    void emailPicture();
    void savePicture();
    void deletePicture();
    double now() const;

    int msrIdn_;
    std::vector<std::shared_ptr<MsrPic>> pics_;
    int picInd_;
    Closed closed_;
    int messageResult_ = 2;
    bool canAnimate_ = false;
    bool ticking_ = false;
    MsrPicViewerRules::Hud hud_;
    std::vector<std::shared_ptr<OnePicController>> pages_;
    std::shared_ptr<QZAlertManage> sheet_;

    std::shared_ptr<ui::View> vPages;
    std::shared_ptr<TouchTrackScrollView> scrl_;
    std::shared_ptr<ui::Toolbar> tbrTop;
    std::shared_ptr<ui::Button> bbiClose, bbiActions, bbiName, bbiDelete, bbiEdit;
    std::shared_ptr<ui::TextView> txtNote;
};
