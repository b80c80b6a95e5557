/*
 * Declares the table screen for a topic tree, which is its own data source and delegate. The tree
 * lives in logic_, the table arrives through the layout outlet, and viewDidLoad connects the two
 * by registering this object with the table.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/shell/TopicsLogic.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

// A forward declaration is enough here, since the header handles this type through shared
// pointers.
class TblGrpHdrView;
namespace ui {
class TableView;
}

// The list of a topic tree (the glossary, the protein articles): a row opens its article on
// the navigation stack. Its rules are in TopicsLogic.
class TopicsController : public KVScreen,
                         public KVViewControllerProtocol,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate {
  public:
    // Takes ownership of root, which must not be null: TopicsLogic reads its subtopics while it is
    // being constructed.
    TopicsController(const KVScreenContext& context, std::unique_ptr<KVTopic> root);

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    const TopicsLogic& logic() const { return logic_; }
    // Null until the layout has filled the outlet; the caller gets a plain pointer and no
    // ownership.
    ui::TableView* table() const { return tbl_.get(); }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return true; }

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;

  private:
    // Owns the tree, so topic pointers obtained from it are valid no longer than this screen.
    TopicsLogic logic_;
    // The section headers, made once; empty when the list is flat.
    std::vector<std::shared_ptr<TblGrpHdrView>> headerViews_;
    // Filled through layoutOutlets; viewDidLoad and schemeDidChange test it before use.
    std::shared_ptr<ui::TableView> tbl_;
    KVKeptFrame keptFrame_;
};
