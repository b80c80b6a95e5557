#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVAddsEx.h"
#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/routines/WkDayEditing.h"
#include "Classes/routines/WkDayHeaderBuilder.h"
#include "Classes/routines/WkDetailsLogic.h"
#include "Classes/routines/WkDetailsNavBar.h"
#include "Classes/routines/WkDetailsTable.h"
#include "Classes/routines/WkDetailsTableSource.h"
#include "Classes/routines/WkEditSession.h"
#include "Classes/routines/WkExAdding.h"
#include "Classes/routines/WkHdrFields.h"
#include "Classes/routines/WkRoutineHeader.h"
#include "Classes/ui/KVKeyboardWatch.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"

class KVFileInfo;
namespace ui {
class Button;
class TableView;
class TextField;
class View;
}  // namespace ui

// The screen of one routine: its header and days, viewed or edited on the data layer's edit
// copy, with favourite, copy or delete and edit or save in the navigation bar. Its rules are in
// WkDetailsLogic (modes, header, bar) and WkEditSession (the edit cycle); its views are built by
// WkRoutineHeader (the routine's header), WkDayHeaderBuilder (the days' headers),
// WkDetailsTableSource (the rows) and WkDetailsNavBar (the bar). The screen wires them to the
// actions that open dialogs, sheets and other screens.
class WkDetailsController : public KVScreen,
                            public KVViewControllerProtocol,
                            public QZAlertManageDelegate,
                            public KVAddsEx,
                            public KVMessageDelegate,
                            public KVExportDelegate,
                            public ui::TextFieldDelegate,
                            public ui::PickerViewDataSource,
                            public ui::PickerViewDelegate {
  public:
    // Pick mode (`combined`) loads routine `cmbWkInd` for itself; otherwise the screen shows the
    // application's current routine.
    WkDetailsController(const KVScreenContext& context, bool combined, int cmbInd, int cmbWkInd,
                        bool modal);
    ~WkDetailsController() override;

    WkDetailsLogic& logic() { return logic_; }
    WkEditSession& session() { return session_; }
    WkDayEditing& dayEditing() { return dayEditing_; }
    WkExAdding& exAdding() { return exAdding_; }
    WkHdrFields& fields() { return fields_; }
    WkDetailsTable& tableRules() { return tableRules_; }
    ui::TableView* table() const { return tbl.get(); }
    ui::View* header() const { return header_.view().get(); }
    ui::Button* editSaveButton() const { return navBar_.editSave(); }
    ui::Button* copyDeleteButton() const { return navBar_.copyDelete(); }
    ui::Button* favButton() const { return navBar_.fav(); }
    ui::TextField* nameField() const { return header_.nameField(); }
    ui::TextField* splitField() const { return header_.splitField(); }
    ui::Button* setsButton() const { return header_.setsButton(); }
    ui::TextField* pickedField() const { return pickedEdt_; }

    void setEditingOnLoad(bool on) { editingOnLoad_ = on; }
    void setAlertPlnPerfOpt(bool on) { alertPlnPerfOpt_ = on; }
    void setShowOnlyDayNum(int dayNum);

    int viewId() const override { return logic_.viewId(); }
    std::string navData() const override { return logic_.navData(); }
    bool navBeforeBack() override { return navBeforePop(); }
    bool navBeforeHome() override { return navBeforePop(); }
    bool navBeforePop();
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The edit cycle: true enters edit mode on the edit copy, false commits.
    void setEditing(bool editing, bool animated);
    bool isEditing() const { return logic_.editing(); }

    // Bar and header actions.
    void editSaveAction();
    void copyDeleteAction();
    void guestCopyAction();
    void changeFav();
    void scheduleAction();
    void menuAction();
    void closeModalAction();
    // The modal more button when the day cannot be logged.
    void emailAction() { emailSelectedDay(); }
    // The e-mail screen for the selected day, which asks this screen for the file on send.
    void emailSelectedDay();
    bool kvExportFile(KVExportRequest& request) override;
    void logDayInd(int dayInd);
    void doSchedule();
    void alertDelete();
    // Copies the routine into another user file, asking first when it holds the same routine.
    void doGuestCopy(std::shared_ptr<const KVFileInfo> dst);

    void alertView(QZAlertManage& alert, std::int64_t button) override;
    void actionSheet(QZAlertManage& sheet, std::int64_t button) override;

    static constexpr std::int64_t kTagDelete = 1, kTagGuestCopy = 1, kTagCopyChoice = 2,
                                  kTagDayMenu = 3, kTagDayEditMenu = 4, kTagMoveSheet = 5,
                                  kTagCopyToDst = 5, kTagDayHistory = 6, kTagSaveWithoutPerf = 7,
                                  kTagPerfHint = 6, kTagNote = 10;
    // The message that asks before a built-in routine is edited, until its switch stops it.
    static constexpr std::int32_t kMsgEditSysWk = 6;

    // ---- Days, moves and supersets (sections and rows as the table shows them).
    void addDayAction();
    void dayMenuAction(int section);
    void dayEditMoreAction(int section);
    void dayNoteAction(int section);
    void noteAction();
    void addExAction(int section);
    void addSSetsAction(int section);
    void exInfoAction(const ui::IndexPath& path);
    void replaceExAction(const ui::IndexPath& path);
    void exSetsAction(const ui::IndexPath& path);
    void ssSettingsAction(const ui::IndexPath& path);
    void ssExsAction(const ui::IndexPath& path, int segment);
    void ssPosAction(const ui::IndexPath& path, int segment);
    void setsSettingsAction();
    // The planned-performance dialog's OK, as its values come back.
    void perfOptionChosen(const WkExAdding::PerfChoice& choice);
    // The text of the note being edited, as the note editor hands it back.
    void noteEdited(const std::string& text);

    // KVAddsEx
    void addExIdn(std::int32_t exIdn) override;
    bool addingExMulti() override { return selectedRow_ == -1; }
    bool isExIdnDuplicate(std::int32_t exIdn) override;
    bool answersAddExIdns() const override { return true; }
    void addExIdns(const std::vector<std::int32_t>& exIdns) override;

    void kvMessageDidClose(KVMessageController& dialog) override;

    // ---- The header fields, the shared picker and the keyboard.
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    int numberOfComponents(ui::PickerView&) override { return 1; }
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;
    void btnPickerOKAction();
    void keyboardDidShow(double keyboardHeight);
    void hideKeyboard();

    // A tapped row: in pick mode hands its exercise (or the day's) to the asking screen, else
    // opens the move's sheet.
    void rowSelected(const ui::IndexPath& path);
    WkDetailsTableSource& tableSource() { return tableSource_; }
    int selectedSection() const { return selectedSection_; }
    int selectedRow() const { return selectedRow_; }

  private:
    void reloadSoon();
    void dayMenu();
    void dayChoice(WkDayEditing::DayChoice choice);
    void moveSheetChoice(int button);
    void showDayHistory(int dayInd);
    void editNote(const std::string& text);
    void editDayNote();
    void afterDaysChanged();
    void loadBody();
    void hudMsg(const std::string& text, const ui::IndexPath& path);
    void attachToKeyboardAndPcr();
    void detachFromKeyboard();
    void dimPickedFields();
    void resetMovesTimerAction();
    void refreshMovesTimerAction();
    void createRightBarItem();
    // The modal form's header at the top, under the status-bar strip, with the table below it.
    void placeModalHeader();
    // Runs a heavy action behind the activity indicator, a moment later.
    void later(double seconds, void (WkDetailsController::*action)());
    void editSaveTimerAction();
    void exEditTimerAction();
    // The exercise editor closed: the routine follows the edited exercise.
    void exEdited();
    void copyTimerAction();
    void copyWkToDstTimerAction();
    std::vector<int> otherFiles() const;
    std::shared_ptr<const KVFileInfo> fileOfSlot(int slot) const;

    WkDetailsLogic logic_;
    WkEditSession session_;
    WkDetailsTable tableRules_;
    int selectedSection_ = 0, selectedRow_ = -1;
    std::shared_ptr<Workout> wkCmb_;
    int cmbInd_;
    bool editingOnLoad_ = false, alertPlnPerfOpt_ = false, appeared_ = false;
    // A tap on a move led elsewhere: the routine is read again when the screen returns.
    bool shouldRefresh_ = false;
    bool updatingGUI_ = false;
    std::shared_ptr<const KVFileInfo> fileDst_;
    std::vector<int> copyFiles_;
    std::shared_ptr<void> alive_ = std::make_shared<char>(0);
    WkDayEditing dayEditing_;
    WkExAdding exAdding_;
    WkHdrFields fields_;
    WkDayHeaderBuilder dayHeaders_;
    WkDetailsTableSource tableSource_;
    WkDetailsNavBar navBar_;
    WkRoutineHeader header_;
    std::vector<fnd::AbsTime> arLogDates_;
    ui::TextField* pickedEdt_ = nullptr;
    std::optional<WkHdrFields::Field> pickedField_;
    std::vector<std::string> ssPickerStrings_;
    KVKeyboardWatch keyboard_;
    bool canAnimate_ = false;

    std::shared_ptr<ui::TableView> tbl;
};
