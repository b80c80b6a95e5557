#include "Classes/exlog/ExLogSaver.h"

#include <algorithm>
#include <utility>

#include "Classes/context/KVSensorServices.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogSession.h"
#include "Platform/foundation/RunLoop.h"

ExLogSaver::Scope::Scope(ExLogSaver& saver, bool tellsWatch)
    : saver_(saver), tellsWatch_(tellsWatch) {
    ++saver_.fSaving_;
}

ExLogSaver::Scope::~Scope() {
    --saver_.fSaving_;
    if (tellsWatch_) saver_.awSendContextIfNotSaving();
}

ExLogSaver::ExLogSaver(ExLogSession& session, KVSensorServices& sensors,
                       std::unique_ptr<ExLogWriter> writer)
    : session_(session), sensors_(sensors), writer_(std::move(writer)) {}

ExLogSaver::~ExLogSaver() {
    fnd::mainLoop().cancelPerforms(life_);
}

bool ExLogSaver::write(const ExLogDayChange& change) {
    const bool written = session_.cday() && writer_ && writer_->write(*session_.cday(), change);
    // A header not written still differs from the stored one: the next save writes it.
    if (written && change.dayHdr) session_.wkHeader().dirty = false;
    return written;
}

void ExLogSaver::recordingStarted() {
    if (session_.cday() && writer_) writer_->recordingStarted(*session_.cday());
}

ExLogDayChange::Moves ExLogSaver::shownHeaders() const {
    return session_.isSupset() ? ExLogDayChange::Moves::all()
                               : ExLogDayChange::Moves::of({session_.wmove()});
}

void ExLogSaver::save() {
    // Every change of the moves reaches the watch, also the first ones of a workout.
    Scope saving(*this, true);
    ExLogDayChange change;
    auto* el = session_.elDay();
    if (session_.wkHeader().dirty && el && el->hasPerformedMoves()) {
        session_.wkHeader().store();
        change.dayHdr = true;
    }
    if (session_.wmove()) {
        // The shown moves just performed (numbered below 0) are inserted once the day's moves
        // are numbered again; the logged ones are updated.
        for (const auto& m : session_.position().shownMoves()) {
            if (m->num == 0) continue;
            (m->num < 0 ? change.inserted : change.updated).push_back(m);
        }
        change.renumber = !change.inserted.empty();
    }
    write(change);
    tmLastSaved = fnd::mainLoop().now();
    // A move just logged must be in the resume point before the program can be killed.
    session_.setLastWkNavData();
}

void ExLogSaver::updateDbIfDirty() {
    if (fSaving_ < 1) {
        doUpdateDbIfDirty();
        return;
    }
    std::weak_ptr<int> alive = life_;
    fnd::mainLoop().performAfter(
        0.1,
        [this, alive] {
            if (alive.lock()) updateDbIfDirty();
        },
        life_);
}

void ExLogSaver::doUpdateDbIfDirty() {
    if (fSaving_ >= 1) return;
    Scope saving(*this, true);
    tmLastSaved = fnd::mainLoop().now();
    ExLogSession& s = session_;
    ExLogDayChange change;
    const bool cardioTyped = s.wmove() && s.wmove()->ex && !s.isSets() && s.cardio.cardioDirty;
    if (cardioTyped) {
        s.moveCardio().calcCalories();
        s.moveCardio().calcExHr();
        s.moveCardio().calcDst();
        s.moveCardio().saveTmpMoveData();
        change.moveHdrs = shownHeaders();
    }
    // Drafts are stored whichever move is shown now: the watch may have moved the log on while
    // a row was being typed in.
    if (const auto stored = s.drafts().storeChanged(); !stored.empty() && s.cday()) {
        s.calcStats();
        const auto shown = s.position().shownMoves();
        for (const auto& m : stored)
            if (std::find(shown.begin(), shown.end(), m) == shown.end())
                m->calcStatsForBdyWgt(s.person().bdyWgtForDate(m->date), s.person().ormMaxReps());
        // One move's sets when only one changed, else the whole day's.
        const auto& dayMoves = *s.cday()->moves;
        const bool one = stored.size() == 1 && std::find(dayMoves.begin(), dayMoves.end(),
                                                         stored.front()) != dayMoves.end();
        change.typedSets = one ? ExLogDayChange::Moves::of(stored) : ExLogDayChange::Moves::all();
    }
    s.wkHeader().store();
    auto* el = s.elDay();
    change.dayHdr = s.wkHeader().dirty && el && el->hasPerformedMoves();
    write(change);
    if (cardioTyped && onCardioWritten) onCardioWritten();
    tmLastSaved = fnd::mainLoop().now();
    s.setLastWkNavData();
}

void ExLogSaver::dbUpdateMoveHdr() {
    if (!session_.cday() || !writer_) return;
    tmLastSaved = fnd::mainLoop().now();
    write({.moveHdrs = shownHeaders()});
}

void ExLogSaver::timerSave(int64_t m, MovePart part, bool dayHdr) {
    if (!session_.cday() || !writer_) return;
    ExLogDayChange change;
    if (part == MovePart::ShownHeaders) change.moveHdrs = shownHeaders();
    if ((part == MovePart::Sets || part == MovePart::Header) && m >= 0 &&
        m < session_.moveCount()) {
        auto move = ExLogDayChange::Moves::of({(*session_.cday()->moves)[static_cast<size_t>(m)]});
        (part == MovePart::Sets ? change.typedSets : change.moveHdrs) = std::move(move);
    }
    if (dayHdr) {
        session_.wkHeader().store();
        change.dayHdr = true;
    }
    if (change.empty()) return;
    // A move's own change reaches the watch once written.
    Scope saving(*this, part == MovePart::Sets || part == MovePart::Header);
    tmLastSaved = fnd::mainLoop().now();
    write(change);
    tmLastSaved = fnd::mainLoop().now();
}

void ExLogSaver::awSendContextIfNotSaving() {
    if (fSaving_ >= 1 || !session_.inWorkout()) return;
    const bool fromTimer = savingOnTimer;
    auto* sensors = &sensors_;
    fnd::mainLoop().performAfter(
        0.1,
        [sensors, fromTimer] {
            if (fromTimer)
                sensors->awSendAppContextAuto();
            else
                sensors->awSendAppContextWithExtras();
        },
        life_);
}
