/*
 * Declares the screen that is its own table's data source and delegate and keeps all decisions in
 * its WkUpdateLogic member. Outlets are shared pointers filled from the layout by way of
 * layoutOutlets(), while the accessors hand out raw pointers that the controller goes on owning.
 * The handlers are public, so they can be called directly as well as from the controls.
 */
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/routines/WkUpdateLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"

class TblGrpHdrView;
namespace ui {
class Button;
class Label;
class SegmentedControl;
class Switch;
class TableView;
class WebView;
}  // namespace ui

// The review of a logged day's differences against its routine day (layout "WkUpdate"): the
// proposals in up to three switched sections, the day as it is and as it would become in two
// HTML tabs, Save and Cancel. Result 0 saved, 1 cancelled; the rules are in WkUpdateLogic.
class WkUpdateController : public KVMessageController,
                           public KVViewControllerProtocol,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
  public:
    WkUpdateController(const KVScreenContext& context, std::shared_ptr<CDay> wday,
                       std::shared_ptr<ELDay> lday, std::vector<WkUpdateItem> items);

    // Changes made through this reference do not redraw anything; the table shows them after its
    // next reload.
    WkUpdateLogic& logic() { return logic_; }
    // Null as long as the outlet is not bound, as are the two below.
    ui::TableView* table() const { return tbl.get(); }
    ui::WebView* webView() const { return web.get(); }
    ui::SegmentedControl* tabs() const { return sgmTabs.get(); }
    // The HTML of the tab shown last (1 or 2).
    const std::string& shownHtml() const { return shownHtml_; }

    int viewId() const override { return 63; }
    std::string navData() const override { return ""; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // 0 saves, anything else only closes.
    void closeWithResult(std::int32_t result) override;
    // Each of these three does nothing while updatingGUI_ is set.
    void tabsAction();
    void secOnAction(ui::Switch& sw);
    void itmOnAction(ui::Switch& sw);

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    // Rows offer no delete or insert control; a proposal is turned down with its switch.
    ui::TableViewCell::EditingStyle editingStyleForRow(ui::TableView&,
                                                       const ui::IndexPath&) override {
        return ui::TableViewCell::EditingStyle::None;
    }

  private:
    std::shared_ptr<ui::TableViewCell> makeCell(int32_t act, double width);
    std::shared_ptr<ui::View> buildHeader(int section);

    WkUpdateLogic logic_;
    // updatingGUI_ is set through WkUpdGuiGuard alone, which restores it on every way out of a
    // scope.
    bool updatingGUI_ = false, canAnimate_ = false;
    // The table's top and height from the first layout pass with a height; origH_ of 0 stands for
    // "not measured yet".
    double origY_ = 0, origH_ = 0;
    // Section headers, built on first request. Three slots suffice because WkUpdateLogic opens no
    // more than three sections.
    std::array<std::shared_ptr<ui::View>, 3> headers_;
    std::string shownHtml_;

    // The outlets from here on are null until the layout is loaded.
    std::shared_ptr<TblGrpHdrView> vTtlBgnd;
    std::shared_ptr<ui::Button> btnCancel, btnSave;
    std::shared_ptr<ui::SegmentedControl> sgmTabs;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::WebView> web;
    std::shared_ptr<ui::View> viewHdr;
    std::shared_ptr<ui::Label> lblWkName, lblWkProps, lblDayName;
};
