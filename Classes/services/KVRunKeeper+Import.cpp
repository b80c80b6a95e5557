/*
 * Reads the service's activities of a period and hands them to the delegate as sessions. Feed
 * pages queue further pages and the single items, and the items' results gather in importCardio_
 * and importStrength_ until the queue runs empty. Only then are they joined, since moves from
 * different replies can belong to one session. A failed request ends the run and discards what was
 * gathered.
 */
#include <utility>

#include "Classes/data/KVModel.h"
#include "Classes/entities/ELDay.h"
#include "Classes/services/KVRkActivity.h"
#include "Classes/services/KVRkWorkoutImport.h"
#include "Classes/services/KVRunKeeper.h"
#include "Classes/services/KVUsrExMaps.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/HttpQueue.h"
#include "Platform/net/HttpRequest.h"

// The import: both feeds of the period, page after page, each activity read on its own, and
// the sessions handed over at the end.

namespace {

// The values must match the export's ops, because feedRequest picks the feed's path by them and
// opRequest the Accept header.
constexpr int kRkImportCardioFeed = 0;
constexpr int kRkImportStrengthFeed = 1;
constexpr int kRkImportCardioItem = 2;
constexpr int kRkImportStrengthItem = 3;

// The host of the web base address ("https://host/..." → "host").
std::string rkWebHost(const std::string& url) {
    auto host = url;
    // An address without a scheme works as well: "host/home" gives "host".
    if (const auto scheme = host.find("://"); scheme != std::string::npos)
        host.erase(0, scheme + 3);
    if (const auto slash = host.find('/'); slash != std::string::npos) host.erase(slash);
    return host;
}

}  // namespace

void KVRunKeeper::getWorkoutsForPeriod(const KVTimeBounds& period) {
    if (refuseUnconfigured()) return;
    if (!mayRun([this, period] { getWorkoutsForPeriod(period); },
                [this](const KVServiceError& error) { failImport(error); }))
        return;
    period_ = period;
    // Without this, pages asked for by an earlier run would count as read and their activities
    // would be missing.
    pagesAsked_.clear();
    importCardio_.clear();
    importStrength_.clear();
    queueGetWorkouts_ = std::make_shared<net::HttpQueue>(requests_.http(), 2);
    queueGetWorkouts_->onEmpty = [this] { importEnded(); };
    for (const int op : {kRkImportCardioFeed, kRkImportStrengthFeed})
        if (auto feed = feedRequest(op, {})) sendImportStep(std::move(feed));
    // With no feed request queued, the import still ends normally and delivers what sessions makes
    // of two empty lists.
    if (queueGetWorkouts_->isEmpty()) importEnded();
}

void KVRunKeeper::sendImportStep(std::shared_ptr<net::HttpRequest> request) {
    requests_.send(
        std::move(request),
        [this](const nlohmann::json& reply, net::HttpRequest& done) { importRead(reply, done); },
        [this](net::HttpRequest& failed) { failImport(rkWebAppError(failed)); },
        *queueGetWorkouts_);
}

// The op decides how a reply is read: an item adds to the gathered results, a feed page queues
// more requests, and an unknown op is ignored.
void KVRunKeeper::importRead(const nlohmann::json& reply, const net::HttpRequest& request) {
    const int op = request.userInfo.value("op", -1);
    const auto host = rkWebHost(webURL_);
    // An activity whose start cannot be read has no place in the log; taken for missing, the
    // merge would drop what an earlier import brought of it.
    if ((op == kRkImportCardioItem || op == kRkImportStrengthItem) &&
        !KVRkActivity::localStartTimeFromJs(reply) && !KVRkActivity::isOwn(reply)) {
        // One such activity fails the whole import, not just itself.
        failImport(rkWebAppError(request));
        return;
    }
    if (op == kRkImportCardioItem) {
        const auto map = KVUsrExMaps::decodeUsrExMaps(log.rkExMap ? log.rkExMap() : std::string());
        importCardio_.push_back(KVRkWorkoutImport::carMoveFromJson(reply, host, map));
        return;
    }
    if (op == kRkImportStrengthItem) {
        // The feed does not tell a strength activity's source, so own exports are recognised only
        // here, after the item was fetched. Cardio ones are skipped at the feed already.
        if (KVRkActivity::isOwn(reply)) return;
        KVModel* kv = log.kv ? log.kv() : nullptr;
        if (auto day = KVRkWorkoutImport::wgtWkFromJson(reply, host, kv ? &kv->muscles() : nullptr))
            importStrength_.push_back(std::move(day));
        return;
    }
    if (op != kRkImportCardioFeed && op != kRkImportStrengthFeed) return;
    const KVRkActivity page(reply);
    if (!page.next.empty())
        if (auto next = feedRequest(op, page.next)) sendImportStep(std::move(next));
    for (const auto& item : page.items) {
        const double start = KVRkActivity::startTimeFromJs(item);
        const auto path = KVRkActivity::itemPath(item);
        // Half-open like the export's filter, so of two adjoining periods only the later one takes
        // an activity that starts on their border.
        if (start < period_.min || start >= period_.max || path.empty()) continue;
        if (op == kRkImportCardioFeed && KVRkActivity::isOwn(item)) continue;
        const int itemOp = op == kRkImportCardioFeed ? kRkImportCardioItem : kRkImportStrengthItem;
        sendImportStep(opRequest(net::HttpMethod::Get, path, itemOp));
    }
}

void KVRunKeeper::failImport(const KVServiceError& error) {
    // Nothing read so far is delivered.
    dropQueues();
    importCardio_.clear();
    importStrength_.clear();
    if (delegate.rkImportFailed)
        delegate.rkImportFailed(error);
    else
        failTransfer(error);
}

void KVRunKeeper::importEnded() {
    // The exchange leaves both member lists empty, so nothing of this run remains for the next.
    auto sessions = KVRkWorkoutImport::sessions(std::exchange(importCardio_, {}),
                                                std::exchange(importStrength_, {}),
                                                fnd::localized("rkWkFromRK"));
    if (KVModel* kv = log.kv ? log.kv() : nullptr) KVRkWorkoutImport::matchLibrary(sessions, *kv);
    dropQueue(queueGetWorkouts_);
    // Handed over from the loop, not from inside the queue's report.
    loop_.post([this, alive = lifetime_.token(), sessions = std::move(sessions), period = period_] {
        // The token is checked before any member is touched, because the object may be gone by the
        // time the loop gets here. The period travels as a copy, as a new run may have changed
        // period_ meanwhile.
        if (!alive.expired() && delegate.rkGotWorkouts) delegate.rkGotWorkouts(sessions, period);
    });
}
