/*
 * Replaces the period's earlier exports with fresh ones. saveWorkoutsForPeriod stores the period
 * and starts the deletion, whose queue lists the pages and deletes this application's workouts;
 * when it empties, doSaveWorkouts posts the log's moves through a second queue, and exportEnded
 * reports the outcome. Both stages pass through mayRun, which may put them off until the token and
 * profile are fresh. The period, the queues and the result of the posts are kept in the client
 * between callbacks. listRequest and takePeriod also serve the import.
 */
#include <algorithm>
#include <utility>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WMove.h"
#include "Classes/services/KVUaWorkoutExport.h"
#include "Classes/services/KVUaWorkoutList.h"
#include "Classes/services/KVUnderArmour.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/net/HttpQueue.h"
#include "Platform/net/HttpRequest.h"

// The export: the deletion of the period's earlier exports, one request at a time, then one
// workout posted per logged move, two at a time, and one report at the end.

namespace {

// These values index kUaOpNames in KVUnderArmour.cpp, where uaWebAppError turns them into a
// description: 3 gives "uaErOp_DelWorkout". A change here has to be matched there.
constexpr int kUaOpList = 1;
constexpr int kUaOpDelete = 3;
constexpr int kUaOpSave = 4;
constexpr double kUaDay = 86400;

// A workout id as the deletion's path takes it: digits only, so that a reply cannot steer the
// request elsewhere.
std::string uaDeletionId(const nlohmann::json* id) {
    // Null gives an empty text without a log line; -5 or "12/x" is logged and gives an empty text
    // too, which the caller takes as nothing to delete.
    std::string text;
    if (id && id->is_number_integer())
        text = std::to_string(id->get<std::int64_t>());
    else if (id && id->is_string())
        text = id->get<std::string>();
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits && !text.empty())
        fnd::logMessage("Under Armour: a workout id that is no number is skipped");
    return digits ? text : std::string();
}

}  // namespace

void KVUnderArmour::saveWorkoutsForPeriod(const KVTimeBounds& period) {
    if (takePeriod(period)) delKVWksBeforeExporting();
}

// False tells the caller to stop: the client is not configured, and the indicator has already been
// hidden.
bool KVUnderArmour::takePeriod(const KVTimeBounds& period) {
    period_ = period;
    if (!refuseUnconfigured()) return true;
    hideActInd();
    return false;
}

std::shared_ptr<net::HttpRequest> KVUnderArmour::listRequest(const std::string& nextPage) {
    std::string path = nextPage;
    // An empty nextPage starts a new listing and forgets the pages of the last one. The query
    // reaches a day beyond the period on both sides because startTimeFromJs shifts a start by the
    // difference between two time zones; the exact bounds are tested on each workout later.
    if (path.empty()) {
        pagesAsked_.clear();
        const auto url = fnd::DateFormatter::withPattern("yyyy-MM-dd'T'HH:mm:ss", "en_US_POSIX",
                                                         fnd::TimeZone::gmt());
        path = KVUtils::urlWithString("/v7.1/workout/",
                                      {{"user", std::to_string(profile_.userID)},
                                       {"started_after", url.format(period_.min - kUaDay)},
                                       {"started_before", url.format(period_.max + kUaDay)}});
    } else if (std::find(pagesAsked_.begin(), pagesAsked_.end(), path) != pagesAsked_.end()) {
        // A page already asked for gives null, which ends the paging if the links run in a circle.
        return nullptr;
    }
    pagesAsked_.push_back(path);
    auto request = apiRequest(net::HttpMethod::Get, path);
    request->userInfo = {{"op", kUaOpList}};
    return request;
}

void KVUnderArmour::delKVWksBeforeExporting() {
    if (!mayRun([this] { delKVWksBeforeExporting(); })) return;
    dropQueue(queueDelKVActivities_);
    queueDelKVActivities_ = std::make_shared<net::HttpQueue>(requests_.http(), 1);
    queueDelKVActivities_->onEmpty = [this] {
        // Dropped first because doSaveWorkouts calls mayRun, and errorIfBusy would take a deletion
        // queue still set for a running export.
        dropQueue(queueDelKVActivities_);
        doSaveWorkouts();
    };
    sendDeletionStep(listRequest({}));
}

void KVUnderArmour::sendDeletionStep(std::shared_ptr<net::HttpRequest> request) {
    requests_.send(
        std::move(request),
        [this](const nlohmann::json& reply, net::HttpRequest& done) {
            deletionListed(reply, done);
        },
        [this](net::HttpRequest& failed) {
            // Nothing is posted after a failed deletion.
            const auto error = uaWebAppError(failed);
            dropQueues();
            if (delegate.uaSavedWorkoutsWithError)
                delegate.uaSavedWorkoutsWithError(error);
            else
                reportFailure(error, true);
        },
        *queueDelKVActivities_);
}

void KVUnderArmour::deletionListed(const nlohmann::json& reply, net::HttpRequest& request) {
    // Replies to deletions arrive here as well and need no reading.
    if (request.userInfo.value("op", 0) != kUaOpList) return;
    const KVUaWorkoutList page(reply);
    if (!page.next.empty())
        if (auto next = listRequest(page.next)) sendDeletionStep(std::move(next));
    for (const auto& workout : page.workouts) {
        const double start = KVUaWorkoutList::startTimeFromJs(workout);
        if (start < period_.min || start >= period_.max || !KVUaWorkoutList::isOwn(workout))
            continue;
        const std::string id = uaDeletionId(KVUaWorkoutList::linkId(workout, "self"));
        if (id.empty()) continue;
        auto deletion =
            apiRequest(net::HttpMethod::Delete,
                       KVUtils::urlWithString("/v7.1/workout/" + id + "/",
                                              {{"user", std::to_string(profile_.userID)}}));
        deletion->userInfo = {{"op", kUaOpDelete}};
        sendDeletionStep(std::move(deletion));
    }
}

void KVUnderArmour::doSaveWorkouts() {
    if (!mayRun([this] { doSaveWorkouts(); })) return;
    dropQueue(queueSaveELDay_);
    queueSaveELDay_ = std::make_shared<net::HttpQueue>(requests_.http(), 2);
    queueSaveELDay_->onEmpty = [this] { exportEnded(); };
    exportSucceeded_ = false;
    exportError_.reset();
    KVModel* kv = log.kv ? log.kv() : nullptr;
    const std::int32_t deviceUid = log.deviceUid ? log.deviceUid() : 0;
    int posted = 0;
    ExerciseBuffer exercises;
    for (const auto date : kv ? kv->log().exlogELDatesFromDate(period_.min, period_.max)
                              : std::vector<fnd::AbsTime>()) {
        const auto day = kv->log().exlogELDay(date, &exercises);
        if (!day || !day->moves) continue;
        for (const auto& move : *day->moves) {
            // A move with a "ua" link is not posted. The import sets such a link, so imported
            // workouts are not sent back as new ones.
            if (move->linkForDomain("ua")) continue;
            if (move->actLogVals == 0) move->collectActLogVals();
            if (!move->ex) continue;
            // This device's heart rate of the move, in place of what the session keeps.
            if (day->devuid == deviceUid && log.hrLoadFromTime)
                day->hrVals = log.hrLoadFromTime(move->tmStart, move->tmEnd + 1);
            const auto uid = static_cast<std::uint32_t>(KVUtils::uidForDevice(0, "mv"));
            // Built while day->hrVals still holds this move's samples; the next move of the day
            // may replace them.
            const auto object = KVUaWorkoutExport::workout(
                *day, *move, acts_.uaActIdnByExIdn(move->ex->getIdn()), uid);
            auto post = apiRequest(net::HttpMethod::Post, "/v7.1/workout/");
            // Invalid UTF-8 in a name or note is replaced; with the default handler dump would
            // throw.
            post->setBody(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                          "application/json");
            post->userInfo = {{"op", kUaOpSave}};
            requests_.send(
                std::move(post),
                [this](const nlohmann::json&, net::HttpRequest&) { exportSucceeded_ = true; },
                [this](net::HttpRequest& failed) { exportError_ = uaWebAppError(failed); },
                *queueSaveELDay_);
            ++posted;
        }
    }
    // Without a post there is no result to report, so the indicator is hidden here and no saved
    // callback is called.
    if (posted == 0) {
        dropQueues();
        hideActInd();
    }
}

void KVUnderArmour::exportEnded() {
    // A mix of posted and failed workouts is reported as an error whose success is "yes". Of
    // several failures the last one to arrive is reported. With no failure,
    // uaSavedWorkoutsWithError is still called when set, with an empty error.
    auto error = std::exchange(exportError_, std::nullopt);
    if (error && exportSucceeded_) error->success = "yes";
    dropQueue(queueSaveELDay_);
    if (delegate.uaSavedWorkoutsWithError)
        delegate.uaSavedWorkoutsWithError(error);
    else if (delegate.uaSaved)
        delegate.uaSaved();
    else if (delegate.uaSuccess)
        delegate.uaSuccess();
    else
        hideActInd();
}

void KVUnderArmour::dropQueue(std::shared_ptr<net::HttpQueue>& queue) {
    KVServiceRequests::dropQueue(loop_, queue);
}

void KVUnderArmour::dropQueues() {
    dropQueue(queueDelKVActivities_);
    dropQueue(queueSaveELDay_);
    dropQueue(queueGetWkHistory_);
}
