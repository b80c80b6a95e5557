/*
 * Turns a circuit's included sets into one flat list of timed steps and plays that list through
 * three shared timer slots. The list is built first; starting it loads a step into its slot, and
 * queueing lays the steps end to end on the clock from the first one's start. Changes made to a
 * running slot are copied back to its step, and a later queueing moves the steps after it. A
 * step's taskId names its slot, but the slot's own taskId holds the step's index, so loading and
 * recording must keep the two meanings apart.
 */
#include "Classes/timers/TimerCircuitPlan.h"

#include <cmath>

#include "Classes/context/KVTimerServices.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/exlog/ExLogTimers.h"
#include "Classes/timers/TimerCircuitLogic.h"
#include "Platform/foundation/Bundle.h"

namespace {

constexpr int kPlanExSlot = 0;
constexpr int kPlanReadyGoSlot = 1;
constexpr int kPlanRestExsSlot = 1;
constexpr int kPlanRestCircsSlot = 2;
// The ready-go step's lap end sounds as slot 1 with beep 3.
constexpr int kPlanReadyGoBeep = 3;

// Two empty parts give an empty string, which build takes as a sign to leave the step's
// notification text alone.
std::string planNextText(const KVTimerInfo& step) {
    if (!step.nextInfo1.empty() && !step.nextInfo2.empty())
        return formatText("%@ %@", {step.nextInfo1, step.nextInfo2});
    return step.nextInfo1.empty() ? step.nextInfo2 : step.nextInfo1;
}

std::string planStepTitle(const TimerCircuitLogic& logic, const WMove& move, int row, int section,
                          int setInd) {
    const std::string name = move.ex ? move.ex->getName() : std::string();
    switch (logic.sectionKind(section)) {
        case TimerCircuitLogic::Section::WarmUp:
            return formatText("%@.  %@", {fnd::localized("tmCircWarmup"), name});
        case TimerCircuitLogic::Section::CoolDown:
            return formatText("%@.  %@", {fnd::localized("tmCircCoolDown"), name});
        case TimerCircuitLogic::Section::Round:
            break;
    }
    // Only a move whose supset is 1 or more is numbered, round first and row second: setInd 1 and
    // row 0 give "2.1." before the name.
    if (move.supset < 1) return name;
    const std::string number =
        formatText("%d.%d", {std::to_string(setInd + 1), std::to_string(row + 1)});
    return formatText("%@.  %@", {number, name});
}

}  // namespace

// A rest of exactly 60 stays in seconds; 75 becomes 1 min 15 sec and 120 becomes 2 min 0 sec.
std::string TimerCircuitPlan::restText(int rest) {
    const std::string sec = fnd::localized("sec");
    const std::string t =
        rest <= 60 ? formatText("%d %@", {std::to_string(rest), sec})
                   : formatText("%d %@ %d %@", {std::to_string(rest / 60), fnd::localized("min"),
                                                std::to_string(rest % 60), sec});
    return formatText(fnd::localized("tmRest_"), {t});
}

void TimerCircuitPlan::build(const TimerCircuitLogic& logic, int countdown,
                             const ImageForEx& imageForEx,
                             const std::shared_ptr<gfx::Image>& restImage) {
    steps_.clear();
    // Forgetting what was queued makes the next createNotifs queue afresh, even if the new steps
    // happen to end at the same times as the old ones.
    queued_.clear();
    const std::string finish = fnd::localized("wkFinish");
    // Points at the last step added, which still has to learn what follows it. The steps are held
    // by shared pointers, so the pointer stays good while steps_ grows.
    KVTimerInfo* previous = nullptr;
    if (countdown > 0) {
        auto c = std::make_shared<KVTimerInfo>();
        c->taskId = kPlanReadyGoSlot;
        c->seconds = countdown;
        // setVar takes the value first and the index second. Move and set are -1 here, so
        // TimerCircuitResults::timed finds nothing to write a count-down to.
        c->setVar(1, 0);
        c->setVar(-1, 1);
        c->setVar(-1, 2);
        c->taskInfo2 = fnd::localized("tmReadyGo");
        steps_.push_back(c);
        previous = c.get();
    }
    for (int section = 0; section < logic.numberOfSections(); ++section) {
        const bool round = logic.sectionKind(section) == TimerCircuitLogic::Section::Round;
        // With a warm-up, section 1 is the first round and gives set 0; without one, section 0
        // does. The warm-up and the cool-down use their move's set 0.
        const int setInd = round ? section - (logic.warmUp() ? 1 : 0) : 0;
        for (int row = 0; row < logic.numberOfRows(section); ++row) {
            WSet* set = logic.setForRow(row, section);
            WMove* move = logic.moveForRow(row, section);
            // A skipped row leaves previous as it is, so the last included step announces the next
            // included one, across any gap.
            if (set == nullptr || move == nullptr || set->tag != 1) continue;
            const int moveInd = logic.moveIndexForRow(row, section);
            auto e = std::make_shared<KVTimerInfo>();
            e->taskId = kPlanExSlot;
            // The fraction is dropped: 45.9 runs 45 s. A time under 1 s still makes a step, which
            // keeps its place in the list but is passed over when running.
            e->seconds = static_cast<std::int32_t>(std::trunc(set->tm));
            e->setVar(1, 0);
            e->setVar(moveInd, 1);
            e->setVar(setInd, 2);
            if (move->ex) {
                e->setVar(move->ex->getIdn(), 3);
                if (imageForEx) e->taskImage = imageForEx(*move->ex);
            }
            e->taskInfo1 = planStepTitle(logic, *move, row, section, setInd);
            e->taskInfo2 = ExLogTimers::perfInfo(*move, setInd);
            e->notifText = finish;
            steps_.push_back(e);
            // The step before is completed only now, when its successor is known. The last step of
            // the run has none and keeps the finish text.
            if (previous != nullptr) {
                previous->nextImage = e->taskImage;
                previous->nextInfo1 = e->taskInfo1;
                previous->nextInfo2 = e->taskInfo2;
                const std::string next = planNextText(*previous);
                if (!next.empty())
                    previous->notifText = formatText(fnd::localized("tmStart_"), {next});
            }
            previous = e.get();
            // Without a rest the exercise itself remains previous, so the next exercise is
            // announced at its end.
            if (set->rest < 1) continue;
            auto r = std::make_shared<KVTimerInfo>();
            // Every shown set rests either between exercises or between rounds.
            const int kind =
                logic.isRestBetweenCircuits(set) ? kPlanRestCircsSlot : kPlanRestExsSlot;
            r->taskId = kind;
            r->seconds = set->rest;
            // Var 0 is the slot plus one: 2 for a rest between exercises, 3 for a rest between
            // circuits. TimerCircuitResults tells the kinds apart by these numbers.
            r->setVar(kind + 1, 0);
            r->setVar(moveInd, 1);
            r->setVar(setInd, 2);
            r->taskImage = restImage;
            r->taskInfo2 = restText(set->rest);
            r->notifText = finish;
            steps_.push_back(r);
            // The exercise now leads to its rest, and the rest becomes previous, so that the
            // following exercise is announced when the rest ends.
            e->nextImage = r->taskImage;
            e->nextInfo1.clear();
            e->nextInfo2 = r->taskInfo2;
            e->notifText = r->taskInfo2;
            previous = r.get();
        }
    }
}

bool TimerCircuitPlan::runnable() const {
    for (const auto& s : steps_)
        if (s->seconds >= 1) return true;
    return false;
}

// The three timers are stopped and the notifications cancelled before a step is looked for, so an
// answer of -1 also leaves nothing running.
int TimerCircuitPlan::start(KVTimerServices& timers, Slots& slots, double start) {
    for (int k : {kPlanRestExsSlot, kPlanExSlot, kPlanRestCircsSlot}) timers.stopTimer(k);
    timers.cancelAllNotifications();
    queued_.clear();
    int first = -1;
    for (std::size_t i = 0; i < steps_.size() && first < 0; ++i)
        if (steps_[i]->seconds >= 1) first = static_cast<int>(i);
    if (first < 0) return -1;
    KVTimerInfo& f = *steps_[static_cast<std::size_t>(first)];
    const int k = f.taskId;
    KVTimerInfo* slot = slots[static_cast<std::size_t>(k)].get();
    if (slot == nullptr) return -1;
    // load puts the step's index in the slot's taskId and sets repeat to 0, so repeat can be set
    // to 1 only after it.
    load(*slot, f, first);
    slot->repeat = 1;
    // Steps before the first of any length start with it and take no time.
    steps_.front()->startAtTime(start);
    f.startAtTime(start);
    timers.startTimer(k, start);
    // Must follow startAtTime, because the whole schedule is counted from the first step's
    // tmStart.
    createNotifs(timers, slots, start);
    return k;
}

void TimerCircuitPlan::createNotifs(KVTimerServices& timers, const Slots& slots, double now) {
    if (steps_.empty()) {
        timers.cancelAllNotifications();
        queued_.clear();
        return;
    }
    // t is the start of the step at hand. A first step starting at 100 with 10 s and a pause of 5
    // s puts the second at 115.
    double t = steps_.front()->tmStart;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        KVTimerInfo& s = *steps_[i];
        if (i > 0) {
            s.tmStart = t;
            s.repeat = 0;
            s.lap = 1;
        }
        // The snapshot comes before snapPause is read, so that the pause counted is the one as of
        // now.
        s.snapToTime(now);
        if (s.seconds >= 1) t = s.tmStart + s.seconds + s.snapPause();
    }
    // A step that ends as planned changes no time: what is pending stays, so that an end due
    // while this runs late is still heard.
    std::vector<Queued> queued;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const KVTimerInfo& s = *steps_[i];
        const std::size_t k = static_cast<std::size_t>(s.taskId);
        const double volume = s.taskId >= 0 && k < slots.size() && slots[k] ? slots[k]->volume : 0;
        queued.push_back({s.tmStart + s.seconds + s.snapPause(), volume, s.isPaused()});
    }
    // Ends, volumes and pause flags are compared for the whole list; one difference is enough to
    // replace everything pending.
    if (queued == queued_) return;
    queued_ = std::move(queued);
    timers.cancelAllNotifications();
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        KVTimerInfo& s = *steps_[i];
        // A step whose end is exactly now counts as over and is not queued.
        if (s.seconds < 1 || s.tmStart + s.seconds + s.snapPause() <= now) continue;
        // While a step is paused, neither its end nor any later one can be foretold. Resuming
        // flips its paused flag, so the list differs and the rest gets queued then.
        if (s.isPaused()) break;
        if (s.taskId >= 0 && static_cast<std::size_t>(s.taskId) < slots.size() &&
            slots[static_cast<std::size_t>(s.taskId)])
            s.volume = slots[static_cast<std::size_t>(s.taskId)]->volume;
        // The index is tested as well because rests between exercises share slot 1 with the
        // count-down; a rest is never first, since its exercise precedes it.
        if (i == 0 && s.taskId == kPlanReadyGoSlot)
            timers.queueTimer(s, kPlanReadyGoSlot, kPlanReadyGoBeep);
        else
            timers.queueTimer(s, s.taskId, 0);
    }
}

// Relies on the start times createNotifs has given the steps. The first step with time left
// decides: if it is paused the answer is null, and `index` is not written.
KVTimerInfo* TimerCircuitPlan::currentTimer(double now, int* index) {
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        KVTimerInfo& s = *steps_[i];
        s.snapToTime(now);
        if (s.seconds < 1 || s.snapRemains() + s.snapPause() <= 0) continue;
        if (s.isPaused()) return nullptr;
        if (index != nullptr) *index = static_cast<int>(i);
        return &s;
    }
    return nullptr;
}

void TimerCircuitPlan::record(const KVTimerInfo& slot) {
    const int i = slot.taskId;
    // The slot's taskId is the index that load stored; one outside the list is ignored.
    if (i < 0 || static_cast<std::size_t>(i) >= steps_.size()) return;
    KVTimerInfo& step = *steps_[static_cast<std::size_t>(i)];
    step.seconds = slot.seconds;
    step.volume = slot.volume;
    step.vibrate = slot.vibrate;
    // A start of 0 means the slot no longer runs. For a step started at 100 with 30 s and 5 s of
    // pause, tmRestart becomes 135 and tmPause 130, which keeps the 5 s as their difference.
    if (slot.tmStart == 0) {
        // Done: the step lasted its length and the pauses it had.
        step.tmRestart = step.tmStart + slot.seconds + slot.snapPause();
        step.tmPause = step.tmRestart - slot.snapPause();
    } else {
        step.tmPause = slot.tmPause;
        step.tmRestart = slot.tmRestart;
    }
}

void TimerCircuitPlan::load(KVTimerInfo& slot, const KVTimerInfo& step, int index) {
    slot.seconds = step.seconds;
    slot.taskId = index;
    slot.taskImage = step.taskImage;
    slot.taskInfo1 = step.taskInfo1;
    slot.taskInfo2 = step.taskInfo2;
    slot.nextImage = step.nextImage;
    slot.nextInfo1 = step.nextInfo1;
    slot.nextInfo2 = step.nextInfo2;
    slot.notifText = step.notifText;
    const auto& vars = step.vars();
    for (std::size_t v = 0; v < vars.size(); ++v)
        slot.setVar(vars[v], static_cast<std::int32_t>(v));
    slot.tmStart = step.tmStart;
    slot.repeat = 0;
    slot.lap = 1;
    slot.tmPause = step.tmPause;
    slot.tmRestart = step.tmRestart;
    // Snapped last, when length, start and pause are in place, and at the step's own snap time, so
    // both describe the same moment.
    slot.snapToTime(step.snapTime());
}
