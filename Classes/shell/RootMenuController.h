#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/shell/HomeNoteCells.h"
#include "Classes/shell/HomeNotes.h"
#include "Classes/shell/HomeTips.h"
#include "Classes/shell/RootMenuLogic.h"
#include "Classes/shell/SchPanel.h"
#include "Classes/shell/SchTableCells.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/graphics/Color.h"
#include "Platform/graphics/Rect.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
class SegmentedControl;
class TableView;
class View;
class WebView;
}  // namespace ui

// The home screen: the root of the one navigation stack. It shows the main-function buttons, the
// tab of the open user file, a help button and the panel area, laid out from one of four layout
// files and rearranged for the device's width, notch and orientation. Its rules are in
// RootMenuLogic and, for the panels, SchPanel; this class holds the views, their frames and
// looks, and forwards the taps.
class RootMenuController : public KVScreen,
                           public KVViewControllerProtocol,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public QZAlertManageDelegate,
                           public KVMessageDelegate,
                           public KVExportDelegate {
  public:
    RootMenuController(std::string layoutName, const KVScreenContext& context);
    ~RootMenuController() override;

    int viewId() const override { return 1; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewWillTransitionToSize(gfx::Size size) override;

    // The main button with that tag was tapped.
    void gotoPageAction(int tag);
    void fileAction();
    void rootHelpAction();
    void showBtnExFavDown();
    void showBtnExFavUp();
    // Arranges the controls for the screen's current size and the file tab.
    void customLayout();
    // Reloads the schedule when the day or the locale changed since it was shown, or it was
    // marked dirty.
    void refreshScheduleIfNeeded();
    // The anchor of tablet popovers: the middle of the view's top edge.
    gfx::Rect rectTopMid();

    bool updatingGUI() const { return updatingGUI_; }
    bool didPortraitLayout() const { return didPortraitLayout_; }
    bool didLandscapeLayout() const { return didLandscapeLayout_; }

    // ---- The panel area (RootMenuController+Panels.cpp)
    // Makes the schedule table with its footer, the tablet's notes table and the tips view when
    // missing.
    void createDataViews();
    // The schedule table's frame in the panel background; empty without one.
    gfx::Rect scheduleFrame() const;
    void showTipsOrSchedule();
    // Scrolls the schedule table so that the row is in the middle.
    void scrollSchToPath(int row);
    // The panel switch changed.
    void tipAction();
    void adjustSchAction();
    void editWkAction();
    void editSchRoutineInd(int index);
    void editWkTimerAction();
    void replaceWkAction();
    void dayInfoAction(ui::Control& sender);
    SchPanel& schPanel() { return schPanel_; }
    ui::TableView* tblSch() const { return tblSch_.get(); }
    ui::TableView* tblNotes() const { return tblNotes_.get(); }
    ui::WebView* webView() const { return webView_.get(); }
    ui::View* schFooter() const { return vSchFooter_.get(); }
    bool schFooterPinned() const { return fSchFooterPinned_; }

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    bool shouldHighlightRow(ui::TableView& table, const ui::IndexPath& path) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;
    void actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) override;
    bool canEditRow(ui::TableView& table, const ui::IndexPath& path) override;
    ui::TableViewCell::EditingStyle editingStyleForRow(ui::TableView& table,
                                                       const ui::IndexPath& path) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                            const ui::IndexPath& path) override;

    // ---- Notes, tips and the schedule's e-mail (RootMenuController+Notes.cpp)
    HomeNotes& notes() { return notes_; }
    HomeTips& tips() { return tips_; }
    // Opens the note editor on note `index` (-1: a new note).
    void editNote(int index);
    void emailSchAction();
    bool kvExportFile(KVExportRequest& request) override;
    void kvMessageDidClose(KVMessageController& dialog) override;

  private:
    // Runs `work` once the table has finished handling a tap.
    void afterSelection(std::function<void()> work);
    // Loads the tip of the day into the web view.
    void showTips();
    // The table that shows the notes: the tablet's own, else the schedule's.
    ui::TableView* notesTable() const;
    // An alert of a note the user file refused; the message is a string key.
    void showNoteError(const std::string& messageKey);
    void didAppear();
    void applyTabletPortrait(double w, double hu);
    void applyTabletLandscape(double sx, double sy);
    void applyPhoneRows(double top, double bottomReserve, bool tabShown);
    void applyNarrowPhone(double w);
    void applyWidePhone(double w);
    gfx::Rect orig(ui::View* v) const;
    // The main button of that tag.
    ui::Button& button(int tag);
    int panelsStatus() const;
    int panelOf(ui::TableView& table) const;
    std::shared_ptr<ui::View> makeSchFooter(double width);
    // The panels' frames after the controls were arranged.
    void layoutPanels();
    void showNavigationBar();

    RootMenuLogic logic_;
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
    bool fSchFooterPinned_ = false;
    bool bottomReserved_ = false;

    SchPanel schPanel_;
    SchTableCells schCells_;
    HomeNotes notes_;
    HomeTips tips_;
    HomeNoteCells noteCells_;
    std::shared_ptr<ui::TableView> tblSch_, tblNotes_;
    std::shared_ptr<ui::WebView> webView_;
    std::shared_ptr<ui::View> vSchFooter_;
};
