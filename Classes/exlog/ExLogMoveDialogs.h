#pragma once

#include <cstdint>
#include <memory>

#include "Classes/context/KVScreenContext.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/graphics/Size.h"

class ExLogHistory;
class ExLogMoveActions;
class ExLogPage;
class ExLogSession;
class KVMessageController;
class KVMessageDelegate;
namespace ui {
class Label;
class PopoverController;
class ViewController;
}  // namespace ui

// The dialogs of the log screen about the shown move and the workout: the move settings with
// the maximums, the superset's weight units, the MET activity of a move or of the workout, the
// workout's typed calories, and what their results, the note editor's, the routine update's and
// the exercise pages' do. On a tablet a dialog shows in a popover under the top of the screen.
class ExLogMoveDialogs {
  public:
    // What the dialogs ask of their screen.
    struct Screen {
        // The log screen: it presents the dialogs and hears every one close.
        ui::ViewController* owner = nullptr;
        KVMessageDelegate* dialogs = nullptr;
        // The screen's views and its other parts.
        ExLogPage* page = nullptr;
    };

    ExLogMoveDialogs(const KVScreenContext& context, ExLogSession& session, ExLogHistory& history,
                     ExLogMoveActions& actions, Screen screen);
    ~ExLogMoveDialogs();
    ExLogMoveDialogs(const ExLogMoveDialogs&) = delete;
    ExLogMoveDialogs& operator=(const ExLogMoveDialogs&) = delete;

    // Presents a dialog of the log: in a popover of the given size from the top middle on a
    // tablet, else modally.
    void present(const std::shared_ptr<KVMessageController>& dialog,
                 gfx::Size popoverSize = {320, 640});
    // Closes the tablet popover when it shows that dialog.
    void dropPopoverOf(const KVMessageController& dialog);

    // The move's settings: the superset's rest, the workout actions, the maximums.
    void openMoveSettings();
    // The weight unit of each exercise of the shown superset.
    void openSupsetUnits();
    // The MET activity of the shown cardio move.
    void openMoveMet();
    // The workout's calories: "typed in" (0) and "more" (6) of its choices.
    void wkCaloriesChoice(std::int64_t button);
    // A button of the workout calories' sheet: a choice above, or a MET activity of its own.
    void wkCaloriesAnswer(std::int64_t button);

    // The result of a closed dialog of these or of the note editor; false for a dialog of
    // another kind.
    bool didClose(KVMessageController& dialog);
    // The routine update closed; the exercise's details page closed (an edit chosen there opens
    // the exercise editor over the log); the exercise editor closed.
    void updateClosed(std::int32_t result);
    void exDetailsClosed(std::int32_t result);
    void exEditorClosed();

  private:
    bool moveDialogDidClose(KVMessageController& dialog);
    // The routine day the log follows was just changed.
    void afterRoutineUpdate();
    // The dialog that closed the popover may still be running, so the popover is let go on the
    // next turn of the run loop.
    void dropPopover();

    KVScreenContext ctx_;
    ExLogSession& session_;
    ExLogHistory& history_;
    ExLogMoveActions& actions_;
    Screen screen_;
    std::unique_ptr<ui::PopoverController> popover_;
    // The MET activity dialog was opened for the workout, not for the move.
    bool metForWorkout_ = false;
    fnd::Lifetime life_;
};
