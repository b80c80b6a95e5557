#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVAddsEx.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/history/WkLogDayCalories.h"
#include "Classes/history/WkLogDayEditLogic.h"
#include "Classes/history/WkLogDayMoves.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "Platform/ui/ViewController.h"

class KVPickerSession;
class WkLogDayEditHeader;
class WkMoveCell;
namespace ui {
class Button;
class TableView;
class TextField;
}  // namespace ui

// The training day editor: one logged session as a whole, its date and session number (moved or
// duplicated, replacing or combining with a session there), title, subtitle, times, calories,
// note and its list of moves; written back only by "tbSave". The rules are WkLogDayEditLogic's
// (the session), WkLogDayMoves's (the list) and WkLogDayCalories's (the calories block).
class WkLogDayEditController : public KVScreen,
                               public KVViewControllerProtocol,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::TextFieldDelegate,
                               public KVAddsEx,
                               public QZAlertManageDelegate,
                               public KVMessageDelegate {
  public:
    enum Tag : std::int64_t { kTagOverwrite = 1, kTagEmpty = 2, kTagMore = 2, kTagCalories = 3 };
    // The table rises this far while a time is picked, so the edited time stays above the picker.
    static constexpr double kPickerRise = 60;

    WkLogDayEditController(const KVScreenContext& context, fnd::AbsTime date);
    ~WkLogDayEditController() override;

    WkLogDayEditLogic& logic() { return logic_; }
    WkLogDayMoves& moves() { return moves_; }
    WkLogDayCalories& calories() { return calories_; }
    WkLogDayEditHeader* header() const { return header_.get(); }
    ui::TableView* table() const { return tbl_.get(); }
    ui::Button* saveButton() const { return btnSave_.get(); }

    int viewId() const override { return 84; }
    // The session's key once it was kept live (a restart reopens it here), and the row whose
    // move's log shows over the editor ("key;row"), else nothing.
    std::string navData() const override;
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // ---- The header (WkLogDayEditController.cpp)
    void showData();
    // The session's times and calories as Save stores them; after every change of its moves.
    void showSessionFigures();
    void saveDayAction();
    void noteAction();
    void sessionAction();

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    void alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) override;
    void actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) override;
    void kvMessageDidClose(KVMessageController& dialog) override;

    // ---- The move list (WkLogDayEditController+Moves.cpp)
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    bool canEditRow(ui::TableView& table, const ui::IndexPath& path) override;
    bool canMoveRow(ui::TableView& table, const ui::IndexPath& path) override;
    ui::TableViewCell::EditingStyle editingStyleForRow(ui::TableView& table,
                                                       const ui::IndexPath& path) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                            const ui::IndexPath& path) override;
    ui::IndexPath targetIndexPathForMove(ui::TableView& table, const ui::IndexPath& from,
                                         const ui::IndexPath& proposed) override;
    void moveRow(ui::TableView& table, const ui::IndexPath& from, const ui::IndexPath& to) override;
    bool shouldIndentWhileEditingRow(ui::TableView&, const ui::IndexPath&) override {
        return false;
    }

    void addExAction();
    void addSSetsAction();
    void replaceExAction(int row);
    void exSetsAction(int row);
    void ssExsAction(int row, int segment);
    void ssPosAction(int row, int segment);
    void ssSettingsAction(int row);
    void dayEditMoreAction();

    void addExIdn(std::int32_t exIdn) override;
    bool addingExMulti() override { return moves_.addingExMulti(); }
    bool isExIdnDuplicate(std::int32_t exIdn) override { return moves_.isExIdnDuplicate(exIdn); }
    bool answersAddExIdns() const override { return true; }
    void addExIdns(const std::vector<std::int32_t>& exIdns) override;

    // ---- The calories block (WkLogDayEditController+Calories.cpp)
    void showWkCalories();
    // Presents the basic data dialog when the save would compute calories without a body
    // weight; the save runs again once it closes with OK.
    bool askBasicStatsBeforeSave();
    void btnWkCalMetAction();

  private:
    void buildNavigationBar();
    void buildHeader();
    void pickField(ui::TextField& field);
    void showPicker(ui::TextField& field, bool animated);
    void dtpDateChangedAction();
    void btnPickerOKAction();
    void btnPickerNowAction();
    void btnPickerCancelAction();
    void endPicking();
    void setDateEditing(bool editing);
    void dimPickedFields();
    void highlightAutoEdt(ui::TextField* field);
    void hideKeyboardAndMoveView(bool move);
    void restoreOrigContentPos();
    void moveTableTo(double y);
    void dateChosen(bool copy);
    void saveAfterDateChange();
    void saveDayTimerAction();
    bool isPickerField(const ui::TextField* field) const;
    void reloadSoon();
    void calorieChoice(std::int64_t button);
    bool caloriesDialogDidClose(KVMessageController& dialog);
    void moreChoice(std::int64_t button);

    WkLogDayEditLogic logic_;
    WkLogDayMoves moves_;
    WkLogDayCalories calories_;
    std::unique_ptr<WkLogDayEditHeader> header_;
    std::unique_ptr<KVPickerSession> picker_;
    std::shared_ptr<ui::TableView> tbl_;
    std::shared_ptr<ui::Button> btnSave_;
    std::shared_ptr<WkMoveCell> cellForRowHeight_;
    ui::TextField* pickedField_ = nullptr;
    bool dateEditing_ = false;
    bool updatingGUI_ = false;
    bool canAnimate_ = false;
    bool shouldRefresh_ = false;
    // The row whose move's log shows over the editor, -1 while none does.
    int logRow_ = -1;
    // The table's frame as first laid out, where it stands while nothing is picked.
    KVKeptFrame tableFrame_;
    // Told apart by pointer when they close; not owned.
    const KVMessageController* metDialog_ = nullptr;
    const KVMessageController* typedDialog_ = nullptr;
    // The basic data asked for before a save computes calories that need the body weight.
    std::shared_ptr<KVMessageController> basicStatsDialog_;
    fnd::Lifetime life_;
};
