#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpRequest.h"
#include "tests/entities/CalendarScope.h"
#include "tests/support/WaitFor.h"
#include "tests/support/screens/StoredAsGiven.h"
#include "tests/support/screens/TestScreenContext.h"

namespace kvtest {

// A real user file in Berlin's zone on the manual clock, with sessions logged into it: what the
// fitness services' transfer tests export from.
class ServiceLogFixture : public ::testing::Test {
  protected:
    // First: the members below are made in Berlin's zone.
    CalendarScope zone{"en_US", "Europe/Berlin"};
    TestScreenContext ctx{KV_BUNDLE_DIR};

    ServiceLogFixture() {
        // The device the user file's data layer logs as.
        ctx.prefs.deviceUid = 1;
    }

    // Sends a sign-in's token request, as a stored sign-in would have, and waits for its reply.
    void grant(net::HttpClient& http, std::shared_ptr<net::HttpRequest> request) {
        bool done = false;
        request->onFinished = request->onFailed = [&done](net::HttpRequest&) { done = true; };
        http.start(request);
        EXPECT_TRUE(waitFor(
            ctx.loop(), [&] { return done; }, 10));
    }
    // Until `events` holds a report: the clock moves too, for the steps that wait for the user.
    bool settle(const std::vector<std::string>& events) {
        for (int i = 0; i < 3000 && events.empty(); ++i) {
            ctx.loop().advance(0.05);
            if (events.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !events.empty();
    }
    std::shared_ptr<Exercise> exercise(int idn) {
        return ctx.model().exercises().exByIdn(idn, true);
    }
    // The calories stored with the session at the key, its total first and then each move's;
    // with `reckonedAgain`, those its reckoning with the file's body data gives (the complete
    // profile: 80 kg, 1.80 m, male, 30 years).
    std::vector<double> calories(double key, bool reckonedAgain = false) {
        auto day = ctx.model().log().exlogELDay(key, nullptr);
        if (!day || !day->moves) return {};
        if (reckonedAgain) ctx.model().log().exlogReckonCopy(*day);
        std::vector<double> out = {day->ttlcal};
        for (const auto& m : *day->moves) out.push_back(m->ttlcal);
        return out;
    }
    void logSession(double midnight, int session, const std::string& title,
                    std::vector<std::shared_ptr<WMove>> moves, double ttlcal = 0) {
        ELDay day;
        day.setDateTimeForDate(midnight, session);
        day.title = title;
        day.devuid = ctx.prefs.deviceUid;
        day.ttlcal = ttlcal;
        if (!moves.empty()) day.tmStart = moves.front()->tmStart;
        day.moves.emplace();
        int num = 0;
        for (auto& m : moves) {
            m->num = ++num;
            day.moves->push_back(m);
        }
        day.setDate(day.date);
        // The figures a test gives are what the export reads.
        ASSERT_TRUE(storeAsGiven(ctx.model(), day));
    }
};

}  // namespace kvtest
