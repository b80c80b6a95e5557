// The cardio header's time: the exercise timer started from the start sheet (now or from the
// move's start, a stopwatch or a count-down of its total time) and stopped again, the GPS offer
// that comes with a start, and the buttons that show the running timer.
#include <algorithm>
#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogGpsOffer.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogTimeSheet.h"
#include "Classes/exlog/ExLogTimers.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"

namespace {

// Marks the time field in the move's state as changed. It is set when a timer is started from the
// sheet and when the time is opened with no timer running.
constexpr int32_t kTimeStartTimerBit = 64;
constexpr int32_t kTimeStartStretching = 3;
// The start button shows for a workout begun within a day of now.
constexpr double kTimeStartWorkoutWindow = 86400;

// A slot without a timer counts as not running, as does a timer whose start is 0.
bool timeStartRuns(KVAppData& data, int slot) {
    const auto& t = data.prefsRef().timerInfo[static_cast<size_t>(slot)];
    return t && t->tmStart != 0;
}

}  // namespace

// Works as a toggle: a running exercise timer is stopped, otherwise the start sheet is shown and
// timeStartAnswer carries out the choice.
void ExLogMoveController::timeStartStopAction() {
    saveOrCancelAndUnscroll();
    if (timeStartRuns(ctx_.data, ExLogTimers::kExSlot)) {
        ctx_.timers.stopTimer(ExLogTimers::kExSlot);
        // The save at the top ran before the stop, so the cardio values are marked dirty here and
        // a second save follows. The mark has to come before that save.
        session_->cardio.cardioDirty = true;
        saveOrCancelAndUnscroll();
        header_->setBelowDateHidden(false);
        header_->showCardio();
        return;
    }
    const auto& m = session_->wmove();
    if (!m) return;
    const auto& c = session_->cardio;
    ExLogTimeSheet::Input in;
    // A move without a start has nothing to count from; stretching always starts now.
    const bool stretching = m->ex && m->ex->getExType() == kTimeStartStretching;
    // Seconds since the move's start: a start of 1000 and a clock of 1600 give 600. Left unset,
    // the input tells the sheet that there is no start to count from.
    if (c.ttlTmStart != 0 && !stretching) in.sinceStart = fnd::mainLoop().now() - c.ttlTmStart;
    in.ttlTm = c.ttlTm;
    if (auto* from = header_->hdr<ui::Label>("lblTimeFrom")) in.fromText = from->text();
    in.pad = ctx_.ui.devPad();
    auto sheet =
        QZAlertManage::actionSheet(std::nullopt, this, ExLogTimeSheet::cancelButton(in.pad),
                                   std::nullopt, ExLogTimeSheet::buttons(in));
    sheet->setTag(kTagTimeStart);
    // On a tablet the sheet points at the button.
    if (auto* start = header_->hdr<ui::Button>("btnTimeTtl"))
        sheet->setSourceRect(start->convertRectTo(start->bounds(), nullptr));
    sheet->showInView(isViewLoaded() ? &view() : nullptr);
}

// Needs a move and a button index of 0 or more; otherwise the times and the timer stay untouched.
void ExLogMoveController::timeStartAnswer(std::int64_t b) {
    const auto& m = session_->wmove();
    if (!m || b < 0) return;
    auto& c = session_->cardio;
    // The clock is rounded to whole seconds, so a start from now carries no fraction into the
    // move's times.
    const auto choice =
        ExLogTimeSheet::choose(b, std::round(fnd::mainLoop().now()), c.ttlTmStart, c.ttlTm);
    c.ttlTm = choice.ttlTm;
    c.ttlTmStart = choice.start;
    // Start and total must be stored before this line. A start of 1000 with a total of 600 ends at
    // 1600; the maximum keeps a negative total from putting the end before the start.
    c.ttlTmEnd = std::max(choice.start + c.ttlTm, c.ttlTmStart);
    m->tmStart = c.ttlTmStart;
    m->tmEnd = c.ttlTmEnd;
    // False also covers a stopwatch that has opened its own screen already, so the screen is not
    // requested twice. The times stored above remain even when no timer was started.
    if (startTimerInd(ExLogTimers::kExSlot, choice.start, choice.stopwatch, nullptr))
        showTimerLater(ExLogTimers::kExSlot);
    const int64_t i = session_->moveInd();
    if (i >= 0) {
        // Fills the list of states as far as this move, which the index on the next line relies
        // on.
        session_->makeStatesUpToInd(i);
        session_->moveStates()[static_cast<size_t>(i)].setChangedField(kTimeStartTimerBit, {0, 0});
    }
    header_->setBelowDateHidden(false);
    header_->showExTime();
    // Clears what an earlier count-down left; showHeaderTimer fills the label again when the new
    // timer reports.
    if (auto* remains = header_->hdr<ui::Label>("lblTimeRemains")) remains->setText("");
    offerGpsIfNeeded(choice.fromNow);
}

// Gathers the state of the workout, the sensors and the move, and leaves the decision to
// ExLogGpsOffer: connect at once, ask first, or do nothing. Without a model there is no offer.
void ExLogMoveController::offerGpsIfNeeded(bool fromNow) {
    KVModel* kv = ctx_.data.kv();
    const auto* el = session_->elDay();
    if (!kv) return;
    ExLogGpsOffer::Input in;
    in.inWorkout = session_->inWorkout();
    in.gpsOn = ctx_.data.prefsRef().gpsOn;
    in.gpsActive = ctx_.sensors.gpsActive();
    in.fromNow = fromNow;
    in.logged = el != nullptr;
    in.devGPS = ctx_.sensors.devGPS();
    // The distance still counts as open while it is 0 or dstauto is set; a distance of 5 with
    // dstauto off is not open.
    in.distanceOpen = session_->cardio.dstauto || session_->cardio.ttlDst == 0;
    in.move = session_->wmove().get();
    in.dayUid = session_->cday() ? session_->cday()->uid : 0;
    in.dtPerformed = session_->dtPerformed();
    switch (ExLogGpsOffer::offer(in, *kv)) {
        case ExLogGpsOffer::Offer::Connect:
            gpsConnectAction();
            break;
        case ExLogGpsOffer::Offer::Ask: {
            auto alert = QZAlertManage::alert(fnd::localized("gpsStartMsgTtl"),
                                              fnd::localized("gpsStartMsgTxt"), this,
                                              fnd::localized("No"), {fnd::localized("Yes")});
            alert->setTag(kTagGpsOffer);
            alert->show();
            break;
        }
        case ExLogGpsOffer::Offer::None:
            break;
    }
}

void ExLogMoveController::timeOpenAction() {
    saveOrCancelAndUnscroll();
    if (timeStartRuns(ctx_.data, ExLogTimers::kExSlot)) {
        // The first true shows the screen even if the timerExpand preference is off, the second
        // lets the user close it even for a stopwatch.
        showTimerInd(ExLogTimers::kExSlot, true, true);
        return;
    }
    const int64_t i = session_->moveInd();
    if (i < 0) return;
    session_->makeStatesUpToInd(i);
    session_->moveStates()[static_cast<size_t>(i)].setChangedField(kTimeStartTimerBit, {0, 0});
    header_->setBelowDateHidden(false);
}

void ExLogMoveController::timerAction() {
    // The order matters: if both timers run, the exercise timer is the one shown.
    for (int slot : {ExLogTimers::kExSlot, ExLogTimers::kRestSlot})
        if (timeStartRuns(ctx_.data, slot)) {
            showTimerInd(slot, true, false);
            return;
        }
}

// Fits the start and open buttons around the total time field for the running or the stopped
// state. It can be called repeatedly, because positions are derived from the field and the header
// label, which it never moves.
void ExLogMoveController::showTimeButtons(bool running, bool logsTime) {
    auto* start = header_->hdr<ui::Button>("btnTimeTtl");
    auto* open = header_->hdr<ui::Button>("btnTimeOpen");
    auto* remains = header_->hdr<ui::Label>("lblTimeRemains");
    auto* total = header_->hdr<ui::View>("edtTimeTtl");
    auto* header = header_->hdr<ui::View>("lblTimeHeader");
    if (!start || !open || !remains || !total || !header) return;
    const auto& factory = ctx_.ui.controlFactory();
    const auto t = total->frame();
    double top = t.y, height = t.height, openRight = t.x - 5;
    if (running) {
        factory.initBtnPgXLRed(*start);
        // With the header at y 10 and the field at x 100, y 30, 80 wide and 40 high, a running
        // timer gives top 13, height 30 + 40 - 13 = 57 and right edge 175. Stopped, these are 30,
        // 40 and 95, which leaves the field uncovered.
        top = std::trunc(header->frame().y + 3);
        height = t.y + t.height - top;
        openRight = t.x + t.width - 5;
    } else {
        factory.initBtnPgDef(*start);
    }
    open->setTitle(fnd::localized(running ? "Open" : "optCardioStartS"), ui::StateNormal);
    auto insets = open->contentEdgeInsets();
    insets.bottom = running ? 30 : 0;
    open->setContentEdgeInsets(insets);
    const auto s = start->frame(), o = open->frame();
    start->setFrame({s.x, top, s.width, height});
    // The left edge stays and only the width follows openRight, so with x 20 the button is 155
    // wide while running and 75 otherwise.
    open->setFrame({o.x, top, openRight - o.x, height});

    const double wk = session_->tmWkStart;
    const bool recent = wk > 0 && std::fabs(fnd::mainLoop().now() - wk) < kTimeStartWorkoutWindow;
    // A running timer keeps the button visible whatever the workout's age, as it is also the way
    // to stop it.
    start->setHidden(!(running || (logsTime && recent)));
    start->setTitle(fnd::localized(running ? "kbdBtnSTOP" : "kbdBtnSTART"), ui::StateNormal);
    const auto& ex = ctx_.data.prefsRef().timerInfo[ExLogTimers::kExSlot];
    const bool countdown = running && ex && ex->seconds != WsTimerInfo::kCountUp;
    remains->setHidden(!countdown);
    auto startInsets = start->contentEdgeInsets();
    startInsets.top = countdown ? 20 : 0;
    start->setContentEdgeInsets(startInsets);
}

// Stricter than timeStartRuns: the timer must also belong to this log, so one started for another
// log does not bring up the button.
void ExLogMoveController::showBtnTimer() {
    if (!btnTimer) return;
    const auto& slots = ctx_.data.prefsRef().timerInfo;
    bool runs = false;
    for (int slot : {ExLogTimers::kExSlot, ExLogTimers::kRestSlot}) {
        const auto& t = slots[static_cast<size_t>(slot)];
        if (t && t->tmStart > 0 && timers().belongs(*t)) runs = true;
    }
    btnTimer->setHidden(!runs);
}
