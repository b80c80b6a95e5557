#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/exlog/ORMActLogic.h"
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

// The actual one-repetition maximum of an exercise's logged days (layout "ORMAct"): a day is
// picked and its maximum typed. OK writes the edited days and closes with 0; Cancel writes
// nothing.
class ORMActController : public KVMessageController,
                         public ui::TextFieldDelegate,
                         public ui::PickerViewDataSource,
                         public ui::PickerViewDelegate {
  public:
    ORMActController(const KVScreenContext& context, std::shared_ptr<WMove> move);

    ORMActLogic& logic() { return logic_; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void closeWithResult(std::int32_t result) override;
    void onSave() { closeWithResult(0); }
    void onCancel() { closeWithResult(1); }

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;
    int numberOfComponents(ui::PickerView& picker) override { return 1; }
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

  private:
    void showDate();
    // The hint takes the lines its text needs and the rows follow it down; the rows' titles
    // take the width of their widest word.
    void fitRowsToTexts();

    ORMActLogic logic_;
    bool updatingGUI_ = false;
    // How far fitRowsToTexts moved the rows down and their fields right.
    double rowsShift_ = 0, fieldsShift_ = 0;
    std::shared_ptr<ui::View> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName, lblHint, lblDate, lblValue, lblUnit, lblBdyWgt;
    std::shared_ptr<ui::Button> btnCancel, btnSave;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::TextField> edtDate, edtValue;
    std::shared_ptr<ui::PickerView> pcr;
};
