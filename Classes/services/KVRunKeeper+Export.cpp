/*
 * Replaces what earlier exports left on the service with the log's sessions of a period. The work
 * runs through callbacks: feed replies queue further pages, item reads and deletions, the emptied
 * deletion queue starts the posts, and the emptied post queue triggers the report. A set queue
 * pointer also marks its transfer as running, so each stage drops its queue before the next one
 * starts or the delegate is told. The import shares the feed requests, the busy check and the
 * queue handling below.
 */
#include <utility>

#include "Classes/context/KVServiceSettings.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/services/KVRkActivity.h"
#include "Classes/services/KVRkWorkoutExport.h"
#include "Classes/services/KVRunKeeper.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/net/HttpQueue.h"
#include "Platform/net/HttpRequest.h"

// The export: the deletion of the period's earlier exports, one request at a time, then the
// posts, two at a time, and one report at the end.

namespace {

// These numbers travel in a request's userInfo. 0 to 3 also index the Accept table in opRequest,
// and all ops index kRkOpNames for error texts, so renumbering one means changing those tables
// too.
constexpr int kRkOpCardioFeed = 0;
constexpr int kRkOpStrengthFeed = 1;
constexpr int kRkOpStrengthItem = 3;
constexpr int kRkOpDelete = 4;
constexpr int kRkOpSaveCardio = 6;
constexpr int kRkOpSaveStrength = 7;
constexpr int kRkTypeWeights = 2;
constexpr int kRkTypeCardio = 4;
constexpr double kRkDay = 86400;

// A query without the period's own parameters, which the feed request sets.
std::string rkQueryWithoutPeriod(const std::string& query) {
    // Every kept part ends in "&", so the caller can append its own parameters directly:
    // "page=2&noLaterThan=2024-03-01&pageSize=25" gives "page=2&pageSize=25&", and an empty query
    // gives an empty string.
    std::string kept;
    std::size_t from = 0;
    while (from <= query.size()) {
        const auto end = std::min(query.find('&', from), query.size());
        const auto part = query.substr(from, end - from);
        if (!part.empty() && part.rfind("noEarlierThan=", 0) != 0 &&
            part.rfind("noLaterThan=", 0) != 0)
            kept += part + "&";
        // For the last part end equals the size, so this steps past it and ends the loop.
        from = end + 1;
    }
    return kept;
}

}  // namespace

// The posts are reached only through the deletion queue running empty, so calling doSaveWorkouts
// directly would leave the earlier exports beside the new ones.
void KVRunKeeper::saveWorkoutsForPeriod(const KVTimeBounds& period) {
    delKVWksBeforeExporting(period);
}

// The op stored in userInfo is how the shared reply handlers tell replies apart and how
// rkWebAppError names the failed step.
std::shared_ptr<net::HttpRequest> KVRunKeeper::opRequest(net::HttpMethod method,
                                                         const std::string& path, int op) {
    static constexpr const char* kAccept[] = {
        "application/vnd.com.runkeeper.FitnessActivityFeed+json",
        "application/vnd.com.runkeeper.StrengthTrainingActivityFeed+json",
        "application/vnd.com.runkeeper.FitnessActivity+json",
        "application/vnd.com.runkeeper.StrengthTrainingActivity+json"};
    auto request = apiRequest(method, path, op < 4 ? kAccept[op] : "application/json");
    request->userInfo = {{"op", op}};
    return request;
}

// An empty `page` asks for the first page, at the path the profile gave. The result is null when
// the path is refused or the page was already asked for in this run, and callers then simply send
// nothing.
std::shared_ptr<net::HttpRequest> KVRunKeeper::feedRequest(int op, const std::string& page) {
    std::string path = page;
    if (path.empty())
        path = KVRunKeeperProfile::path(op == kRkOpCardioFeed ? profile_.uriFitnessActivities
                                                              : profile_.uriStrengthActivities);
    // A next-page address comes out of a reply and the request will carry the access token, so a
    // path that isApiPath rejects is not requested.
    if (!KVServiceRequests::isApiPath(path)) return nullptr;
    std::string query;
    if (const auto mark = path.find('?'); mark != std::string::npos) {
        query = rkQueryWithoutPeriod(path.substr(mark + 1));
        path.erase(mark);
    }
    // The POSIX locale keeps the digits and calendar of the query fixed whatever the user's
    // settings are.
    const auto day =
        fnd::DateFormatter::withPattern("yyyy-MM-dd", "en_US_POSIX", fnd::TimeZone::current());
    // The query works in whole days, so it is widened by a day on both sides and the reply
    // handlers filter by the exact times. A period from 10 March 00:00 to 11 March 00:00 asks for
    // 2024-03-09 to 2024-03-12, clock changes aside.
    path += "?" + query + "noEarlierThan=" + day.format(period_.min - kRkDay) +
            "&noLaterThan=" + day.format(period_.max + kRkDay);
    // A next link leading back to a page already read would otherwise keep the run going forever.
    // The op is part of the key, so the two feeds do not block each other.
    const auto key = std::to_string(op) + path;
    if (std::find(pagesAsked_.begin(), pagesAsked_.end(), key) != pagesAsked_.end()) return nullptr;
    pagesAsked_.push_back(key);
    return opRequest(net::HttpMethod::Get, path, op);
}

void KVRunKeeper::delKVWksBeforeExporting(const KVTimeBounds& period) {
    if (refuseUnconfigured()) return;
    if (!mayRun([this, period] { delKVWksBeforeExporting(period); },
                [this](const KVServiceError& error) { failTransfer(error); }))
        return;
    // Kept in a member because the replies, which arrive after this call has returned, filter by
    // it.
    period_ = period;
    pagesAsked_.clear();
    queueDelKVActivities_ = std::make_shared<net::HttpQueue>(requests_.http(), 1);
    // The queue is dropped before the posts start: doSaveWorkouts goes through mayRun, which
    // answers with error 102 while queueDelKVActivities_ is set.
    queueDelKVActivities_->onEmpty = [this] {
        dropQueue(queueDelKVActivities_);
        doSaveWorkouts(period_);
    };
    for (const int op : {kRkOpCardioFeed, kRkOpStrengthFeed})
        if (auto feed = feedRequest(op, {})) sendDeletionStep(std::move(feed));
    // When neither feed gave a request, no reply will ever empty the queue, so the next stage is
    // started by hand.
    if (queueDelKVActivities_->isEmpty()) {
        dropQueue(queueDelKVActivities_);
        doSaveWorkouts(period_);
    }
}

void KVRunKeeper::sendDeletionStep(std::shared_ptr<net::HttpRequest> request) {
    requests_.send(
        std::move(request),
        [this](const nlohmann::json& reply, net::HttpRequest& done) { deletionRead(reply, done); },
        // Nothing is posted after a failed deletion.
        [this](net::HttpRequest& failed) { failTransfer(rkWebAppError(failed)); },
        *queueDelKVActivities_);
}

// Handles the replies to all deletion steps. A feed page leads to more requests, a strength item
// to its deletion if it is an own export, and the reply to a deletion itself matches no branch and
// ends here.
void KVRunKeeper::deletionRead(const nlohmann::json& reply, const net::HttpRequest& request) {
    const int op = request.userInfo.value("op", -1);
    if (op == kRkOpStrengthItem) {
        if (const auto path = KVRkActivity::itemPath(reply);
            KVRkActivity::isOwn(reply) && !path.empty())
            sendDeletionStep(opRequest(net::HttpMethod::Delete, path, kRkOpDelete));
        return;
    }
    if (op != kRkOpCardioFeed && op != kRkOpStrengthFeed) return;
    const KVRkActivity page(reply);
    if (!page.next.empty())
        if (auto next = feedRequest(op, page.next)) sendDeletionStep(std::move(next));
    for (const auto& item : page.items) {
        const double start = KVRkActivity::startTimeFromJs(item);
        const auto path = KVRkActivity::itemPath(item);
        // The period is half-open: an activity starting exactly at max belongs to the next period
        // and stays.
        if (start < period_.min || start >= period_.max || path.empty()) continue;
        if (op == kRkOpStrengthFeed)
            // A strength activity names its source in the item only.
            sendDeletionStep(opRequest(net::HttpMethod::Get, path, kRkOpStrengthItem));
        else if (KVRkActivity::isOwn(item))
            sendDeletionStep(opRequest(net::HttpMethod::Delete, path, kRkOpDelete));
    }
}

// If the user id has to be fetched first, the parked step is the whole export, so it begins again
// with the deletion.
void KVRunKeeper::doSaveWorkouts(const KVTimeBounds& period) {
    if (!mayRun([this, period] { saveWorkoutsForPeriod(period); },
                [this](const KVServiceError& error) { failTransfer(error); }))
        return;
    period_ = period;
    queueSaveELDay_ = std::make_shared<net::HttpQueue>(requests_.http(), 2);
    queueSaveELDay_->onEmpty = [this] { exportEnded(); };
    // Both results are reset before anything is queued. One successful post sets the flag for the
    // whole run, so a report can carry success together with an error from another post.
    exportSucceeded_ = false;
    exportError_.reset();
    const auto vendorWebUrl = KVServiceSettings::value(KVServiceSettings::Key::VendorWebUrl);
    if (KVModel* kv = log.kv ? log.kv() : nullptr) {
        ExerciseBuffer exercises;
        for (const auto date : kv->log().exlogELDatesFromDate(period_.min, period_.max))
            if (const auto day = kv->log().exlogELDay(date, &exercises); day && day->moves)
                queueSession(*day, vendorWebUrl);
    }
    // A period with nothing to post counts as a success, and it is reported here because no reply
    // will do it.
    if (queueSaveELDay_->isEmpty()) {
        exportSucceeded_ = true;
        exportEnded();
    }
}

// Turns one session into posts: each cardio move becomes an activity of its own, while the weights
// moves are gathered into one strength activity sent after the loop.
void KVRunKeeper::queueSession(ELDay& day, const std::string& vendorWebUrl) {
    // The profile's paths, kept to the API host.
    const auto cardioPath = KVRunKeeperProfile::path(profile_.uriFitnessActivities);
    const auto strengthPath = KVRunKeeperProfile::path(profile_.uriStrengthActivities);
    if (!KVServiceRequests::isApiPath(cardioPath) || !KVServiceRequests::isApiPath(strengthPath))
        return;
    const auto routine = routineName(day);
    const bool thisDevice = log.deviceUid && day.devuid == log.deviceUid();
    nlohmann::json entries = nlohmann::json::array();
    double cardioCalories = 0;
    for (const auto& move : *day.moves) {
        // Moves already linked to "rk" are left out of both kinds of post and of the calorie sum.
        if (move->linkForDomain("rk")) continue;
        if (move->actLogVals == 0) move->collectActLogVals();
        if (!move->ex) continue;
        const int type = move->ex->getExType();
        if (type == kRkTypeWeights && move->sets && !move->sets->empty()) {
            entries.push_back(KVRkWorkoutExport::strengthEntry(*move, vendorWebUrl));
        } else if (type == kRkTypeCardio) {
            // cardioActivity gets the day along with the move, so the samples of this move's time
            // range must be in day.hrVals before the body is built. They replace those loaded for
            // the previous move.
            if (thisDevice && log.hrLoadFromTime)
                day.hrVals = log.hrLoadFromTime(move->tmStart, move->tmEnd + 1);
            // Moves with 300, 0 and 120 add up to 420. The strength activity takes the sum, which
            // is one reason it is built after the loop.
            if (move->ttlcal > 0) cardioCalories += move->ttlcal;
            auto post = opRequest(net::HttpMethod::Post, cardioPath, kRkOpSaveCardio);
            post->setBody(KVRkWorkoutExport::cardioActivity(day, *move)
                              .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                          "application/vnd.com.runkeeper.NewFitnessActivity+json");
            sendPost(std::move(post));
        }
    }
    if (entries.empty()) return;
    auto post = opRequest(net::HttpMethod::Post, strengthPath, kRkOpSaveStrength);
    // The replace handler turns invalid UTF-8 in names or notes into the replacement character; by
    // default dump would throw on it.
    post->setBody(
        KVRkWorkoutExport::strengthActivity(day, routine, cardioCalories, std::move(entries))
            .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
        "application/vnd.com.runkeeper.NewStrengthTrainingActivity+json");
    sendPost(std::move(post));
}

void KVRunKeeper::sendPost(std::shared_ptr<net::HttpRequest> request) {
    requests_.send(
        std::move(request),
        [this](const nlohmann::json&, net::HttpRequest&) { exportSucceeded_ = true; },
        // The other posts go on; the last final error is reported.
        [this](net::HttpRequest& failed) { exportError_ = rkWebAppError(failed); },
        *queueSaveELDay_);
}

// Tries the routine in the schedule day's slot for this session, then the routine whose uid is
// sduid itself, and last the day's subtitle. An empty name counts as not found and passes on to
// the next source.
std::string KVRunKeeper::routineName(const ELDay& day) {
    KVModel* kv = log.kv ? log.kv() : nullptr;
    if (day.sduid != 0 && kv) {
        auto routineOf = [kv](int uid) -> std::string {
            const auto wkDay = kv->routines().wkDayByUidCached(uid);
            return wkDay && wkDay->parent ? wkDay->parent->name : std::string();
        };
        const Schedule* schedule = log.schedule ? log.schedule() : nullptr;
        // Session 1 uses slot 0 and session 4 slot 3; session 5 gives slot 4, outside the range
        // checked below, and falls through to the later sources.
        const int slot = day.sessionNum() - 1;
        for (const auto& schDay :
             schedule ? schedule->orderedDays : std::vector<std::shared_ptr<SchDay>>()) {
            if (!schDay || schDay->uid != day.sduid) continue;
            if (slot >= 0 && slot < 4)
                if (auto name = routineOf(schDay->wdUids()[slot]); !name.empty()) return name;
            break;
        }
        if (auto name = routineOf(day.sduid); !name.empty()) return name;
    }
    return day.subtitle;
}

void KVRunKeeper::exportEnded() {
    // The outcome is copied out and the queue dropped before the delegate is called, since a
    // handler may start another transfer, which needs the busy mark gone and resets these members.
    const bool success = exportSucceeded_;
    auto error = std::exchange(exportError_, std::nullopt);
    dropQueue(queueSaveELDay_);
    if (delegate.rkSavedWorkoutsOK)
        delegate.rkSavedWorkoutsOK(success, error);
    else if (delegate.rkSaved)
        delegate.rkSaved();
    else if (delegate.rkSuccess)
        delegate.rkSuccess();
}

// Also clears the import's lists, because failImport falls back to this method when the delegate
// has no import handler.
void KVRunKeeper::failTransfer(const KVServiceError& error) {
    dropQueues();
    importCardio_.clear();
    importStrength_.clear();
    if (delegate.rkSavedWorkoutsOK)
        delegate.rkSavedWorkoutsOK(false, error);
    else
        failConnection(error);
}

// True means the caller may go on now. False means the matter is already dealt with: either a busy
// error was reported, or `step` is parked and will run from its beginning once the account is
// known.
bool KVRunKeeper::mayRun(const std::function<void()>& step,
                         std::function<void(const KVServiceError&)> fail) {
    if (const auto busy = errorIfBusy()) {
        // Reported through failConnection and not through `fail`, because the transfers' own
        // failure handlers drop all queues and would stop the transfer that is running.
        failConnection(*busy);
        return false;
    }
    if (profile_.userID != 0) return true;
    // Must be set before getUserId, whose reply goes on to the profile only when a step is
    // waiting.
    pending_ = step;
    pendingFailed_ = std::move(fail);
    getUserId();
    return false;
}

// A running import answers 103, a running deletion or post stage 102, and a waiting step or an
// open token request 101.
std::optional<KVServiceError> KVRunKeeper::errorIfBusy() const {
    if (queueGetWorkouts_) return errorWithCode(103);
    if (queueDelKVActivities_ || queueSaveELDay_) return errorWithCode(102);
    if (pending_ || authorizing_) return errorWithCode(101);
    return std::nullopt;
}

void KVRunKeeper::dropQueue(std::shared_ptr<net::HttpQueue>& queue) {
    KVServiceRequests::dropQueue(loop_, queue);
}

void KVRunKeeper::dropQueues() {
    dropQueue(queueDelKVActivities_);
    dropQueue(queueSaveELDay_);
    dropQueue(queueGetWorkouts_);
}
