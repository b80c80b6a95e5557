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
#include "Classes/exlog/ExLogEndPageButtons.h"
#include "Classes/exlog/ExLogExPicking.h"
#include "Classes/exlog/ExLogHistory.h"
#include "Classes/exlog/ExLogMoveActions.h"
#include "Classes/exlog/ExLogMoveAnswers.h"
#include "Classes/exlog/ExLogMoveDialogs.h"
#include "Classes/exlog/ExLogMovePane.h"
#include "Classes/exlog/ExLogNavBar.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogTableHeader.h"
#include "Classes/exlog/ExLogTimers.h"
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
class HrGpsPanel;
class KVPickerSession;
class MessageController;
class TimerController;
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
class ExLogLive;
class ExLogTimers;
class KVTimerInfo;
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

    // ---- What the watch drives, through its bridge
    // The log of that key as the stack's second screen, silent: a session the watch started.
    static void showSilentOver(ui::NavigationController& nav, const KVScreenContext& context,
                               double logKey, int32_t sdUid);
    ExLogWatchBridge& watch() { return *watch_; }
    std::shared_ptr<CDay> cday() const override { return session_->cdayPtr(); }
    int64_t moveInd() const override { return session_->moveInd(); }
    int64_t setInd() const override { return session_->setInd(); }
    bool silent() const override { return session_->silent; }
    void setSilent(bool silent) override { session_->silent = silent; }
    void loadDefValsToMoveInd(int64_t i) override { session_->loadDefValsToMoveInd(i); }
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

    void performedAction();
    // Segment 0 removes the last set (never the only one), 2 adds one (at most 30).
    void switchSetsAction();

    // The dialogs about one set; only once the view is loaded.
    ExLogSetDialogs& setDialogs() { return *setDialogs_; }
    void kvMessageDidClose(KVMessageController& dialog) override;

    // The move and workout dialogs.
    ExLogMoveDialogs& moveDialogs() { return *moveDialogs_; }

    // The table of sets; only once the view is loaded.
    ExLogSetsTable& setsTable() { return *sets_; }

    // The screen's questions and their answers, by tag.
    ExLogMoveAnswers& answers() { return *answers_; }
    void alertView(QZAlertManage& alert, std::int64_t b) override { answers_->alertView(alert, b); }
    void actionSheet(QZAlertManage& sheet, std::int64_t b) override {
        answers_->actionSheet(sheet, b);
    }
    static constexpr std::int64_t kTagUnits = ExLogMoveAnswers::kTagUnits;

    // ---- The bars: navigation, name and header bar
    ExLogNavBar& navBar() { return *navBar_; }
    // Asks before the move's weights are read in the other unit.
    void switchUnitsAction();
    static constexpr std::int32_t kDayPageIdn = ExLogNavBar::kDayPageIdn;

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

    // ---- The heart-rate and GPS banner (ExLogMoveController+HrZone.cpp)
    // Zones or a custom range in the shared picker, with the switch between them on the bar;
    // kept with timer slot 4 of the preferences at each choice.
    void hrGraphAction();
    void hrStateChanged() override;
    void hrValueChanged() override;
    void hrRefreshGraph() override;
    void gpsStateChanged() override;
    void gpsValueChanged() override;
    // The banner and its zone picker; the banner's view only when heart rate or GPS is on.
    HrGpsPanel& hrGpsPanel();

    // ---- The pane under the sets with the one-repetition-maximum line, and the end page's
    // buttons
    ExLogMovePane& pane() { return *pane_; }
    ExLogEndPageButtons& endPageButtons() { return *endButtons_; }
    void showPane();

    // ---- Turning a move performed, with the values it copies (+Perform.cpp)
    void switchPerformedOn();
    void performWith(const std::shared_ptr<WMove>& source);
    void copyFromHistory(std::int64_t index);
    static constexpr std::int64_t kTagPerfSource = ExLogMoveAnswers::kTagPerfSource;

    // ---- Picking an exercise to replace or insert, and the end page's buttons (+Picking.cpp,
    // +Buttons.cpp)
    void replaceEx();
    void replaseExInMoveInd(int64_t moveInd);
    void insertEx();
    void addExIdn(std::int32_t exIdn) override;
    bool addingExMulti() override { return false; }
    bool isExIdnDuplicate(std::int32_t exIdn) override;
    ExLogExPicking& picking();
    // The performed or planned look of the shown move: the line, the pane and the header height.
    void showPerformed(bool performed);
    static constexpr std::int64_t kTagReplace = ExLogMoveAnswers::kTagReplace;

  private:
    // The editor's times, taken while the workout clock is stopped; false for another dialog.
    bool wkTimeDidClose(KVMessageController& dialog);
    void perfSourceAnswer(std::int64_t button);
    // A typed value of the row marks its field changed in the shown move's state.
    void noteChangedField(ExLogWgtSetCell& row, int32_t bit);
    std::unique_ptr<ExLogExPicking> picking_;
    std::shared_ptr<WMove> mvDefLast_, mvDefSameWk_;
    fnd::Lifetime life_;
    std::unique_ptr<ExLogMovePane> pane_;
    std::unique_ptr<ExLogEndPageButtons> endButtons_;

    ExLogHistory& moveHistory() { return *moveHistory_; }
    std::unique_ptr<ExLogMoveDialogs> moveDialogs_;
    void presentMoveDialog(const std::shared_ptr<KVMessageController>& dialog,
                           gfx::Size popoverSize = {320, 640}) {
        moveDialogs_->present(dialog, popoverSize);
    }
    void openMoveMet() { moveDialogs_->openMoveMet(); }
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

    ExLogNavBar::Screen navBarScreen();
    std::unique_ptr<ExLogNavBar> navBar_;
    void showBtnWkTtlText(const std::string& text, bool running) {
        navBar_->showWorkoutTime(text, running);
    }
    std::unique_ptr<ExLogMoveAnswers> answers_;
    void offerWeightRun(const ExLogSession::WeightRun& run, const std::string& typed) {
        answers_->offerWeightRun(run, typed);
    }

    // ---- The table header
    ExLogTableHeader::Screen tableHeaderScreen();
    std::unique_ptr<ExLogTableHeader> header_;
    // ---- The exercise and rest timers (ExLogMoveController+Timers.cpp)
  public:
    void wstimerDidSnap(WsTimerInfo& timer) override;
    void wstimerDidStop(WsTimerInfo& timer) override;
    // Starts slot 0 or 1 for the row (null: the shown move); false when it did not start.
    bool startTimerInd(int slot, double at, bool stopwatch, ExLogWgtSetCell* cell);
    // The timer screen of the slot: a stopwatch always, another timer when `always` or the
    // preference says so.
    void showTimerInd(int slot, bool always, bool alwaysCanClose);

  private:
    ExLogTimers& timers();
    void registerTimerResponders();
    void removeTimerResponders();
    int slotOf(const WsTimerInfo& timer) const;
    void timerDidChange(WsTimerInfo& timer);
    void showTimerLater(int slot);
    void restStart(ExLogWgtSetCell& cell);
    void rowExTimerStart(ExLogWgtSetCell* cell, bool stopwatch);

    // ---- The cardio header's time and the header bar's timer (ExLogMoveController+TimeStart.cpp)
  public:
    // Stops the exercise timer, or offers the ways to start it for the shown move.
    void timeStartStopAction();
    // The running exercise timer's screen; else the move's start and end become editable.
    void timeOpenAction();
    // The header bar's button: the running exercise timer's screen, else the rest timer's.
    void timerAction();
    static constexpr std::int64_t kTagTimeStart = ExLogMoveAnswers::kTagTimeStart;
    static constexpr std::int64_t kTagGpsOffer = ExLogMoveAnswers::kTagGpsOffer;

  private:
    void timeStartAnswer(std::int64_t b);
    void offerGpsIfNeeded(bool fromNow);
    // The time row's start/stop and open buttons and the time left, by whether the exercise
    // timer counts this move (`running`).
    void showTimeButtons(bool running, bool logsTime);
    // The header bar's timer button shows while this log's exercise or rest timer runs.
    void showBtnTimer();
    std::shared_ptr<ui::Button> btnTimer;
    // What the exercise timer did to the cardio header: its calories on the timer screen, the
    // time left, the values that follow the time.
    void showHeaderTimer(const WsTimerInfo& timer, const ExLogTimers::Change& change);
    void showRowTimerLeft(const WsTimerInfo& timer, int slot, const ExLogTimers::Change& change);
    void forgetRestTimerUse(int64_t moveInd, int64_t setInd);
    // The row's red buttons while a timer runs for its set; hides them all and unties this log's
    // timers when one stops.
    void showRowTimerButtons(ExLogWgtSetCell& cell, ui::IndexPath path);
    void hideAllTimerButtons();
    std::weak_ptr<TimerController> timerScreen_;
    // What is presented over the log (by it or by its navigation stack); null when nothing.
    ui::ViewController* presentedOverLog() const;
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
    std::unique_ptr<ExLogTimers> timers_;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::Label> lblExName, lblPerformed;
    std::shared_ptr<ui::Switch> swPerformed;
    // Editing mode's header bar.
    std::shared_ptr<ui::View> barHeader;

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

    // ---- The heart-rate and GPS banner, under the header bar; the table gives it room.
    void gpsHrMakeBanner();
    void showBannerUnlessRaised();
    std::unique_ptr<HrGpsPanel> hrGps_;

    // ---- The basic user data, asked for when the log appears without them (+BasicStats.cpp)
  public:
    // The dialog asking for age, gender, body weight and height is open.
    bool isWaitingForBasicStats() const { return isWaitingForBasicStats_; }

  private:
    // Unless silent or already asking: when no body weight or no height is recorded up to the
    // log's day, or the profile lacks age or gender, the dialog for that day, not cancellable.
    void askBasicStatsIfNeeded();
    bool basicStatsDidClose(KVMessageController& dialog);
    bool isWaitingForBasicStats_ = false;
    // Told apart by pointer when it closes; not owned.
    const KVMessageController* basicStatsDialog_ = nullptr;

    // ---- The watch's bridge
    ExLogWatchBridge::Screen watchScreen();
    std::unique_ptr<ExLogWatchBridge> watch_;

    // ---- Live heart rate and GPS (ExLogMoveController+Live.cpp)
  public:
    // The live map while the distance is automatic, else the day's stored track.
    void gpsMapAction();

  private:
    ExLogLive& live();
    // The heart rate of an automatic cardio header shown again.
    void showExHrIfAuto();
    void gpsShowValsInBanner();
    std::unique_ptr<ExLogLive> live_;

    // ---- The day table's page (ExLogMoveController+DayPage.cpp): its detail-level link redraws
    // it, its move link goes to that move once it has closed.
  public:
    void kvMessageNeedHtml(KVMessageController& dialog) override;

  private:
    std::string dayPageHtml(int dtlLvl);
    // The open page drawn again at another detail level, which the preferences keep.
    void dayPageReload(MessageController& page, int dtlLvl);
    bool dayPageDidClose(KVMessageController& dialog);
    // The open page's workout time follows the clock.
    void dayPageShowWkTime(double elapsed);

    // ---- GPS recording of the log (ExLogMoveController+HrGps.cpp)
  public:
    // Starts recording the track; the banner shows the new state.
    void gpsConnectAction();
};
