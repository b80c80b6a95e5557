/*
 * Keeps the program's own objects and other sources' samples in memory and answers queries over
 * both. Requests with a completion or results handler run one after another on queue_, while
 * setters and getters act on the caller's thread; mutex_ guards the state the two share. A change
 * to the own objects is made under the lock, then the file is rewritten and the completion called
 * after the lock is released. mutex_ is not recursive, so helpers that lock it themselves, such as
 * writeOwnFile and reloadOthersFileIfChanged, must be called without it held.
 */
#include "Platform/health/HealthStore.h"

#include <algorithm>
#include <variant>

#include "Platform/foundation/DeviceFile.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"
#include "Platform/health/HealthFile.h"
#include "Platform/health/Workout.h"

namespace health {
namespace {

// A free name beside `file` for a damaged copy: "HealthStore.damaged.json", then ".damaged-2".
std::filesystem::path healthAsideName(const std::filesystem::path& file) {
    const auto stem = file.stem().string();
    const auto ext = file.extension().string();
    for (int n = 1;; ++n) {
        const auto name =
            stem + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n)) + ext;
        const auto candidate = file.parent_path() / name;
        if (!fnd::FileSystem::exists(candidate)) return candidate;
    }
}

}  // namespace

HealthStore::HealthStore(std::filesystem::path ownFile, std::string bundleId)
    : ownFile_(std::move(ownFile)), bundleId_(std::move(bundleId)), queue_("health-store") {
    readOwnFile();
}

HealthStore::~HealthStore() {
    // Waits for the queued work while all members still exist. A suspended store has to be resumed
    // first, or this waits for the held job.
    queue_.barrier();
}

// Runs in the constructor, before any work is queued. A file that does not exist is simply an
// empty store; one that is unreadable or damaged is moved aside, so that the next save does not
// overwrite what might still be recovered from it.
void HealthStore::readOwnFile() {
    if (!fnd::FileSystem::exists(ownFile_)) return;
    const auto text = fnd::FileSystem::readFile(ownFile_);
    std::string why = "it cannot be read";
    if (text) {
        auto read = HealthFile::readOwn(*text);
        if (auto* objects = std::get_if<std::vector<std::shared_ptr<Sample>>>(&read)) {
            std::lock_guard lock(mutex_);
            for (auto& object : *objects) own_[object->uuid] = std::move(object);
            return;
        }
        why = std::get<std::string>(read);
    }
    const auto aside = healthAsideName(ownFile_);
    fnd::FileSystem::move(ownFile_, aside);
    fnd::logMessage("health store: " + ownFile_.string() + " is damaged (" + why + "); moved to " +
                    aside.filename().string() + ", starting empty");
}

// Takes the lock only to copy the pointers; sorting and writing happen without it, so getters on
// other threads do not wait for the disk.
void HealthStore::writeOwnFile() {
    std::vector<SamplePtr> objects;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [uuid, object] : own_) objects.push_back(object);
    }
    // own_ is ordered by uuid, the file by start time. The uuid settles equal starts, so the same
    // objects give the same order each time.
    std::sort(objects.begin(), objects.end(), [](const SamplePtr& a, const SamplePtr& b) {
        return a->start != b->start ? a->start < b->start : a->uuid < b->uuid;
    });
    if (!fnd::FileSystem::writeFileAtomically(ownFile_, HealthFile::writeOwn(objects)))
        fnd::logMessage("health store: " + ownFile_.string() + " could not be written");
}

// The lists of types are not used: the answer depends only on authorizationRefused_, read when the
// job runs and not when the request is made.
void HealthStore::requestAuthorization(std::vector<SampleType>, std::vector<SampleType>,
                                       Completion completion) {
    queue_.async([this, completion = std::move(completion)] {
        bool refused;
        {
            std::lock_guard lock(mutex_);
            refused = authorizationRefused_;
        }
        completion(!refused, refused ? "the authorization request was refused" : "");
    });
}

void HealthStore::handleAuthorizationForExtension(Completion completion) {
    requestAuthorization({}, {}, std::move(completion));
}

void HealthStore::startWatchApp(WorkoutConfiguration configuration, Completion completion) {
    queue_.async([this, configuration, completion = std::move(completion)] {
        {
            std::lock_guard lock(mutex_);
            watchAppStarts_.push_back(configuration);
        }
        if (completion) completion(true, "");
    });
}

std::vector<WorkoutConfiguration> HealthStore::watchAppStarts() const {
    std::lock_guard lock(mutex_);
    return watchAppStarts_;
}

void HealthStore::executeQuery(SampleQuery query) {
    {
        std::lock_guard lock(mutex_);
        // Recorded at once on the caller's thread, so lastQuery() shows the query even while the
        // store is suspended. The handler is dropped so that whatever it captured is not kept
        // alive here.
        lastQuery_ = query;
        lastQuery_->resultsHandler = nullptr;
    }
    queue_.async([this, query = std::move(query)] {
        // Comes before the lock below, because it takes mutex_ itself.
        reloadOthersFileIfChanged();
        std::vector<SamplePtr> found;
        std::string error;
        {
            std::lock_guard lock(mutex_);
            error = queryError_;
            auto take = [&](const SamplePtr& s) {
                // A sample matches when it overlaps the range, both ends included: for a query
                // from 9:00 to 10:00, one lasting from 8:00 to 9:00 is found, one ending at 8:59
                // is not.
                if (s->type != query.type || s->start > query.to || s->end < query.from) return;
                if (query.ownSourceOnly && s->sourceBundleId != bundleId_) return;
                found.push_back(s);
            };
            if (error.empty()) {
                for (const auto& [uuid, object] : own_) take(object);
                if (!query.ownSourceOnly) {
                    for (const auto& s : othersFromFile_) take(s);
                    for (const auto& s : othersAdded_) take(s);
                }
            }
        }
        // Oldest end first. Samples that end together keep the order in which they were gathered:
        // own, from the file, added.
        std::stable_sort(found.begin(), found.end(),
                         [](const SamplePtr& a, const SamplePtr& b) { return a->end < b->end; });
        // Cutting after the sort keeps the samples that ended earliest: with a limit of 10 and 25
        // found, the 15 latest are dropped. A limit of 0 returns them all.
        if (query.limit > 0 && found.size() > query.limit) found.resize(query.limit);
        // Called with the lock released, so the handler can use getters such as ownObjects()
        // without blocking itself.
        query.resultsHandler(std::move(found), error);
    });
}

// The caller must hold mutex_. Returns an empty text on success, otherwise the reason. The first
// loop only checks and the second only stores, so a refused object leaves none of its batch
// behind.
std::string HealthStore::saveLocked(const std::vector<SamplePtr>& objects) {
    if (authorizationRefused_) return "not authorized to write";
    for (const auto& object : objects) {
        if (earliestPermitted_ && object->start < *earliestPermitted_)
            return "a sample is dated before the earliest permitted date";
        if (own_.count(object->uuid) != 0) return "an object was saved before";
    }
    for (const auto& object : objects) {
        // The store keeps a copy stamped with the program's source; the object the caller passed
        // in stays unchanged.
        auto copy = object->clone();
        copy->sourceBundleId = bundleId_;
        own_[copy->uuid] = std::move(copy);
    }
    return {};
}

void HealthStore::saveObjects(std::vector<SamplePtr> objects, Completion completion) {
    queue_.async([this, objects = std::move(objects), completion = std::move(completion)] {
        std::string error;
        {
            std::lock_guard lock(mutex_);
            error = saveLocked(objects);
        }
        if (error.empty()) writeOwnFile();
        completion(error.empty(), error);
    });
}

void HealthStore::deleteObjects(std::vector<SamplePtr> objects, Completion completion) {
    queue_.async([this, objects = std::move(objects), completion = std::move(completion)] {
        std::string error;
        {
            std::lock_guard lock(mutex_);
            if (authorizationRefused_) error = "not authorized to delete";
            // An object that is not stored is tolerated if its source is the program's or empty,
            // and the erase below then does nothing. With any other source the whole request fails
            // and nothing is deleted. Once `error` is set, later objects cannot replace it.
            for (const auto& object : objects)
                if (error.empty() && own_.count(object->uuid) == 0 &&
                    object->sourceBundleId != bundleId_ && !object->sourceBundleId.empty())
                    error = "an object of another source cannot be deleted";
            if (error.empty())
                for (const auto& object : objects) own_.erase(object->uuid);
        }
        if (error.empty()) writeOwnFile();
        completion(error.empty(), error);
    });
}

void HealthStore::addSamples(std::vector<SamplePtr> samples, std::shared_ptr<const Workout> workout,
                             Completion completion) {
    queue_.async([this, samples = std::move(samples), workout = std::move(workout),
                  completion = std::move(completion)] {
        std::string error;
        {
            std::lock_guard lock(mutex_);
            // A null workout and one that is not stored both end at own_.end(). The iterator stays
            // valid while saveLocked inserts, because inserting into a std::map does not move its
            // other entries.
            auto found = workout ? own_.find(workout->uuid) : own_.end();
            if (found == own_.end())
                error = "the workout is not one of the program's own";
            else
                error = saveLocked(samples);
            if (error.empty()) {
                // The workout is replaced by an extended copy instead of being changed in place,
                // so pointers already handed out by a query or ownObjects() keep showing the list
                // of samples they had.
                auto updated = std::static_pointer_cast<Workout>(found->second->clone());
                for (const auto& s : samples) updated->sampleUuids.push_back(s->uuid);
                found->second = std::move(updated);
            }
        }
        if (error.empty()) writeOwnFile();
        completion(error.empty(), error);
    });
}

std::optional<fnd::AbsTime> HealthStore::earliestPermittedSampleDate() const {
    std::lock_guard lock(mutex_);
    return earliestPermitted_;
}

std::optional<std::string> HealthStore::defaultSourceBundleId() const {
    std::lock_guard lock(mutex_);
    return ownSourceKnown_ ? std::optional<std::string>(bundleId_) : std::nullopt;
}

// Waits for the store's thread, so the file's samples are in place on return. Forgetting the last
// text makes the new file be parsed even if its contents equal the old one's.
void HealthStore::setOthersFile(std::filesystem::path file) {
    queue_.sync([&] {
        {
            std::lock_guard lock(mutex_);
            othersFile_ = std::move(file);
            othersText_.reset();
            othersUnreadableLogged_ = false;
        }
        reloadOthersFileIfChanged();
    });
}

// Runs on the store's thread only, from setOthersFile and before each query, so two reloads cannot
// overlap. That allows the disk read and the parsing to happen without the lock, which is taken
// only around the shared members.
void HealthStore::reloadOthersFileIfChanged() {
    std::filesystem::path file;
    {
        std::lock_guard lock(mutex_);
        file = othersFile_;
    }
    if (file.empty()) return;
    const auto fileRead = fnd::DeviceFile::read(file);
    const auto& text = fileRead.bytes;
    {
        std::lock_guard lock(mutex_);
        // The samples read earlier stay in use while the file is unreadable. The flag limits the
        // log to one line until a read succeeds again, instead of one for each query.
        if (!text) {
            if (!othersUnreadableLogged_) fnd::logMessage("health store: " + fileRead.refusal);
            othersUnreadableLogged_ = true;
            return;
        }
        othersUnreadableLogged_ = false;
        // The whole text is compared, not a time stamp, so a file saved again without changes is
        // not parsed and its faults are not logged a second time.
        if (othersText_ && *othersText_ == *text) return;
        othersText_ = *text;
    }
    auto read = HealthFile::readOthers(*text, file.filename().string(), bundleId_);
    for (const auto& fault : read.faults) fnd::logMessage("health store: " + fault);
    std::lock_guard lock(mutex_);
    // Replaces the file's earlier samples as a whole; entries removed from the file disappear,
    // while othersAdded_ is not touched.
    othersFromFile_.assign(read.samples.begin(), read.samples.end());
}

// Adds on the caller's thread at once, so a query already queued but not yet run sees these
// samples too. Nothing is compared: the same samples added twice are held twice.
void HealthStore::addOtherSamples(std::vector<std::shared_ptr<Sample>> samples) {
    std::lock_guard lock(mutex_);
    for (auto& s : samples) {
        if (s->sourceBundleId.empty()) s->sourceBundleId = "com.example.health";
        othersAdded_.push_back(std::move(s));
    }
}

// Leaves the samples from the file, which would not be read again while its text is unchanged.
void HealthStore::clearOtherSamples() {
    std::lock_guard lock(mutex_);
    othersAdded_.clear();
}

std::size_t HealthStore::otherSampleCount() const {
    std::lock_guard lock(mutex_);
    return othersFromFile_.size() + othersAdded_.size();
}

std::filesystem::path HealthStore::othersFile() const {
    std::lock_guard lock(mutex_);
    return othersFile_;
}

std::vector<SamplePtr> HealthStore::ownObjects() const {
    std::lock_guard lock(mutex_);
    std::vector<SamplePtr> objects;
    for (const auto& [uuid, object] : own_) objects.push_back(object);
    return objects;
}

// Occupies the store's thread with a job that waits, so work queued before it still runs and work
// queued after it is held. Waiting releases mutex_, which keeps the setters and getters usable
// meanwhile.
void HealthStore::suspend() {
    {
        std::lock_guard lock(mutex_);
        suspended_ = true;
    }
    queue_.async([this] {
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping, so if resume() came before this job started, it
        // ends at once.
        resumed_.wait(lock, [this] { return !suspended_; });
    });
}

void HealthStore::resume() {
    {
        std::lock_guard lock(mutex_);
        suspended_ = false;
    }
    resumed_.notify_all();
}

std::optional<SampleQuery> HealthStore::lastQuery() const {
    std::lock_guard lock(mutex_);
    return lastQuery_;
}

void HealthStore::setAuthorizationRefused(bool refused) {
    std::lock_guard lock(mutex_);
    authorizationRefused_ = refused;
}

void HealthStore::setQueryError(std::string error) {
    std::lock_guard lock(mutex_);
    queryError_ = std::move(error);
}

void HealthStore::setEarliestPermittedSampleDate(std::optional<fnd::AbsTime> date) {
    std::lock_guard lock(mutex_);
    earliestPermitted_ = date;
}

void HealthStore::setOwnSourceKnown(bool known) {
    std::lock_guard lock(mutex_);
    ownSourceKnown_ = known;
}

}  // namespace health
