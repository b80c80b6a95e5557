#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVAddsEx.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSensorScreen.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/context/KVWatchLogScreen.h"
#include "Classes/entities/WsTimerResponderProtocol.h"
#include "Classes/exlog/ExLogBasicStatsPrompt.h"
#include "Classes/exlog/ExLogDayPage.h"
#include "Classes/exlog/ExLogEndPageButtons.h"
#include "Classes/exlog/ExLogExPicking.h"
#include "Classes/exlog/ExLogHistory.h"
#include "Classes/exlog/ExLogLivePanel.h"
#include "Classes/exlog/ExLogMoveActions.h"
#include "Classes/exlog/ExLogMovePane.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogTableHeader.h"
#include "Classes/exlog/ExLogTimerBar.h"
#include "Classes/exlog/ExLogWatchBridge.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExValLayout.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/graphics/Size.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"

class CDay;
class ExLogPickerSource;
class ExLogSetDialogs;
class ExLogSetsTable;
class ExLogWgtSetCell;
class KVPickerSession;
namespace ui {
class Button;
class PopoverController;
class Label;
class SegmentedControl;
class Switch;
class TableView;
class TextField;
class View;
}  // namespace ui

// The exercise log screen: one move (or superset) of a session at a time as rows of sets, with
// previous and next buttons and the performed switch. Its rules are ExLogSession's; this class
// holds the views and forwards what the person does.
class WsTimerInfo;

class ExLogMoveController : public KVScreen,
                            public ui::TextFieldDelegate,
                            public KVViewControllerProtocol,
                            public QZAlertManageDelegate,
                            public KVMessageDelegate,
                            public KVSensorScreen,
                            public KVAddsEx,
                            public KVWatchLogScreen,
                            public WsTimerResponderProtocol {
  public:
    // Logging mode: the session of the log date (layout "TableView").
    ExLogMoveController(const KVScreenContext& context, double logDate, int64_t moveNum,
                        bool isRoutineMoveNum, int32_t sdUid, const std::string& savedExs);
    // Editing mode: a move of a day the caller stores, with the writer of that store (layout
    // "WkMove", with a header bar of its own).
    ExLogMoveController(const KVScreenContext& context, std::shared_ptr<CDay> day, int64_t moveInd,
                        std::unique_ptr<ExLogWriter> writer);
    ~ExLogMoveController() override;

    ExLogSession& session() { return *session_; }

    // ---- What the watch drives, through its bridge (ExLogMoveController+Watch.cpp)
    // The log of that key as the stack's second screen, silent: a session the watch started.
    static void showSilentOver(ui::NavigationController& nav, const KVScreenContext& context,
                               double logKey, int32_t sdUid);
    ExLogWatchBridge& watch();
    std::shared_ptr<CDay> cday() const override;
    int64_t moveInd() const override;
    int64_t setInd() const override;
    bool silent() const override;
    void setSilent(bool silent) override;
    void loadDefValsToMoveInd(int64_t moveInd) override;
    void doGotoMove(int64_t i) override { watch().doGotoMove(i); }
    void gotoSet(int64_t i) override { watch().gotoSet(i); }
    void setPerformed(bool performed, const std::shared_ptr<WMove>& copyFrom) override {
        watch().setPerformed(performed, copyFrom);
    }
    void awSaveSet(const nlohmann::json& m) override { watch().awSaveSet(m); }
    void awStartExSecs(const nlohmann::json& m) override { watch().awStartExSecs(m); }
    void awStopEx(const nlohmann::json& m) override { watch().awStopEx(m); }
    void awStartRestSecs(const nlohmann::json& m) override { watch().awStartRestSecs(m); }
    void awStopRest(const nlohmann::json& m) override { watch().awStopRest(m); }
    void awPauseEx(const nlohmann::json& m) override { watch().awPauseEx(m); }
    void awResumeEx(const nlohmann::json& m) override { watch().awResumeEx(m); }
    void awAddSet(const nlohmann::json& m) override { watch().awAddSet(m); }
    void awFinishWk(const nlohmann::json& m) override { watch().awFinishWk(m); }

    int viewId() const override { return 80; }
    std::string navData() const override;
    bool navBeforeBack() override;
    bool navBeforeHome() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void btnPrevAction();
    void btnNextAction();
    void performedAction();
    // Segment 0 removes the last set (never the only one), 2 adds one (at most 30).
    void switchSetsAction();

    // The dialogs about one set; only once the view is loaded.
    ExLogSetDialogs& setDialogs() { return *setDialogs_; }
    void kvMessageDidClose(KVMessageController& dialog) override;

    // ---- The move and workout dialogs (ExLogMoveController+MoveDialogs.cpp)
    // The move's settings: the superset's rest, the workout actions, the maximums.
    void openMoveSettings();
    // The weight unit of each exercise of the shown superset.
    void openSupsetUnits();
    // The MET activity of the shown cardio move.
    void openMoveMet();
    // The workout's calories: "typed in" (0) and "more" (6) of its choices.
    void wkCaloriesChoice(int64_t button);

    // The table of sets; only once the view is loaded.
    ExLogSetsTable& setsTable() { return *sets_; }

    // The answers of the screen's questions, by tag: alert 3 deleting the move, sheet 11
    // leaving during a workout. (ExLogMoveController+Answers.cpp)
    void alertView(QZAlertManage& alert, std::int64_t clickedButtonAtIndex) override;
    void actionSheet(QZAlertManage& sheet, std::int64_t clickedButtonAtIndex) override;
    static constexpr std::int64_t kTagDelete = 3;
    static constexpr std::int64_t kTagUnits = 10;
    static constexpr std::int64_t kTagBack = 11;
    static constexpr std::int64_t kTagWeightRun = 15;

    // ---- The navigation bar's right view (ExLogMoveController+NavBar.cpp)
    // Workout time (in a workout), information, and, outside a workout, delete.
    void deleteMoveAction();
    // Asks whether to take the shown move out of the log.
    void alertDelete();
    // Starts or stops the workout clock.
    void wkTimeStartStopAction();
    // Asks before the move's weights are read in the other unit.
    void switchUnitsAction();
    // The shown exercise's details page; on a superset a sheet (tag 7) asks for which exercise.
    void infoAction();
    // The details page of the exercise, showing what was logged on this day.
    void infoForExIdn(int32_t exIdn);
    // The day's log as a page.
    void tableAction();
    // The move settings (the gear of the name bar).
    void settingsAction();
    // The circuit timer over the superset of four or more moves at or after this page.
    void circuitAction();
    bool circuitShown() const;
    // Shown on a move page when the views under the date are and the page is a circuit.
    void showCircuitButton(bool belowDateHidden);
    static constexpr std::int64_t kTagInfo = 7;

    // ---- The workout time editor (ExLogMoveController+WkTime.cpp)
    // Opens the editor on the workout's start and end: in a popover on a tablet, else modally.
    void editWkTime();
    // The day's page asked for the editor: the page goes first, then the editor opens.
    void editWkTimeTimerAction();
    // The day's page asked for the editor ("reload:wktm:"): it opens 0.2 s later.
    void editWkTimeLater();

    // ---- The table header and its values
    ExLogTableHeader& tableHeader() { return *header_; }

    // ---- Typing and picking in the header (ExLogMoveController+Cardio.cpp)
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // ---- The live heart rate and GPS, their banner and its zone picker
    ExLogLivePanel& livePanel() { return *live_; }
    void hrStateChanged() override { live_->hrStateChanged(); }
    void hrValueChanged() override { live_->hrValueChanged(); }
    void hrRefreshGraph() override { live_->hrRefreshGraph(); }
    void gpsStateChanged() override { live_->gpsStateChanged(); }
    void gpsValueChanged() override { live_->gpsValueChanged(); }

    // ---- The pane under the sets with the one-repetition-maximum line, and the end page's
    // buttons (+Pane.cpp)
    ExLogMovePane& pane();
    ExLogEndPageButtons& endPageButtons();
    void showPane();

    // ---- Turning a move performed, with the values it copies (+Perform.cpp)
    void switchPerformedOn();
    void performWith(const std::shared_ptr<WMove>& source);
    void copyFromHistory(std::int64_t index);
    static constexpr std::int64_t kTagPerfSource = 12;

    // ---- Picking an exercise to replace or insert, and the end page's buttons (+Picking.cpp,
    // +Buttons.cpp)
    void replaceEx();
    void replaseExInMoveInd(int64_t moveInd);
    void insertEx();
    void addExIdn(std::int32_t exIdn) override;
    bool addingExMulti() override { return false; }
    bool isExIdnDuplicate(std::int32_t exIdn) override;
    ExLogExPicking& picking();
    void doneAction();
    // The performed or planned look of the shown move: the line, the pane and the header height.
    void showPerformed(bool performed);
    static constexpr std::int64_t kTagReplace = 8;

  private:
    // The editor's times, taken while the workout clock is stopped; false for another dialog.
    bool wkTimeDidClose(KVMessageController& dialog);
    bool circuitDidClose(KVMessageController& dialog);
    void perfSourceAnswer(std::int64_t button);
    bool answerDidClose(KVMessageController& dialog);
    void wkCaloriesAnswer(std::int64_t button);
    void afterRoutineUpdate();
    // A typed value of the row marks its field changed in the shown move's state.
    void noteChangedField(ExLogWgtSetCell& row, int32_t bit);
    std::unique_ptr<ExLogExPicking> picking_;
    std::shared_ptr<WMove> mvDefLast_, mvDefSameWk_;
    fnd::Lifetime life_;
    std::unique_ptr<ExLogMovePane> pane_;
    std::unique_ptr<ExLogEndPageButtons> endButtons_;

    ExLogHistory& moveHistory();
    bool moveDialogDidClose(KVMessageController& dialog);
    // Presents a dialog of the log: in a popover of the given size from the top middle on a
    // tablet, else modally.
    void presentMoveDialog(const std::shared_ptr<KVMessageController>& dialog,
                           gfx::Size popoverSize = {320, 640});
    // Closes the tablet popover; the dialog that closed it may still be running, so the popover
    // is let go on the next turn of the run loop.
    void dropMoveDialogPopover();
    std::unique_ptr<ui::PopoverController> popover_;
    ExLogMoveActions& moveActions();
    // Lays out the value columns of every move of the page for the window's width.
    void getExValLayouts();
    const ExValLayout* layoutForMove(const WMove& move) const;
    // Shows the current move: its name, the switch, the arrows and the rows.
    void showMove();
    // Ends editing so that the typed value reaches its row, and writes what is pending.
    void saveOrCancelAndUnscroll();

    // Stops this day's timers and writes what is pending before the screen goes.
    void stopTimersAndSave();
    void commonSetUp();

    // ---- Navigation bar and the name bar's buttons
    void buildNavigationBar();
    void setUpNameBarButtons();
    void showNameBarButtons();
    // The name bar: the title, the previous and next buttons with their counts, the finish
    // button on the last entry, and the performed switch centred under the name.
    void layoutNameBar();
    // The next button as an arrow, or as the workout's finish button.
    void showNextArrow(const gfx::Rect& bar);
    void showFinishButton(const gfx::Rect& bar);
    // The answer of a question the bars asked; false for another's.
    bool navBarAnswer(QZAlertManage& sheet, std::int64_t button);
    void showBtnWkTtlText(const std::string& text, bool running);
    void answerUnits(bool yes);
    // Asks, 0.1 s later, whether the typed weight goes to the following sets of its run too.
    void offerWeightRun(const ExLogSession::WeightRun& run, const std::string& typed);

    // ---- The table header
    ExLogTableHeader::Screen tableHeaderScreen();
    std::unique_ptr<ExLogTableHeader> header_;
    // ---- The exercise and rest timers, the timer bar's button and the timer screen
  public:
    ExLogTimerBar& timerBar() { return *timerBar_; }
    void wstimerDidSnap(WsTimerInfo& timer) override { timerBar_->didSnap(timer); }
    void wstimerDidStop(WsTimerInfo& timer) override { timerBar_->didStop(timer); }

  private:
    ExLogTimerBar::Screen timerBarScreen();
    std::unique_ptr<ExLogTimerBar> timerBar_;
    bool hasHeaderBar() const { return barHeader != nullptr; }

    // ---- The distance unit of a set row (+DistUnit.cpp)
    // Lends the row's unit field the unit picker; OK stores the unit into the move.
    void pickRowDistUnit(ExLogWgtSetCell& cell);
    void endRowDistUnit(bool ok);
    // The other visible rows of the draft's move show the move's new unit 0.01 s later.
    void rowDistUnitStored(const ExLogSetRow& draft);
    ExLogWgtSetCell* unitCell();
    std::unique_ptr<KVPickerSession> unitPicker_;
    std::unique_ptr<ExLogPickerSource> unitSource_;
    std::optional<ui::IndexPath> unitPath_;

    // ---- Cardio header
    void editCarDidChange(ui::TextField& field);
    void editStartDidChange(ui::TextField& field);
    void pickField(const std::shared_ptr<ui::TextField>& field);
    void pickerOK();
    void pickerCancel();
    void pickerNow();
    void pickerThird();
    void pickerChanged();
    void dimPickedFields();

    std::unique_ptr<ExLogSession> session_;
    bool leaving_ = false;
    bool updatingGUI_ = false;
    std::unique_ptr<ExLogHistory> moveHistory_;
    std::unique_ptr<ExLogMoveActions> moveActions_;
    // The MET activity dialog was opened for the workout, not for the move.
    bool metForWorkout_ = false;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::View> vExNameBgnd, vSetsBar;
    std::shared_ptr<ui::Label> lblExName, lblPerformed, lblSetsCaption;
    std::shared_ptr<ui::SegmentedControl> sgmSets;
    std::shared_ptr<ui::Button> btnPrevEx, btnNextEx;
    std::shared_ptr<ui::Switch> swPerformed;
    // Editing mode's header bar.
    std::shared_ptr<ui::View> barHeader;
    std::shared_ptr<ui::Label> lblHeaderName, lblPrevCount, lblNextCount, lblNext;
    std::shared_ptr<ui::Button> btnDone;

    // Navigation bar's right view.
    std::shared_ptr<ui::Button> btnWkTtl, btnInfo, btnDelete;
    // The name bar's move settings.
    std::shared_ptr<ui::Button> btnSettings;
    std::shared_ptr<ui::Button> btnCircuit;
    bool runningWkTtl_ = false;
    ExLogSession::WeightRun weightRun_;

    // The shared pickers lent to the picked header field.
    std::unique_ptr<KVPickerSession> picker_;
    std::unique_ptr<ExLogPickerSource> pickerSource_;
    std::shared_ptr<ui::TextField> pickedField_;

    // ---- The picker bar over a set row's field (ExLogMoveController+RowBar.cpp)
    struct PickedRow {
        ui::IndexPath path;
        int32_t idn = 0;
    };
    bool rowFieldBeginEditing(ExLogWgtSetCell& cell, int32_t idn);
    // The bar goes with the picked field. False when the edit was cancelled: the row shows
    // its stored set and nothing is written.
    bool rowFieldDidEndEditing(ExLogWgtSetCell& cell, int32_t idn);
    ExLogWgtSetCell* pickedCell() const;
    void rowBarOK();
    void rowBarCancel();
    void rowBarThird();
    void rowBarType(int segment);
    std::optional<PickedRow> pickedRow_;
    bool cancellingRow_ = false;

    // ---- The time of a set row, picked in the shared picker view (+RowTime.cpp)
    // Lends the row's time field the time picker with the row bar: each turn changes the row's
    // time at once, OK stores it, Cancel shows the stored time again.
    void pickRowTime(ExLogWgtSetCell& cell);
    void rowTimeChosen(int32_t tmType, int component, int row);
    // Before OK stores the row: a changed time is marked on the move's state.
    void rowTimeOK(ExLogWgtSetCell& cell);
    // The picked time or the typed rest (or "0") on the bar's timer button.
    void showPcrBtnStartIfNeeded();

    // ---- The table of sets and keeping the edited row above the keyboard (ExLogSetsTable)
    void makeSetsTable();
    void wireSetRow(ExLogWgtSetCell& cell);
    void scrollTblAboveKbd();
    void scrollRowAboveKbd(ExLogWgtSetCell* cell);
    void restoreOrigContentPos();
    void enableScrollingIfNeeded();
    void keepRestingFrame();
    std::unique_ptr<ExLogSetsTable> sets_;
    std::unique_ptr<ExLogSetDialogs> setDialogs_;

    // ---- The basic user data, asked for when the log appears without them
  public:
    ExLogBasicStatsPrompt& basicStats() { return *basicStats_; }

  private:
    std::unique_ptr<ExLogBasicStatsPrompt> basicStats_;

    // ---- The watch's bridge
    std::unique_ptr<ExLogWatchBridge> watch_;
    // ---- The live values
    std::unique_ptr<ExLogLivePanel> live_;

    // ---- The day table's page
  public:
    void kvMessageNeedHtml(KVMessageController& dialog) override { dayPage_->needHtml(dialog); }

  private:
    std::unique_ptr<ExLogDayPage> dayPage_;
};
