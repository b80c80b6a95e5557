/*
 * Declares a table screen that is its own data source and delegate, so the table calls back into
 * the controller for rows, colours and taps. The row count is fixed, and a row's number serves
 * both as part of its title key and as the index of the calculator to open.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/shell/KVScreenContext.h"
#include "Classes/shell/KVViewControllerProtocol.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

namespace ui {
class TableView;
}

// The six calculators in a plain list, each row opening its calculator in the file's usual
// units. It stands for the calculator rows of the measurements screen until that screen exists.
class CalcListController : public ui::ViewController,
                           public KVViewControllerProtocol,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
  public:
    // Rows 0 to 5 must match the cases of `CalcScreenOpeners::showCalculator`; a further row would
    // open nothing until a case is added there.
    static constexpr int kCalculators = 6;

    explicit CalcListController(const KVScreenContext& context);
    ~CalcListController() override;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override;

    int numberOfSections(ui::TableView& table) override { return 1; }
    int numberOfRows(ui::TableView& table, int section) override { return kCalculators; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;

    // Null until the outlet is filled, and only borrowed: the controller keeps its share of the
    // ownership.
    ui::TableView* table() const { return tbl.get(); }

  private:
    KVScreenContext ctx_;
    // Filled through `layoutOutlets`, whose name "tbl" has to match the one in the layout.
    std::shared_ptr<ui::TableView> tbl;
    KVKeptFrame keptFrame_;
};
