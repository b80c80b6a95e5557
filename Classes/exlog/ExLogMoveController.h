#pragma once

#include <map>
#include <memory>
#include <string>

#include "Classes/exlog/ExLogFooter.h"
#include "Classes/exlog/ExLogMoveActions.h"
#include "Classes/exlog/ExLogMoveHistory.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogSetActions.h"
#include "Classes/exlog/ExValLayout.h"
#include "Classes/shell/KVScreenContext.h"
#include "Classes/shell/KVViewControllerProtocol.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"

class ExLogWgtSetCell;
namespace ui {
class Button;
class Label;
class SegmentedControl;
class Switch;
class TableView;
class View;
}  // namespace ui

// The exercise log screen: one move (or superset) of a session at a time as rows of sets, with
// previous and next buttons and the performed switch. Its rules are ExLogSession's; this class
// holds the views and forwards what the person does.
class ExLogMoveController : public ui::ViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public KVViewControllerProtocol,
                            public QZAlertManageDelegate,
                            public KVMessageDelegate {
  public:
    // Logging mode: the session of the log date (layout "TableView").
    ExLogMoveController(const KVScreenContext& context, double logDate, int64_t moveNum,
                        bool isRoutineMoveNum, int32_t sdUid, const std::string& savedExs);
    ~ExLogMoveController() override;

    ExLogSession& session() { return *session_; }

    int viewId() const override { return 80; }
    std::string navData() const override;
    bool navBeforeBack() override;
    bool navBeforeHome() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override;

    void btnPrevAction();
    void btnNextAction();
    void performedAction();
    // Segment 0 removes the last set (never the only one), 2 adds one (at most 30).
    void switchSetsAction();

    // ---- The dialogs about one set (ExLogMoveController+SetDialogs.cpp)
    // The set number of a row: the set's details, with at most two earlier logs of the set.
    void openSetDetails(const ui::IndexPath& path);
    // The percent calculator for the row's weight: of the move's weights ("%") or of its
    // one-repetition maximums ("Pcnt1RM"). False when there is nothing to take a percentage of.
    bool openPcnt(const ui::IndexPath& path, bool ofOrms);
    void kvMessageDidClose(KVMessageController& dialog) override;
    // The questions about a set's list (answered by setQuestions_), by tag: 13 deleting, 14
    // adding a set.
    static constexpr std::int64_t kTagDeleteSet = 13;
    static constexpr std::int64_t kTagAddSet = 14;

    // ---- The move and workout dialogs (ExLogMoveController+MoveDialogs.cpp)
    // The move's settings: the superset's rest, the workout actions, the maximums.
    void openMoveSettings();
    // The weight unit of each exercise of the shown superset.
    void openSupsetUnits();
    // The MET activity of the shown cardio move.
    void openMoveMet();
    // The workout's calories: "typed in" (0) and "more" (6) of its choices.
    void wkCaloriesChoice(int64_t button);

    // ui::TableViewDataSource, ui::TableViewDelegate
    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;

    // The answers of the screen's questions, by tag: 11 leaving during a workout.
    void actionSheet(QZAlertManage& sheet, std::int64_t clickedButtonAtIndex) override;
    static constexpr std::int64_t kTagBack = 11;

    // ---- The pane under the sets and the one-repetition-maximum line (+Pane.cpp)
    ExLogFooter* footer() const { return footer_.get(); }
    void showPane();
    void showOrm();

    // ---- Turning a move performed, with the values it copies (+Perform.cpp)
    void switchPerformedOn();
    void performWith(const std::shared_ptr<WMove>& source);
    void copyFromHistory(std::int64_t index);
    static constexpr std::int64_t kTagPerfSource = 12;

  private:
    void perfSourceAnswer(std::int64_t button);
    std::shared_ptr<WMove> mvDefLast_, mvDefSameWk_;
    fnd::Lifetime life_;

    void paneLink(const ExLogLinks::Pane& link);
    ExLogFooter::Page panePage();
    std::unique_ptr<ExLogFooter> footer_;
    double ormMax_ = 0;
    const WMove* ormMove_ = nullptr;

    // The set dialogs' results and answers; false for a dialog or question of another kind.
    bool setDialogDidClose(KVMessageController& dialog);
    bool setDialogAnswer(QZAlertManage& alert, std::int64_t button);
    // The hint beside the set number of a row, 0.5 s later; none for a row that is not there.
    void hintAtSetLater(const std::string& text, int64_t moveInd, int64_t setInd);
    ExLogMoveHistory& moveHistory();
    bool moveDialogDidClose(KVMessageController& dialog);
    ExLogMoveActions& moveActions();
    // Lays out the value columns of every move of the page, once per mask and page kind.
    void getExValLayouts();
    const ExValLayout* layoutForMove(const WMove& move) const;
    std::string exLayoutKeyForVals(int32_t mask) const;
    // Shows the current move: its name, the switch, the arrows and the rows.
    void showMove();
    // Ends editing so that the typed value reaches its row, and writes what is pending.
    void saveOrCancelAndUnscroll();
    std::vector<ExLogSetRow*> visibleRows();

    // Stops this day's timers and writes what is pending before the screen goes.
    void stopTimersAndSave();

    KVScreenContext ctx_;
    std::unique_ptr<ExLogSession> session_;
    bool leaving_ = false;
    std::map<std::string, ExValLayout> exValLayouts_;
    bool updatingGUI_ = false;
    std::unique_ptr<ExLogMoveHistory> moveHistory_;
    std::unique_ptr<ExLogSetActions> setActions_;
    std::unique_ptr<QZAlertManageDelegate> setQuestions_;
    std::unique_ptr<ExLogMoveActions> moveActions_;
    // The MET activity dialog was opened for the workout, not for the move.
    bool metForWorkout_ = false;
    // The row a set dialog was opened for.
    ui::IndexPath pasteIndexPath_;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::View> vExNameBgnd, vSetsBar;
    std::shared_ptr<ui::Label> lblExName, lblPerformed, lblSetsCaption;
    std::shared_ptr<ui::SegmentedControl> sgmSets;
    std::shared_ptr<ui::Button> btnPrevEx, btnNextEx;
    std::shared_ptr<ui::Switch> swPerformed;
};
