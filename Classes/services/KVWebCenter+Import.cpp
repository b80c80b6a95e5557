#include "Classes/context/KVAppData.h"
#include "Classes/context/KVLogDatesScreen.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/services/KVImportMerge.h"
#include "Classes/services/KVRunKeeper.h"
#include "Classes/services/KVUnderArmour.h"
#include "Classes/services/KVUsrExMaps.h"
#include "Classes/services/KVWebCenter.h"
#include "Classes/services/ServicesScreenOpeners.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/NavigationController.h"

// Workouts read from the fitness services on their way into the log: the preview opens when a
// move still wants an exercise, and the merge puts the sessions into the open user file.

namespace {

KVImportMerge importMerge(KVModel& kv) {
    return KVImportMerge(kv, fnd::localized("noname"), fnd::localized("uaWkFromUA"));
}

}  // namespace

void KVWebCenter::rkGotWorkouts(const std::vector<std::shared_ptr<ELDay>>& sessions,
                                const KVTimeBounds& period) {
    KVModel* kv = ctx_.data.kv();
    if (!kv) {
        ctx_.ui.hideActIndMsg();
        return;
    }
    if (importMerge(*kv).rkNeedsExercises(sessions)) {
        ctx_.ui.hideActIndMsg();
        openers_.showRKExImport(sessions, period);
        return;
    }
    rkSaveImportedELDays(sessions, period);
}

void KVWebCenter::rkSaveImportedELDays(const std::vector<std::shared_ptr<ELDay>>& days,
                                       const KVTimeBounds& period) {
    KVModel* kv = ctx_.data.kv();
    importMerged(kv && importMerge(*kv).rkSave(days, period));
}

void KVWebCenter::uaGotWorkouts(const std::vector<std::shared_ptr<WMove>>& moves,
                                const std::optional<KVServiceError>& error) {
    ctx_.ui.hideActIndMsg();
    if (error) {
        uaConnectionFailed(*error);
        return;
    }
    KVModel* kv = ctx_.data.kv();
    if (moves.empty() || !kv) return;
    auto merge = importMerge(*kv);
    const auto days =
        merge.uaSessions(moves, KVUsrExMaps::decodeUsrExMaps(ctx_.data.prefsTexts().uaExMap),
                         uaClient_->activityTypes(),
                         MsrProfile::defMetricOrImperial(kv->measurements(), ctx_.ui.lang()));
    // The period is the one these workouts were read for, whatever the client reads next.
    const KVTimeBounds period = uaClient_->period();
    if (KVImportMerge::uaNeedsExercises(days))
        openers_.showUAExImport(days, period);
    else
        uaSaveImportedELDays(days, period);
}

void KVWebCenter::uaSaveImportedELDays(const std::vector<std::shared_ptr<ELDay>>& days,
                                       const KVTimeBounds& period) {
    KVModel* kv = ctx_.data.kv();
    importMerged(kv && importMerge(*kv).uaSave(days, period));
}

void KVWebCenter::importMerged(bool merged) {
    ctx_.ui.hideActIndMsg();
    if (!merged) {
        QZAlertManage::alert(fnd::localized("Error"), fnd::localized("wkImportFailed"), nullptr,
                             fnd::localized("Close"), {})
            ->show();
        return;
    }
    // The schedule's last dates and every screen showing the log follow the merge's announced
    // writes; the dates list on top reloads now, one under the preview when it appears again.
    auto* stack = host_.mainStack();
    if (auto* dates = dynamic_cast<KVLogDatesScreen*>(stack ? stack->topViewController() : nullptr))
        dates->reload();
}
