#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVHKMsrScreen.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/measure/MsrHistoryHeader.h"
#include "Classes/measure/MsrLogDatesCells.h"
#include "Classes/measure/MsrLogDatesLogic.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

class KVMessageController;
class TblGrpHdrView;
namespace ui {
class TableView;
}  // namespace ui

// The history of one measurement as a year table (layout "TableView"): months that open into
// the saved values with the distance to the goal, the year, units and side switches, the goal
// editor, opening and deleting values, and the view switch to the chart and the comparison.
// Its rules are in MsrLogDatesLogic, its rows in MsrLogDatesCells.
class MsrLogDatesController : public KVScreen,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public KVViewControllerProtocol,
                              public KVMessageDelegate,
                              public KVHKMsrScreen,
                              public QZAlertManageDelegate {
  public:
    // `side` 0 left, 1 average, 2 right.
    MsrLogDatesController(const KVScreenContext& context, int msrIdn, int side);

    MsrLogDatesLogic& logic() { return logic_; }
    ui::TableView* table() const { return tbl.get(); }
    // Overrides the units found in the values (0 imperial, 1 metric).
    void setSelectedUnits(int units);
    bool isEditing() const { return editing_; }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;
    void hkShowNewMsr(int idn) override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // Reloads the log when measurements were written since it was read, or when asked to.
    void viewWillAppear(bool animated) override;
    bool willReloadOnAppear() const;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return true; }

    void editSaveAction();
    void kvMessageDidClose(KVMessageController& dialog) override;
    void actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) override;

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    bool canEditRow(ui::TableView& table, const ui::IndexPath& path) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                            const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override {
        return MsrLogDatesCells::kRowHeight;
    }
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;
    ui::TableViewCell::EditingStyle editingStyleForRow(ui::TableView& table,
                                                       const ui::IndexPath& path) override;

  private:
    void showBtnEditSave();
    void setEditing(bool editing, bool animated);
    void leaveEditing();
    void doDelete();
    void showYear();
    void reloadData();
    void openValue(int row);

    MsrLogDatesLogic logic_;
    MsrLogDatesCells cells_;
    MsrHistoryHeader header_;
    bool editing_ = false;
    bool canAnimate_ = false;
    bool laidOut_ = false;
    double origY_ = 0, origH_ = 0;
    std::optional<int> pathDelete_;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::View> vExNameBgnd;
    std::shared_ptr<TblGrpHdrView> headerView_;
    std::uint64_t measurementsSeen() const;
    std::uint64_t msrSeen_ = 0;
    bool reloadOnAppear_ = false;
};
