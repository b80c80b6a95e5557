/*
 * Puts the table, its editing controls and the shared picker behind one controller that is data
 * source and delegate for both. The OK and Cancel buttons go through closeWithResult with 0 or 1,
 * table edits through commitEditingStyle to addMuscle or the logic, and picker changes through
 * didSelectRow. All of them meet in logic_, which the views only mirror, so a change there needs a
 * table reload or a row deletion to become visible.
 */
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/exlib/ExMusclesLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"

// Only declared here: a unique_ptr member can hold an incomplete type as long as the destructor is
// defined where the type is complete, in the .cpp.
class KVPickerSession;
namespace ui {
class Button;
class Label;
class TableView;
class View;
}  // namespace ui

// The muscles editor of a weights exercise (layout "ExMuscles"): the current exercise's target,
// other primary and secondary muscles, each section with an add row that proposes a body-map
// muscle and opens the shared picker on it. OK writes the sections into the exercise; Cancel
// leaves it. The rules are ExMusclesLogic's.
class ExMusclesController : public KVMessageController,
                            public KVViewControllerProtocol,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::PickerViewDataSource,
                            public ui::PickerViewDelegate {
  public:
    explicit ExMusclesController(const KVScreenContext& context);
    ~ExMusclesController() override;

    const ExMusclesLogic& logic() const { return logic_; }
    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(gfx::Size size) override;
    void closeWithResult(std::int32_t result) override;

    // 0 is the result that makes closeWithResult write the sections; other values leave the
    // exercise alone.
    void okAction() { closeWithResult(0); }
    void cancelAction() { closeWithResult(1); }
    void btnPickerOKAction();
    void btnPickerCancelAction();
    void schemeDidChange() override;

    // ---- Table
    int numberOfSections(ui::TableView& table) override { return ExMusclesLogic::kSections; }
    // Told from the picker's numberOfRows by the first parameter; this count includes the add row.
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override {
        return 44;
    }
    // Matches the height of 30 that viewForHeader gives the header, its holder and the label.
    std::optional<double> heightForHeader(ui::TableView& table, int section) override { return 30; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    ui::TableViewCell::EditingStyle editingStyleForRow(ui::TableView& table,
                                                       const ui::IndexPath& path) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                            const ui::IndexPath& path) override;

    // ---- Shared picker
    int numberOfComponents(ui::PickerView& picker) override { return 1; }
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    std::shared_ptr<gfx::Image> imageForRow(ui::PickerView& picker, int row,
                                            int component) override;
    std::optional<double> rowHeightForComponent(ui::PickerView& picker, int component) override {
        return 37;
    }
    // The table's rows answer through their own controls; its selection stays the default's.
    using ui::TableViewDelegate::didSelectRow;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

    ui::TableView* table() const { return tbl.get(); }

  private:
    void addMuscle(int section);
    void endPicker();
    std::string text(const std::string& key) const;

    // The working copy of the sections. The tree it refers to must outlive this controller.
    ExMusclesLogic logic_;
    // True only while addMuscle runs beginPicker; it mutes the picker's didSelectRow.
    bool updatingGUI_ = false;
    bool canAnimate_ = false;
    // Null until the first successful add, then kept for later ones, so endPicker tests it before
    // use.
    std::unique_ptr<KVPickerSession> picker_;
    // One cached header per section, null until the table first asks for it.
    std::array<std::shared_ptr<ui::View>, ExMusclesLogic::kSections> sectionHeaders_;

    // vTtlBgnd and lblName are optional outlets and may stay null; the buttons and the table are
    // required.
    std::shared_ptr<ui::View> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::Button> btnCancel, btnSave;
    std::shared_ptr<ui::TableView> tbl;
};
