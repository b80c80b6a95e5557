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
#include "Classes/exlog/ExLogHeaderTyping.h"
#include "Classes/exlog/ExLogHistory.h"
#include "Classes/exlog/ExLogLivePanel.h"
#include "Classes/exlog/ExLogMoveActions.h"
#include "Classes/exlog/ExLogMoveAnswers.h"
#include "Classes/exlog/ExLogMoveDialogs.h"
#include "Classes/exlog/ExLogMovePane.h"
#include "Classes/exlog/ExLogNavBar.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogPerforming.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogTableHeader.h"
#include "Classes/exlog/ExLogTimerBar.h"
#include "Classes/exlog/ExLogWatchBridge.h"
#include "Classes/exlog/ExLogWeightRun.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExValLayout.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/graphics/Size.h"
#include "Platform/ui/ViewController.h"

class CDay;
class ExLogRowEditor;
class ExLogSetDialogs;
class ExLogSetsTable;
class ExLogSharedPicker;
class ExLogWgtSetCell;
class WsTimerInfo;
namespace ui {
class Label;
class Switch;
class TableView;
class View;
}  // namespace ui

// The exercise log screen: one move (or superset) of a session at a time as rows of sets, with
// previous and next buttons and the performed switch. Its rules are ExLogSession's; this class
// holds the views and forwards what the person does.

class ExLogMoveController : public KVScreen,
                            public KVViewControllerProtocol,
                            public QZAlertManageDelegate,
                            public KVMessageDelegate,
                            public KVSensorScreen,
                            public KVAddsEx,
                            public KVWatchLogScreen,
                            public WsTimerResponderProtocol,
                            public ExLogPage {
  public:
    // Logging mode: the session of the log date, following what its opener found (layout
    // "TableView").
    ExLogMoveController(const KVScreenContext& context, double logDate, int64_t moveNum,
                        bool isRoutineMoveNum, ExLogFollowed followed, const std::string& savedExs);
    // Editing mode: a move of a day the caller stores, with the writer of that store (layout
    // "WkMove", with a header bar of its own); the followed routine plans the day's moves, when
    // one does.
    ExLogMoveController(const KVScreenContext& context, std::shared_ptr<CDay> day, int64_t moveInd,
                        std::unique_ptr<ExLogWriter> writer, ExLogFollowed followed);
    ~ExLogMoveController() override;

    ExLogSession& session() { return *session_; }

    // ---- The page its parts ask for what they need of it
    ui::TableView* table() override { return tbl.get(); }
    ui::Label* nameLabel() override { return lblExName.get(); }
    ui::Label* ormLine() override { return lblPerformed.get(); }
    ui::Switch* performedSwitch() override { return swPerformed.get(); }
    ui::View* headerBar() override { return barHeader.get(); }
    void saveEdits() override { saveOrCancelAndUnscroll(); }
    void relayout() override;
    bool showsPlanned() override;
    void leave(bool stopTimers) override;
    ExLogSharedPicker& picker() override { return *picker_; }
    ExLogDayPage& dayPage() override { return *dayPage_; }
    ExLogRowEditor* rowEditor() override { return rowEditor_.get(); }
    bool tableRaised() override;
    void endEditing() override;
    void turnPerformedSwitchOff() override;
    void wireSetRow(ExLogWgtSetCell& cell) override;
    double screenWidth() override;

    // ---- What the watch drives, through its bridge
    // The log of that key as the stack's second screen, silent: a session the watch started.
    static void showSilentOver(ui::NavigationController& nav, const KVScreenContext& context,
                               double logKey, int32_t sdUid);
    ExLogWatchBridge& watch() { return *watch_; }
    std::shared_ptr<CDay> cday() const override { return session_->position().day(); }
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
    // The screen's background is the scheme's; the table's, its scheme's inks'.
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void performedAction();
    void switchSetsAction() override;

    // The dialogs about one set; only once the view is loaded.
    ExLogSetDialogs& setDialogs() { return *setDialogs_; }
    void kvMessageDidClose(KVMessageController& dialog) override;

    // The move and workout dialogs.
    ExLogMoveDialogs& moveDialogs() override { return *moveDialogs_; }

    // The table of sets; only once the view is loaded.
    ExLogSetsTable& setsTable() { return *sets_; }

    // The screen's questions and their answers, by tag.
    ExLogMoveAnswers& answers() override { return *answers_; }
    void alertView(QZAlertManage& alert, std::int64_t b) override { answers_->alertView(alert, b); }
    void actionSheet(QZAlertManage& sheet, std::int64_t b) override {
        answers_->actionSheet(sheet, b);
    }

    // ---- The bars: navigation, name and header bar
    ExLogNavBar& navBar() override { return *navBar_; }

    // ---- The table header and its values
    ExLogTableHeader& tableHeader() { return *header_; }

    // ---- Typing and picking in the header, and the workout time editor
    ExLogHeaderTyping& headerTyping() override { return *headerTyping_; }

    // ---- The live heart rate and GPS, their banner and its zone picker
    ExLogLivePanel& livePanel() override { return *live_; }
    void hrStateChanged() override { live_->hrStateChanged(); }
    void hrValueChanged() override { live_->hrValueChanged(); }
    void hrRefreshGraph() override { live_->hrRefreshGraph(); }
    void gpsStateChanged() override { live_->gpsStateChanged(); }
    void gpsValueChanged() override { live_->gpsValueChanged(); }

    // ---- The pane under the sets with the one-repetition-maximum line, and the end page's
    // buttons
    ExLogMovePane& pane() override { return *pane_; }
    ExLogEndPageButtons& endPageButtons() override { return *endButtons_; }
    void showPane();

    // ---- Turning a move performed, with the values it copies
    ExLogPerforming& performing() override { return *performing_; }

    // ---- Picking an exercise to replace or insert, and the end page's buttons
    ExLogExPicking& picking() override { return *picking_; }
    void addExIdn(std::int32_t exIdn) override { picking_->take(exIdn); }
    bool addingExMulti() override { return false; }
    bool isExIdnDuplicate(std::int32_t exIdn) override { return picking_->isExIdnDuplicate(exIdn); }
    // The performed or planned look of the shown move: the line, the pane and the header height.
    void showPerformed(bool performed) override;

  private:
    std::unique_ptr<ExLogExPicking> picking_;
    std::unique_ptr<ExLogPerforming> performing_;
    fnd::Lifetime life_;
    std::unique_ptr<ExLogMovePane> pane_;
    std::unique_ptr<ExLogEndPageButtons> endButtons_;

    ExLogHistory& moveHistory() { return *moveHistory_; }
    std::unique_ptr<ExLogMoveDialogs> moveDialogs_;
    // Lays out the value columns of every move of the page for the window's width.
    void getExValLayouts();
    // A turn gives the window another width: what was laid out for the old one (the set rows'
    // columns, the name bar's switch, the sensors' strip) is laid out for the new one.
    void layOutForWidth();
    const ExValLayout* layoutForMove(const WMove& move) const override;
    void showMove() override;
    // Ends editing so that the typed value reaches its row, and writes what is pending.
    void saveOrCancelAndUnscroll();

    // Stops this day's timers and writes what is pending before the screen goes.
    void stopTimersAndSave();
    void commonSetUp();

    std::unique_ptr<ExLogNavBar> navBar_;
    std::unique_ptr<ExLogMoveAnswers> answers_;

    // ---- The table header
    std::unique_ptr<ExLogTableHeader> header_;
    // ---- The exercise and rest timers, the timer bar's button and the timer screen
  public:
    ExLogTimerBar& timerBar() override { return *timerBar_; }
    void wstimerDidSnap(const WsTimerInfo& timer) override { timerBar_->didSnap(timer); }
    void wstimerDidStop(const WsTimerInfo& timer) override { timerBar_->didStop(timer); }

  private:
    std::unique_ptr<ExLogTimerBar> timerBar_;
    bool hasHeaderBar() const { return barHeader != nullptr; }

    std::unique_ptr<ExLogSession> session_;
    bool leaving_ = false;
    // The window's width the page was laid out for; 0 before it was.
    double laidOutWidth_ = 0;
    bool updatingGUI_ = false;
    std::unique_ptr<ExLogHistory> moveHistory_;
    std::unique_ptr<ExLogMoveActions> moveActions_;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::Label> lblExName, lblPerformed;
    std::shared_ptr<ui::Switch> swPerformed;
    // Editing mode's header bar.
    std::shared_ptr<ui::View> barHeader;

    // ---- The shared pickers, lent to a header field or a set row's field; typing in the
    // header and editing the set rows over them.
    std::unique_ptr<ExLogSharedPicker> picker_;
    std::unique_ptr<ExLogHeaderTyping> headerTyping_;
    std::unique_ptr<ExLogRowEditor> rowEditor_;

    // ---- The table of sets and keeping the edited row above the keyboard (ExLogSetsTable)
    void makeSetsTable();
    void restoreOrigContentPos() override;
    void enableScrollingIfNeeded() override;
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
