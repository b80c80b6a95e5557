/*
 * Fetches the workouts of a period and hands them to the delegate as moves in order of start time.
 * Each reply queues the following page, if there is one, before its own workouts are converted
 * into imported_; when the queue runs empty, importEnded sorts and delivers the collection. A
 * failed page ends the whole import with an error and no moves.
 */
#include <algorithm>
#include <utility>

#include "Classes/entities/WMove.h"
#include "Classes/services/KVUaWorkoutImport.h"
#include "Classes/services/KVUaWorkoutList.h"
#include "Classes/services/KVUnderArmour.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/HttpQueue.h"
#include "Platform/net/HttpRequest.h"

// The import: the period's list, page after page, read into moves and handed over at the end.

void KVUnderArmour::getWorkoutsForPeriod(const KVTimeBounds& period) {
    if (!takePeriod(period)) return;
    // When the token or profile has to be fetched first, this whole method runs again later,
    // takePeriod included.
    if (!mayRun([this, period] { getWorkoutsForPeriod(period); })) return;
    dropQueue(queueGetWkHistory_);
    queueGetWkHistory_ = std::make_shared<net::HttpQueue>(requests_.http(), 2);
    queueGetWkHistory_->onEmpty = [this] { importEnded(); };
    imported_.clear();
    sendImportPage(listRequest({}));
}

void KVUnderArmour::sendImportPage(std::shared_ptr<net::HttpRequest> request) {
    requests_.send(
        std::move(request),
        [this](const nlohmann::json& reply, net::HttpRequest&) { importListed(reply); },
        [this](net::HttpRequest& failed) {
            // The moves of the pages read so far are dropped.
            const auto error = uaWebAppError(failed);
            dropQueues();
            imported_.clear();
            if (delegate.uaGotWorkouts)
                delegate.uaGotWorkouts({}, error);
            else
                reportFailure(error, true);
        },
        *queueGetWkHistory_);
}

void KVUnderArmour::importListed(const nlohmann::json& reply) {
    const KVUaWorkoutList page(reply);
    if (!page.next.empty())
        if (auto next = listRequest(page.next)) sendImportPage(std::move(next));
    for (const auto& workout : page.workouts)
        if (auto move = KVUaWorkoutImport::move(workout, period_)) imported_.push_back(move);
}

void KVUnderArmour::importEnded() {
    auto moves = std::exchange(imported_, {});
    dropQueue(queueGetWkHistory_);
    if (!delegate.uaGotWorkouts) {
        hideActInd();
        return;
    }
    std::stable_sort(moves.begin(), moves.end(),
                     [](const auto& a, const auto& b) { return a->tmStart < b->tmStart; });
    // Handed over from the loop, not from inside the queue's report.
    loop_.post([this, alive = lifetime_.token(), moves = std::move(moves)] {
        // The client may be gone, or its callback changed, by the time the loop runs this, so the
        // token is tested before a member is touched.
        if (!alive.expired() && delegate.uaGotWorkouts) delegate.uaGotWorkouts(moves, std::nullopt);
    });
}
