#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Classes/context/KVCircuitScreen.h"
#include "Classes/timers/TimerCircuitLogic.h"
#include "Classes/timers/TimerCircuitPlan.h"
#include "Classes/timers/TimerCircuitResults.h"
#include "Classes/timers/TimerCircuitSlots.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"

class KVPickerSession;
class TimerController;
class WMove;
class WSet;
namespace ui {
class Button;
class Label;
class SegmentedControl;
class TableView;
class TextField;
class View;
}  // namespace ui

// The circuit timer's set-up (layouts "TableViewModal" and "CircSetupHdr"), presented over the
// exercise log with copies of a circuit's moves: one section a round between an optional
// warm-up and cool-down, each round switched on or off, each set's exercise time and rest
// picked on the shared two wheels, and a header that sets every included time or rest at once.
// Start runs the circuit step by step on the single-timer screen presented over this one, and
// tells the owner (result 3) what the run has timed each time a step ends and when it is
// stopped; the screen stays open below the run. Cancel (then "Close") stops the run and closes
// with 1. The run borrows the three user timers and gives them back as the person set them.
// The timer tick is kept alive while this screen exists, so that the next step can be loaded
// into its slot.
class TimerCircuitController final : public KVMessageController,
                                     public KVMessageDelegate,
                                     public KVCircuitScreen,
                                     private ui::TableViewDataSource,
                                     private ui::TableViewDelegate,
                                     private ui::TextFieldDelegate,
                                     private ui::PickerViewDataSource,
                                     private ui::PickerViewDelegate {
  public:
    TimerCircuitController(const KVScreenContext& context, TimerCircuitLogic::Moves moves);
    ~TimerCircuitController() override;

    const TimerCircuitLogic::Moves& moves() const { return logic_.moves(); }
    // What the run has timed so far.
    const TimerCircuitLogic::Moves& circuitMoves() const override { return results_.moves(); }
    // A move and set for the owner to edit; this screen never sets them.
    WMove* editedMove() const { return nullptr; }
    WSet* editedSet() const { return nullptr; }
    const TimerCircuitLogic& logic() const { return logic_; }
    const TimerCircuitPlan& plan() const { return plan_; }

    void closeWithResult(std::int32_t result) override;
    // Tells the owner (result 3) without closing.
    void notifyEdit();
    void cancelAction();
    void saveAction();
    void infoAction();

    // The timer screen's reports.
    void kvMessageDidClose(KVMessageController& dialog) override;

  private:
    using Field = TimerCircuitLogic::Field;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(gfx::Size size) override;
    void schemeDidChange();
    void loadHeader();

    // Table
    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override { return 60; }
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    bool shouldHighlightRow(ui::TableView&, const ui::IndexPath&) override { return false; }
    void swSecAction(int section, bool on);
    void reloadTable();

    // Fields and the two wheels
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    int numberOfComponents(ui::PickerView&) override { return 2; }
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    using ui::TableViewDelegate::didSelectRow;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;
    void pickField(ui::TextField& field, Field kind, int row, int section);
    void btnPickerOKAction();
    void btnPickerCancelAction();
    void endPicking();
    void showHdrData();
    void dimPickedFields();
    void fieldLook(ui::TextField& field, bool active);

    // The run
    void runOver(TimerController& timer);
    // The step of the slot the timer screen shows ended, or was `stopped`: the owner hears what
    // ran.
    void tellTimed(const KVTimerInfo& slot, bool stopped);
    // Stops the steps' slots and gives the user timers back.
    void stopRun(bool cancelNotifs);

    TimerCircuitLogic logic_;
    TimerCircuitPlan plan_;
    TimerCircuitResults results_;
    TimerCircuitSlots userSlots_;
    std::unique_ptr<KVPickerSession> picker_;
    std::vector<std::string> pickerViewTitles_[2];
    ui::TextField* pickedField_ = nullptr;
    bool updatingGUI_ = false, laidOut_ = false, started_ = false;
    std::weak_ptr<TimerController> timer_;
    std::map<int, std::shared_ptr<ui::View>> dicSecHeaders_;

    std::shared_ptr<ui::View> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::Button> btnCancel, btnSave;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::View> viewHdr;
    std::shared_ptr<ui::Label> lblHdrCountdown, lblHdrExTime, lblHdrExTimeFootnote, lblHdrRestTime,
        lblHdrRestTimeFootnote1, lblHdrRestTimeFootnote2;
    std::shared_ptr<ui::SegmentedControl> sgmHdrCountdown;
    std::shared_ptr<ui::Button> btnInfo;
    std::shared_ptr<ui::TextField> edtHdrExTime, edtHdrRestTime1, edtHdrRestTime2;
    fnd::Lifetime lifetime_;
};
