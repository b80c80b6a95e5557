#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/shell/KVViewControllerProtocol.h"
#include "Platform/graphics/Color.h"
#include "Platform/graphics/Rect.h"
#include "Platform/ui/ViewController.h"

class KVModel;
class KVTheme;
class Workout;
struct KVPrefsStruct;

namespace ui {
class Button;
class ImageView;
class Label;
class SegmentedControl;
class View;
}  // namespace ui

// The home screen: the root of the one navigation stack. It shows the main-function buttons, the
// tab of the open user file, a help button and the panel area, laid out from one of four layout
// files and rearranged for the device's width, notch and orientation.
class RootMenuController : public ui::ViewController, public KVViewControllerProtocol {
  public:
    // The tags of the main buttons in every layout.
    enum ButtonTag {
        TagExFav = 11,
        TagExBodyMap = 12,
        TagExNameSrch = 13,
        TagWkFav = 21,
        TagWkBrowse = 22,
        TagWkHist = 23,
        TagXCalc = 31,
        TagXHelp = 32,
        TagProtein = 34,
    };
    // The open file is the friend's data, where some functions may be locked.
    static constexpr std::int32_t kFriendFileId = 200;

    // What the home screen asks of the application object.
    class Host {
      public:
        virtual ~Host() = default;

        // ---- State of the open user file
        virtual const KVTheme& theme() const = 0;
        virtual KVModel* kv() const = 0;
        virtual KVPrefsStruct& prefsRef() = 0;
        virtual bool prefsSave() = 0;
        // The routine list's filter shows custom routines only.
        virtual void wkFilterSetAllCustom(bool allCustom) = 0;
        virtual void setWorkout(std::shared_ptr<Workout> workout) = 0;
        virtual int lang() const = 0;
        virtual bool wkIsLogging() = 0;
        // The file tab's text; empty when there is only one user file.
        virtual std::string currentFileTabNameWithMaxChars(int maxChars) = 0;
        virtual bool needHintFiles() const = 0;
        virtual void setNeedHintFiles(bool need) = 0;
        virtual unsigned supportedInterfaceOrientations() const = 0;

        // ---- Screens of the main functions
        virtual void showFavoriteExercisesInSameView(bool sameView) = 0;
        virtual void showBodyMapInSameView(bool sameView) = 0;
        virtual void showExNameSearchInSameView(bool sameView) = 0;
        virtual void showFavoriteWorkoutsInSameView(bool sameView) = 0;
        virtual void showWorkoutsInSameView(bool sameView) = 0;
        virtual void showWkHistory() = 0;
        virtual void showCalculators() = 0;
        virtual void showTools() = 0;
        virtual void showProtein() = 0;
        virtual void showFileMenu() = 0;
        // Presents the help page of the topic modally.
        virtual void showHelpTopic(int topic) = 0;

        // ---- Health store and watch
        virtual void hkRequestPermissions() = 0;
        virtual void hkSyncMeasurements() = 0;
        virtual void hkCacheWorkouts() = 0;
        virtual void awSendAppContextWithExtras() = 0;

        // ---- Navigation, hints and background
        virtual void hideFileNum() = 0;
        virtual bool refreshCurrentDateIfNeeded() = 0;
        virtual bool refreshLocaleIfNeeded() = 0;
        virtual void setRestoringGUI(bool restoring) = 0;
        virtual void saveNavState() = 0;
        // The top menu when there is one.
        virtual KVViewControllerProtocol* topMenuCtrl() = 0;
        virtual void showHintText(const std::string& text, const gfx::Rect& frame,
                                  std::int32_t arrow, std::int32_t seconds, std::int32_t color,
                                  bool red, std::int32_t wrap) = 0;
        virtual void hideOneliners() = 0;
        virtual bool isBgndPortrait() const = 0;
        // Rebuilds the open file's background for orientation 1 (portrait) or 4 (landscape).
        virtual void initClrBgndForFile(std::int32_t orientation) = 0;
        virtual gfx::Color clrBgnd() const = 0;
    };

    RootMenuController(std::string layoutName, Host& host);
    ~RootMenuController() override;

    int viewId() const override { return 1; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewWillTransitionToSize(gfx::Size size) override;
    unsigned supportedInterfaceOrientations() const override;

    // The main button with that tag was tapped.
    void gotoPageAction(int tag);
    void fileAction();
    void rootHelpAction();
    void showBtnExFavDown();
    void showBtnExFavUp();
    // Arranges the controls for the screen's current size and the file tab.
    void customLayout();
    // Reloads the schedule when the day or the locale changed since it was shown.
    void refreshScheduleIfNeeded() { ++scheduleRefreshes_; }
    int scheduleRefreshes() const { return scheduleRefreshes_; }
    // The anchor of tablet popovers: the middle of the view's top edge.
    gfx::Rect rectTopMid();

    bool updatingGUI() const { return updatingGUI_; }
    bool didPortraitLayout() const { return didPortraitLayout_; }
    bool didLandscapeLayout() const { return didLandscapeLayout_; }

  private:
    void didAppear();
    void applyTabletPortrait(double w, double hu);
    void applyTabletLandscape(double sx, double sy);
    void applyPhoneRows(double top, double bottomReserve, bool tabShown);
    void applyNarrowPhone(double w);
    void applyWidePhone(double w);
    gfx::Rect orig(ui::View* v) const;

    Host& host_;
    std::shared_ptr<ui::View> vStatusBar;
    std::shared_ptr<ui::ImageView> imvTopLine;
    std::shared_ptr<ui::Button> btnFile;
    std::shared_ptr<ui::Button> btnExFav, btnExBodyMap, btnExNameSrch;
    std::shared_ptr<ui::Button> btnWkFav, btnWkBrowse, btnWkHist;
    std::shared_ptr<ui::Button> btnXCalc, btnXHelp, btnProtein;
    std::shared_ptr<ui::Button> btnHelp;
    std::shared_ptr<ui::SegmentedControl> sgmTip;
    std::shared_ptr<ui::ImageView> imvSchBgnd, imvFTipBgnd, imvNotesBgnd;
    std::shared_ptr<ui::Label> lblSch, lblTips, lblNotes;

    // Load-time frames of the direct subviews; the view's own entry is the reference canvas.
    std::map<ui::View*, gfx::Rect> origRects_;
    int yTopBtnOrig_ = 0;
    double kwBtnFav_ = 0, kwBtnAfterFav_ = 0;
    bool didPortraitLayout_ = false, didLandscapeLayout_ = false;
    bool updatingGUI_ = false;
    bool fResumeLogging_ = false;
    bool fSchFooterPinned_ = false;
    bool bottomReserved_ = false;
    int scheduleRefreshes_ = 0;
};
