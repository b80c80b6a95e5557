/*
 * Declares the view side of the exercise list. The table pulls row counts, cells and the header
 * from it through the data source and delegate overrides, while the controls of that header push
 * changes in through the filter actions. Both sides meet in the logic_ member, which holds the row
 * count and the filter copies, so a change there becomes visible only after reloadData.
 */
#pragma once

#include <memory>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/exlib/ExercisesLogic.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"

class ExerciseHdr;
class TblGrpHdrView;
namespace ui {
class Control;
class PopoverController;
class TableView;
class View;
}  // namespace ui

// The exercise list (layout "TableView"): the exercises of the filter in use under the filter
// header, as an ordinary screen or inside the exercise picker. Its rules are ExercisesLogic's.
class ExercisesController : public KVScreen,
                            public std::enable_shared_from_this<ExercisesController>,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::TextFieldDelegate,
                            public KVViewControllerProtocol,
                            public KVMessageDelegate,
                            public QZAlertManageDelegate {
  public:
    // `cmbInd`, `cmbBack`: the picker bar's selected source and back button (when combined).
    ExercisesController(const KVScreenContext& context, bool combined, int cmbInd, bool cmbBack,
                        bool filtered);
    // Defined in the source file, because ui::PopoverController is just forward-declared here and
    // unique_ptr needs the full type to destroy it.
    ~ExercisesController() override;

    // A filter changed directly through this reference does not redraw the header or the table.
    ExercisesLogic& logic() { return logic_; }
    ui::TableView* table() const { return tbl.get(); }
    // The filter header; null until the table asked for it.
    TblGrpHdrView* sectionHeader() const { return sectionHeader_.get(); }
    // Counts the list again before the table reloads; reloading the table alone would keep the old
    // number of rows.
    void reloadData();

    int viewId() const override { return 0; }
    std::string navData() const override { return ""; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Header actions.
    void filterTypeAction(ui::Control& sender);
    // Receives the segment picked in the popup that filterTypeAction opens; a negative index keeps
    // the present type.
    void filterTypeDoAction(int index);
    void filterGrpAction();
    void filterExpandAction();
    void filterClearAction();
    void filterEquipAction(ui::Control& sender);
    void filterIsoAction(ui::Control& sender);
    void filterDifAction(ui::Control& sender);

    // ui::TableViewDataSource, ui::TableViewDelegate, ui::TextFieldDelegate
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // Called for the filter dialogs that showFilterDialog opened; takes the dialog's filter on
    // result 0 and closes the popover in any case.
    void kvMessageDidClose(KVMessageController& dialog) override;

  private:
    void makeSectionHeader();
    void showFilterInHeader();
    void showFilterExpanded();
    void saveNameSearch();
    void showPicForEx(const ExerciseHdr& hdr, ui::TableViewCell& cell);
    // While picking: the add mark, or the check of an exercise the asking screen holds.
    void showAddedMark(ui::TableViewCell& cell, int row);
    // Used both when a cell is filled and just before it is displayed, so the two give a row the
    // same colour.
    gfx::Color cellBgndColorForRow(int row) const;
    void showFilterDialog(std::shared_ptr<KVMessageController> dialog, ui::Control& sender);
    void rowButtonAction(ui::Control& sender);
    void hudMsg(const std::string& text, int arrow, int row);

    ExercisesLogic logic_;
    // Guarded while the header is being filled or a dialog's result is taken; the type filter
    // actions do nothing during that time.
    bool updatingGUI_ = false;
    bool layoutDone_ = false;
    gfx::Rect origFrame_;
    std::shared_ptr<ui::TableView> tbl;
    // May be absent from the layout; when present it is removed as the view loads.
    std::shared_ptr<ui::View> vExNameBgnd;
    // Shared with the table, made on its first request for a header and afterwards updated in
    // place.
    std::shared_ptr<TblGrpHdrView> sectionHeader_;
    // Null until a filter dialog is first opened on a pad.
    std::unique_ptr<ui::PopoverController> popover_;
};
