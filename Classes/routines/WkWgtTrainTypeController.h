/*
 * Declares the dialog controller, which is also the delegate of its own number fields and holds
 * the edited values in logic_. The constructor arguments seed logic_, and logic() gives the values
 * back to a caller. The control getters lend raw pointers: the controller keeps its share in the
 * controls, and the pointers are null until the layout is bound.
 */
#pragma once

#include <memory>
#include <optional>

#include "Classes/routines/WgtTrainTypeLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/TextFieldDelegate.h"

// Forward declarations are enough for the shared_ptr members and pointer getters here; code that
// calls into these types includes their headers.
class TblGrpHdrView;
namespace ui {
class Button;
class Label;
class ScrollView;
class SegmentedControl;
class TextField;
class WebView;
}  // namespace ui

// How a routine's default weight sets are built: the training type and level, the number of
// sets and the repetitions of the first and last set. Result 0 Apply (closes at once), 1 Cancel.
// Its rules are in WgtTrainTypeLogic.
class WkWgtTrainTypeController : public KVMessageController, public ui::TextFieldDelegate {
  public:
    WkWgtTrainTypeController(const KVScreenContext& context, int trainType, int sets, int repsFrom,
                             int repsTo);
    ~WkWgtTrainTypeController() override;

    // Edits are saved here as they are typed and a cancel does not undo them, so a caller has to
    // look at the result before using these values.
    const WgtTrainTypeLogic& logic() const { return logic_; }
    ui::SegmentedControl* typeSegments() const { return sgmWgtTrainType.get(); }
    ui::SegmentedControl* levelSegments() const { return sgmWgtTrainTypeDtl.get(); }
    ui::TextField* setsField() const { return edtWtSets.get(); }
    ui::TextField* repsFromField() const { return edtWtRepsFrom.get(); }
    ui::TextField* repsToField() const { return edtWtRepsTo.get(); }
    ui::Label* repsToCaption() const { return lblWtRepsTo.get(); }
    // The note under the fields; it names a number Apply refused, with its range.
    ui::Label* warningLabel() const { return lblWarning.get(); }
    ui::Button* applyButton() const { return btnContinue.get(); }
    ui::Button* cancelButton() const { return btnCancel.get(); }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // May return without closing: with result 0 a refused number keeps the dialog open.
    void closeWithResult(std::int32_t result) override;

    void wgtTrainTypeAction();
    void wgtTrainTypeDtlAction();
    void okAction();

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

  private:
    // showEdits and showDtlLabels carry data from logic_ to the controls, saveControls the other
    // way.
    void showEdits();
    void showDtlLabels();
    void saveControls();
    void hideKeyboard();

    WgtTrainTypeLogic logic_;
    // updatingGUI_ is true while the code itself sets the controls, and the change handlers then
    // return at once. canAnimate_ is true from viewDidAppear until viewWillDisappear.
    bool updatingGUI_ = false, canAnimate_ = false;
    // One token for each number field, filled in viewDidLoad and given back in the destructor.
    std::vector<fnd::NotificationCenter::Token> observers_;
    // The controls from here on are bound under the names listed in layoutOutlets, so a renamed
    // one has to be changed there too.
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::Label> lblWgtTrainType, lblWgtTrainTypeDtl, lblWtSets, lblWtReps,
        lblWtRepsDots, lblWtRepsFrom, lblWtRepsTo, lblWarning;
    std::shared_ptr<ui::View> lblWgtTrainTypeUnder;
    std::shared_ptr<ui::SegmentedControl> sgmWgtTrainType, sgmWgtTrainTypeDtl;
    std::shared_ptr<ui::Button> btnWgtTrainTypeInfo, btnWgtTrainTypeDtlInfo, btnCancel, btnContinue;
    std::shared_ptr<ui::TextField> edtWtSets, edtWtRepsFrom, edtWtRepsTo;
    // This and webHelp are optional outlets that can stay null in a layout that loaded well, so
    // test them before use.
    std::shared_ptr<TblGrpHdrView> vHelpBgnd;
    std::shared_ptr<ui::WebView> webHelp;
};
