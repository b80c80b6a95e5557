/*
 * Gathers what changed in the logged day into one ExLogDayChange and hands it to the writer, for a
 * full save, for move headers alone and for timer saves. A Scope around a write counts it in
 * fSaving_ and, once the count is back to 0, can have the watch told 0.1 s later. Without a day or
 * a writer nothing is written.
 */
#include "Classes/exlog/ExLogSaver.h"

#include <utility>

#include "Classes/context/KVSensorServices.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogPosition.h"
#include "Classes/exlog/ExLogWorkoutHeader.h"
#include "Platform/foundation/RunLoop.h"

ExLogSaver::Scope::Scope(ExLogSaver& saver, bool tellsWatch)
    : saver_(saver), tellsWatch_(tellsWatch) {
    ++saver_.fSaving_;
}

ExLogSaver::Scope::~Scope() {
    // Lowered before the watch is told, since that step does nothing while the count is 1 or more.
    // With nested scopes 2 falls to 1 silently, and only the last one, reaching 0, can send.
    --saver_.fSaving_;
    if (tellsWatch_) saver_.awSendContextIfNotSaving();
}

ExLogSaver::ExLogSaver(const ExLogPosition& pos, ExLogWorkoutHeader& wkHeader,
                       KVSensorServices& sensors, std::unique_ptr<ExLogWriter> writer)
    : pos_(pos), wkHeader_(wkHeader), sensors_(sensors), writer_(std::move(writer)) {}

ExLogSaver::~ExLogSaver() {
    fnd::mainLoop().cancelPerforms(life_);
}

bool ExLogSaver::write(const ExLogDayChange& change) {
    const bool written = pos_.day() && writer_ && writer_->write(*pos_.day(), change);
    // A header not written still differs from the stored one: the next save writes it.
    if (written && change.dayHdr) wkHeader_.dirty = false;
    return written;
}

bool ExLogSaver::reckons() const {
    return pos_.day() && writer_ && writer_->reckons(*pos_.day());
}

void ExLogSaver::recordingStarted() {
    if (pos_.day() && writer_) writer_->recordingStarted(*pos_.day());
}

ExLogDayChange::Moves ExLogSaver::shownHeaders() const {
    return pos_.isSupset() ? ExLogDayChange::Moves::all()
                           : ExLogDayChange::Moves::of({pos_.wmove()});
}

void ExLogSaver::save() {
    // Every change of the moves reaches the watch, also the first ones of a workout.
    Scope saving(*this, true);
    ExLogDayChange change;
    auto* el = pos_.elDay();
    // With no performed moves the header stays dirty and waits for a later save.
    if (wkHeader_.dirty && el && el->hasPerformedMoves()) {
        wkHeader_.store();
        change.dayHdr = true;
    }
    if (pos_.wmove()) {
        // The shown moves just performed (numbered below 0) are inserted once the day's moves
        // are numbered again; the logged ones are updated.
        for (const auto& m : pos_.shownMoves()) {
            // A num of 3 is updated, -1 is inserted and 0 is left out; one insertion is enough to
            // ask for renumbering.
            if (m->num == 0) continue;
            (m->num < 0 ? change.inserted : change.updated).push_back(m);
        }
        change.renumber = !change.inserted.empty();
    }
    write(change);
    tmLastSaved = fnd::mainLoop().now();
}

void ExLogSaver::dbUpdateMoveHdr() {
    if (!pos_.day() || !writer_) return;
    tmLastSaved = fnd::mainLoop().now();
    write({.moveHdrs = shownHeaders()});
}

void ExLogSaver::timerSave(int64_t m, MovePart part, bool dayHdr) {
    if (!pos_.day() || !writer_) return;
    ExLogDayChange change;
    if (part == MovePart::ShownHeaders) change.moveHdrs = shownHeaders();
    // An index outside the day's moves adds no move part. If the day header was not asked for
    // either, the change stays empty and the last save time is left alone.
    if ((part == MovePart::Sets || part == MovePart::Header) && m >= 0 && m < pos_.moveCount()) {
        auto move = ExLogDayChange::Moves::of({(*pos_.day()->moves)[static_cast<size_t>(m)]});
        (part == MovePart::Sets ? change.typedSets : change.moveHdrs) = std::move(move);
    }
    if (dayHdr) {
        wkHeader_.store();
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
    if (fSaving_ >= 1 || !pos_.inWorkout()) return;
    // Read now and not inside the delayed call, as the flag may have changed by then. Passing
    // life_ lets the destructor cancel the call.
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
