/*
 * Declares the table screen of the tools, which is its own data source and delegate. Layout and
 * appearance callbacks prepare the table, the data source methods fill it from ToolsLogic, and
 * didSelectRow leads on to other screens. The kept headers, the reload flag and the kept frame
 * carry state from one callback to the next.
 */
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

class TblGrpHdrView;
namespace ui {
class TableView;
}

// The tools screen: the user files, the vendor server, the articles, protein and glossary,
// the settings and the open file's properties, each row leading to its screen.
class ToolsController : public KVScreen,
                        public KVViewControllerProtocol,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate {
  public:
    explicit ToolsController(const KVScreenContext& context);

    int viewId() const override { return 200; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return true; }

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;

    // The file behind a row of the first section, given the file open now; -1 stands for the row
    // of all files. The answer can change whenever another file is opened, so it is not stored.
    int fileIdForRow(int row) const;
    ui::TableView* table() const { return tbl.get(); }

  private:
    void initSectionHeaderScheme(TblGrpHdrView& header) const;

    // Filled through the "tbl" outlet of the layout; the lifecycle methods test it for null before
    // use.
    std::shared_ptr<ui::TableView> tbl;
    // One header per section, made on first demand. viewForHeader checks the section against
    // ToolsLogic::kSections and then indexes this array, so it must not be shorter than that.
    std::array<std::shared_ptr<TblGrpHdrView>, 4> headers_;
    // Set by a tap on a user file row or the all-files row and cleared by the reload in
    // viewWillAppear.
    bool needReload_ = false;
    KVKeptFrame keptFrame_;
};
