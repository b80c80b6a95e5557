#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/exlib/ExDetailsLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/ui/WebViewDelegate.h"

class ExMovieDownload;
class ExPicVerbs;
class QZAlertManage;
class TblGrpHdrView;
namespace net {
class HttpClient;
}
namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class SegmentedControl;
class View;
class WebView;
}  // namespace ui

// The page of one exercise: its HTML (ExDetailsHtml) in a web view with the name above it, the
// play button, previous and next through the current list, and in the bar the favourites,
// edit (or copy) and log buttons. Pushed by the list, or popped up over another screen with
// the info/history segments, OK (result 2) and, for a custom exercise with a delegate, edit
// (result 3). Its rules are ExDetailsLogic's; this screen holds the views and the sheets.
class ExDetailsController : public KVMessageController,
                            public std::enable_shared_from_this<ExDetailsController>,
                            public KVViewControllerProtocol,
                            public KVMessageDelegate,
                            public QZAlertManageDelegate,
                            public ui::WebViewDelegate {
  public:
    enum Tag : std::int64_t { kTagEdit = 1, kTagCopy = 2, kTagMvi = 3, kTagDeletePic = 1 };
    static constexpr int kResultOK = 2;
    static constexpr int kResultEdit = 3;

    ExDetailsController(const KVScreenContext& context, bool popedUp);
    ~ExDetailsController() override;

    ExDetailsLogic& logic() { return logic_; }
    bool popedUp() const { return logic_.popedUp(); }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // ---- Actions
    void changeFav();
    void tbEditAction();
    void guestCopyAction();
    void logAction();
    void btnPrevTouchUpAction();
    void btnNextTouchUpAction();
    void btnPlayAction();
    void infoAction();
    void closeAction();
    void editAction();
    // Rebuilds the page into the web view.
    void showHtml();
    // Stops a running animation download.
    void releaseRequest();
    bool downloading() const { return request_ != nullptr; }
    // The pictures and video links of the page's links.
    ExPicVerbs& picVerbs() { return *picVerbs_; }

    // ---- Delegates
    bool shouldStartLoad(ui::WebView& webView, const std::string& url,
                         ui::NavigationType type) override;
    void kvMessageDidClose(KVMessageController& dialog) override;
    void actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) override;
    void alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) override;

    // The video link dialog's answer (result 0 with its link text).
    void mviLinkDidClose(int result, const std::string& link);
    // The description editor's answer (result 0 with the edited text).
    void descriptionDidClose(int result, const std::string& text);

    // The popover anchors: 1 x 1 at the middle of the view's top and bottom edges.
    gfx::Rect rectTopMid();
    gfx::Rect rectBottomMid();

    // ---- What tests read
    ui::WebView* webView() const { return webView_.get(); }
    ui::Label* nameLabel() const { return lblName.get(); }
    ui::Button* prevButton() const { return btnPrev.get(); }
    ui::Button* nextButton() const { return btnNext.get(); }
    ui::Button* playButton() const { return btnPlay.get(); }
    ui::Button* editButton() const { return btnEdit.get(); }
    ui::SegmentedControl* infoSegments() const { return sgmInfo.get(); }
    ui::View* topBarView() const { return topBar_.get(); }
    ui::Button* favButton() const { return btnFav_; }
    ui::Button* tbEditButton() const { return btnTbEdit_; }
    ui::Button* logButton() const { return btnLog_; }
    bool updatingGUI() const { return updatingGUI_; }
    void setUpdatingGUI(bool on) { updatingGUI_ = on; }

  private:
    void appear();
    void showTopBarButtons();
    void adjustLblName();
    void fitPlayButton();
    void showSheet(const ExDetailsLogic::Sheet& sheet, std::int64_t tag);
    void doEdit();
    void doGuestCopy(int fileId);
    void showMviSheet(int mvi);
    void animCacheDone(bool ok, const std::filesystem::path& file);
    void playAnimation(const std::string& url);
    // The enlarged built-in picture `selectedPic_`, presented.
    void zoomPic();
    std::string text(const std::string& key) const;

    ExDetailsLogic logic_;
    std::unique_ptr<ExPicVerbs> picVerbs_;
    bool updatingGUI_ = false;
    double origY_ = 0, origH_ = 0;
    int selectedPic_ = 0;
    int selectedMvi_ = -1;
    std::vector<int> sheetFileIds_;
    std::shared_ptr<ui::View> topBar_;
    ui::Button *btnFav_ = nullptr, *btnTbEdit_ = nullptr, *btnLog_ = nullptr;
    std::unique_ptr<net::HttpClient> http_;
    std::unique_ptr<ExMovieDownload> request_;
    fnd::Lifetime lifetime_;

    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::View> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::ImageView> imvWebBorder;
    std::shared_ptr<ui::WebView> webView_;
    std::shared_ptr<ui::Button> btnPrev, btnNext, btnPlay, btnEdit, btnDone;
    std::shared_ptr<ui::SegmentedControl> sgmInfo;
};
