#pragma once

class ExLogDayPage;
class ExLogEndPageButtons;
class ExLogExPicking;
class ExLogHeaderTyping;
class ExLogLivePanel;
class ExLogMoveAnswers;
class ExLogMoveDialogs;
class ExLogMovePane;
class ExLogNavBar;
class ExLogPerforming;
class ExLogRowEditor;
class ExLogSharedPicker;
class ExLogTimerBar;
class ExLogWgtSetCell;
class ExValLayout;
class WMove;
namespace ui {
class Label;
class Switch;
class TableView;
class View;
}  // namespace ui

// What the log screen's parts ask of the screen that holds them, each by its name: its views
// (null until loaded), what it draws again, and its other parts, so that a reader follows a
// call from one part to the part that answers it. The log screen (ExLogMoveController) is the
// one page; its parts are made in turn, so a part asks for another only once all are made.
class ExLogPage {
  public:
    virtual ~ExLogPage() = default;

    // ---- Views
    virtual ui::TableView* table() = 0;
    // The exercise's name, the one-repetition-maximum line under it and the performed switch.
    virtual ui::Label* nameLabel() = 0;
    virtual ui::Label* ormLine() = 0;
    virtual ui::Switch* performedSwitch() = 0;
    // Editing mode's header bar, in place of the name bar; null in logging mode.
    virtual ui::View* headerBar() = 0;

    // ---- What the screen does
    // Shows the session's current move: its name, the switch, the header and the rows.
    virtual void showMove() = 0;
    // The performed or planned look of the shown move: the line, the pane and the header height.
    virtual void showPerformed(bool performed) = 0;
    // Ends editing so that the typed value reaches its row, and writes what is pending.
    virtual void saveEdits() = 0;
    // Segment 0 removes the last set (never the only one), 2 adds one (at most 30).
    virtual void switchSetsAction() = 0;
    // The value columns laid out again for the window, and the rows reloaded.
    virtual void relayout() = 0;
    // The value columns of a move logged by sets.
    virtual const ExValLayout* layoutForMove(const WMove& move) const = 0;
    // A move of a workout shown planned: the performed switch is shown and off.
    virtual bool showsPlanned() = 0;
    // The table scrolls only when its rows need it; the table laid at rest.
    virtual void enableScrollingIfNeeded() = 0;
    virtual void restoreOrigContentPos() = 0;
    // The table is raised above the keyboard.
    virtual bool tableRaised() = 0;
    // Ends the picking of a header field, keeping what the picker shows, and the typing.
    virtual void endEditing() = 0;
    // The performed switch goes back off, as the screen's own change.
    virtual void turnPerformedSwitchOff() = 0;
    // Wires a new set row's events to the row editor, the timers and the set dialogs.
    virtual void wireSetRow(ExLogWgtSetCell& cell) = 0;
    // The screen's width, for placing hints over it.
    virtual double screenWidth() = 0;
    // Leaves the screen, with its timers stopped and its edits written first when `stopTimers`.
    virtual void leave(bool stopTimers) = 0;

    // ---- Its parts
    virtual ExLogHeaderTyping& headerTyping() = 0;
    virtual ExLogSharedPicker& picker() = 0;
    virtual ExLogNavBar& navBar() = 0;
    virtual ExLogTimerBar& timerBar() = 0;
    virtual ExLogLivePanel& livePanel() = 0;
    virtual ExLogMoveDialogs& moveDialogs() = 0;
    virtual ExLogMoveAnswers& answers() = 0;
    virtual ExLogMovePane& pane() = 0;
    virtual ExLogExPicking& picking() = 0;
    virtual ExLogPerforming& performing() = 0;
    virtual ExLogEndPageButtons& endPageButtons() = 0;
    virtual ExLogDayPage& dayPage() = 0;
    // Null until the view is loaded.
    virtual ExLogRowEditor* rowEditor() = 0;
};
