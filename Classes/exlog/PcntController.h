/*
 * Declares the percent dialog's controller, which is its own delegate for the text fields and both
 * data source and delegate for the picker. Calculation is left to the PcntLogic member, while the
 * class keeps only view state: the picker's rows, the field they belong to and a guard against its
 * own updates. An opener builds it with the values, waits for the close code and then reads the
 * result and the chosen step from the accessors.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/exlog/PcntLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"

namespace ui {
class Button;
class Label;
class PickerView;
class ScrollView;
class TextField;
class View;
}  // namespace ui

// The percent calculator (layout "Pcnt"): a percentage of a chosen base value, rounded to a
// weight step. Closes with 0 and `pcntResult` (OK or the rounded value taken), 1 when cancelled
// or the result is 0. Its rules are PcntLogic's.
class PcntController : public KVMessageController,
                       public ui::TextFieldDelegate,
                       public ui::PickerViewDataSource,
                       public ui::PickerViewDelegate {
  public:
    PcntController(const KVScreenContext& context, double val, std::vector<double> vals,
                   std::vector<std::string> names, int32_t units, std::vector<double> roundVals,
                   int32_t roundInd);

    PcntLogic& logic() { return logic_; }
    // Meaningful as an answer once the dialog has closed with 0; after a cancel it still holds the
    // last calculated value.
    double pcntResult() const { return logic_.pcntResult(); }
    int32_t roundInd() const { return logic_.roundInd(); }
    const std::vector<double>& arRoundVals() const { return logic_.roundVals(); }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Overridden so that each code passes through PcntLogic::closeResult before it reaches the
    // base class.
    void closeWithResult(std::int32_t result) override;

    void onCancel() { closeWithResult(1); }
    void onSave() { closeWithResult(0); }
    void onRoundSave();
    void onRoundPlus();
    void onRoundMinus();
    void onPcntChange();

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;
    int numberOfComponents(ui::PickerView& picker) override { return 1; }
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

  private:
    void showPcntOf();
    void showRoundTo();
    void showResult();
    void showPcntResultRounded();
    void hideKeyboard();
    void dimPickedFields();
    void schemeDidChange();

    PcntLogic logic_;
    // Titles for the field being picked; refilled at each picker opening and emptied on closing.
    std::vector<std::string> pickerRows_;
    // Not owned and only compared with the outlets, to tell which field a picker row belongs to.
    ui::TextField* pickedField_ = nullptr;
    // True while the code itself fills the controls; change handlers ignore events in that time.
    bool updatingGUI_ = false;
    bool canAnimate_ = false;
    std::shared_ptr<ui::View> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName, lblPcntOf, lblEquals, lblRound, lblRoundEquals;
    std::shared_ptr<ui::Button> btnCancel, btnSave, btnRoundPlus, btnRoundMinus, btnRound;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::TextField> edtPcnt, edtPcntOf, edtRound;
    std::shared_ptr<ui::PickerView> pcr;
};
