#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVAddsEx.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/services/KVImportPreview.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

namespace ui {
class Button;
class Control;
class SegmentedControl;
class TableView;
class View;
}  // namespace ui

// The import preview ("TableView" layout): a row per imported move (or activity type) with its
// imported description above the exercise it will be logged as, a "⇄" button that picks
// another exercise in the library, "new"/"all" segments and OK in the bar; the back button
// ("Cancel") discards the import. The rules are KVImportPreview's; the two services' screens
// are this one with their twin.
class KVImportPreviewController : public KVScreen,
                                  public KVViewControllerProtocol,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public KVAddsEx {
  public:
    KVImportPreviewController(const KVScreenContext& context, const KVImportPreview::Twin& twin,
                              std::vector<std::shared_ptr<ELDay>> days, KVTimeBounds period);

    KVImportPreview& logic() { return logic_; }
    ui::TableView* table() const { return tbl.get(); }
    ui::SegmentedControl* segments() const { return sgmExs_.get(); }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void onSgmExs();
    void onExReplace(ui::Control& button);
    void onSave();

    void addExIdn(std::int32_t exIdn) override;
    bool addingExMulti() override { return false; }
    bool isExIdnDuplicate(std::int32_t) override { return false; }

    int numberOfSections(ui::TableView& table) override { return 1; }
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override { return 0; }
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;

  private:
    std::shared_ptr<ui::TableViewCell> newCell();
    void colourRow(ui::TableViewCell& cell, int row) const;
    void reloadRows();

    KVImportPreview logic_;
    bool updatingGUI_ = false;
    double origY_ = 0;
    double origH_ = 0;
    std::shared_ptr<ui::SegmentedControl> sgmExs_;
    std::shared_ptr<ui::Button> btnOK_;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::View> vExNameBgnd;
};
