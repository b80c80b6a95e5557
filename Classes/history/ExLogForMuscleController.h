#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/history/ExLogForMuscleModel.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

namespace ui {
class Control;
class TableView;
class View;
}  // namespace ui

// The exercises logged for one muscle in a period, compound and isolation apart, or the cardio
// exercises logged in it ("TableView" layout), each with its number of sessions. A row opens
// the exercise's history table; its info button shows the exercise's details over the list.
// The rules are ExLogForMuscleModel's.
class ExLogForMuscleController : public KVScreen,
                                 public KVViewControllerProtocol,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
  public:
    ExLogForMuscleController(const KVScreenContext& context, fnd::AbsTime from, fnd::AbsTime to,
                             int msIdn, bool more);

    const ExLogForMuscleModel& model() const { return model_; }
    ui::TableView* table() const { return tbl.get(); }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void exInfoAction(ui::Control& button);

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;

  private:
    std::shared_ptr<ui::TableViewCell> newCell();
    void colourRow(ui::TableViewCell& cell, int row) const;

    ExLogForMuscleModel model_;
    bool laidOut_ = false;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::View> vExNameBgnd;
    std::array<std::shared_ptr<ui::View>, 2> sectionHeaders_;
};
