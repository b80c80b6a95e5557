#include "Classes/history/WkLogDatesController.h"
#include "Classes/services/KVImportMerge.h"
#include "Classes/services/KVRunKeeper.h"
#include "Classes/services/KVUnderArmour.h"
#include "Classes/services/KVUsrExMaps.h"
#include "Classes/services/ServicesScreenOpeners.h"
#include "Classes/ui/QZAlertManage.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/NavigationController.h"

// Workouts read from the fitness services on their way into the log: the preview opens when a
// move still wants an exercise, and the merge puts the sessions into the open user file.

namespace {

KVImportMerge importMerge(KVModel& kv) {
    return KVImportMerge(kv, fnd::localized("noname"), fnd::localized("uaWkFromUA"));
}

}  // namespace

void MyApp::rkGotWorkouts(const std::vector<std::shared_ptr<ELDay>>& sessions,
                          const KVTimeBounds& period) {
    if (!kv_) {
        hideActIndMsg();
        return;
    }
    if (importMerge(*kv_).rkNeedsExercises(sessions)) {
        hideActIndMsg();
        servicesOpeners_->showRKExImport(sessions, period);
        return;
    }
    rkSaveImportedELDays(sessions, period);
}

void MyApp::rkSaveImportedELDays(const std::vector<std::shared_ptr<ELDay>>& days,
                                 const KVTimeBounds& period) {
    importMerged(kv_ && importMerge(*kv_).rkSave(days, period));
}

void MyApp::uaGotWorkouts(const std::vector<std::shared_ptr<WMove>>& moves,
                          const std::optional<KVServiceError>& error) {
    hideActIndMsg();
    if (error) {
        uaConnectionFailed(*error);
        return;
    }
    if (moves.empty() || !kv_) return;
    auto merge = importMerge(*kv_);
    const auto days = merge.uaSessions(moves, KVUsrExMaps::decodeUsrExMaps(prefs_.uaExMap),
                                       uaClient_->activityTypes(), defMetricOrImperial());
    // The period is the one these workouts were read for, whatever the client reads next.
    const KVTimeBounds period = uaClient_->period();
    if (KVImportMerge::uaNeedsExercises(days))
        servicesOpeners_->showUAExImport(days, period);
    else
        uaSaveImportedELDays(days, period);
}

void MyApp::uaSaveImportedELDays(const std::vector<std::shared_ptr<ELDay>>& days,
                                 const KVTimeBounds& period) {
    importMerged(kv_ && importMerge(*kv_).uaSave(days, period));
}

void MyApp::importMerged(bool merged) {
    hideActIndMsg();
    if (!merged) {
        QZAlertManage::alert(fnd::localized("Error"), fnd::localized("wkImportFailed"), nullptr,
                             fnd::localized("Close"), {})
            ->show();
        return;
    }
    // The schedule's last dates and every screen showing the log follow; the dates list on top
    // reloads now, one under the preview when it appears again.
    dirtyData(0);
    if (auto* dates = dynamic_cast<WkLogDatesController*>(
            navController_ ? navController_->topViewController() : nullptr))
        dates->reload();
}
