#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSubsystem.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/services/KVHKHeartRatePoll.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/foundation/Lifetime.h"

class KVHKMeasurementSync;
class KVHKSyncGuard;
class KVHKWorkouts;
class KVImportMerge;
class KVOpenerHost;
class KVRunKeeper;
class KVUnderArmour;
class ServicesScreenOpeners;
struct KVServiceError;
struct KVServiceLog;

// The application's web services as the context hands them out: the one HTTPS client, the
// RunKeeper and Under Armour clients with their sign-in, their reports (tokens and names stored,
// failures shown) and the merge of their imported workouts into the log, and the health store's
// measurement, workout and heart-rate syncs. Main thread only.
class KVWebCenter final : public KVWebServices, public QZAlertManageDelegate, public KVSubsystem {
  public:
    // The context is the application's, kept by reference: it hands out this object too.
    // `openers` show the sign-in page and the import previews; `healthStore` is null on a
    // device without health data; `hrBuffers` are the recording's that the watch's heart rate
    // joins.
    KVWebCenter(const KVScreenContext& context, KVOpenerHost& host, ServicesScreenOpeners& openers,
                std::string pathRes, health::HealthStore* healthStore,
                KVHKHeartRatePoll::HrBuffers hrBuffers);
    ~KVWebCenter() override;
    KVWebCenter(const KVWebCenter&) = delete;
    KVWebCenter& operator=(const KVWebCenter&) = delete;

    // Makes the clients with the stored tokens (their redirect schemes from the build's client
    // ids) and the health-store syncs, once the preferences are read.
    void started() override;

    // ---- Sign-in redirects
    // A redirect scheme of one of the services (lower case; empty is none).
    bool isRedirectScheme(const std::string& scheme) const;
    // The redirect `url` of that scheme ends its service's sign-in: the page closes, the client
    // takes the answer, and the settings screen shows the service's row anew.
    void openRedirect(const std::string& url, const std::string& scheme);
    // The sign-in of the service with that redirect scheme is given up.
    void cancelServiceSignIn(const std::string& redirectScheme);
    // The RunKeeper client that signs in and talks to the service; Under Armour's the same way.
    KVRunKeeper& runKeeperClient() { return *rkClient_; }
    KVUnderArmour& underArmourClient() { return *uaClient_; }

    // ---- The health store
    // The time of the last health-store sync of either kind (0: none yet).
    fnd::AbsTime hkLastSynced() const;
    KVHKWorkouts* hkWorkouts() const { return hkWorkouts_.get(); }
    // Asks the health store for the heart rate the watch measured, when it is the source.
    void hkGetHrIfNeeded();
    // The system asks for the health store's permissions.
    void shouldRequestHealthAuthorization();

    // ---- KVWebServices
    net::HttpClient& http() override;
    const KVServiceClient& runKeeper() const override { return *runKeeper_; }
    const KVServiceClient& underArmour() const override { return *underArmour_; }
    health::HealthStore* healthStore() const override { return healthStore_; }
    void hkRequestPermissions() override;
    void hkSyncMeasurements() override;
    void hkCacheWorkouts() override;
    void hkSyncWorkouts() override;
    void hkWkTypeForWMove(WMove& move) override;
    bool serviceConnected(int service) const override;
    void serviceTryToAuthorize(int service) override;
    void serviceDisconnect(int service) override;
    void serviceGetWorkoutsForPeriod(int service, fnd::AbsTime from, fnd::AbsTime to) override;
    void serviceSaveWorkoutsForPeriod(int service, fnd::AbsTime from, fnd::AbsTime to) override;
    void rkSaveImportedELDays(const std::vector<std::shared_ptr<ELDay>>& days,
                              const KVTimeBounds& period) override;
    void uaSaveImportedELDays(const std::vector<std::shared_ptr<ELDay>>& days,
                              const KVTimeBounds& period) override;

    // A failure alert's Connect signs in to its service again.
    void alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) override;

  private:
    void makeRunKeeper(const std::string& authRedirectURI);
    void makeUnderArmour(const std::string& authRedirectURI);
    void makeHealthSync(KVHKHeartRatePoll::HrBuffers hrBuffers);
    // What both services' exports read of the log.
    KVServiceLog serviceLog();

    // ---- The services' reports (KVWebCenter+Callbacks.cpp)
    void rkConnected();
    void rkConnectionFailed(const KVServiceError& error);
    void rkGotUserId();
    void rkGotProfile();
    void rkSavedWorkoutsOK(bool success, const std::optional<KVServiceError>& error);
    void rkImportFailed(const KVServiceError& error);
    void uaConnected();
    void uaConnectionFailed(const KVServiceError& error);
    void uaGotProfile();
    void uaAccessRenewed();
    void uaSavedWorkoutsWithError(const std::optional<KVServiceError>& error);
    // The settings screen, when on top 0.1 s later, shows the service's row anew.
    void refreshServiceRowLater(bool runKeeper);
    void refreshServiceRow(bool runKeeper);

    // ---- Imported workouts into the log (KVWebCenter+Import.cpp): the preview first when a
    // move wants an exercise, then the merge.
    void rkGotWorkouts(const std::vector<std::shared_ptr<ELDay>>& sessions,
                       const KVTimeBounds& period);
    void uaGotWorkouts(const std::vector<std::shared_ptr<WMove>>& moves,
                       const std::optional<KVServiceError>& error);
    // The end of a merge: the indicator goes, a failure is shown, and the training log's dates
    // list reloads when it is on top.
    void importMerged(bool merged);

    // ---- The health store (KVWebCenter+Health.cpp)
    // A value of the measurement came from the health store: the top screen shows it.
    void hkShowNewMsr(int idn);
    ui::ViewController* topOfActiveStack() const;

    const KVScreenContext& ctx_;
    KVOpenerHost& host_;
    ServicesScreenOpeners& openers_;
    std::string pathRes_;
    health::HealthStore* healthStore_;
    KVHKHeartRatePoll::HrBuffers hrBuffers_;

    std::unique_ptr<net::HttpClient> http_;
    std::unique_ptr<KVServiceClient> runKeeper_;
    std::unique_ptr<KVServiceClient> underArmour_;
    // Go before http_, which they send through.
    std::unique_ptr<KVRunKeeper> rkClient_;
    std::unique_ptr<KVUnderArmour> uaClient_;
    // The time of the last health-store sync of either kind, and the syncs.
    std::unique_ptr<KVHKSyncGuard> hkGuard_;
    std::unique_ptr<KVHKMeasurementSync> hkMsrSync_;
    std::unique_ptr<KVHKWorkouts> hkWorkouts_;
    std::unique_ptr<KVHKHeartRatePoll> hkHrPoll_;
    fnd::Lifetime lifetime_;
};
