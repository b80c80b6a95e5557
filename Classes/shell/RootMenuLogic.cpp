/*
 * Decides, without touching a view, how the home screen's main buttons look and what a tap on one
 * does. The titles and pictures come from a fixed table, while the lock state is read from the
 * open file and its model on each call, so it follows a change of file. Opening a function does
 * not test the lock itself, so the caller must ask first. The hints live in preferences and shell
 * state shared with other code and are changed there in place.
 */
#include "Classes/shell/RootMenuLogic.h"

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/context/MeasureOpeners.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/shell/ShellPrefs.h"
#include "Classes/shell/ShellSelection.h"

namespace {

// The rows with part 2 carry no picture name of their own; the rows with part 0 or -1 name one.
constexpr RootMenuLogic::MainButton kMainButtons[] = {
    {RootMenuLogic::TagExFav, "", false, "BPicExFavs", 0},
    {RootMenuLogic::TagExBodyMap, "hmBMap", false, "BPicBodyMap", -1},
    {RootMenuLogic::TagExNameSrch, "hmExsByName", false, "", 2},
    {RootMenuLogic::TagWkFav, "", false, "BPicWkFavs", 0},
    {RootMenuLogic::TagWkBrowse, "hmRoutines", false, "", 2},
    {RootMenuLogic::TagWkHist, "hmHistory", false, "BPicWkHist", -1},
    {RootMenuLogic::TagXCalc, "hmMsr", true, "BPicMs", -1},
    {RootMenuLogic::TagXHelp, "hmTools", true, "BPicTools", -1},
    {RootMenuLogic::TagProtein, "Protein", false, "BPicProtein", -1},
};

}  // namespace

std::span<const RootMenuLogic::MainButton> RootMenuLogic::mainButtons() {
    return kMainButtons;
}

std::optional<std::string> RootMenuLogic::titleKeyOf(const MainButton& button, bool widePhone) {
    if (button.titleKey == nullptr || (widePhone && button.untitledOnWidePhone))
        return std::nullopt;
    return std::string(button.titleKey);
}

int RootMenuLogic::fileTabMaxChars(bool tablet, double shortSide) {
    if (tablet) return 30;
    return shortSide >= 375 ? 20 : 15;
}

int RootMenuLogic::initialPanel(int count) const {
    // Compared as unsigned, so that a negative stored value shows the first panel.
    const auto last = static_cast<std::uint32_t>(ctx_.data.prefsRef().tipLastType);
    // With three segments, a stored 5 gives 0, and so does -1, which is 4294967295 as unsigned.
    return last < static_cast<std::uint32_t>(count) ? static_cast<int>(last) : 0;
}

bool RootMenuLogic::friendFile() const {
    return ctx_.data.prefsRef().fileId == kFriendFileId;
}

bool RootMenuLogic::isLocked(int tag) const {
    // Without a loaded model only the tools stay locked in the friend's file, because the other
    // two locks are read from the model.
    if (!friendFile()) return false;
    const KVModel* kv = ctx_.data.kv();
    return tag == TagXHelp || (tag == TagXCalc && kv != nullptr && kv->lockMs()) ||
           (tag == TagWkHist && kv != nullptr && kv->lockWk());
}

double RootMenuLogic::alphaOf(int tag) const {
    return isLocked(tag) ? 0.7 : 1.0;
}

void RootMenuLogic::noteFavHint(std::int32_t bit) {
    auto& prefs = shellPrefs(ctx_.data);
    // The two favourites buttons pass bits 1 and 2, so 3 means both were used and nothing is left
    // to save.
    if (prefs.favHintDone == 3) return;
    prefs.favHintDone |= bit;
    ctx_.data.prefsSave();
}

void RootMenuLogic::open(int tag) {
    // Runs before the tag is looked at, so even an unknown tag clears the current routine.
    ctx_.open.routines.forgetRoutine();
    if (tag != TagXHelp) {
        ctx_.web.hkRequestPermissions();
        ctx_.web.hkSyncMeasurements();
    }
    switch (tag) {
        case TagExFav:
            noteFavHint(1);
            ctx_.open.routines.showFavoriteExercisesInSameView(false);
            break;
        case TagExBodyMap:
            ctx_.open.exlib.showBodyMapInSameView(false);
            break;
        case TagExNameSrch:
            ctx_.open.exlib.showExNameSearchInSameView(false);
            break;
        case TagWkFav:
            noteFavHint(2);
            ctx_.open.routines.showFavoriteWorkoutsInSameView(false);
            break;
        case TagWkBrowse: {
            const KVModel* kv = ctx_.data.kv();
            // Chooses between the user's own routines and the wider list before the screen opens;
            // without a model or custom routines it passes false.
            ctx_.open.routines.listMyRoutines(kv != nullptr && kv->routines().wkCountCustom() > 0);
            ctx_.open.routines.showWorkoutsInSameView(false);
            break;
        }
        case TagWkHist:
            ctx_.web.hkCacheWorkouts();
            ctx_.open.history.showWkHistory();
            break;
        case TagXCalc:
            ctx_.open.measure.showCalculators();
            break;
        case TagXHelp:
            ctx_.open.shell.showTools();
            break;
        case TagProtein:
            ctx_.open.shell.showProtein();
            break;
        default:
            break;
    }
}

bool RootMenuLogic::takeFileHint() {
    // Must stay a reference: clearing the flag in a copy would make the hint due again on the next
    // call.
    auto& state = shellSelection(ctx_.open.shell);
    if (!state.needHintFiles) return false;
    state.needHintFiles = false;
    return true;
}

std::optional<int> RootMenuLogic::backgroundOrientationFor(gfx::Size size) const {
    // A square size counts as landscape. For example, 844 by 390 over a portrait background gives
    // 4, and 390 by 844 over the same background gives nullopt.
    const bool portrait = size.width < size.height;
    if (portrait == ctx_.ui.isBgndPortrait()) return std::nullopt;
    return portrait ? 1 : 4;
}
