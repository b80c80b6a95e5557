/*
 * Runs KVUnderArmour's export and import against a peer that plays the service, checking both the
 * requests sent and the reports that come back. A test seeds the log or the peer, starts a
 * transfer and calls settle(); by then the delegate callbacks have filled events, errors and
 * imported. Export lists the period's workouts, deletes those bearing its own key prefix, then
 * posts the logged moves. Import follows the list page by page and hands over moves. Routes set on
 * the peer replace its normal answers, and its request log supplies the counts.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/context/KVServiceSettings.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimeBounds.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/services/KVImportMerge.h"
#include "Classes/services/KVUaActDb.h"
#include "Classes/services/KVUnderArmour.h"
#include "Platform/foundation/Settings.h"
#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpRequest.h"
#include "tests/entities/CalendarScope.h"
#include "tests/support/ServiceLogFixture.h"
#include "tests/support/screens/TestScreenContext.h"
#include "tests/support/web/UnderArmourPeer.h"

namespace kvtest {
namespace {

using nlohmann::json;

// Export and import against the peer, signed in with stored tokens, over a real user file in
// Berlin's zone.
class UaTransfer : public ServiceLogFixture {
  protected:
    UaTransfer() {
        fnd::Settings::shared().replace({{"underArmourClientID", "ua-id"},
                                         {"underArmourClientSecret", "ua-secret"},
                                         {"underArmourApiUrl", ua.apiUrl()},
                                         {"underArmourAuthUrl", ua.authUrl()}});
        // The tokens a sign-in stored, the profile not read yet.
        auto grant = std::make_shared<net::HttpRequest>(
            net::HttpMethod::Post, ua.apiUrl() + "/v7.1/oauth2/uacf/access_token/");
        grant->setHeader("Api-Key", "ua-id");
        for (const auto& [name, value] :
             std::vector<std::pair<std::string, std::string>>{{"grant_type", "authorization_code"},
                                                              {"code", "c"},
                                                              {"client_id", "ua-id"},
                                                              {"client_secret", "ua-secret"}})
            grant->addFormField(name, value);
        // The base-class name is needed because the local variable grant hides the function of the
        // same name. This must precede the client, which takes its tokens in the constructor.
        ServiceLogFixture::grant(http, grant);
        client = std::make_unique<KVUnderArmour>(
            http, ctx.loop(), KVServiceSettings(KVServiceSettings::Feature::UnderArmour),
            ua.accessToken(), ua.refreshToken(), ctx.clock().now() + 3600, "KV2uaua-id://oauth2",
            KV_BUNDLE_DIR, KVUnderArmour::Presenter{});
        // uaGotWorkouts stores the moves before it reports, so once "workouts" is in events,
        // imported can be read.
        client->delegate = {
            .uaConnectionFailed = [this](const KVServiceError& e) { report("failed", e); },
            .uaGotWorkouts =
                [this](const std::vector<std::shared_ptr<WMove>>& moves,
                       const std::optional<KVServiceError>& e) {
                    imported = moves;
                    report("workouts", e);
                },
            .uaSavedWorkoutsWithError =
                [this](const std::optional<KVServiceError>& e) { report("saved", e); },
            .hideActIndMsg = [this] { events.push_back("hide"); }};
        // These are callbacks, so sessions logged and hrSamples filled after the constructor still
        // reach the client. The heart-rate one ignores its time bounds and returns every sample.
        client->log = {.kv = [this] { return ctx.kv(); },
                       .deviceUid = [this] { return ctx.prefs.deviceUid; },
                       // This device's heart-rate store.
                       .hrLoadFromTime = [this](fnd::AbsTime, fnd::AbsTime) { return hrSamples; }};
    }
    // The client goes first because its callbacks write to events, errors and imported, which are
    // declared after it and would otherwise be destroyed before it. The shared settings outlive
    // the fixture, so they are emptied.
    ~UaTransfer() override {
        client.reset();
        fnd::Settings::shared().replace({});
    }

    // errors grows only here, while "hide" adds an event alone. After a lone "hide" errors is
    // still empty and must not be indexed.
    void report(const char* what, const std::optional<KVServiceError>& error) {
        events.push_back(what);
        errors.push_back(error);
    }
    bool settle() { return ServiceLogFixture::settle(events); }
    // Runs the export and answers the bodies posted, by name.
    std::map<std::string, json> exportPeriod(const KVTimeBounds& period) {
        client->saveWorkoutsForPeriod(period);
        EXPECT_TRUE(settle());
        // Keyed by name, so of two posts with the same name only the later remains, and a body
        // without a name lands under the empty string.
        std::map<std::string, json> posted;
        for (const auto& r : ua.peer().requests())
            if (r.method == "POST" && r.path == "/v7.1/workout/") {
                const auto body = json::parse(r.body);
                posted[body.value("name", "")] = body;
            }
        return posted;
    }
    // rfind at position 0 can match only at the start, which makes this a prefix test:
    // "/v7.1/workout/" covers the list and single workouts alike, and "/" covers every path.
    std::size_t count(const char* method, const std::string& prefix) {
        const auto all = ua.peer().requests();
        return std::count_if(all.begin(), all.end(), [&](const PeerRequest& r) {
            return r.method == method && r.path.rfind(prefix, 0) == 0;
        });
    }
    // The move ends at start + seconds and holds one set; distance, calories, heart rate and links
    // are left to the test. sets is optional, so emplace() has to come before the push.
    std::shared_ptr<WMove> move(const std::shared_ptr<Exercise>& ex, double start, double seconds) {
        auto m = std::make_shared<WMove>(0, 0, ex);
        m->tmStart = start;
        m->tmEnd = start + seconds;
        m->ttltm = seconds;
        m->sets.emplace();
        auto set = std::make_shared<WSet>();
        set->weight = 50;
        set->reps = 8;
        m->sets->push_back(set);
        return m;
    }

    UnderArmourPeer ua{"ua-id", "ua-secret"};
    net::HttpClient http{ctx.loop()};
    std::unique_ptr<KVUnderArmour> client;
    std::vector<std::string> events;
    std::vector<std::optional<KVServiceError>> errors;
    std::vector<std::shared_ptr<WMove>> imported;
    std::vector<HrValue> hrSamples;
    // Midnight in Berlin, which is 2020-02-29T23:00:00Z. The clocks do not change that day, so
    // 86400 seconds reach the next midnight exactly. period reads day and must stay declared after
    // it.
    const double day = CalendarScope::local(2020, 3, 1);
    const KVTimeBounds period{day, day + 86400};
};

TEST_F(UaTransfer, ExportPostsOneWorkoutPerMove) {
    // Starts at 07:45:30 but is posted as 07:45:00: the seconds are dropped.
    auto bench = move(exercise(1), CalendarScope::local(2020, 3, 1, 7, 45, 30), 1800);
    bench->ttlcal = 100;
    bench->descr = "Felt strong";
    logSession(day, 1, "Leg day", {bench});
    auto run = move(exercise(31), CalendarScope::local(2020, 3, 1, 17), 1500);
    run->ttldst = 5;
    run->dstunit = 1;
    run->hrMax = 170;
    run->hrAvg = 150;
    auto swim = move(exercise(39), CalendarScope::local(2020, 3, 1, 18), 600);
    swim->ttldst = 1000;
    swim->dstunit = 7;
    auto fromUa = move(exercise(35), CalendarScope::local(2020, 3, 1, 19), 600);
    // A move linked to "ua" is not sent back to the service, while one linked to "rk" is sent. Of
    // the five moves logged, four are therefore posted.
    fromUa->setLink("workout/9", "ua");
    auto fromRk = move(exercise(343), CalendarScope::local(2020, 3, 1, 20), 600);
    fromRk->setLink("/fitnessActivities/4", "rk");
    logSession(day, 2, "Evening", {run, swim, fromUa, fromRk});
    hrSamples = {HrValue(CalendarScope::local(2020, 3, 1, 17, 0, 10), 140),
                 HrValue(CalendarScope::local(2020, 3, 1, 17, 10), 160)};

    const auto posted = exportPeriod(period);
    EXPECT_EQ(events, std::vector<std::string>{"saved"});
    EXPECT_FALSE(errors[0]);
    ASSERT_EQ(posted.size(), 4u);
    // The map folds equal names together, so the peer's own store confirms the four.
    EXPECT_EQ(ua.workouts().size(), 4u);

    const json& leg = posted.at("Leg day");
    EXPECT_EQ(leg["start_datetime"], "2020-03-01T07:45:00+01:00");
    EXPECT_EQ(leg["start_locale_timezone"], "Europe/Berlin");
    EXPECT_EQ(leg["privacy"], "/v7.1/privacy_option/1/");
    EXPECT_EQ(leg["activity_type"], "/v7.1/activity_type/230/");
    // Eight characters of prefix, then digits only. The deletion step recognises the app's own
    // workouts by this prefix, so with a new one it would no longer find those already posted.
    const std::string key = leg["reference_key"];
    ASSERT_EQ(key.rfind("Kalvora_", 0), 0u);
    EXPECT_EQ(key.substr(8).find_first_not_of("0123456789"), std::string::npos);
    // Calories go out in joules: 100 * 4184 = 418400. Comparing the whole object also shows that a
    // move without distance or heart rate sends no such totals.
    EXPECT_EQ(leg["aggregates"], (json{{"elapsed_time_total", 1800},
                                       {"active_time_total", 1800},
                                       {"metabolic_energy_total", 418400}}));
    const std::string notes = leg["notes"];
    EXPECT_EQ(notes.rfind("Felt strong \n\n", 0), 0u);
    EXPECT_GT(notes.size(), std::string("Felt strong \n\n").size());
    EXPECT_FALSE(leg.contains("time_series"));
    EXPECT_FALSE(leg.contains("has_time_series"));

    const json& running = posted.at(exercise(31)->getName());
    EXPECT_EQ(running["start_datetime"], "2020-03-01T17:00:00+01:00");
    EXPECT_EQ(running["activity_type"], "/v7.1/activity_type/100/");
    // 5 in unit 1 becomes 5000; for the swim, 1000 in unit 7 becomes 1000 * 0.9144 = 914.4.
    EXPECT_EQ(running["aggregates"]["distance_total"], 5000);
    EXPECT_FALSE(running["aggregates"].contains("metabolic_energy_total"));
    EXPECT_EQ(running["aggregates"]["heartrate_max"], 170);
    EXPECT_EQ(running["aggregates"]["heartrate_avg"], 150);
    // Each sample is the seconds since the move's start and the rate: 17:00:10 gives 10, 17:10
    // gives 600. value() with a null default turns a missing key into a failed comparison, whereas
    // operator[] on a const json requires the key to exist.
    EXPECT_EQ(running.value("time_series", json()), (json{{"heartrate", {{10, 140}, {600, 160}}}}));
    EXPECT_EQ(running.value("has_time_series", json()), "true");
    EXPECT_DOUBLE_EQ(posted.at(exercise(39)->getName())["aggregates"]["distance_total"], 914.4);
    EXPECT_TRUE(posted.count(exercise(343)->getName()));
    EXPECT_FALSE(posted.count(exercise(35)->getName()));

    // The list asked for one day more on each side, of this user.
    const auto requests = ua.peer().requests();
    const auto list = *std::find_if(requests.begin(), requests.end(), [](const PeerRequest& r) {
        return r.method == "GET" && r.path == "/v7.1/workout/";
    });
    EXPECT_EQ(list.path, "/v7.1/workout/");
    EXPECT_EQ(list.query.at("user"), "31337");
    // In UTC the period runs from 29 February 23:00 to 1 March 23:00; a day more on each side
    // gives these two bounds, written without a zone suffix.
    EXPECT_EQ(list.query.at("started_after"), "2020-02-28T23:00:00");
    EXPECT_EQ(list.query.at("started_before"), "2020-03-02T23:00:00");
}

TEST_F(UaTransfer, ExportDeletesItsOwnWorkoutsOfThePeriodOneAtATime) {
    const KVTimeBounds period2016{CalendarScope::local(2016, 3, 1),
                                  CalendarScope::local(2016, 3, 2)};
    struct Stored {
        const char* start;
        const char* key;
        bool deleted;
    };
    // The period includes min and excludes max. 12:00 at +01:00 is 11:00 UTC and so inside. A null
    // key makes a workout without reference_key, which has to survive.
    const std::vector<Stored> stored = {
        {"2016-02-29T23:00:00Z", "Kalvora_1", true},  // at min
        {"2016-03-01T07:00:00Z", "Kalvora_2", true},  //
        {"2016-03-01T12:00:00+01:00", "Kalvora_3", true},
        {"2016-02-29T22:59:59Z", "Kalvora_4", false},   // before min
        {"2016-03-01T23:00:00Z", "Kalvora_5", false},   // at max
        {"2016-03-01T08:00:00Z", "OtherApp_6", false},  // another application's
        {"2016-03-01T09:00:00Z", nullptr, false},
    };
    for (const auto& s : stored) {
        json workout = {{"start_datetime", s.start}, {"name", s.key ? s.key : "none"}};
        if (s.key) workout["reference_key"] = s.key;
        ua.addWorkout(workout, 100);
    }
    // Seven workouts at two a page cannot arrive in one answer, so the client has to follow next
    // links while it deletes. The page size must be set before the export starts.
    ua.setPageSize(2);
    client->saveWorkoutsForPeriod(period2016);
    // Nothing logged: nothing is posted, the indicator goes, no report.
    ASSERT_TRUE(settle());
    EXPECT_EQ(events, std::vector<std::string>{"hide"});
    // The next pages were followed (deletions between them shift the service's offsets).
    EXPECT_GE(count("GET", "/v7.1/workout/"), 3u);
    EXPECT_EQ(count("DELETE", "/v7.1/workout/"), 3u);
    EXPECT_EQ(count("POST", "/v7.1/workout/"), 0u);
    EXPECT_EQ(ua.peer().maxOpen(), 1);
    std::vector<std::string> left;
    for (const auto& w : ua.workouts()) left.push_back(w["name"]);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Kalvora_4", "Kalvora_5", "OtherApp_6", "none"}));
    EXPECT_FALSE(client->errorIfBusy());
}

TEST_F(UaTransfer, FailedDeletionEndsTheExportBeforeAnyPost) {
    // The logged move gives the export something to post, so zero posts later shows that the
    // failed deletion stopped it. The stored workout starts at 08:00 Berlin time, inside the
    // period, and is due for deletion.
    logSession(day, 1, "", {move(exercise(1), CalendarScope::local(2020, 3, 1, 8), 600)});
    ua.addWorkout({{"start_datetime", "2020-03-01T07:00:00Z"}, {"reference_key", "Kalvora_1"}}, 2);
    ua.peer().route("DELETE", "/v7.1/workout/*", {PeerReply{.status = 404, .body = "gone"}});
    client->saveWorkoutsForPeriod(period);
    ASSERT_TRUE(settle());
    EXPECT_EQ(events, std::vector<std::string>{"saved"});
    ASSERT_TRUE(errors[0]);
    EXPECT_EQ(errors[0]->code, 404);
    EXPECT_EQ(errors[0]->descriptionKey, "uaErOp_DelWorkout");
    // Runs the loop on past the report, so that a post still scheduled then would show in the
    // count.
    ctx.loop().advance(1);
    EXPECT_EQ(count("POST", "/v7.1/workout/"), 0u);
    EXPECT_FALSE(client->errorIfBusy());
}

TEST_F(UaTransfer, FailedPostIsReportedWithWhatGotThrough) {
    logSession(day, 1, "",
               {move(exercise(1), CalendarScope::local(2020, 3, 1, 8), 600),
                move(exercise(2), CalendarScope::local(2020, 3, 1, 8, 20), 600),
                move(exercise(31), CalendarScope::local(2020, 3, 1, 9), 600)});
    const std::string failing = exercise(2)->getName();
    // Only the second move's post fails, picked out by the name in its body; the other two get
    // 201.
    ua.peer().route("POST", "/v7.1/workout/", [failing](const PeerRequest& r) {
        return json::parse(r.body).value("name", "") == failing
                   ? PeerReply{.status = 500, .body = "down"}
                   : PeerReply::json(json::object(), 201);
    });
    client->saveWorkoutsForPeriod(period);
    ASSERT_TRUE(settle());
    EXPECT_EQ(events, std::vector<std::string>{"saved"});
    ASSERT_TRUE(errors[0]);
    EXPECT_EQ(errors[0]->code, 500);
    // The error also tells that something was saved: success is "yes" although the code is 500.
    EXPECT_EQ(errors[0]->success, "yes");
    EXPECT_EQ(errors[0]->descriptionKey, "uaErOp_SaveWorkout");
    // One post for each accepted move and five for the failing one, which is repeated four times
    // after a 500: 1 + 5 + 1 = 7.
    EXPECT_EQ(count("POST", "/v7.1/workout/"), 7u);
    EXPECT_FALSE(client->errorIfBusy());
}

TEST_F(UaTransfer, HostileListsDeleteNothingAndSendNowhere) {
    // By prefix and start time this entry is due for deletion. Its id is the obstacle: placed in a
    // path, "1/../2" would resolve to workout 2.
    const json own = {{"start_datetime", "2020-03-01T07:00:00Z"},
                      {"reference_key", "Kalvora_1"},
                      {"_links", {{"self", {{{"id", "1/../2"}}}}}}};
    struct Case {
        const char* name;
        json reply;
        // A list that cannot be read fails the export before anything is sent.
        const char* event = "hide";
    };
    // Nothing is logged here, so a list that reads but yields nothing to delete ends in "hide".
    // "@other.host/x" matters because, appended to a bare host, it would turn that host into user
    // information and other.host into the target.
    const std::vector<Case> cases = {
        {"no object", json::array({own}), "saved"},
        {"embedded of the wrong kind", {{"total_count", 1}, {"_embedded", json::array({own})}}},
        {"workouts of the wrong kind", {{"total_count", 1}, {"_embedded", {{"workouts", own}}}}},
        {"id that is a path", {{"total_count", 1}, {"_embedded", {{"workouts", {own}}}}}},
        {"next on another host",
         {{"total_count", 0}, {"_links", {{"next", {{{"href", "@other.host/x"}}}}}}}},
        {"next as an address",
         {{"total_count", 0}, {"_links", {{"next", {{{"href", "https://other.host/x"}}}}}}}},
        {"next with a blank",
         {{"total_count", 0}, {"_links", {{"next", {{{"href", "/v7.1/workout/ x"}}}}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ua.peer().route("GET", "/v7.1/workout/", {PeerReply::json(c.reply)});
        // The peer's log runs on across the cases, so each one is measured against the count
        // before it.
        const std::size_t lists = count("GET", "/v7.1/workout/");
        events.clear();
        client->saveWorkoutsForPeriod(period);
        ASSERT_TRUE(settle());
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        // Following "/v7.1/workout/ x" would match this prefix too and raise the difference to
        // two.
        EXPECT_EQ(count("GET", "/v7.1/workout/") - lists, 1u);
        EXPECT_EQ(count("DELETE", "/"), 0u);
        EXPECT_EQ(count("GET", "/x"), 0u);
    }
}

// A page of the list as the peer would send it, with workouts given as they stand.
PeerReply uaPage(std::vector<json> workouts, const std::string& next = {}) {
    // total_count is the size of this page, not of the whole list, so only a next link tells that
    // more follows. An empty next makes the last page.
    json reply = {{"total_count", workouts.size()},
                  {"_embedded", {{"workouts", workouts}}},
                  {"_links", json::object()}};
    if (!next.empty()) reply["_links"]["next"] = {{{"href", next}}};
    return PeerReply::json(reply);
}

// Defaults to id 7 and activity type 16. update() replaces top-level keys whole, so an extra
// "_links" holding only self also drops the activity type.
json uaWorkout(const std::string& start, json extra = json::object()) {
    json workout = {{"start_datetime", start},
                    {"_links", {{"self", {{{"id", 7}}}}, {"activity_type", {{{"id", 16}}}}}}};
    workout.update(extra);
    return workout;
}

TEST_F(UaTransfer, ImportReadsForeignWorkoutsOfThePeriodAsMoves) {
    const json totals = {{"distance_total", 5000.5},
                         {"elapsed_time_total", 1800},
                         {"metabolic_energy_total", 418400},
                         {"heartrate_max", 171},
                         {"heartrate_avg", 150},
                         {"notes", "felt good"}};
    // Two of these five become moves: the morning run and the one exactly at min. The app's own
    // workout, the one exactly at max and the one with an unreadable start are skipped.
    const std::vector<json> first = {
        uaWorkout("2020-03-01T10:00:00+01:00", {{"name", "Morning run"}, {"aggregates", totals}}),
        uaWorkout("2020-03-01T09:00:00+01:00", {{"reference_key", "Kalvora_3"}}),
        uaWorkout("2020-02-29T23:00:00Z", {{"name", "At min"}}),
        uaWorkout("2020-03-01T23:00:00Z", {{"name", "At max"}}),
        uaWorkout("yesterday", {{"name", "Unreadable"}}),
    };
    const std::vector<json> second = {
        // 06:30 in India, kept as 06:30 here.
        uaWorkout("2020-03-01T06:30:00+05:30", {{"start_locale_timezone", "Asia/Kolkata"},
                                                {"name", "Kolkata"},
                                                {"_links", {{"self", {{{"id", "7"}}}}}}}),
        {{"start_datetime", "2020-03-01T08:00:00+01:00"},
         {"aggregates", {{"notes", "only notes"}, {"elapsed_time_total", "60"}}}},
    };
    // The handler holds the pages by reference, so the import has to finish while they are in
    // scope.
    ua.peer().route("GET", "/v7.1/workout/", [&](const PeerRequest& r) {
        return r.query.count("page") ? uaPage(second) : uaPage(first, "/v7.1/workout/?page=2");
    });
    client->getWorkoutsForPeriod(period);
    EXPECT_EQ(client->period().min, period.min);
    ASSERT_TRUE(settle());
    EXPECT_EQ(events, std::vector<std::string>{"workouts"});
    EXPECT_FALSE(errors[0]);
    std::vector<std::string> names;
    for (const auto& m : imported) names.push_back(m->mvPlan->descr);
    // Ordered by start, not by arrival: 00:00, 06:30, 08:00, 10:00, although "Morning run" came
    // first.
    EXPECT_EQ(names, (std::vector<std::string>{"At min", "Kolkata", "", "Morning run"}));

    const auto& morning = *imported[3];
    EXPECT_EQ(morning.tmStart, CalendarScope::local(2020, 3, 1, 10));
    EXPECT_EQ(morning.tmEnd, morning.tmStart + 1800);
    EXPECT_EQ(morning.ttlcal, 100);
    EXPECT_EQ(morning.ttldst, 5000.5);
    EXPECT_EQ(morning.dstunit, 5);
    EXPECT_EQ(morning.hrMax, 171);
    // Name and notes are joined by a newline; the workout without a name further down has its
    // notes alone.
    EXPECT_EQ(morning.descr, "Morning run\nfelt good");
    EXPECT_EQ(morning.num, -1);
    // No exercise is attached at this stage; the service's activity type, 16, is kept as the
    // plan's num.
    EXPECT_FALSE(morning.ex);
    EXPECT_EQ(morning.mvPlan->num, 16);
    EXPECT_EQ(morning.linkForDomain("ua"), "_ua:workout/7");
    // The true instant would be 02:00 in Berlin (01:00 UTC), but the wall-clock time wins. An id
    // sent as the string "7" gives the same link as the number.
    EXPECT_EQ(imported[1]->tmStart, CalendarScope::local(2020, 3, 1, 6, 30));
    EXPECT_EQ(imported[1]->linkForDomain("ua"), "_ua:workout/7");
    // No "_links": id and type -1; totals of the wrong kind read as missing.
    const auto& bare = *imported[2];
    EXPECT_EQ(bare.linkForDomain("ua"), "_ua:workout/-1");
    EXPECT_EQ(bare.mvPlan->num, -1);
    EXPECT_EQ(bare.ttltm, 0);
    EXPECT_EQ(bare.descr, "only notes");
    // A name without "aggregates" stays in the plan only.
    EXPECT_EQ(imported[0]->descr, "");
    // Without an elapsed time the end stays 0 and is not set to the start.
    EXPECT_EQ(imported[0]->tmEnd, 0);
    EXPECT_FALSE(client->errorIfBusy());
}

// What the service answers, merged into the log, is stored as the reckoning of its moves: a
// workout keeps the calories the service gave, one without gets those of its time.
TEST_F(UaTransfer, ImportedSessionsAreStoredAsTheirMovesReckon) {
    for (const auto& [start, joules] : {std::pair{"2020-03-01T10:00:00+01:00", 418400},
                                        std::pair{"2020-03-01T15:00:00+01:00", 0}}) {
        json totals = {{"distance_total", 5000}, {"elapsed_time_total", 1800}};
        // The 15:00 workout carries no energy key at all, not a zero, so its calories have to be
        // reckoned from its time.
        if (joules) totals["metabolic_energy_total"] = joules;
        ua.addWorkout({{"start_datetime", start}, {"name", "Run"}, {"aggregates", totals}}, 100);
    }
    client->getWorkoutsForPeriod(period);
    ASSERT_TRUE(settle());
    ASSERT_EQ(imported.size(), 2u);
    KVImportMerge merge(ctx.model(), "no name", "From UA");
    KVUaActDb acts{KV_BUNDLE_DIR};
    ASSERT_TRUE(merge.uaSave(merge.uaSessions(imported, {}, acts, 1), period));
    // The keys are not the start times 10:00 and 15:00: the day's first session is found at
    // midnight, the second an hour later.
    const double morning = day, afternoon = day + 3600;
    for (const double key : {morning, afternoon}) EXPECT_EQ(calories(key), calories(key, true));
    EXPECT_EQ(calories(morning), (std::vector<double>{100, 100})) << "the service's calories";
    const auto run = calories(afternoon);
    ASSERT_EQ(run.size(), 2u);
    EXPECT_GT(run[1], 0) << "the run's time, valued";
    EXPECT_EQ(run[0], run[1]);
}

TEST_F(UaTransfer, FailedImportHandsOverOnlyTheError) {
    ua.peer().route("GET", "/v7.1/workout/", {PeerReply{.status = 500, .body = "down"}});
    client->getWorkoutsForPeriod(period);
    ASSERT_TRUE(settle());
    // A failed import reports through the same callback as a successful one, with the error set
    // and no moves.
    EXPECT_EQ(events, std::vector<std::string>{"workouts"});
    EXPECT_TRUE(imported.empty());
    ASSERT_TRUE(errors[0]);
    EXPECT_EQ(errors[0]->code, 500);
    EXPECT_EQ(errors[0]->descriptionKey, "uaErOp_ListWorkouts");
    // The first request and four repeats, the same five attempts as for a failing post.
    EXPECT_EQ(count("GET", "/v7.1/workout/"), 5u);
    EXPECT_FALSE(client->errorIfBusy());
}

}  // namespace
}  // namespace kvtest
