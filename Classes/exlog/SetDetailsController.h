/*
 * Declares a dialog that is its own delegate and data source: the note field, the colour picker,
 * the copy table and the legend editor all call back into it. The OK, Cancel, delete, add, up and
 * down actions differ only in the code they pass to closeWithResult, so the common closing work
 * sits in that one override. The edited values live in logic_, while the class itself holds the
 * controls, the picker session and a few flags.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/exlog/SetDetailsLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"

class KVPickerSession;
namespace ui {
class Button;
class Label;
class ScrollView;
class SegmentedControl;
class TableView;
class TextField;
class View;
class WebView;
}  // namespace ui

// The details of one set (layout "SetDetails"): its type, colour label or note, copying values
// from another set, moving, adding and deleting, and a summary page. The log applies the result
// (`actionResult`, codes of SetDetailsLogic) after the dialog has closed. The colour picker
// opens the colour legend editor, whose result this dialog stores.
class SetDetailsController : public KVMessageController,
                             public KVMessageDelegate,
                             public ui::TextFieldDelegate,
                             public ui::PickerViewDataSource,
                             public ui::PickerViewDelegate,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
  public:
    // setInd counts from 0 and selects the set within move. histMoves supplies the history columns
    // of the summary and the history rows of the copy table.
    SetDetailsController(const KVScreenContext& context, std::vector<std::shared_ptr<WMove>> moves,
                         std::shared_ptr<WMove> move, int64_t setInd,
                         std::vector<std::shared_ptr<WMove>> histMoves);
    // Defined in the .cpp file because KVPickerSession is only forward declared here, and
    // destroying the unique_ptr needs the complete type.
    ~SetDetailsController() override;

    // After closing, the edited type, colour, note and chosen copy source are read from here.
    SetDetailsLogic& logic() { return logic_; }
    int32_t actionResult() const { return actionResult_; }
    // The tab shown: 0 label, 1 copy, 2 move, 3 summary.
    int32_t tab() const;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Overridden so that each way of closing first ends editing, records the result and updates
    // the remembered tabs.
    void closeWithResult(std::int32_t result) override;

    void okAction() { closeWithResult(SetDetailsLogic::kOK); }
    void cancelAction() { closeWithResult(SetDetailsLogic::kCancel); }
    void deleteAction() { closeWithResult(SetDetailsLogic::kDelete); }
    void addAction() { closeWithResult(SetDetailsLogic::kAdd); }
    void upAction() { closeWithResult(SetDetailsLogic::kUp); }
    void downAction() { closeWithResult(SetDetailsLogic::kDown); }
    void setTypeAction();
    void moreAction();
    void labelAction();
    void labelInfoAction();
    // The picker bar: OK hides the colour picker, the left button opens the legend editor.
    void btnPickerOKAction();
    void btnPickerCancelAction();

    void kvMessageDidClose(KVMessageController& dialog) override;

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;
    int numberOfComponents(ui::PickerView& picker) override { return 1; }
    // Row 0 for no colour plus seven colours. This must agree with the seven legend keys in
    // SetDetailsLogic::readColorKeys and the row check in didSelectRow.
    int numberOfRows(ui::PickerView& picker, int component) override { return 8; }
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    std::optional<double> rowHeightForComponent(ui::PickerView& picker, int component) override {
        return 45;
    }
    void didSelectRow(ui::PickerView& picker, int row, int component) override;
    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<std::string> titleForHeader(ui::TableView& table, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;

  private:
    void showControls();
    void showTypeDescr();
    void showColor();
    void showNote();
    void schemeDidChange();
    void endEditing();

    SetDetailsLogic logic_;
    std::vector<std::shared_ptr<WMove>> moves_;
    // Stays 0 until closeWithResult runs.
    int32_t actionResult_ = 0;
    // True while code changes the controls. setTypeAction, moreAction and the picker's
    // didSelectRow return at once when it is set.
    bool updatingGUI_ = false;
    // True between viewDidAppear and viewWillDisappear.
    bool canAnimate_ = false;
    // Set when the summary page has been loaded, so that returning to its tab does not build it
    // again.
    bool htmlLoaded_ = false;
    // Null until the colour button is first tapped, so users of it check for null.
    std::unique_ptr<KVPickerSession> picker_;
    std::shared_ptr<ui::View> vTtlBgnd, vDataBgnd;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::Label> lblName, lblMove, lblData, lblColorKey, lblSetTypeDescr;
    std::shared_ptr<ui::Button> btnDelete, btnAdd, btnUp, btnDown, btnOK, btnCancel, btnSetTypeHelp,
        btnLabel;
    std::shared_ptr<ui::SegmentedControl> sgmSetType, sgmMore;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::WebView> webInfo;
    std::shared_ptr<ui::TextField> edtNote;
};
