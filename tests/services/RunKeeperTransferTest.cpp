/*
 * Tests how workouts travel between the user's log and the RunKeeper service, in both directions.
 * A local peer plays the service, and a client signed in with a stored token sends to it and reads
 * from it through a test loop; delegate callbacks record the outcome in vectors, which the tests
 * inspect after waiting for the loop to settle. Tests of single activity bodies and notes call the
 * export functions directly and need no request. Export is checked by the requests the peer
 * received, import by the sessions delivered. Tests that start several transfers clear the
 * recorded events in between, since the callbacks only append.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/context/KVServiceSettings.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVTimeBounds.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/services/KVImportMerge.h"
#include "Classes/services/KVRkWorkoutExport.h"
#include "Classes/services/KVRunKeeper.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/foundation/Settings.h"
#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpRequest.h"
#include "tests/entities/CalendarScope.h"
#include "tests/support/ServiceLogFixture.h"
#include "tests/support/screens/TestScreenContext.h"
#include "tests/support/web/RunKeeperPeer.h"

namespace kvtest {
namespace {

using nlohmann::json;

// Export and import against the peer, signed in with a stored token, over a real user file in
// Berlin's zone.
class RkTransfer : public ServiceLogFixture {
  protected:
    // The peer and the HTTP client are members, so they exist before this body runs and the peer's
    // addresses can go into the settings. The settings are replaced before the client is built, so
    // it never meets those of another test.
    RkTransfer() {
        fnd::Settings::shared().replace({{"runKeeperClientID", "rk-id"},
                                         {"runKeeperClientSecret", "rk-secret"},
                                         {"runKeeperWebUrl", rk.webUrl()},
                                         {"runKeeperApiUrl", rk.apiUrl()},
                                         {"vendorWebUrl", "https://vendor.example"}});
        // The token a sign-in stored.
        auto grant =
            std::make_shared<net::HttpRequest>(net::HttpMethod::Post, rk.webUrl() + "/apps/token");
        // The form repeats the id and secret given to the peer and to the settings. All three must
        // agree if one of them is changed.
        for (const auto& [name, value] :
             std::vector<std::pair<std::string, std::string>>{{"grant_type", "authorization_code"},
                                                              {"code", "c"},
                                                              {"client_id", "rk-id"},
                                                              {"client_secret", "rk-secret"}})
            grant->addFormField(name, value);
        // The local variable hides the inherited method of the same name, so the call has to be
        // qualified with the base class.
        ServiceLogFixture::grant(http, grant);
        client = std::make_unique<KVRunKeeper>(
            http, ctx.loop(), KVServiceSettings(KVServiceSettings::Feature::RunKeeper),
            rk.accessToken(), "KV2rkrk-id://oauth2", KVRunKeeper::Presenter{});
        // Each callback appends a short event name, and the failing ones also append the error.
        // Import success adds an event but no error, so after several transfers the two vectors
        // need not line up index by index.
        client->delegate = {
            .rkConnectionFailed =
                [this](const KVServiceError& e) {
                    events.push_back("failed");
                    errors.push_back(e);
                },
            .rkGotWorkouts =
                [this](const std::vector<std::shared_ptr<ELDay>>& sessions, const KVTimeBounds&) {
                    // Replaces the earlier result instead of adding to it, so a test sees the
                    // sessions of the latest successful import only.
                    imported = sessions;
                    events.push_back("workouts");
                },
            .rkSavedWorkoutsOK =
                [this](bool ok, const std::optional<KVServiceError>& e) {
                    events.push_back(ok ? "saved" : "notSaved");
                    // Appended even when there is no error, so a clean save leaves one empty
                    // optional. That is why tests can look at the first entry after a save without
                    // checking the size.
                    errors.push_back(e);
                },
            .rkImportFailed =
                [this](const KVServiceError& e) {
                    events.push_back("importFailed");
                    errors.push_back(e);
                }};
        // The lambdas read the fixture's members when they are called, so a test may set the heart
        // rate samples or the exercise map after construction. The heart rate source ignores the
        // times it is asked for and returns every sample; leaving out those outside a move is thus
        // up to the export.
        client->log = {.kv = [this] { return ctx.kv(); },
                       .deviceUid = [this] { return ctx.prefs.deviceUid; },
                       .hrLoadFromTime = [this](fnd::AbsTime, fnd::AbsTime) { return hrSamples; },
                       .rkExMap = [this] { return exMap; }};
    }
    // The client is destroyed while the settings, the loop and the HTTP client still exist; only
    // then are the settings emptied for the next test.
    ~RkTransfer() override {
        client.reset();
        fnd::Settings::shared().replace({});
    }

    // Passes the list the callbacks fill to the base fixture. A test that waits for a second
    // outcome clears the list first.
    bool settle() { return ServiceLogFixture::settle(events); }
    // Counts what the peer received, not what it accepted, so a post answered with an error
    // appears once for each attempt. The path must match exactly.
    std::vector<json> posted(const std::string& kind) {
        std::vector<json> bodies;
        for (const auto& r : rk.peer().requests())
            if (r.method == "POST" && r.path == kind) bodies.push_back(json::parse(r.body));
        return bodies;
    }
    // Requests of the API, not of the sign-in.
    std::size_t count(const char* method) {
        // Kept in a local so that both iterators come from the same container.
        const auto all = rk.peer().requests();
        return std::count_if(all.begin(), all.end(), [&](const PeerRequest& r) {
            // Searching backwards from position 0 can only match at the start, which makes this a
            // prefix test. Any other result, including no match, means the request belongs to the
            // API.
            return r.method == method && r.path.rfind("/apps/", 0) != 0;
        });
    }
    // Builds a move whose end and total time both follow from start and seconds, so the two cannot
    // disagree. Each pair is a weight and its repetitions.
    std::shared_ptr<WMove> move(const std::shared_ptr<Exercise>& ex, double start, double seconds,
                                std::vector<std::pair<double, double>> sets = {}) {
        auto m = std::make_shared<WMove>(0, 0, ex);
        m->tmStart = start;
        m->tmEnd = start + seconds;
        m->ttltm = seconds;
        // Without pairs the optional stays empty instead of holding an empty list. The export
        // tests rely on such a strength move sending nothing.
        if (!sets.empty()) m->sets.emplace();
        for (const auto& [weight, reps] : sets) {
            auto set = std::make_shared<WSet>();
            set->weight = weight;
            set->reps = reps;
            m->sets->push_back(set);
        }
        return m;
    }
    // A strength activity as the service keeps it.
    std::string addStrength(const std::string& start, const std::string& source, json exercises) {
        // The start is the wall clock time as text, and the offset of 1 hour is Berlin's in
        // winter. Both together give the moment: 08:00 with offset 1 is 07:00 UTC.
        return rk.addActivity(RunKeeperPeer::kStrength, {{"start_time", start},
                                                         {"utc_offset", 1},
                                                         {"source", source},
                                                         {"exercises", std::move(exercises)}});
    }
    std::string addCardio(json activity) {
        // Filled in only when absent, so a test can place an activity in another zone by giving
        // its own offset.
        if (!activity.contains("utc_offset")) activity["utc_offset"] = 1;
        return rk.addActivity(RunKeeperPeer::kFitness, std::move(activity));
    }
    // Starts an import and waits for its outcome. After a failed import it returns whatever the
    // last successful one delivered, so a test of failures has to clear that list first. A
    // non-fatal check is used because the fatal ones need a function returning void.
    std::vector<std::shared_ptr<ELDay>> importPeriod(const KVTimeBounds& period) {
        client->getWorkoutsForPeriod(period);
        EXPECT_TRUE(settle());
        return imported;
    }

    // The order of these members matters: the peer and the HTTP client come before the client that
    // is built from them, and are destroyed after it.
    RunKeeperPeer rk{"rk-id", "rk-secret"};
    net::HttpClient http{ctx.loop()};
    std::unique_ptr<KVRunKeeper> client;
    std::vector<std::string> events;
    std::vector<std::optional<KVServiceError>> errors;
    std::vector<std::shared_ptr<ELDay>> imported;
    std::vector<HrValue> hrSamples;
    std::string exMap;
    // Midnight in Berlin. The clocks do not change on 1 March 2020, so adding 86400 seconds
    // reaches the next midnight exactly. The lower end belongs to the period and the upper end
    // does not, as the deletion and import tests show.
    const double day = CalendarScope::local(2020, 3, 1);
    const KVTimeBounds period{day, day + 86400};
};

TEST_F(RkTransfer, CardioNotesLeaveOutWhatTheBodyCarries) {
    // Distance, time, calories and average heart rate logged; only miles stay in the text.
    for (const int unit : {0, 1, 5, 7}) {
        SCOPED_TRACE(unit);
        WMove m(0, 1, exercise(31));
        m.dstunit = unit;
        m.ttldst = 5;
        m.ttltm = 1800;
        m.ttlcal = 300;
        m.hrAvg = 140;
        m.actLogVals = 16 | 32 | 128 | 256;
        // Without a description the text is empty for every unit but 0, which is miles. The body
        // gives the distance in metres, so the figure the user typed in miles is kept as text.
        EXPECT_EQ(KVRkWorkoutExport::cardioNotes(m).empty(), unit != 0);
        m.descr = "Windy";
        // A description is appended after a bullet if something precedes it, and stands alone
        // otherwise.
        EXPECT_EQ(KVRkWorkoutExport::cardioNotes(m), unit == 0 ? "5 mi \u2022 Windy" : "Windy");
    }
}

TEST_F(RkTransfer, SessionNotesNameTheSessionAndItsStrengthTime) {
    struct Case {
        const char* title;
        const char* subtitle;
        const char* routine;
        int strengthSeconds;
        const char* descr;
        std::string notes;
    };
    const auto t = [](const char* key) { return fnd::localized(key); };
    // The first case has a title, a subtitle and a routine, and the routine is not mentioned; the
    // second has neither title nor subtitle, gets the placeholder title and names the routine. The
    // third shows that empty parts and a strength time of zero leave no label behind.
    const std::vector<Case> cases = {
        {"Leg day", "Heavy", "Push", 3000, "Good",
         "\u2022 " + t("Title") + ": Leg day \u2022 " + t("Subtitle") + ": Heavy \u2022 " +
             t("wkDur") + ": " + WsUtils::strHMSOfSeconds(3000, false, true, false) +
             " \u2022 Good"},
        {"", "", "Push", 0, "",
         "\u2022 " + t("Title") + ": " + t("noname") + " \u2022 " + t("Routine") + ": Push"},
        {"Push", "", "", 0, "", "\u2022 " + t("Title") + ": Push"},
    };
    for (const auto& c : cases) {
        ELDay session;
        session.title = c.title;
        session.subtitle = c.subtitle;
        session.descr = c.descr;
        // The strength time in the notes is the session's total less its cardio time. In the first
        // case that is 3600 - 600 = 3000 seconds; in the others 600 - 600 = 0, so no duration is
        // written.
        session.ttltm = 600 + c.strengthSeconds;
        session.cartm = 600;
        session.ttlcal = 500;
        const auto body =
            KVRkWorkoutExport::strengthActivity(session, c.routine, 300.5, json::array());
        EXPECT_EQ(body["notes"], c.notes);
        // The cardio calories are subtracted and the rest is cut to a whole number: 500 - 300.5 =
        // 199.5 becomes 199.
        EXPECT_EQ(body["total_calories"], 199);
    }
}

// Seven moves go in and four posts come out. The run, the boxing and the walk are posted one by
// one, the two strength moves with sets share one activity, and the move imported from this
// service and the strength move without sets are left out.
TEST_F(RkTransfer, ExportPostsEachCardioMoveAndOneStrengthActivityPerSession) {
    auto run = move(exercise(31), CalendarScope::local(2020, 3, 1, 7), 1800);
    run->ttldst = 5;
    run->dstunit = 0;
    run->hrAvg = 150;
    run->ttlcal = 300;
    auto boxing = move(exercise(383), CalendarScope::local(2020, 3, 1, 7, 30), 600);
    boxing->ttldst = 5;
    boxing->dstunit = 1;
    boxing->descr = "Sparring";
    auto fromUa = move(exercise(35), CalendarScope::local(2020, 3, 1, 7, 40), 300);
    // A link to another service does not hold a move back; this one is posted as the walk.
    fromUa->setLink("workout/9", "ua");
    // This move came from RunKeeper itself, so posting it would create a second copy there. Its
    // absence is what makes the cardio count 3 and not 4.
    auto fromRk = move(exercise(343), CalendarScope::local(2020, 3, 1, 7, 45), 300);
    fromRk->setLink("fitnessActivities/4", "rk");
    auto kg = move(exercise(1), CalendarScope::local(2020, 3, 1, 8), 600, {{60, 8}, {70, 6}});
    kg->wgtunit = 1;
    // No weight unit is set, and the default is pounds, so 100 has to arrive converted as
    // 45.359237 kg.
    auto lb = move(exercise(1), CalendarScope::local(2020, 3, 1, 8, 10), 600, {{100, 10}});
    auto empty = move(exercise(1), CalendarScope::local(2020, 3, 1, 8, 20), 600);
    logSession(day, 1, "Mixed", {run, boxing, fromUa, fromRk, kg, lb, empty}, 500);
    // Both samples are offered for every move. The one at 07:00:10 falls into the run and is sent
    // as second 10 of it; the one at 09:00 lies outside all the cardio moves and must not appear.
    hrSamples = {HrValue(CalendarScope::local(2020, 3, 1, 7, 0, 10), 140),
                 HrValue(CalendarScope::local(2020, 3, 1, 9), 99)};

    client->saveWorkoutsForPeriod(period);
    ASSERT_TRUE(settle());
    EXPECT_EQ(events, std::vector<std::string>{"saved"});
    EXPECT_FALSE(errors[0]);
    auto cardio = posted(RunKeeperPeer::kFitness);
    ASSERT_EQ(cardio.size(), 3u);
    // Sorted so that the checks do not depend on the order of posting. Comparing the start times
    // as text works here because they share one date and have two-digit hours.
    std::sort(cardio.begin(), cardio.end(),
              [](const json& a, const json& b) { return a["start_time"] < b["start_time"]; });
    const json& running = cardio[0];
    EXPECT_EQ(running["type"], "Running");
    EXPECT_FALSE(running.contains("secondary_type"));
    EXPECT_EQ(running["equipment"], "None");
    EXPECT_EQ(running["start_time"], "Sun, 1 Mar 2020 07:00:00");
    EXPECT_EQ(running["utc_offset"], 1);
    // Five miles at 1609.343989 metres each. The factor is slightly below the exact 1609.344,
    // hence 8046.719945 and not 8046.72.
    EXPECT_NEAR(running["total_distance"].get<double>(), 8046.719945, 1e-6);
    EXPECT_EQ(running["duration"], 1800);
    EXPECT_EQ(running["average_heart_rate"], 150);
    EXPECT_EQ(running["total_calories"], 300);
    EXPECT_EQ(running["heart_rate"], (json{{{"timestamp", 10}, {"heart_rate", 140}}}));
    EXPECT_EQ(cardio[1]["type"], "Boxing / MMA");
    EXPECT_EQ(cardio[1]["total_distance"], 5000);
    // Values that were not logged are left out of the body; a zero would read as a measurement.
    EXPECT_FALSE(cardio[1].contains("average_heart_rate"));
    EXPECT_FALSE(cardio[1].contains("total_calories"));
    EXPECT_FALSE(cardio[1].contains("heart_rate"));
    const std::string boxingNotes = cardio[1].value("notes", "");
    // Only the last eight characters are compared, the length of the description, because other
    // text may come before it.
    EXPECT_EQ(boxingNotes.substr(boxingNotes.size() - 8), "Sparring");
    EXPECT_EQ(cardio[2]["type"], "Walking");

    const auto strength = posted(RunKeeperPeer::kStrength);
    ASSERT_EQ(strength.size(), 1u);
    const json& session = strength[0];
    // The strength activity starts with the session, at the 07:00 of the run, although the first
    // weights were lifted at 08:00.
    EXPECT_EQ(session["start_time"], "Sun, 1 Mar 2020 07:00:00");
    // The session's calories less its cardio activities'.
    EXPECT_EQ(session["total_calories"], 200);
    EXPECT_EQ(session["notes"].get<std::string>().rfind("\u2022 Title: Mixed", 0), 0u);
    ASSERT_EQ(session["exercises"].size(), 2u);
    const json& inKg = session["exercises"][0];
    // An exercise the service has no type for is sent as Other, with its own name in the secondary
    // type. The import reads the same pair back.
    EXPECT_EQ(inKg["primary_type"], "Other");
    EXPECT_EQ(inKg["secondary_type"], exercise(1)->name);
    EXPECT_EQ(inKg["sets"][0]["weight"], 60);
    EXPECT_EQ(inKg["sets"][0]["repetitions"], 8);
    const json& inLb = session["exercises"][1];
    EXPECT_NEAR(inLb["sets"][0]["weight"].get<double>(), 45.359237, 1e-9);
    EXPECT_EQ(inLb["sets"][0]["repetitions"], 10);
    // Kilograms are in the set's members already; pounds stay in its text.
    const std::string kgNotes = inKg["sets"][0]["notes"];
    const std::string lbNotes = inLb["sets"][0]["notes"];
    EXPECT_EQ(kgNotes.find("<br>"), std::string::npos);
    EXPECT_NE(lbNotes.find("<br>"), std::string::npos);
    EXPECT_NE(lbNotes.find("100"), std::string::npos);
}

TEST_F(RkTransfer, CardioBodyFollowsTheExerciseAndItsUnits) {
    struct Case {
        int exercise;
        double distance;
        int unit;
        const char* type;
        std::optional<double> metres;
    };
    // The units are 0 for miles, 1 for kilometres, 5 for metres and 7 for yards, so 1000 yards
    // give 914.4 m. A distance of 0 is left out of the body, and exercise 1, which has no type of
    // its own, becomes Other even as a cardio move.
    const std::vector<Case> cases = {
        {31, 5, 0, "Running", 8046.719945},  {383, 5, 1, "Boxing / MMA", 5000},
        {39, 1000, 7, "Swimming", 914.4},    {39, 800, 5, "Swimming", 800},
        {31, 0, 1, "Running", std::nullopt}, {1, 2, 1, "Other", 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exercise);
        WMove m(0, 1, exercise(c.exercise));
        m.ttldst = c.distance;
        m.dstunit = c.unit;
        // A summer date, so that the offset must come from the date of the move: Berlin is at 2
        // hours in July and at 1 in March.
        m.tmStart = CalendarScope::local(2020, 7, 1, 9, 30);
        m.ttltm = 0;
        const auto body = KVRkWorkoutExport::cardioActivity(ELDay(), m);
        EXPECT_EQ(body["type"], c.type);
        EXPECT_EQ(body["utc_offset"], 2);
        // Unlike the distance, a duration of zero is still sent.
        EXPECT_EQ(body["duration"], 0);
        EXPECT_EQ(body.contains("secondary_type"), std::string(c.type) == "Other");
        if (std::string(c.type) == "Other") EXPECT_EQ(body["secondary_type"], exercise(1)->name);
        // Fatal on purpose: reading a missing key from a constant JSON object is undefined, so the
        // test must stop before the next check.
        ASSERT_EQ(body.contains("total_distance"), c.metres.has_value());
        if (c.metres) EXPECT_NEAR(body["total_distance"].get<double>(), *c.metres, 1e-6);
    }
}

TEST_F(RkTransfer, CardioBodyCarriesTheTrackOfTheMove) {
    ELDay session;
    session.gpsData = std::make_shared<GpsCombo>();
    const double start = CalendarScope::local(2020, 3, 1, 7);
    // The first point lies 5 seconds before the move starts and is dropped. The second, 20 seconds
    // in and before the end at 60, is kept, and its time is sent relative to the start.
    session.gpsData->addLocations(
        {KVLocation(start - 5, 52.0, 13.0, 30), KVLocation(start + 20, 52.1, 13.1, 35)});
    WMove m(0, 1, exercise(31));
    m.tmStart = start;
    m.tmEnd = start + 60;
    const auto body = KVRkWorkoutExport::cardioActivity(session, m);
    EXPECT_EQ(body["path"], (json{{{"timestamp", 20},
                                   {"latitude", 52.1},
                                   {"longitude", 13.1},
                                   {"altitude", 35},
                                   {"type", "gps"}}}));
}

TEST_F(RkTransfer, SetNotesEscapeTheUsersText) {
    WMove m(0, 1, exercise(1));
    // In kilograms, so the weight adds no text and the notes hold only the picture, the colour
    // mark and the user's note.
    m.wgtunit = 1;
    m.sets.emplace();
    auto set = std::make_shared<WSet>();
    set->weight = 50;
    set->reps = 5;
    // The set type picks the picture by its number, so type 2 leads to SPicWSet2.png. The colour 1
    // becomes the red square.
    set->settype = 2;
    set->color = 1;
    // Holds the three characters that would otherwise be read as markup. The ampersand must be
    // escaped before the angle brackets, or the ampersands of their own escapes would be escaped
    // again.
    set->note = "<3 reps & more>";
    m.sets->push_back(set);
    // A set with nothing filled in still gets a note: an empty box in place of the mark, followed
    // by the same spacing paragraph.
    auto plain = std::make_shared<WSet>();
    m.sets->push_back(plain);
    const auto entry = KVRkWorkoutExport::strengthEntry(m, "https://vendor.example");
    EXPECT_EQ(entry["sets"][0]["notes"],
              "<img src=\"https://vendor.example/img/SPicWSet2.png\"> "
              "<font color=red>\u25A0</font> <b>&lt;3 reps &amp; more&gt;</b>"
              "<p style=\"font-size:5px;\">&nbsp;</p>");
    EXPECT_EQ(entry["sets"][1]["notes"], "\u2610<p style=\"font-size:5px;\">&nbsp;</p>");
    // Without the vendor's address the picture is left out.
    const std::string bare = KVRkWorkoutExport::strengthEntry(m, "")["sets"][0]["notes"];
    EXPECT_EQ(bare.find("<img"), std::string::npos);
}

TEST_F(RkTransfer, MuscleGroupsComeFromTheBodyMap) {
    // Builds an exercise with just the given muscle links and returns its export entry. It works
    // on a copy, because clearing the links of the library's own exercise would change it for
    // other users of the model. Each tuple holds the muscle's id, the level and the target flag.
    auto withLinks = [&](std::vector<std::tuple<int, int, int>> links) {
        auto ex = std::make_shared<Exercise>(*exercise(1));
        ex->muscles.clear();
        for (const auto& [id, lvl, opt] : links)
            ex->muscles.push_back(
                std::make_shared<ExMs>(ctx.model().muscles().muscleByIdn(id), lvl, opt));
        WMove m(0, 1, ex);
        return KVRkWorkoutExport::strengthEntry(m, "");
    };
    struct Case {
        std::vector<std::tuple<int, int, int>> links;
        const char* primary;
        const char* secondary;
    };
    // Muscle 17 counts as Chest, 34 as Arms and 20 as Legs, while 15 and 30 are both Shoulders. In
    // the second case 34 comes later in the list but has the target flag, so Arms is primary and
    // Chest secondary. Without links the primary group is still filled, with Arms.
    const std::vector<Case> cases = {
        {{}, "Arms", nullptr},
        {{{17, 0, 0}, {34, 0, 1}}, "Arms", "Chest"},   // the target link first
        {{{17, 0, 0}, {20, 1, 0}}, "Chest", nullptr},  // only level 0 counts
        {{{17, 0, 0}, {20, 0, 0}}, "Chest", "Legs"},
        {{{15, 0, 1}, {30, 0, 1}}, "Shoulders", nullptr},  // same group
    };
    for (const auto& c : cases) {
        const auto entry = withLinks(c.links);
        EXPECT_EQ(entry["primary_muscle_group"], c.primary);
        EXPECT_EQ(entry.contains("secondary_muscle_group"), c.secondary != nullptr);
        if (c.secondary) EXPECT_EQ(entry["secondary_muscle_group"], c.secondary);
    }
}

TEST_F(RkTransfer, ExportDeletesItsOwnActivitiesOfThePeriodFirst) {
    // The flag says whether the export must delete the activity. It has to be the app's own by its
    // source, where a name followed by a number also counts, and to start within the period:
    // midnight on 1 March is in, midnight on 2 March is out.
    const std::vector<std::tuple<std::string, std::string, bool>> cardio = {
        {"Sun, 1 Mar 2020 00:00:00", "Kalvora", true},    // at min
        {"Sun, 1 Mar 2020 12:00:00", "Kalvora 2", true},  //
        {"Mon, 2 Mar 2020 00:00:00", "Kalvora", false},   // at max
        {"Sun, 1 Mar 2020 12:00:00", "Other app", false},
    };
    // One activity per page, so the export has to follow the links to the next page to find
    // everything it must delete.
    rk.setPageSize(1);
    for (const auto& [start, source, deleted] : cardio)
        addCardio({{"start_time", start}, {"source", source}, {"type", "Running"}});
    addStrength("Sun, 1 Mar 2020 10:00:00", "Kalvora", json::array({{{"sets", json::array()}}}));
    addStrength("Sun, 1 Mar 2020 11:00:00", "Watch", json::array({{{"sets", json::array()}}}));
    logSession(day, 1, "Stretch", {move(exercise(1), CalendarScope::local(2020, 3, 1, 9), 60)});

    client->saveWorkoutsForPeriod(period);
    ASSERT_TRUE(settle());
    // Weights without sets send nothing: done, no error.
    EXPECT_EQ(events, std::vector<std::string>{"saved"});
    EXPECT_FALSE(errors[0]);
    // Two cardio activities and one strength activity.
    EXPECT_EQ(count("DELETE"), 3u);
    EXPECT_EQ(count("POST"), 0u);
    // The requests go out one after another; the peer never has two open at once.
    EXPECT_EQ(rk.peer().maxOpen(), 1);
    std::vector<std::string> left;
    for (const auto& a : rk.activities(RunKeeperPeer::kFitness)) left.push_back(a["source"]);
    for (const auto& a : rk.activities(RunKeeperPeer::kStrength)) left.push_back(a["source"]);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Kalvora", "Other app", "Watch"}));
    // The period's query, a day wider on each side, on every page.
    for (const auto& r : rk.peer().requests())
        if (r.method == "GET" && r.path.rfind(RunKeeperPeer::kFitness, 0) == 0 &&
            r.path.find("/page/") != std::string::npos) {
            // The query takes whole dates, so it is widened to 29 February and 3 March and the
            // exact times are checked afterwards. That is why the activity at midnight on 2 March
            // is listed but not deleted.
            EXPECT_EQ(r.query.at("noEarlierThan"), "2020-02-29");
            EXPECT_EQ(r.query.at("noLaterThan"), "2020-03-03");
        }
}

TEST_F(RkTransfer, FailedDeletionPostsNothing) {
    const auto uri = addCardio({{"start_time", "Sun, 1 Mar 2020 12:00:00"}, {"source", "Kalvora"}});
    // The deletion is answered with 404, which counts as a failure here. Posting after it could
    // leave the period in the service twice, so the export stops.
    rk.peer().route("DELETE", uri, std::vector<PeerReply>{PeerReply{.status = 404}});
    logSession(day, 1, "Run", {move(exercise(31), CalendarScope::local(2020, 3, 1, 9), 60)});
    client->saveWorkoutsForPeriod(period);
    ASSERT_TRUE(settle());
    EXPECT_EQ(events, std::vector<std::string>{"notSaved"});
    ASSERT_TRUE(errors[0]);
    EXPECT_EQ(errors[0]->code, 404);
    EXPECT_EQ(count("POST"), 0u);
}

TEST_F(RkTransfer, OneFailingPostIsReportedWithTheOthersSaved) {
    rk.peer().route("POST", RunKeeperPeer::kStrength,
                    std::vector<PeerReply>{PeerReply{.status = 500, .body = "down"}});
    logSession(day, 1, "Both",
               {move(exercise(31), CalendarScope::local(2020, 3, 1, 9), 60),
                move(exercise(1), CalendarScope::local(2020, 3, 1, 10), 60, {{20, 5}})});
    client->saveWorkoutsForPeriod(period);
    ASSERT_TRUE(settle());
    // The save counts as done although one post failed; the error comes along with it. Callers
    // have to look at both.
    EXPECT_EQ(events, std::vector<std::string>{"saved"});
    ASSERT_TRUE(errors[0]);
    EXPECT_EQ(errors[0]->code, 500);
    // The strength activity is tried five times in all before it is given up. The run is stored
    // once and is not sent again because of it.
    EXPECT_EQ(posted(RunKeeperPeer::kStrength).size(), 5u);
    EXPECT_EQ(rk.activities(RunKeeperPeer::kFitness).size(), 1u);
}

TEST_F(RkTransfer, ImportJoinsCardioToTheStrengthSessionNearIt) {
    // Maps the service's type Barre to exercise 34. The escape takes exactly four hex digits, so
    // the string is the name, the separator character and then the digits 34.
    exMap = "Barre\u25C734";
    // The second exercise has no sets and is dropped, which leaves one strength move in the
    // session.
    addStrength("Sun, 1 Mar 2020 08:00:00", "Watch",
                json::array({{{"primary_type", "Other"},
                              {"secondary_type", "BENCH press"},
                              {"primary_muscle_group", "Chest"},
                              {"secondary_muscle_group", "Arms"},
                              {"notes", "heavy"},
                              {"sets", json::array({{{"weight", 100}, {"repetitions", 5.7}}})}},
                             {{"type", "Curl"}, {"sets", json::array()}}}));
    // This activity at 18:00 and the run at 19:00 carry the app's own source. Import skips them,
    // since the log already holds what the app exported.
    addStrength("Sun, 1 Mar 2020 18:00:00", "Kalvora", json::array({{{"sets", {{}}}}}));
    addCardio({{"start_time", "Sun, 1 Mar 2020 07:30:00"},
               {"type", "Running"},
               {"total_distance", 5000},
               {"duration", 1200},
               {"average_heart_rate", 151.9},
               {"total_calories", 250.7},
               {"heart_rate",
                json::array({{{"timestamp", 0}, {"heart_rate", 120}}, {{"timestamp", 60}}})},
               {"path", json::array({{{"timestamp", 5}, {"latitude", 52}, {"longitude", 13}}})},
               {"activity", rk.webUrl() + "/user/x/activity/7"},
               {"notes", "easy"}});
    addCardio({{"start_time", "Sun, 1 Mar 2020 09:30:00"}, {"type", "Barre"}, {"source", "Web"}});
    addCardio({{"start_time", "Sun, 1 Mar 2020 09:45:00"},
               {"type", "Other"},
               {"secondary_type", "Kayak"}});
    addCardio({{"start_time", "Sun, 1 Mar 2020 10:00:00"}, {"type", "Zumba"}});
    addCardio({{"start_time", "Sun, 1 Mar 2020 10:30:00"}, {"type", "Flying"}});
    addCardio({{"start_time", "Sun, 1 Mar 2020 13:00:00"}, {"type", "Zumba"}});
    addCardio({{"start_time", "Sun, 1 Mar 2020 15:00:00"}, {"type", "Running"}});
    addCardio({{"start_time", "Sun, 1 Mar 2020 17:00:00"}, {"type", "Running"}});
    addCardio(
        {{"start_time", "Sun, 1 Mar 2020 19:00:00"}, {"type", "Running"}, {"source", "Kalvora"}});
    // Outside the period: at max, and in another zone before min.
    addCardio({{"start_time", "Mon, 2 Mar 2020 00:00:00"}, {"type", "Running"}});
    // 00:30 at an offset of 2 hours is 22:30 UTC and so 23:30 in Berlin on 29 February, half an
    // hour before the period.
    addCardio({{"start_time", "Sun, 1 Mar 2020 00:30:00"}, {"utc_offset", 2}, {"type", "Running"}});

    const auto sessions = importPeriod(period);
    ASSERT_EQ(events, std::vector<std::string>{"workouts"});
    ASSERT_EQ(sessions.size(), 5u);
    const ELDay& first = *sessions[0];
    EXPECT_EQ(first.tmStart, CalendarScope::local(2020, 3, 1, 7, 30));
    // The strength activity brings no length and is given an hour, 08:00 to 09:00. Joining the run
    // of 07:30 moves the start back by 1800 seconds and leaves the end where it was.
    EXPECT_EQ(first.ttltm, 3600 + 1800);
    EXPECT_EQ(first.tmEnd, CalendarScope::local(2020, 3, 1, 9));
    EXPECT_EQ(first.date, day);
    EXPECT_EQ(first.devuid, 1);
    // The strength moves come first and the joined cardio after them, although the run started
    // earlier.
    ASSERT_EQ(first.moves->size(), 2u);
    const WMove& bench = *(*first.moves)[0];
    EXPECT_EQ(bench.ex->getName(), "BENCH press");
    EXPECT_EQ(bench.descr, "heavy");
    // The service's weights are kilograms and the move is kept in pounds: 100 times 2.20462262.
    // Repetitions are cut, so 5.7 becomes 5.
    EXPECT_NEAR((*bench.sets)[0]->weight, 220.462262, 1e-6);
    EXPECT_EQ((*bench.sets)[0]->reps, 5);
    const auto& benchEx = dynamic_cast<const Exercise&>(*bench.ex);
    ASSERT_EQ(benchEx.muscles.size(), 2u);
    // The groups turn back into the muscles that stand for them in the export, 17 for Chest and 34
    // for Arms, with the target flag on the primary one only.
    EXPECT_EQ(benchEx.muscles[0]->ms->idn, 17);
    EXPECT_EQ(benchEx.muscles[0]->opt, 1);
    EXPECT_EQ(benchEx.muscles[1]->ms->idn, 34);
    EXPECT_EQ(benchEx.muscles[1]->opt, 0);
    const WMove& run = *(*first.moves)[1];
    EXPECT_EQ(run.ex->getIdn(), 31);
    EXPECT_EQ(run.ex->getName(), exercise(31)->name);
    // The link is the activity's address without the site's own part.
    EXPECT_EQ(run.linkForDomain("rk"), "_rk:user/x/activity/7");
    EXPECT_EQ(run.mvPlan->descr, "Running");
    EXPECT_DOUBLE_EQ(run.ttldst, 5.0);
    EXPECT_EQ(run.dstunit, 1);
    EXPECT_EQ(run.hrAvg, 151);
    // The calories of the service are kept as a negative number here, cut from 250.7 to 250.
    EXPECT_EQ(run.caltype, -250);
    EXPECT_EQ(run.descr, "easy");
    // The second sample had no heart rate and is left out.
    ASSERT_EQ(first.hrVals.size(), 1u);
    EXPECT_EQ(first.hrVals[0].tm, run.tmStart);
    ASSERT_TRUE(first.gpsData);
    EXPECT_EQ(first.gpsData->locationsFromTime(0, 0).size(), 1u);

    // 09:30 is more than an hour after the session's start: a new one, and the moves near it.
    const ELDay& second = *sessions[1];
    EXPECT_EQ(second.tmStart, CalendarScope::local(2020, 3, 1, 9, 30));
    EXPECT_EQ(second.title, "From RunKeeper");
    // Sessions of one day are kept apart by keys an hour apart: day, day + 3600 and so on. The key
    // is a number within the day, not the time of the start.
    EXPECT_EQ(second.date, day + 3600);
    // The move at 10:30 is exactly an hour after 09:30 and still joins; the one at 13:00 starts a
    // session of its own.
    ASSERT_EQ(second.moves->size(), 4u);
    EXPECT_EQ((*second.moves)[0]->ex->getIdn(), 34);  // "Barre" by the user's map
    EXPECT_EQ((*second.moves)[1]->ex->getName(), "Kayak");
    EXPECT_EQ((*second.moves)[1]->ex->getIdn(), 0);
    EXPECT_EQ((*second.moves)[2]->ex->getIdn(), 0);  // a type without an id
    EXPECT_EQ((*second.moves)[3]->ex->getIdn(), 0);  // no row
    EXPECT_EQ((*second.moves)[3]->tmEnd, (*second.moves)[3]->tmStart);
    // Numbers stop at 4.
    EXPECT_EQ(sessions[2]->date, day + 2 * 3600);
    EXPECT_EQ(sessions[3]->date, day + 3 * 3600);
    // The fifth session gets the same key as the fourth, because the numbering does not go
    // further.
    EXPECT_EQ(sessions[4]->date, day + 3 * 3600);
}

// What the service answers, merged into the log, is stored as the reckoning of its moves: a run
// keeps the calories the service gave, one without gets those of its time, and the strength
// around them counts for the rest of the session; taken in again, the same.
TEST_F(RkTransfer, ImportedSessionsAreStoredAsTheirMovesReckon) {
    addStrength("Sun, 1 Mar 2020 08:00:00", "Watch",
                json::array({{{"type", "Bench Press"},
                              {"sets", json::array({{{"weight", 60}, {"repetitions", 8}}})}}}));
    addCardio({{"start_time", "Sun, 1 Mar 2020 08:30:00"},
               {"type", "Running"},
               {"total_distance", 5000},
               {"duration", 1800},
               {"total_calories", 250}});
    addCardio({{"start_time", "Sun, 1 Mar 2020 15:00:00"},
               {"type", "Running"},
               {"total_distance", 5000},
               {"duration", 1800}});
    // The keys of the first and second session of the day, not their times.
    const double morning = day, afternoon = day + 3600;
    // The second pass imports the same period over the stored result. The counts below would grow
    // if the merge added sessions or moves instead of replacing them.
    for (const char* pass : {"first import", "the period again"}) {
        SCOPED_TRACE(pass);
        events.clear();
        const auto sessions = importPeriod(period);
        ASSERT_EQ(sessions.size(), 2u);
        KVImportMerge merge(ctx.model(), "no name", "From UA");
        ASSERT_TRUE(merge.rkSave(sessions, period));
        // Both ways of asking for the calories must agree for each session.
        for (const double key : {morning, afternoon}) EXPECT_EQ(calories(key), calories(key, true));
        const auto strength = calories(morning);
        // The session's total comes first, then one value for each move: here the bench press and
        // the run.
        ASSERT_EQ(strength.size(), 3u);
        EXPECT_EQ(strength[2], 250) << "the service's calories";
        EXPECT_GT(strength[0], 250) << "the strength's half hour with the run";
        const auto run = calories(afternoon);
        ASSERT_EQ(run.size(), 2u);
        EXPECT_GT(run[1], 0) << "the run's time, valued";
        EXPECT_EQ(run[0], run[1]);
    }
}

TEST_F(RkTransfer, ImportSkipsValuesNoPersonReachesAndCountsThem) {
    // Created before the import, so that it is listening when the line is written.
    fnd::LogCapture log;
    addCardio({{"start_time", "Sun, 1 Mar 2020 07:30:00"},
               {"type", "Running"},
               {"duration", 1800},
               {"average_heart_rate", 1e9},
               {"total_calories", 5e7},
               {"heart_rate", json::array({{{"timestamp", 0}, {"heart_rate", 120}},
                                           {{"timestamp", 60}, {"heart_rate", -5}},
                                           {{"timestamp", 120}, {"heart_rate", 4000}}})}});
    const auto sessions = importPeriod(period);
    ASSERT_EQ(sessions.size(), 1u);
    const WMove& run = *(*sessions[0]->moves)[0];
    EXPECT_EQ(run.hrAvg, 0);
    EXPECT_EQ(run.ttlcal, 0);
    // The four are the average heart rate, the calories and the samples of -5 and 4000. The
    // plausible sample of 120 is not counted, and the run itself is still imported.
    EXPECT_TRUE(log.contains("RunKeeper: 4 value(s) outside the plausible range skipped"));
}

TEST_F(RkTransfer, ImportMatchesTheLibraryByName) {
    const auto name = exercise(1)->name;
    std::string upper = name;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    addStrength("Sun, 1 Mar 2020 08:00:00", "Watch",
                json::array({{{"primary_type", "Other"},
                              {"secondary_type", upper},
                              {"sets", json::array({{{"repetitions", 5}}})}}}));
    const auto sessions = importPeriod(period);
    ASSERT_EQ(sessions.size(), 1u);
    // The library is searched without regard to case, so the move gets the id of the known
    // exercise, while the name stays as the service wrote it.
    EXPECT_EQ((*sessions[0]->moves)[0]->ex->getIdn(), 1);
    EXPECT_EQ((*sessions[0]->moves)[0]->ex->getName(), upper);
}

// A feed page or an activity that fails, or that answers with what cannot be read, fails the
// whole import: nothing is delivered, so nothing an earlier import brought is taken out.
TEST_F(RkTransfer, AnUnreadableOrFailingAnswerFailsTheImport) {
    // The feed flag chooses which request gets the reply, the list of activities or a single one.
    // The code stays 200 where the request succeeded but its content could not be used.
    struct Case {
        const char* name;
        bool feed;
        PeerReply reply;
        int code;
        const char* reasonKey;
    };
    const std::vector<Case> cases = {
        {"activity refused", false, PeerReply{.status = 403}, 403, "svcErRefused"},
        {"activity revoked", false, PeerReply::json({{"reason", "Invalid token"}}, 401), 401,
         "svcErSignIn"},
        {"activity not JSON", false, PeerReply::garbage(), 200, "svcErUnreadable"},
        {"activity a list", false, PeerReply{.body = "[1, 2]"}, 200, "svcErUnreadable"},
        {"activity without start", false, PeerReply::json({{"type", "Running"}}), 200,
         "svcErUnreadable"},
        {"activity too large", false, PeerReply::huge(KVServiceRequests::kMaxReplyBytes + 1),
         net::HttpFailure::kReplyTooLong, "svcErTooLarge"},
        {"feed not JSON", true, PeerReply::garbage(), 200, "svcErUnreadable"},
        {"feed failing", true, PeerReply::garbage(500), 500, "svcErFault"},
    };
    const auto uri = addCardio({{"start_time", "Sun, 1 Mar 2020 12:00:00"}, {"type", "Running"}});
    // This second activity could be read without trouble. It shows that one failure holds back the
    // others too.
    addCardio({{"start_time", "Sun, 1 Mar 2020 13:00:00"}, {"type", "Running"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rk.peer().route("GET", c.feed ? std::string(RunKeeperPeer::kFitness) : uri, {c.reply});
        events.clear();
        errors.clear();
        imported.clear();
        importPeriod(period);
        EXPECT_EQ(events, std::vector<std::string>{"importFailed"});
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0]->code, c.code);
        EXPECT_EQ(errors[0]->reasonKey, c.reasonKey);
        // What the person reads says what happened, not what the service sent.
        EXPECT_EQ(errors[0]->localizedFailureReason().find("Invalid"), std::string::npos);
        // Runs the loop a little further, so that a late answer would have its chance to deliver
        // something.
        ctx.loop().advance(1);
        EXPECT_TRUE(imported.empty());
        // A failed import must release the client, or the next case would be refused as a second
        // run.
        EXPECT_FALSE(client->errorIfBusy());
    }
}

TEST_F(RkTransfer, HostileFeedsAreReadSafely) {
    // A page whose next names another host, items without a usable uri, and a page that
    // points back at itself.
    int pages = 0;
    // Serves both pages of the feed. The first leads to the second, and the second names another
    // host, which is not followed, so the count ends at 2.
    rk.peer().route("GET", RunKeeperPeer::kFitness, [&](const PeerRequest& r) {
        ++pages;
        if (r.query.count("page"))
            return PeerReply::json({{"items", json::array()}, {"next", "@other.host/x"}});
        // None of the four items can be used: a uri on another host, a start that is no date, a
        // missing uri, and a plain string in place of an object. They are passed over without
        // failing the import.
        return PeerReply::json(
            {{"items",
              json::array({{{"start_time", "Sun, 1 Mar 2020 12:00:00"}, {"uri", "@other.host/x"}},
                           {{"start_time", "no date"}, {"uri", "/fitnessActivities/1"}},
                           {{"start_time", "Sun, 1 Mar 2020 12:00:00"}},
                           "text"})},
             {"next", std::string(RunKeeperPeer::kFitness) + "?page=2&noEarlierThan=x"}});
    });
    // The items are not a list and the next page is the page itself. The import has to notice the
    // repetition, or it would never end.
    rk.peer().route("GET", RunKeeperPeer::kStrength, [](const PeerRequest&) {
        return PeerReply::json({{"items", "none"}, {"next", RunKeeperPeer::kStrength}});
    });
    const auto sessions = importPeriod(period);
    EXPECT_EQ(events, std::vector<std::string>{"workouts"});
    EXPECT_TRUE(sessions.empty());
    EXPECT_EQ(pages, 2);
    for (const auto& r : rk.peer().requests()) {
        EXPECT_EQ(r.path.find("other.host"), std::string::npos);
        if (r.path == RunKeeperPeer::kFitness && r.query.count("page")) {
            EXPECT_EQ(r.query.at("page"), "2");
            // The page number is taken from the link, but the dates stay those of the client's own
            // query, so the x in the link has no effect.
            EXPECT_EQ(r.query.at("noEarlierThan"), "2020-02-29");
        }
    }
}

TEST_F(RkTransfer, ImportWaitsForTheUserIdAndRefusesASecondRun) {
    client->getWorkoutsForPeriod(period);
    // Called while the import is still waiting for the user id. The export is refused at once with
    // code 101 and reported as a failed connection, not as a failed save.
    client->saveWorkoutsForPeriod(period);
    ASSERT_TRUE(settle());
    ASSERT_GE(events.size(), 1u);
    EXPECT_EQ(events[0], "failed");
    EXPECT_EQ(errors[0]->code, 101);
    // Clears the refusal, so that the next wait is for the import, which goes on undisturbed.
    events.clear();
    ASSERT_TRUE(settle());
    EXPECT_EQ(events, std::vector<std::string>{"workouts"});
    EXPECT_EQ(client->profile().userID, 4711);
}

// A sign-in the service no longer accepts fails a transfer still waiting for the user id as a
// transfer, so that the person is told and offered to connect again.
TEST_F(RkTransfer, ARevokedSignInFailsATransferWaitingForTheUserId) {
    // Every path is refused, including the request for the user id on which both transfers wait.
    for (const char* method : {"GET", "POST", "DELETE"})
        rk.peer().route(method, "/*", {PeerReply::json({{"reason", "Invalid token"}}, 401)});
    const std::pair<const char*, std::function<void()>> transfers[] = {
        {"importFailed", [&] { client->getWorkoutsForPeriod(period); }},
        {"notSaved", [&] { client->saveWorkoutsForPeriod(period); }},
    };
    for (const auto& [event, start] : transfers) {
        SCOPED_TRACE(event);
        events.clear();
        errors.clear();
        start();
        ASSERT_TRUE(settle());
        // Exactly one event, so the failure is not reported a second time as a failed connection.
        EXPECT_EQ(events, std::vector<std::string>{event});
        ASSERT_EQ(errors.size(), 1u);
        ASSERT_TRUE(errors[0].has_value());
        EXPECT_EQ(errors[0]->code, 401);
        EXPECT_EQ(errors[0]->reasonKey, "svcErSignIn");
        // The client is free again after the first failure; the second transfer in the list
        // depends on it.
        EXPECT_FALSE(client->errorIfBusy());
    }
}

}  // namespace
}  // namespace kvtest
