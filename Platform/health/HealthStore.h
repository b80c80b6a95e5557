#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/SerialQueue.h"
#include "Platform/foundation/Time.h"
#include "Platform/health/Sample.h"
#include "Platform/health/SampleQuery.h"
#include "Platform/health/SampleType.h"
#include "Platform/health/WorkoutConfiguration.h"

namespace health {

class Workout;

// Our stand-in for the phone's health store, headless: samples of other sources fed from a
// file (a scale's weights, a watch's heart rate) and the program's own objects, kept in a file
// of their own that is rewritten whole after every change. Every answer arrives on the store's
// own thread. A device without health data has no store at all.
class HealthStore {
  public:
    using Completion = std::function<void(bool success, const std::string& error)>;

    // `ownFile`: where the program's own objects live, read now; a damaged file is moved aside
    // under a new name and the store starts empty. `bundleId`: the program's own source.
    HealthStore(std::filesystem::path ownFile, std::string bundleId);
    // Runs what is still queued first.
    ~HealthStore();
    HealthStore(const HealthStore&) = delete;
    HealthStore& operator=(const HealthStore&) = delete;

    // The permission to write and read those types; fails only when the request is refused.
    void requestAuthorization(std::vector<SampleType> share, std::vector<SampleType> read,
                              Completion completion);
    // The companion watch asks for the same permission through the phone.
    void handleAuthorizationForExtension(Completion completion);
    void executeQuery(SampleQuery query);
    // The objects become the program's own; nothing is saved when one is dated before the
    // earliest permitted date or was saved before.
    void saveObjects(std::vector<SamplePtr> objects, Completion completion);
    // Only the program's own objects may be deleted; objects no longer there are skipped.
    void deleteObjects(std::vector<SamplePtr> objects, Completion completion);
    // Saves the samples and adds them to the program's own workout.
    void addSamples(std::vector<SamplePtr> samples, std::shared_ptr<const Workout> workout,
                    Completion completion);
    // Asks the paired watch to open the program's watch application for a workout.
    void startWatchApp(WorkoutConfiguration configuration, Completion completion);
    // The earliest date samples may have; none when any date will do.
    std::optional<fnd::AbsTime> earliestPermittedSampleDate() const;
    // The program's own source; none when the platform cannot tell it.
    std::optional<std::string> defaultSourceBundleId() const;

    // ---- Feeding: what other sources wrote
    // Read now and again before a query once it changed; never written. Faulty entries are
    // logged with their place and skipped.
    void setOthersFile(std::filesystem::path file);
    std::filesystem::path othersFile() const;
    // Kept beside the file's samples until cleared.
    void addOtherSamples(std::vector<std::shared_ptr<Sample>> samples);
    void clearOtherSamples();
    std::size_t otherSampleCount() const;
    std::vector<SamplePtr> ownObjects() const;

    // ---- For tests
    void setAuthorizationRefused(bool refused);
    // While not empty, every query fails with this error.
    void setQueryError(std::string error);
    void setEarliestPermittedSampleDate(std::optional<fnd::AbsTime> date);
    void setOwnSourceKnown(bool known);
    // Returns once the store's thread has nothing left to run.
    void waitUntilIdle() { queue_.barrier(); }
    // The store's thread holds what is asked after this until resume(); not to be waited for
    // meanwhile.
    void suspend();
    void resume();
    bool isStoreThread() const { return queue_.isCurrent(); }
    // The last query asked (without its handler), if any.
    std::optional<SampleQuery> lastQuery() const;
    // Every workout the watch application was asked to start for, oldest first.
    std::vector<WorkoutConfiguration> watchAppStarts() const;

  private:
    // Store thread.
    void reloadOthersFileIfChanged();
    void writeOwnFile();
    std::string saveLocked(const std::vector<SamplePtr>& objects);
    void readOwnFile();

    const std::filesystem::path ownFile_;
    const std::string bundleId_;
    std::filesystem::path othersFile_;

    mutable std::mutex mutex_;
    std::map<std::string, SamplePtr> own_;  // by uuid
    std::vector<SamplePtr> othersFromFile_;
    std::vector<SamplePtr> othersAdded_;
    // The file's text as last read; it is read again only when this changed.
    std::optional<std::string> othersText_;
    bool othersUnreadableLogged_ = false;
    bool authorizationRefused_ = false;
    std::string queryError_;
    std::optional<fnd::AbsTime> earliestPermitted_;
    bool ownSourceKnown_ = true;
    std::optional<SampleQuery> lastQuery_;
    std::vector<WorkoutConfiguration> watchAppStarts_;
    std::condition_variable resumed_;
    bool suspended_ = false;

    // Last: it runs queued work, which uses the members above, before they go.
    fnd::SerialQueue queue_;
};

}  // namespace health
