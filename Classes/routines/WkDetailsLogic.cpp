/*
 * Answers the routine screen's questions about what to show and allow, working them out on each
 * call from the held routine, the mode, the editing flag and the open file. The sign of the
 * routine's idn drives most answers: negative is the user's own, 0 is a new routine or none,
 * positive is built-in. openRoutine stands apart: it sets the application's current routine in the
 * shared routines state and touches no instance. A missing routine is tolerated throughout and
 * gives empty texts, zero counts or a null day.
 */
#include "Classes/routines/WkDetailsLogic.h"

#include <map>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/Schedule.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/routines/WorkoutsLogic.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"

// The date patterns are copied here, so a later change of format reaches this object only through
// setDateFormats.
WkDetailsLogic::WkDetailsLogic(const KVScreenContext& context, std::shared_ptr<Workout> workout,
                               Mode mode)
    : ctx_(context), workout_(std::move(workout)), mode_(mode) {
    const KVDateFormats& formats = ctx_.data.dateFormats();
    setDateFormats(formats.fmtDtWdMed, formats.fmtDtWdMedNoYear);
}

void WkDetailsLogic::openRoutine(const KVScreenContext& context, int wkIdn, bool resumeEditing) {
    RoutinesState& state = routinesSelection(context.open.routines);
    KVModel* kv = context.data.kv();
    // A current routine with another idn is dropped before the model is checked, so without a
    // model the state ends up empty rather than holding the wrong routine.
    if (state.workout && state.workout->idn != wkIdn) state.workout.reset();
    if (!kv) return;
    if (resumeEditing) {
        // Without an edit copy, control falls through to the stored routine below.
        if (auto copy = kv->routines().wkTmpByIdn(wkIdn)) {
            copy->applySupsetHeaders();
            state.workout = copy;
            return;
        }
    }
    // For a nonzero idn the stored routine replaces the current one even when the idn already
    // matches, so a missing record leaves none current.
    if (wkIdn != 0) state.workout = kv->routines().wkByIdn(wkIdn);
}

void WkDetailsLogic::setDateFormats(std::string withYear, std::string sameYear) {
    fmtWithYear_ = std::move(withYear);
    fmtSameYear_ = std::move(sameYear);
}

// The form is "idn;editing": routine -5 in edit mode gives "-5;1", and no routine in view mode
// gives "0;0".
std::string WkDetailsLogic::navData() const {
    return std::to_string(workout_ ? workout_->idn : 0) + ";" + (editing_ ? "1" : "0");
}

int WkDetailsLogic::getDayIndForSection(int section) const {
    // showOnlyDayNum counts from 1 and 0 means all days, so 3 maps whatever section is asked for
    // to day index 2.
    return mode_.showOnlyDayNum > 0 ? mode_.showOnlyDayNum - 1 : section;
}

std::shared_ptr<CDay> WkDetailsLogic::getDayForSection(int section) const {
    const int d = getDayIndForSection(section);
    if (!workout_ || d < 0 || d >= static_cast<int>(workout_->days.size())) return nullptr;
    return workout_->days[static_cast<size_t>(d)];
}

int WkDetailsLogic::getMoveIndForRow(int row, bool combined, bool pickingMulti) {
    // Row 0 becomes -1, which stands for the whole day, and row 1 becomes move 0.
    return combined && pickingMulti ? row - 1 : row;
}

bool WkDetailsLogic::friendFile() const {
    return ctx_.data.prefsRef().fileId == WorkoutsLogic::kFriendFileId;
}

bool WkDetailsLogic::custom() const {
    return workout_ && workout_->idn < 0;
}

int WkDetailsLogic::wkDaysCount() const {
    return workout_ ? workout_->countWkDays() : 0;
}

WkBarButtons WkDetailsLogic::barButtons() const {
    WkBarButtons b;
    const bool friendsFile = friendFile();
    const int idn = workout_ ? workout_->idn : 0;
    b.hasCopyDelete = idn < 0 || !friendsFile;
    b.hasEditSave = !friendsFile;
    b.guestCopy = friendsFile;
    b.copyDeleteX = 55;
    b.editSaveX = b.hasCopyDelete ? 110 : 55;
    // In the user's own file both buttons show and the width is 105 + 55 = 160. In the friend's
    // file it is 105 for a routine with a negative idn and 50 for others.
    b.rightWidth = (b.hasCopyDelete ? 105 : 50) + (friendsFile ? 0 : 55);
    b.editing = editing_;
    b.editSaveTitle = editing_ ? "tbSave" : "tbEdit";
    b.backTitle = editing_ ? "tbCancel" : "tbBack";
    // Delete for the user's own routine stays enabled during editing, while copying a built-in one
    // is possible only outside it. Idn 0 has nothing stored to act on.
    b.copyDeleteEnabled = idn != 0 && (idn < 0 || !editing_);
    b.favPicture = workout_ && !workout_->favs.empty() ? "NPicWkFavs.png" : "NPicWkFavsNo.png";
    b.favEnabled = idn != 0;
    return b;
}

bool WkDetailsLogic::asksBeforeEditing() const {
    if (custom()) return false;
    KVModel* kv = ctx_.data.kv();
    return kv && kv->shouldShowMsg(6);
}

std::string WkDetailsLogic::headerLayout() const {
    if (mode_.modal) return "WkHdrModal";
    if (!editing_) return "WkHdr";
    // Below 1 takes in new routines (0) as well as the user's own, the same test that opens the
    // header fields for editing.
    return workout_ && workout_->idn < 1 ? "WkHdrEditCust" : "WkHdrEditBund";
}

bool WkDetailsLogic::scheduleHidden() const {
    return mode_.combined || friendFile();
}

bool WkDetailsLogic::logHidden() const {
    // A routine of several days has no single day for the header's button to log. With no days the
    // button is still shown, but logEnabled disables it.
    return scheduleHidden() || wkDaysCount() > 1;
}

bool WkDetailsLogic::logEnabled() const {
    return wkDaysCount() >= 1;
}

bool WkDetailsLogic::runShown() const {
    return !logHidden() && logEnabled() && canLogDay();
}

std::string WkDetailsLogic::schedulePicture() const {
    const auto& schedule = ctx_.open.routines.state().schedule;
    if (schedule && workout_) {
        for (const auto& day : workout_->days) {
            // Uid 0 identifies no day, so it is never looked up in the schedule.
            if (day->uid == 0) continue;
            for (const auto& schDay : schedule->orderedDays)
                if (schDay->hasWdUid(day->uid)) return "BPicSchedWkOn.png";
        }
    }
    return "BPicSchedWk.png";
}

std::string WkDetailsLogic::copyToFileTitle(int slot, const std::string& userName) {
    // The title brackets the name itself: a file of no name reads "(no name)" once.
    return formatText(
        fnd::localized("srvCopyToFile"),
        {std::to_string(slot + 1), userName.empty() ? fnd::localized("noname") : userName});
}

std::string WkDetailsLogic::perfKey() const {
    return workout_ && workout_->perfSchedType != 0 ? "wkSchedPerfOn" : "wkSchedPerfOff";
}

bool WkDetailsLogic::editsHeaderFields() const {
    return editing_ && workout_ && workout_->idn < 1;
}

std::string WkDetailsLogic::description() const {
    if (!workout_) return {};
    std::string text = AppShared::getWkPropsDescription(*workout_, false);
    int withNote = 0;
    std::string note;
    for (const auto& day : workout_->days) {
        if (day->descr.empty()) continue;
        ++withNote;
        note = day->descr;
    }
    // The note is added only when the routine has a single day, since with more days it would not
    // be clear whose it is.
    if (workout_->days.size() == 1 && withNote == 1) text += "\n" + note;
    text += "\n" + fnd::localized("wkSchedPerfSwS") + " " + fnd::localized(perfKey() + "SF");
    return text;
}

std::string WkDetailsLogic::dateLine() const {
    if (!workout_ || workout_->tmLast == 0 || workout_->days.size() != 1) return {};
    const KVModel* kv = ctx_.data.kv();
    // Without a model the current year is unknown, so the date is written with its year.
    const bool sameYear = kv && WsUtils::dateIsSameYear(workout_->tmLast, kv->tdYear());
    return fnd::localized("wkTmLast") + ": " + formatDate(workout_->tmLast, sameYear);
}

std::string WkDetailsLogic::formatDate(fnd::AbsTime t, bool sameYear) const {
    return fnd::DateFormatter::withPattern(sameYear ? fmtSameYear_ : fmtWithYear_).format(t);
}

std::string WkDetailsLogic::oneDayNote() const {
    if (!workout_ || workout_->days.size() != 1) return {};
    return workout_->days[0]->descr;
}

bool WkDetailsLogic::canLogDay() const {
    if (friendFile() || mode_.showOnlyDayNum > 0) return false;
    if (!workout_ || workout_->days.empty()) return false;
    return !editing_;
}

bool WkDetailsLogic::canEditDayName() const {
    if (friendFile()) return false;
    return editing_ && workout_ && workout_->idn < 1;
}

namespace {

// Null means the exercise is missing or its record is of a type that carries no muscle list, and
// callers must check for it.
std::vector<std::shared_ptr<ExMs>>* musclesOf(KVEx* ex) {
    if (auto* hdr = dynamic_cast<ExerciseHdr*>(ex)) return &hdr->muscles;
    return nullptr;
}

}  // namespace

void WkDetailsLogic::loadMusclesIfNeeded() const {
    KVModel* kv = ctx_.data.kv();
    if (!kv || !workout_) return;
    // One record per exercise is asked for; moves of the same exercise with a record of their
    // own take its muscles afterwards.
    std::vector<std::shared_ptr<Exercise>> full;
    ExerciseHdrList headers;
    std::map<std::int32_t, KVEx*> asked;
    std::vector<KVEx*> others;
    for (const auto& day : workout_->days) {
        if (!day->moves) continue;
        for (const auto& move : *day->moves) {
            auto* links = musclesOf(move->ex.get());
            if (!links || !links->empty()) continue;
            // The first record met for an idn is the one loaded. If moves hold records A, B and A
            // again for one exercise, A is asked for, B waits in others, and the second A needs
            // nothing because it is the same object.
            auto [at, added] = asked.emplace(move->ex->getIdn(), move->ex.get());
            if (!added) {
                if (at->second != move->ex.get()) others.push_back(move->ex.get());
            } else if (auto ex = std::dynamic_pointer_cast<Exercise>(move->ex)) {
                full.push_back(std::move(ex));
            } else {
                headers.push_back(std::dynamic_pointer_cast<ExerciseHdr>(move->ex));
            }
        }
    }
    kv->exercises().exsLoadMss(full);
    kv->exercises().exsLoadMss(headers);
    // This must follow both loads, as it copies from the records they filled. Each idn in others
    // already has its entry in asked, so the lookup never inserts a null one.
    for (KVEx* ex : others)
        if (auto* links = musclesOf(ex); links && links->empty())
            *links = *musclesOf(asked[ex->getIdn()]);
}
