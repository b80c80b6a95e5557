#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/exlog/ExLogLiveCalories.h"
#include "Classes/exlog/ExLogTimeSheet.h"
#include "Classes/exlog/ExLogTimers.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/ui/IndexPath.h"
#include "Platform/ui/Outlet.h"

class ExLogPage;
class ExLogSession;
class ExLogTableHeader;
class ExLogWgtSetCell;
class KVMessageDelegate;
class TimerController;
class WMove;
class WsTimerInfo;
class WsTimerResponderProtocol;
namespace ui {
class Button;
class TableView;
class ViewController;
}  // namespace ui

// The log screen's exercise and rest timers: started from the set rows, the picker bar, the
// cardio header's start sheet and the watch; their times written into the sets and the header
// as they run; the rows' red timer buttons, the header bar's timer button and the timer screen.
class ExLogTimerBar : public QZAlertManageDelegate {
  public:
    // What the timers ask of their screen.
    struct Screen {
        // The log screen: it presents the timer screen and the start sheet, hears the timer
        // screen's close, and is the timers' responder (it hands their news to didSnap and
        // didStop).
        ui::ViewController* owner = nullptr;
        KVMessageDelegate* dialogs = nullptr;
        WsTimerResponderProtocol* responder = nullptr;
        // The screen's views and its other parts.
        ExLogPage* page = nullptr;
    };
    // The start sheet of the cardio header's time and the GPS offer that may follow a start.
    static constexpr std::int64_t kTagTimeStart = 5;
    static constexpr std::int64_t kTagGpsOffer = 17;
    // The question before a start from now that throws the move's timed leg away.
    static constexpr std::int64_t kTagTimeDrop = 18;

    ExLogTimerBar(const KVScreenContext& context, ExLogSession& session, ExLogTableHeader& header,
                  Screen screen);
    ExLogTimerBar(const ExLogTimerBar&) = delete;
    ExLogTimerBar& operator=(const ExLogTimerBar&) = delete;

    // The header bar's timer button of the layout, when it has one.
    ui::Outlet outlet();
    // Styles and wires the button once the layout is loaded.
    void wire();

    // The screen follows the workout clock and this log's timers, or stops following them.
    void follow();
    void unfollow();
    void didSnap(const WsTimerInfo& timer);
    void didStop(const WsTimerInfo& timer);

    // Starts slot 0 or 1 for the row (null: the shown move); false when it did not start.
    bool startTimerInd(int slot, double at, bool stopwatch, ExLogWgtSetCell* cell);
    // The timer screen of the slot: a stopwatch always, another timer when `always` or the
    // preference says so.
    void showTimerInd(int slot, bool always, bool alwaysCanClose);
    void showTimerLater(int slot);
    // The row's rest timer, and its exercise timer (a stopwatch or a count-down of its time).
    void restStart(ExLogWgtSetCell& cell);
    void rowExTimerStart(ExLogWgtSetCell* cell, bool stopwatch);
    // The row's red buttons while a timer runs for its set.
    void showRowTimerButtons(ExLogWgtSetCell& cell, ui::IndexPath path);

    // Stops the exercise timer, or offers the ways to start it for the shown move.
    void timeStartStopAction();
    // The running exercise timer's screen; else the move's start and end become editable.
    void timeOpenAction();
    // The header bar's button: the running exercise timer's screen, else the rest timer's.
    void timerAction();
    // The time row's start/stop and open buttons and the time left, by whether the exercise
    // timer counts this move (`running`).
    void showTimeButtons(bool running, bool logsTime);

    // What is presented over the log (by it or by its navigation stack); null when nothing.
    ui::ViewController* presentedOverLog() const;

    void alertView(QZAlertManage& alert, std::int64_t clickedButtonAtIndex) override;
    void actionSheet(QZAlertManage& sheet, std::int64_t clickedButtonAtIndex) override;

  private:
    int slotOf(const WsTimerInfo& timer) const;
    void timerDidChange(const WsTimerInfo& timer);
    // `dropConfirmed`: the person agreed to throw the move's leg away.
    void timeStartAnswer(std::int64_t b, bool dropConfirmed = false);
    void offerGpsIfNeeded(bool fromNow);
    // The header bar's timer button shows while this log's exercise or rest timer runs.
    void showBtnTimer();
    // What the exercise timer did to the cardio header: its calories on the timer screen, the
    // time left, the values that follow the time.
    void showHeaderTimer(const WsTimerInfo& timer, const ExLogTimers::Change& change);
    void showRowTimerLeft(const WsTimerInfo& timer, int slot, const ExLogTimers::Change& change);
    // The exercise timer's line under its exercise: the run's time, distance, calories and heart
    // rate as they are now.
    void showLiveTaskLine(const WMove& move, double seconds, double kcal);
    // While this log's exercise timer runs GPS records into the day's track, whatever opened
    // the log; when it stops, the fixes the recording still holds back join the track, so that
    // the timed move ends where its fixes do.
    void followExTimerWithGps(bool runs);
    void forgetRestTimerUse(int64_t moveInd, int64_t setInd);
    // Hides every row's timer buttons and unties this log's timers when one stops.
    void hideAllTimerButtons();
    ExLogWgtSetCell* cellAt(ui::IndexPath path) const;

    KVScreenContext ctx_;
    ExLogSession& session_;
    ExLogTableHeader& header_;
    Screen screen_;
    ExLogTimers timers_;
    std::shared_ptr<ui::Button> btnTimer_;
    std::weak_ptr<TimerController> timerScreen_;
    bool exTimerRan_ = false;
    ExLogLiveCalories liveCalories_;
    // The start sheet as last shown, and the button whose start waits for the question.
    ExLogTimeSheet::Input sheetInput_;
    std::int64_t droppingAnswer_ = -1;
    fnd::Lifetime life_;
};
