#pragma once

#include <memory>

#include "Classes/context/KVExListSource.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/exlib/BodyTableLogic.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

class NavBarTitleView;
class TblGrpHdrView;
namespace ui {
class SegmentedControl;
class TableView;
class View;
}  // namespace ui

// The muscle table (layout "TableView"): the muscle groups of one exercise type, a tap opening
// their exercises; or the muscles an exercise or some days use, drawn by level. Its rules are
// BodyTableLogic's.
class BodyTableController : public KVScreen,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public KVViewControllerProtocol,
                            public KVExListSource {
  public:
    // `combined`: inside the stack presented for picking or for a used-muscles display.
    BodyTableController(const KVScreenContext& context, bool combined);

    BodyTableLogic& logic() { return logic_; }
    ui::TableView* table() const { return tbl.get(); }
    // Set before the screen loads.
    void setExType(int type) { logic_.setExType(type); }
    void setUsedMuscles(std::optional<std::vector<std::shared_ptr<ExMs>>> links);
    void setUsedDays(std::vector<std::shared_ptr<CDay>> days, std::int64_t dayInd);
    // Opens the exercises of that group: pushed into the picker, or the ordinary list.
    void selectMs(std::int32_t msIdn);

    int viewId() const override { return 0; }
    std::string navData() const override { return ""; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The day controls of a used-muscles display.
    void prevUsedDayAction();
    void nextUsedDayAction();
    void usedAllDaysAction();
    void usedDayAction();
    void typeAction(ui::SegmentedControl& control);

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    std::optional<ui::IndexPath> willSelectRow(ui::TableView& table,
                                               const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;

  private:
    void buildNavigationItem();
    void showUsedDay();
    void fillWeightsCell(ui::TableViewCell& cell, int row);

    BodyTableLogic logic_;
    std::shared_ptr<NavBarTitleView> titleView_;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::View> vExNameBgnd;
    std::shared_ptr<TblGrpHdrView> sectionHeader_;
};
