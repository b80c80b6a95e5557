#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVDialogClosed.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/graphics/Rect.h"
#include "Platform/ui/ViewController.h"

class ExLogMoveActions;
class ExLogPage;
class ExLogSession;
class ExLogTableHeader;
namespace ui {
class Button;
class Label;
class Switch;
class View;
}  // namespace ui

// The bars of the log screen: the navigation bar's right view (the workout time that opens the
// day's page, the exercise information, and, outside a workout, delete), the name bar (the
// title, previous and next with their counts, the finish button on the last entry, the move
// settings and the circuit timer) and the editing mode's header bar with its Done button. It
// answers its own sheet (which exercise of a superset to inform about) and the circuit timer.
class ExLogNavBar : public QZAlertManageDelegate, public KVMessageDelegate {
  public:
    // What the bars ask of their screen.
    struct Screen {
        // The log screen: it presents the day's page and hears it close.
        ui::ViewController* owner = nullptr;
        KVMessageDelegate* dialogs = nullptr;
        // The screen's views and its other parts.
        ExLogPage* page = nullptr;
    };
    static constexpr std::int64_t kTagInfo = 7;

    // `updating`: the screen's flag of filling its own controls.
    ExLogNavBar(const KVScreenContext& context, ExLogSession& session, ExLogTableHeader& header,
                ExLogMoveActions& actions, bool& updating, Screen screen);
    ExLogNavBar(const ExLogNavBar&) = delete;
    ExLogNavBar& operator=(const ExLogNavBar&) = delete;

    // The bars' views in the screen's layout.
    std::vector<ui::Outlet> outlets();
    // Once the views are loaded: the buttons' actions and pictures.
    void wire();
    // The navigation bar's title and right view (logging mode).
    void buildNavigationItem();
    // The bars for the session's current move.
    void show();
    // The workout time on its button, green while the clock runs.
    void showWorkoutTime(const std::string& text, bool running);
    // Shown on a move page when the views under the date are and the page is a circuit.
    void showCircuitButton(bool belowDateHidden);
    bool circuitShown() const;

    // Editing mode's Done: writes what is typed and closes the screen.
    void doneAction();
    void prevAction();
    void nextAction();
    void deleteMoveAction();
    // Starts or stops the workout clock.
    void wkTimeStartStopAction();
    // The shown exercise's details page; on a superset a sheet asks for which exercise.
    void infoAction();
    // The details page of the exercise, showing what was logged on this day.
    void infoForExIdn(int32_t exIdn);
    // The day's log as a page.
    void tableAction();
    void settingsAction();
    // The circuit timer over the superset of four or more moves at or after this page.
    void circuitAction();

    void actionSheet(QZAlertManage& sheet, std::int64_t clickedButtonAtIndex) override;
    void kvMessageDidClose(KVMessageController& dialog) override;

  private:
    void showNameBarButtons();
    // The title, the previous and next buttons with their counts, the finish button on the
    // last entry, and the performed switch centred under the name.
    void layoutNameBar();
    // The next button as an arrow, or as the workout's finish button.
    void showNextArrow(const gfx::Rect& bar);
    void showFinishButton(const gfx::Rect& bar);

    KVScreenContext ctx_;
    ExLogSession& session_;
    ExLogTableHeader& header_;
    ExLogMoveActions& actions_;
    bool& updating_;
    Screen screen_;
    std::shared_ptr<ui::View> vExNameBgnd;
    std::shared_ptr<ui::Button> btnPrevEx, btnNextEx, btnDone, btnSettings, btnCircuit;
    std::shared_ptr<ui::Label> lblHeaderName, lblPrevCount, lblNextCount, lblNext;
    // The navigation bar's right view.
    std::shared_ptr<ui::Button> btnWkTtl, btnInfo, btnDelete;
    bool runningWkTtl_ = false;
};
