/*
 * Declares the screen controller for the user files list, which acts as its own table's data
 * source and delegate. The table asks it for row counts, cells and the header view, and reports
 * taps on rows back to it. The row order is held in one vector of ints, which the sort and add
 * actions and the table callbacks share. Outside code reaches the controls through plain pointers
 * that carry no ownership.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

class TblGrpHdrView;
namespace ui {
class Button;
class SegmentedControl;
class TableView;
}  // namespace ui

// The list of user files: sorted by number, name or colour label; a row opens the file's
// screen, "+" makes a new file or a copy in the first free slot.
class UsersController : public KVScreen,
                        public KVViewControllerProtocol,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate {
  public:
    explicit UsersController(const KVScreenContext& context);

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return true; }

    // The count given here and the cells made by cellForRow have to describe the same list, so the
    // row vector must not change without a reload of the table.
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;

    void sortUsers();
    void addAction();
    void sortAction();
    // A reference to the live vector, not a copy: a later sort can change what the caller sees.
    const std::vector<int>& users() const { return users_; }
    // Null as long as the table outlet is not connected.
    ui::TableView* table() const { return tbl.get(); }
    ui::SegmentedControl* sortControl() const { return sgmSort_; }
    ui::Button* addButton() const { return btnAdd_.get(); }

  private:
    void showSortLabels();
    void prepareCell(ui::TableViewCell& cell) const;

    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<TblGrpHdrView> hdrView_;
    // A plain pointer, unlike the controls around it, so this class does not keep the segmented
    // control alive; null until it is set.
    ui::SegmentedControl* sgmSort_ = nullptr;
    std::shared_ptr<ui::Button> btnAdd_;
    std::vector<int> users_;
    gfx::Font fntPlain_ = gfx::Font::system(18);
    // Same size as the plain font, 18, so the two differ in weight only.
    gfx::Font fntSortedBy_ = gfx::Font::boldSystem(18);
    bool needReload_ = false;
    bool updatingGUI_ = false;
    KVKeptFrame keptFrame_;
};
