/*
 * Lets imported moves be given a library exercise before the import is merged into the log. The
 * days passed in are shared and edited in place: countExs picks the rows out of them,
 * replaceExForRow remembers the row and opens the library, and addExIdn writes the returned pick
 * into the moves and into choices_. On save the choices join the stored map first; then, after a
 * short delay, the same days go to the web services with their period.
 */
#include "Classes/services/KVImportPreview.h"

#include <algorithm>
#include <utility>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Utf16Text.h"
#include "Classes/entities/WMove.h"
#include "Classes/services/KVImportMerge.h"
#include "Classes/services/KVUsrExMaps.h"
#include "Platform/foundation/RunLoop.h"

namespace {

// Long enough for the indicator to be drawn before the merge holds the main thread.
constexpr double kPreviewSaveDelay = 0.1;

// Gives 0 both for a move without an exercise and for an exercise that has yet to be created, so
// callers treat the two alike.
std::int32_t previewExIdn(const WMove& move) {
    return move.ex ? move.ex->getIdn() : 0;
}

}  // namespace

const KVImportPreview::Twin KVImportPreview::kRunKeeper{true, "rkExsNewS", "rkExsAllS",
                                                        "TPicRK.png", 1};
const KVImportPreview::Twin KVImportPreview::kUnderArmour{false, "uaExsNewS", "uaExsAllS",
                                                          "TPicUA.png", 0.7};

KVImportPreview::KVImportPreview(const KVScreenContext& context, const Twin& twin,
                                 std::vector<std::shared_ptr<ELDay>> days, KVTimeBounds period)
    : ctx_(context), twin_(twin), days_(std::move(days)), period_(period) {
    // RunKeeper's strength moves come without a plan: their imported name is the exercise's,
    // which a pick replaces, so the plan keeps it as the row's description and the map's key.
    for (const auto& day : days_)
        for (const auto& move : day && day->moves ? *day->moves : CDay::MoveList())
            if (!move->mvPlan) {
                move->mvPlan = std::make_shared<WMove>(move->date, 0, nullptr);
                if (move->ex) move->mvPlan->descr = move->ex->getName();
            }
    countExs();
}

const std::string& KVImportPreview::descr(const WMove& move) {
    // A static empty string lets a reference be returned even when the move has no plan.
    static const std::string none;
    return move.mvPlan ? move.mvPlan->descr : none;
}

bool KVImportPreview::notChosen(std::int32_t exIdn) const {
    if (exIdn == 0) return true;
    return !twin_.runKeeper &&
           (exIdn == KVImportMerge::kOtherActivity || exIdn == KVImportMerge::kOtherStrength);
}

void KVImportPreview::setShowsAll(bool all) {
    showsAll_ = all;
    countExs();
}

void KVImportPreview::countExs() {
    rows_.clear();
    for (const auto& day : days_)
        for (const auto& move : day && day->moves ? *day->moves : CDay::MoveList()) {
            const std::int32_t idn = previewExIdn(*move);
            if (!showsAll_ && !notChosen(idn)) continue;
            // On the Under Armour preview a move with an exercise is skipped when its activity
            // type already has a row: three such workouts of type 16 leave one row, the first met.
            // RunKeeper keeps a row per move.
            if (!twin_.runKeeper && idn != 0 &&
                std::any_of(rows_.begin(), rows_.end(), [&](const auto& row) {
                    return row->mvPlan && move->mvPlan && row->mvPlan->num == move->mvPlan->num;
                }))
                continue;
            rows_.push_back(move);
        }
    // Moves with equal descriptions stay in the order of their days.
    std::stable_sort(rows_.begin(), rows_.end(), [](const auto& a, const auto& b) {
        return compareUtf16(descr(*a), descr(*b)) < 0;
    });
}

void KVImportPreview::replaceExForRow(int row, ui::ViewController* asker) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    // The pick comes back later through addExIdn, which is given only the exercise id, so the row
    // is kept here.
    selectedRow_ = row;
    const auto& move = rows_[static_cast<std::size_t>(row)];
    const std::int32_t idn = previewExIdn(*move);
    if (idn == 0) {
        ctx_.open.exlib.addExToController(asker, 0, Exercise::kTypeWeights);
        return;
    }
    const auto& current = ctx_.open.exlib.state().exercise;
    if (!current || current->idn != idn) ctx_.open.exlib.exLoadIdn(idn, 0);
    ctx_.open.exlib.replaceEx(*move->ex, asker, false);
}

void KVImportPreview::addExIdn(std::int32_t exIdn) {
    if (selectedRow_ < 0 || selectedRow_ >= static_cast<int>(rows_.size())) return;
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    const auto move = rows_[static_cast<std::size_t>(selectedRow_)];
    auto ex = kv->exercises().exByIdn(exIdn, false);
    if (!ex) return;
    if (twin_.runKeeper) {
        move->ex = ex;
        // The key is the imported description, which a pick leaves untouched, so a second pick for
        // the row overwrites the first.
        choices_[descr(*move)] = std::to_string(exIdn);
    } else {
        // A row stands for its activity type: every workout of the type takes the pick.
        const std::int32_t type = move->mvPlan ? move->mvPlan->num : 0;
        for (const auto& day : days_)
            for (const auto& other : day && day->moves ? *day->moves : CDay::MoveList())
                if (other == move || (other->mvPlan && other->mvPlan->num == type)) other->ex = ex;
        choices_[std::to_string(type)] = std::to_string(exIdn);
    }
    // With only the new ones shown, a row whose pick counts as chosen drops out here, so the table
    // must be reloaded afterwards.
    countExs();
}

void KVImportPreview::save(std::function<void()> leave) {
    // A second OK while the first waits for its moment would merge the sessions twice.
    if (saving_) return;
    // Never set back: one preview saves once.
    saving_ = true;
    if (!choices_.empty()) {
        auto& stored =
            twin_.runKeeper ? ctx_.data.prefsTexts().rkExMap : ctx_.data.prefsTexts().uaExMap;
        auto map = KVUsrExMaps::decodeUsrExMaps(stored);
        // Picks made now win over stored ones with the same key; other stored pairs stay.
        for (const auto& [key, value] : choices_) map[key] = value;
        stored = KVUsrExMaps::encodeUsrExMaps(map);
        ctx_.data.prefsSave();
    }
    ctx_.ui.showActIndWithOptions(0);
    fnd::mainLoop().performAfter(
        kPreviewSaveDelay, [this, leave = std::move(leave)] { doSave(leave); }, lifetime_.token());
}

void KVImportPreview::doSave(const std::function<void()>& leave) {
    if (twin_.runKeeper)
        ctx_.web.rkSaveImportedELDays(days_, period_);
    else
        ctx_.web.uaSaveImportedELDays(days_, period_);
    // This can take away the screen and this object with it, so no member may be used after it.
    if (leave) leave();
}
