/*
 * Decides what the exercise list shows and does, working on the ExlibState shared with other
 * screens and on the screen's own copies of the weights and cardio filters. Changing the filter
 * here goes through ExLibrary, then refreshes the copies and the row count. When the screen
 * appears again, willAppear compares the copies with the shared filters, puts the screen's own
 * back if they differ, and has the list rebuilt if needed. Row numbers are valid for the last
 * countExs only.
 */
#include "Classes/exlib/ExercisesLogic.h"

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/KVAddsEx.h"
#include "Classes/context/KVAppData.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/Muscles.h"
#include "Classes/exlib/ExlibSelection.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/ViewController.h"

namespace {

// The muscle the filter in use names, if it is in the muscle tree.
Muscle* filterMuscle(const KVScreenContext& ctx) {
    const auto* f = ctx.open.exlib.state().exCurFilter;
    if (!f || f->msIdn == 0 || !ctx.data.kv()) return nullptr;
    return ctx.data.kv()->muscles().muscleByIdn(f->msIdn);
}

}  // namespace

ExercisesLogic::ExercisesLogic(const KVScreenContext& context, bool combined, bool filtered)
    : ctx_(context), combined_(combined), filtered_(filtered) {
    // The copies are taken at once, so the first willAppear compares with the filters the screen
    // was opened with.
    countExs();
    cacheFilter();
}

ExLibrary ExercisesLogic::library() const {
    // Built anew on each call, so it works with the model that is open at that moment.
    return ExLibrary(state(), ctx_.data.kv(), fnd::Bundle::main().resourcePath());
}

const ExerciseHdrList* ExercisesLogic::listShown() const {
    return ExLibrary::exHeadersIn(ctx_.open.exlib.state(), ctx_.data.kv());
}

ExlibState& ExercisesLogic::state() const {
    return exlibSelection(ctx_.open.exlib);
}

bool ExercisesLogic::picking() const {
    return combined_ && ctx_.open.exlib.addingExToController() != nullptr;
}

bool ExercisesLogic::nameSearch() const {
    // An empty name still counts as a name search; only an unset value means there is none.
    return state().exNameSearched.has_value();
}

void ExercisesLogic::countExs() {
    rowsToAddEx_ = combined_ && filtered_;
    const ExerciseHdrList* list = listShown();
    exCount_ = list ? static_cast<int>(list->size()) : 0;
}

std::shared_ptr<ExerciseHdr> ExercisesLogic::exHdrForRow(int row) const {
    // With the extra rows, row 1 is list index 0, and row 0 becomes -1 and is refused below.
    const int ind = rowsToAddEx_ ? row - 1 : row;
    const ExerciseHdrList* list = listShown();
    // Checked against the live list and the stored count, as the list may have shrunk or grown
    // since countExs.
    if (!list || ind < 0 || ind >= static_cast<int>(list->size()) || ind >= exCount_)
        return nullptr;
    return (*list)[static_cast<size_t>(ind)];
}

bool ExercisesLogic::isNewExRow(int row) const {
    // With 10 exercises the table has 12 rows, and rows 0 and 11 are the new-exercise ones.
    return rowsToAddEx_ && (row == 0 || row == exCount_ + 1);
}

int ExercisesLogic::helpTopic() const {
    return filterMuscle(ctx_) ? 27 : 26;
}

int ExercisesLogic::searchSegment() const {
    return nameSearch() ? 2 : 1;
}

std::string ExercisesLogic::title() const {
    const Muscle* ms = filterMuscle(ctx_);
    if (!ms) return fnd::localized("Exercises");
    std::string format = fnd::localized("exMsExs");
    const auto at = format.find("%@");
    // A translated text without the placeholder is used unchanged, without the muscle's name.
    if (at != std::string::npos) format.replace(at, 2, ms->nicOrName());
    return format;
}

double ExercisesLogic::headerHeight() const {
    if (!filtered_) return 0;
    const auto* f = state().exCurFilter;
    // Expanding counts for a weights filter only: an expanded cardio filter still gets 64 in a
    // name search and 50 otherwise.
    if (filterExpanded_ && f && f->exWgt) return 166;
    return nameSearch() ? 64 : 50;
}

void ExercisesLogic::selectType(int index) {
    // Remembered so that the popup opens on the last pick. The switch only selects the filter; the
    // caller must still call applyFilter.
    filterType_ = index;
    auto lib = library();
    switch (index) {
        case 0:
            lib.exSelectWeightsFilter();
            break;
        case 1:
            lib.exSelectCardioFilter();
            break;
        case 2:
            lib.exSelectStrFilter();
            break;
        case 3:
            lib.exSelectPlyoFilter();
            break;
        default:
            break;
    }
}

void ExercisesLogic::saveNameSearch(const std::string& nameText) {
    if (nameSearch()) state().exNameSearched = nameText;
}

void ExercisesLogic::applyFilter() {
    library().applyExFilter();
    // Copied after the change; stale copies would make the next willAppear undo the filter just
    // applied.
    cacheFilter();
    countExs();
}

void ExercisesLogic::clearFilter() {
    if (auto* f = state().exCurFilter) {
        f->eqZ = f->eqW = f->eqM = f->eqP = true;
        f->isoIso = f->isoCmp = true;
        f->maxDif = 3;
    }
    applyFilter();
}

void ExercisesLogic::takeDialogFilter(const KVExFilter& filter) {
    (cachedIsWgt_ ? cachedWgtFilter_ : cachedCarFilter_).assign(filter);
    // The shared filter gets the same values as the copy, so this change is not taken for one made
    // elsewhere.
    if (auto* f = state().exCurFilter) f->assign(filter);
    library().applyExFilter();
    countExs();
}

std::pair<std::optional<std::string>, std::string> ExercisesLogic::muscleGroupInfo() const {
    const Muscle* ms = filterMuscle(ctx_);
    if (!ms) return {std::nullopt, fnd::localized("exCardioExs")};
    std::string message;
    // An expand muscle shows its own description; any other lists its children, parted by blank
    // lines.
    if (ms->expand) {
        if (!ms->descr.empty()) message = ms->descr + ".";
    } else {
        for (const auto& child : ms->children()) {
            if (!message.empty()) message += "\n\n";
            message += child->nameAndNic() + ": " + child->descr + ".";
        }
    }
    return {ms->nicOrName(), message};
}

void ExercisesLogic::cacheFilter() {
    cachedWgtFilter_ = state().exWgtFilter;
    cachedCarFilter_ = state().exCarFilter;
    // Compares addresses, not contents: it tells which of the two shared filters is in use.
    cachedIsWgt_ = state().exCurFilter == &state().exWgtFilter;
}

const KVExFilter& ExercisesLogic::cachedCurFilter() const {
    return cachedIsWgt_ ? cachedWgtFilter_ : cachedCarFilter_;
}

void ExercisesLogic::applyCachedFilterIfNeeded() {
    auto& st = state();
    const bool appShowsWgt = st.exCurFilter == &st.exWgtFilter;
    // Both the kind in use and the contents of both filters must match; then the list is left
    // alone.
    if (appShowsWgt == cachedIsWgt_ && st.exWgtFilter.equals(cachedWgtFilter_) &&
        st.exCarFilter.equals(cachedCarFilter_))
        return;
    st.exWgtFilter.assign(cachedWgtFilter_);
    st.exCarFilter.assign(cachedCarFilter_);
    auto lib = library();
    if (cachedIsWgt_)
        lib.exSelectWeightsFilter();
    else
        lib.exSelectCardioFilter();
    // The filter changed without a write: the store cannot tell the list is another now.
    lib.invalidateExHeaders();
}

bool ExercisesLogic::willAppear() {
    // Comes first, because putting the filters back may invalidate the list that the next line
    // checks.
    applyCachedFilterIfNeeded();
    if (!library().reloadExHeadersIfNeeded()) return false;
    countExs();
    return true;
}

std::optional<std::string> ExercisesLogic::tapRow(int row) {
    if (isNewExRow(row)) {
        ctx_.open.exlib.exEdit(0);
        return std::nullopt;
    }
    const auto hdr = exHdrForRow(row);
    if (!hdr) return std::nullopt;
    if (!picking()) {
        // Kept so that the row's picture can be refreshed when the list appears again.
        lastDetailsRow_ = row;
        ctx_.open.exlib.showExerciseDetailsForListInd(row);
        return std::nullopt;
    }
    // An asking screen that is no KVAddsEx is treated as picking a single exercise.
    auto* asking = dynamic_cast<KVAddsEx*>(ctx_.open.exlib.addingExToController());
    if (asking && asking->addingExMulti()) {
        std::string hint = fnd::localized("exAdded");
        // Asked before the exercise is added; afterwards even a first pick would be called a
        // duplicate.
        if (asking->isExIdnDuplicate(hdr->idn))
            hint += " (" + fnd::localized("wkDuplExMsgShort") + ")";
        ctx_.open.exlib.addExToController(hdr->idn, false);
        return hint;
    }
    ctx_.open.exlib.addExToController(hdr->idn, true);
    return std::nullopt;
}

bool ExercisesLogic::isAdded(int row) {
    if (!picking()) return false;
    const auto hdr = exHdrForRow(row);
    auto* asking = dynamic_cast<KVAddsEx*>(ctx_.open.exlib.addingExToController());
    // In single pick no row is marked, even if the asking screen holds its exercise.
    return hdr && asking && asking->addingExMulti() && asking->isExIdnDuplicate(hdr->idn);
}

bool ExercisesLogic::loadRowExercise(int row) {
    const auto hdr = exHdrForRow(row);
    if (!hdr) return false;
    library().exLoadIdn(hdr->idn, 0);
    return state().exercise != nullptr;
}
