/*
 * Declares the picker's screen, which is its own table's data source and delegate and leaves the
 * content to a logic object it owns. The opener constructs it for one day and session of a
 * schedule, sets a close listener and presents it; the listener then reads the outcome from
 * logic().
 */
#pragma once

#include <functional>
#include <memory>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/routines/SchSelectWkLogic.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

namespace ui {
class Button;
class Label;
class TableView;
class View;
}  // namespace ui

// The session picker, presented over the schedule editor: the schedule's routines with their
// days; a tap picks a day and closes, Close closes without a pick. Its rules are in
// SchSelectWkLogic.
class SchSelectWkController : public KVScreen,
                              public KVViewControllerProtocol,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
  public:
    // schDayInd and sesNum go straight to the logic, together with the schedule the pick is
    // written to.
    SchSelectWkController(const KVScreenContext& context, Schedule& schedule, int schDayInd,
                          int sesNum);
    ~SchSelectWkController() override;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    SchSelectWkLogic& logic() { return logic_; }
    ui::TableView* table() const { return tbl_.get(); }
    // Told once the picker has gone.
    void setOnClose(std::function<void(SchSelectWkController&)> onClose) {
        onClose_ = std::move(onClose);
    }

    // Pairs the view members below with the names they have in the layout; viewDidLoad uses them
    // only when the layout did not fail.
    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void closeWithResult(int result);
    void deleteWkAction(ui::Control& sender);

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    // Equal to the height viewForHeader gives its views, so change both together.
    std::optional<double> heightForHeader(ui::TableView& table, int section) override { return 45; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;
    // Rows offer no editing of their own; routines are taken off the list with the button in their
    // header.
    bool canEditRow(ui::TableView& table, const ui::IndexPath& path) override { return false; }

  private:
    SchSelectWkLogic logic_;
    // May stay empty, in which case closing tells nobody.
    std::function<void(SchSelectWkController&)> onClose_;
    std::shared_ptr<ui::View> vTtlBgnd_;
    std::shared_ptr<ui::Label> lblName_;
    // btnSave_ serves as the Close button and btnCancel_ is hidden.
    std::shared_ptr<ui::Button> btnCancel_, btnSave_;
    std::shared_ptr<ui::TableView> tbl_;
};
