#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/measure/GoalEditLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"

class KVPickerSession;
class TblGrpHdrView;
struct MsrGoalStruct;
namespace ui {
class Button;
class Label;
class SegmentedControl;
class Switch;
class TableView;
class TableViewCell;
class TextField;
class View;
}  // namespace ui

// The goal editor (layout "GoalEdit"): the start, short-term and long-term goal of a measurement
// or an exercise statistic, each switched on or off, its date on the shared date picker and its
// value in the unit system chosen. Save copies the working record into the caller's (storing it
// is the caller's task) and closes with 0; Cancel closes with 1 and leaves it.
class GoalEditController : public KVMessageController,
                           public KVViewControllerProtocol,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::TextFieldDelegate {
  public:
    // `msrType` the value kind (0 weight, 1 length, 3 time, others as stored); `units` 0
    // imperial, 1 metric. The record must outlive the dialog.
    GoalEditController(const KVScreenContext& context, MsrGoalStruct& goalRef, int msrType,
                       std::string name, int units);
    ~GoalEditController() override;

    // The latest logged value and its date, which a start switched on takes.
    void setLast(double value, double date) { logic_.setLast(value, date); }
    // The range of the measurement the goal is of (`GoalEditLogic::setRange`), with the goal's
    // name; the value fields declare its ends.
    void setRange(std::optional<PlausibleRange> range);
    const GoalEditLogic& logic() const { return logic_; }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(gfx::Size size) override;

    void cancelAction() { closeWithResult(1); }
    void saveAction();

    int numberOfSections(ui::TableView&) override { return 1; }
    int numberOfRows(ui::TableView&, int) override { return GoalEditLogic::kParts; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override {
        return 100;
    }

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

  private:
    // The views of one part, in the order start, short-term, long-term.
    struct PartViews {
        std::shared_ptr<ui::TableViewCell> cell;
        std::shared_ptr<ui::Label> caption, dateCaption, valueCaption, unit1, unit2;
        std::shared_ptr<ui::Switch> sw;
        std::shared_ptr<ui::TextField> date, value1, value2;
        std::vector<ui::View*> dataViews() const;
    };
    using Part = GoalEditLogic::Part;

    void showData();
    void showSections();
    // The value fields take what `GoalEditLogic::valueEntry` says.
    void declareEntries();
    void pickDate(Part part);
    void typeValue();
    void dtpDateChangedAction();
    void btnPickerOKAction();
    void moveTable(double y);
    void valueChanged(ui::TextField& field);
    // The part a field belongs to; -1 for none.
    int partOf(const ui::TextField* field) const;
    bool isDateField(const ui::TextField* field) const;
    std::string dateText(double date) const;

    MsrGoalStruct& goalRef_;
    GoalEditLogic logic_;
    std::string name_;
    bool readOnly_ = false;
    bool updatingGUI_ = false;
    bool canAnimate_ = false;
    bool laidOut_ = false;
    double defY_ = 0, defH_ = 0;
    ui::TextField* pickedField_ = nullptr;
    std::unique_ptr<KVPickerSession> picker_;

    std::shared_ptr<TblGrpHdrView> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName, lblStartDescr;
    std::shared_ptr<ui::Button> btnCancel, btnSave;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::View> vTblHdr, vUnitsUnder;
    std::shared_ptr<ui::SegmentedControl> sgmUnit;
    std::array<PartViews, GoalEditLogic::kParts> parts_;
};
