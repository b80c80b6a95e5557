/*
 * Serves the rows of a routine list from one of two sources: the data layer's list under the
 * shared filter, or, in combined mode, the favourites held in picked_. The filter setters write
 * into the shared routines selection and then reload, so the filter's values are not kept in this
 * object. Outside combined mode a remembered read counter tells whether the rows on screen are out
 * of date. Row methods take an index into the current list, and those that act on a row check its
 * range first.
 */
#include "Classes/routines/WorkoutsLogic.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/routines/FavLibrary.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/routines/WkFavSide.h"
#include "Classes/routines/WkLibrary.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/DateFormatter.h"

namespace {

// The exercise types of the type segments, in segment order.
constexpr int kTypeOfSegment[] = {2, 4, 3, 5};

// The locale's date pattern with a weekday that opens it on a line of its own ("Fri,\nDec 18"), so
// the date column stays narrow; where the weekday comes last ("12月18日(金)") the date is one line.
std::string weekdayOwnLine(std::string pattern) {
    if (pattern.empty() || (pattern[0] != 'E' && pattern[0] != 'c')) return pattern;
    const size_t space = pattern.find(' ');
    const size_t nextField = pattern.find_first_not_of("Ec,.'");
    // In "EEE, MMM d" both searches stop at index 4, so that blank becomes the line break. In
    // "EEEd MMM" the next field starts at 3, before the blank at 4, and the pattern stays on one
    // line.
    if (space != std::string::npos && space <= nextField) pattern[space] = '\n';
    return pattern;
}

WkLibrary library(const KVScreenContext& ctx) {
    return WkLibrary(routinesSelection(ctx.open.routines), ctx.data.kv());
}

// list() returns a reference, so the case without a data model needs an empty list that outlives
// the call.
const WorkoutList kNoRoutines;

}  // namespace

WorkoutsLogic::WorkoutsLogic(const KVScreenContext& context, bool combined, bool filtered)
    : ctx_(context), combined_(combined), filtered_(filtered) {
    const KVDateFormats& formats = ctx_.data.dateFormats();
    setDateFormats(weekdayOwnLine(formats.fmtDtWdMed), weekdayOwnLine(formats.fmtDtWdMedNoYear));
    reloadData();
}

void WorkoutsLogic::setDateFormats(std::string withYear, std::string sameYear) {
    fmtWithYear_ = std::move(withYear);
    fmtSameYear_ = std::move(sameYear);
}

bool WorkoutsLogic::friendFile() const {
    return ctx_.data.prefsRef().fileId == kFriendFileId;
}

const WorkoutList& WorkoutsLogic::list() const {
    if (combined_) return picked_;
    KVModel* kv = ctx_.data.kv();
    return kv ? kv->routines().wkList(ctx_.open.routines.state().wkFilter) : kNoRoutines;
}

void WorkoutsLogic::reloadData() {
    if (combined_) {
        picked_ = FavLibrary<WkFavSide>(ctx_).items(ctx_.open.routines.state().wkFavGrpIdn);
        return;
    }
    // The result is dropped. The call comes first so that the counter remembered next belongs to
    // the list under the current filter.
    list();
    if (const KVModel* kv = ctx_.data.kv()) shownReads_ = kv->routines().wkListReads();
}

bool WorkoutsLogic::reloadIfNeeded() {
    const KVModel* kv = ctx_.data.kv();
    if (combined_ || !kv) return false;
    list();
    if (kv->routines().wkListReads() == shownReads_) return false;
    // Remembered at once, so one change is reported by one call and the next call gives false
    // again.
    shownReads_ = kv->routines().wkListReads();
    return true;
}

void WorkoutsLogic::filterValue(int typeSeg, int splitSeg, int equipSeg, int difSeg) {
    KVWkFilter& f = routinesSelection(ctx_.open.routines).wkFilter;
    f.extype = typeSeg >= 0 && typeSeg < 4 ? kTypeOfSegment[typeSeg] : 0;
    // Splits are stored from 1, so segment 0 becomes 1, while no selection becomes -1.
    f.split = splitSeg >= 0 ? splitSeg + 1 : -1;
    // Tests the type just stored, so the type must be set first. With type segment 1 the type is
    // 4, and an equipment selection of 2 is stored as -1; equipEnabled uses the same rule.
    const bool equipApplies = f.extype == 0 || f.extype == 2;
    f.equip = equipApplies && equipSeg >= 0 && equipSeg <= 2 ? equipSeg : -1;
    f.dif = difSeg >= 0 && difSeg <= 2 ? difSeg : -1;
    reloadData();
}

void WorkoutsLogic::filterClear() {
    KVWkFilter& f = routinesSelection(ctx_.open.routines).wkFilter;
    f.split = f.equip = f.dif = -1;
    f.extype = 0;
    reloadData();
}

double WorkoutsLogic::headerHeight() const {
    if (!filtered_) return 0;
    return expanded_ ? 185 : 65;
}

int WorkoutsLogic::typeSegment() const {
    const int extype = ctx_.open.routines.state().wkFilter.extype;
    // The reverse of the lookup in filterValue. Type 0 is not in the table, so "any type" falls
    // through to -1.
    for (int i = 0; i < 4; ++i)
        if (kTypeOfSegment[i] == extype) return i;
    return -1;
}

bool WorkoutsLogic::equipEnabled() const {
    const int extype = ctx_.open.routines.state().wkFilter.extype;
    return extype == 0 || extype == 2;
}

void WorkoutsLogic::switchView(int segment) {
    if (segment == 0) {
        // Over the list, so that Back comes back to it.
        ctx_.open.routines.showFavoriteWorkoutsInSameView(false);
        return;
    }
    // Segment 1 passes true and any other passes false; the rows are taken anew because the list
    // behind them may now differ.
    ctx_.open.routines.listMyRoutines(segment == 1);
    reloadData();
}

int WorkoutsLogic::switchIndex() const {
    return ctx_.open.routines.state().wkFilter.allCustom ? 1 : 2;
}

int WorkoutsLogic::rowCount() const {
    return static_cast<int>(list().size());
}

const Workout& WorkoutsLogic::routineAt(int row) const {
    // at() throws for a row outside the list; a negative row turns into a huge index and throws as
    // well.
    return *list().at(static_cast<size_t>(row));
}

std::string WorkoutsLogic::nameOf(int row) const {
    return routineAt(row).name;
}

std::string WorkoutsLogic::descriptionOf(int row) const {
    return AppShared::getWkPropsDescription(routineAt(row), true);
}

std::string WorkoutsLogic::dateOf(int row) const {
    return dateLabel(routineAt(row).tmLast);
}

std::string WorkoutsLogic::dateLabel(fnd::AbsTime tmLast) const {
    if (tmLast == 0) return {};
    const KVModel* kv = ctx_.data.kv();
    // Without a data model the current year is unknown, so the date is written with its year.
    const bool sameYear = kv != nullptr && WsUtils::dateIsSameYear(tmLast, kv->tdYear());
    return fnd::DateFormatter::withPattern(sameYear ? fmtSameYear_ : fmtWithYear_).format(tmLast);
}

gfx::Color WorkoutsLogic::nameColor(int row) const {
    const KVTheme& theme = ctx_.ui.theme();
    return routineAt(row).idn < 0 ? theme.clrBlueText : theme.clrText;
}

gfx::Color WorkoutsLogic::rowBackground(int row) const {
    const KVTheme& theme = ctx_.ui.theme();
    return theme.rowBgndColor(row);
}

bool WorkoutsLogic::canDelete(int row) const {
    // The range is tested before routineAt, which would throw. A negative idn marks the user's own
    // routine, the same test that colours its name.
    return !friendFile() && row >= 0 && row < rowCount() && routineAt(row).idn < 0;
}

bool WorkoutsLogic::deleteRow(int row) {
    if (!canDelete(row)) return false;
    return library(ctx_).deleteWorkout(routineAt(row).idn);
}

void WorkoutsLogic::select(int row) {
    if (row < 0 || row >= rowCount() || combined_) return;
    ctx_.open.routines.showWorkoutDetailsForIdn(routineAt(row).idn, false, false);
}
