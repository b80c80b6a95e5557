/*
 * Types workouts into the log through the simulated display and checks that they reach the
 * database. The tests get to the log from the home screen's name search or straight through the
 * fixture, fill in sets or totals, and then read the wklog, exlog and exlogset tables by the
 * session's dt, which serves as the key. Later scenarios build on the same path: copying an
 * earlier log into an inserted exercise, picking the workout's length, and taking a set from a
 * scripted watch. The tables are read as text, so a typed weight of 40 comes back as 40.0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/exlib/ExercisesController.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/WkTimeEditController.h"
#include "Classes/sensors/KVWatchLink.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/KVCellFactory.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DeviceFeeds.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/display/Display.h"
#include "Platform/watch/SimulatedWatch.h"
#include "Platform/watch/WatchFeed.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/display/DisplayClient.h"
#include "tests/support/screens/LogInvariants.h"

using nlohmann::json;

namespace {

class ExLogDisplayTest : public MyAppDisplayTest {
  protected:
    std::vector<std::string> texts(const std::string& name) {
        // One entry for each node that shown returns, in its order; a node without text gives an
        // empty string, so the positions still match the rows.
        std::vector<std::string> out;
        const json tree = client->tree();
        for (const auto& p : shown(tree, name)) out.push_back(p.node->value("text", std::string()));
        return out;
    }

    // The button of the list row that shows the exercise's name.
    static const json* rowButton(const json& node, const std::string& name) {
        // Children are searched before the node itself, so the answer comes from the innermost
        // node that holds both the name and a button. A label alone matches the name but has no
        // button, returns null, and the search widens to its parent; testing the outer nodes first
        // would find the first button of the whole list instead.
        if (node.contains("children"))
            for (const auto& child : node["children"])
                if (const json* found = rowButton(child, name)) return found;
        const bool named = DisplayClient::find(node, [&](const json& n) {
            return n.value("kind", "") == "label" && n.value("tag", 0) == 1 &&
                   n.value("text", "") == name;
        });
        if (!named) return nullptr;
        return DisplayClient::find(node, [](const json& n) {
            return n.value("kind", "") == "button" &&
                   n.value("tag", 0) == KVCellFactory::TagExButton;
        });
    }
    void tapRowButton(const std::string& name) {
        const json tree = client->tree();
        const json* button = tree.contains("root") ? rowButton(tree["root"], name) : nullptr;
        ASSERT_TRUE(button) << name << "\n" << tree.dump(1);
        post({{"type", "tap"}, {"view", (*button)["id"]}});
    }
    // Home, the exercise name search for the name, and the log button of its row.
    void logFromHome(const std::string& name) {
        tapNamed("btnExNameSrch");
        ASSERT_TRUE(dynamic_cast<ExercisesController*>(app->navController()->topViewController()));
        const json tree = client->tree();
        const json* field = DisplayClient::find(
            tree["root"], [](const json& n) { return n.value("kind", "") == "field"; });
        ASSERT_TRUE(field) << tree.dump(1);
        const auto id = (*field)["id"];
        post({{"type", "tap"}, {"view", id}});
        post({{"type", "text"}, {"view", id}, {"start", 0}, {"length", 0}, {"text", name}});
        post({{"type", "return"}, {"view", id}});
        tapRowButton(name);
    }
};

// Tries idns 1 to 399 and returns the first exercise of type 2 for which getWgtx2 is false, or
// null when there is none. Gaps in the numbering are allowed, as a null lookup is skipped.
std::shared_ptr<Exercise> builtInWeightsExercise(KVModel& kv) {
    for (int idn = 1; idn < 400; ++idn) {
        auto ex = kv.exercises().exByIdn(idn, true);
        if (ex && ex->getExType() == 2 && !ex->getWgtx2()) return ex;
    }
    return nullptr;
}

TEST_F(ExLogDisplayTest, AWorkoutTypedInTheBrowserIsInTheLog) {
    auto ex = builtInWeightsExercise(*app->kv());
    ASSERT_TRUE(ex);
    logFromHome(ex->getName());
    tapNamed("btnTbLog");
    auto* log = dynamic_cast<ExLogMoveController*>(app->navController()->topViewController());
    ASSERT_NE(log, nullptr);
    const double session = log->session().dtPerformed();
    // Today's first session is keyed by the day and session number 1; the later checks derive the
    // second key from it by adding 3600.
    EXPECT_EQ(session, ELDay::dateTimeForDate(app->kv()->tdDate(), 1));

    const char* weights[] = {"40", "42.5", "45"};
    const char* reps[] = {"12", "10", "8"};
    for (size_t r = 0; r < 3; ++r) {
        typeInto("edtWeight", r, weights[r]);
        // The edited row rides above the keyboard until the edit ends.
        post({{"type", "endEditing"}});
        typeInto("edtReps", r, reps[r]);
        post({{"type", "endEditing"}});
    }
    tapNamed("btnNextEx");

    {
        const auto key = std::to_string(session);
        EXPECT_EQ(rows("SELECT count(*) FROM wklog WHERE dt = " + key),
                  (std::vector<std::vector<std::string>>{{"1"}}));
        EXPECT_EQ(rows("SELECT movenum, ex FROM exlog WHERE dt = " + key),
                  (std::vector<std::vector<std::string>>{{"1", std::to_string(ex->idn)}}));
        // The columns come back as reals in text form, so 42.5 stays 42.5 but 12 reads as 12.0;
        // setnum gives the order in which the rows were typed.
        EXPECT_EQ(rows("SELECT weight, reps FROM exlogset WHERE dt = " + key +
                       " AND movenum = 1 ORDER BY setnum"),
                  (std::vector<std::vector<std::string>>{
                      {"40.0", "12.0"}, {"42.5", "10.0"}, {"45.0", "8.0"}}));
    }

    // A second session of the exercise offers what was typed: back to the list, its log button.
    {
        const json tree = client->tree();
        const std::string back = fnd::Bundle::main().localizedString("tbBack");
        const json* button = DisplayClient::find(tree["root"], [&](const json& n) {
            return n.value("kind", "") == "button" && n.value("title", "") == back;
        });
        ASSERT_TRUE(button) << tree.dump(1);
        post({{"type", "tap"}, {"view", (*button)["id"]}});
    }
    ASSERT_TRUE(dynamic_cast<ExercisesController*>(app->navController()->topViewController()));
    tapRowButton(ex->getName());
    const auto segments = shown(client->tree(), "sgmSes");
    ASSERT_EQ(segments.size(), 1u);
    const auto& s = segments[0];
    // Three eighths of the width is the middle of the second of four equal segments, (1 + 0.5) /
    // 4; on a control 320 wide that is 120 from its left edge. It selects the second session,
    // which the check on session + 3600 confirms.
    post({{"type", "tap"}, {"x", s.x + s.width * 3 / 8}, {"y", s.y + s.height / 2}});
    tapNamed("btnTbLog");
    log = dynamic_cast<ExLogMoveController*>(app->navController()->topViewController());
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->session().dtPerformed(), session + 3600);
    EXPECT_EQ(texts("edtWeight"), (std::vector<std::string>{"40", "42.5", "45"}));
    EXPECT_EQ(texts("edtReps"), (std::vector<std::string>{"12", "10", "8"}));

    // Both sessions are there after a restart.
    ASSERT_TRUE(launch());
    // What crosses the restart is the two session keys, plain numbers; the days are read afresh
    // through the app's store.
    for (double key : {session, session + 3600}) {
        auto day = app->kv()->log().exlogELDay(key, nullptr);
        ASSERT_TRUE(day && day->moves && day->moves->size() == 1u) << key;
        EXPECT_EQ(day->moves->front()->setCount(), 3u);
    }
}

// The same kind of scan as for weights, over idns 1 to 499 and type 4, but with a further
// condition on the move's value mask; null when nothing fits.
std::shared_ptr<Exercise> builtInCardioExercise(KVModel& kv) {
    for (int idn = 1; idn < 500; ++idn) {
        auto ex = kv.exercises().exByIdn(idn, true);
        if (!ex || ex->getExType() != 4) continue;
        // The move is a throwaway, built just to let collectActLogVals fill actLogVals for the
        // exercise. All three bits are needed, 16 + 32 + 128 = 176: a mask of 48 keeps 48 after
        // the AND and is passed over.
        WMove m(0, 0, ex);
        m.collectActLogVals();
        if ((m.actLogVals & (16 | 32 | 128)) == (16 | 32 | 128)) return ex;
    }
    return nullptr;
}

TEST_F(ExLogDisplayTest, ACardioMoveTypedAndPickedInTheBrowserIsInTheLog) {
    auto ex = builtInCardioExercise(*app->kv());
    ASSERT_TRUE(ex);
    // The list's log action, which the weights scenario plays from the home screen.
    auto* log = openTodaysLog(ex);
    ASSERT_NE(log, nullptr);
    const double session = log->session().dtPerformed();

    typeInto("edtDist", 0, "5");
    post({{"type", "endEditing"}});
    // The total time from the picker: 0 h 30 min 0 s, then OK.
    tapNamed("edtTimeTtl");
    {
        const json tree = client->tree();
        const json* picker = DisplayClient::find(tree["root"], [](const json& n) {
            return n.value("kind", "") == "picker" && !n.value("hidden", false);
        });
        ASSERT_TRUE(picker) << tree.dump(1);
        // Pairs of component and row: hours row 0, minutes row 30, seconds row 0. Rows count from
        // zero, so the row number equals the value, and the total is 30 * 60 = 1800 seconds, as
        // stored below.
        for (auto [component, row] : {std::pair{0, 0}, std::pair{1, 30}, std::pair{2, 0}})
            post({{"type", "pick"},
                  {"view", (*picker)["id"]},
                  {"component", component},
                  {"row", row}});
        const std::string ok = fnd::Bundle::main().localizedString("OK");
        const json after = client->tree();
        const json* button = DisplayClient::find(after["root"], [&](const json& n) {
            return n.value("kind", "") == "button" && n.value("title", "") == ok &&
                   !n.value("hidden", false);
        });
        ASSERT_TRUE(button);
        post({{"type", "tap"}, {"view", (*button)["id"]}});
    }
    typeInto("edtCal", 0, "350");
    post({{"type", "endEditing"}});

    // SQLite yields 1 or 0 for the comparison, so caltype is checked for its sign and not its
    // exact value.
    const auto stored =
        rows("SELECT ex, ttldst, ttltm, ttlcal, caltype < 0 FROM exlog WHERE dt = " +
             std::to_string(session));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][0], std::to_string(ex->idn));
    EXPECT_DOUBLE_EQ(std::stod(stored[0][1]), 5);
    EXPECT_DOUBLE_EQ(std::stod(stored[0][2]), 1800);
    EXPECT_DOUBLE_EQ(std::stod(stored[0][3]), 350);
    EXPECT_EQ(stored[0][4], "1");
}

}  // namespace

namespace {

// An earlier session of the exercise, `daysAgo` days before today, with one set.
void logEarlierSet(KVModel& kv, const std::shared_ptr<Exercise>& ex, int daysAgo, double weight,
                   double reps) {
    ELDay day;
    // Session number 1 of that day is used. The date is set before the move is built, because the
    // move takes day.date in its constructor.
    day.setDateTimeForDate(kv.tdDate() - daysAgo * 86400.0, 1);
    day.moves.emplace();
    auto m = std::make_shared<WMove>(day.date, 1, ex);
    m->sets.emplace();
    auto set = std::make_shared<WSet>();
    set->weight = weight;
    set->reps = reps;
    m->sets->push_back(set);
    m->collectActLogVals();
    day.moves->push_back(m);
    // The sums are worked out last, once the set is in place, and before the day is stored.
    kvtest::LogInvariants::sumSets(day);
    ASSERT_TRUE(kv.log().exlogELDayReplace(day));
}

TEST_F(ExLogDisplayTest, AnInsertedExerciseIsPerformedWithAnEarlierLogCopiedFromTheHistoryPane) {
    std::vector<std::shared_ptr<Exercise>> exs;
    // Collects the first two matching exercises and stops; their idns differ, so the two moves can
    // be told apart in the file.
    for (int idn = 1; idn < 400 && exs.size() < 2; ++idn)
        if (auto ex = app->kv()->exercises().exByIdn(idn, true);
            ex && ex->getExType() == 2 && !ex->getWgtx2())
            exs.push_back(ex);
    ASSERT_EQ(exs.size(), 2u);
    const auto& first = exs[0];
    const auto& inserted = exs[1];
    logEarlierSet(*app->kv(), first, 2, 60, 5);
    // The inserted exercise gets two earlier logs with different values, 30 by 10 three days ago
    // and 35 by 8 two days ago, so the copied set shows which log it came from.
    logEarlierSet(*app->kv(), inserted, 3, 30, 10);
    logEarlierSet(*app->kv(), inserted, 2, 35, 8);

    logFromHome(first->getName());
    tapNamed("btnTbLog");
    auto* log = dynamic_cast<ExLogMoveController*>(app->navController()->topViewController());
    ASSERT_NE(log, nullptr);
    const double session = log->session().dtPerformed();

    // The maximum's line follows the typed set.
    const auto lineBefore = texts("lblPerformed");
    ASSERT_EQ(lineBefore.size(), 1u);
    typeInto("edtWeight", 0, "100");
    typeInto("edtReps", 0, "3");
    post({{"type", "endEditing"}});
    const auto lineAfter = texts("lblPerformed");
    ASSERT_EQ(lineAfter.size(), 1u);
    EXPECT_NE(lineAfter[0], lineBefore[0]);
    // rfind with position 0 can match at the start alone, which makes this a prefix test.
    EXPECT_EQ(lineAfter[0].rfind(fnd::Bundle::main().localizedString("msr1RMResultCap"), 0), 0u)
        << lineAfter[0];

    // The end page inserts an exercise picked by name.
    tapNamed("btnNextEx");
    // Going on from the last move leads past it to the end page, where the insert button is.
    ASSERT_TRUE(log->session().atEndPosition());
    tapNamed("btnInsert");
    auto* picker =
        dynamic_cast<ui::NavigationController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(picker);
    app->exlibOpeners().showExSearchControllerForType(2, 2);
    loop.advance(1);
    {
        auto* list = dynamic_cast<ExercisesController*>(picker->topViewController());
        ASSERT_TRUE(list);
        int row = -1;
        for (int r = 0; r < list->logic().numberOfRows() && row < 0; ++r)
            if (auto hdr = list->logic().exHdrForRow(r); hdr && hdr->idn == inserted->idn) row = r;
        ASSERT_GE(row, 0);
        ui::TableView& table = *list->table();
        // The tap goes to a window position, so the row must be scrolled into view first and its
        // rectangle converted afterwards.
        table.scrollToRow({0, row}, ui::TableView::ScrollPosition::Middle, false);
        loop.advance(0.5);
        const gfx::Point p = table.convertPointTo(table.rectForRow({0, row}).center(), nullptr);
        post({{"type", "tap"}, {"x", p.x}, {"y", p.y}});
    }
    loop.advance(1);
    EXPECT_FALSE(app->navController()->presentedViewController());
    ASSERT_EQ(log->session().moveCount(), 2);
    ASSERT_TRUE(log->session().wmove());
    EXPECT_EQ(log->session().wmove()->ex->getIdn(), inserted->getIdn());
    // Here num 0 goes with a move that has been inserted but not performed; the copy below gives
    // it a number.
    EXPECT_EQ(log->session().wmove()->num, 0);

    // Its history page copies the newest earlier log into the move.
    {
        const json tree = client->tree();
        const auto segments = shown(tree, "sgmNoteType");
        ASSERT_FALSE(segments.empty()) << tree.dump(1);
        const auto& s = segments[0];
        post({{"type", "tap"}, {"x", s.x + s.width * 0.75}, {"y", s.y + s.height / 2}});
        const json after = client->tree();
        const auto pages = shown(after, "webRem");
        ASSERT_FALSE(pages.empty()) << after.dump(1);
        post({{"type", "link"}, {"view", (*pages[0].node)["id"]}, {"url", "exhistcopy:0"}});
    }
    EXPECT_NE(log->session().wmove()->num, 0);

    // The performed move's note, typed in the note editor.
    {
        const json tree = client->tree();
        const auto segments = shown(tree, "sgmNoteType");
        ASSERT_FALSE(segments.empty()) << tree.dump(1);
        const auto& s = segments[0];
        post({{"type", "tap"}, {"x", s.x + s.width * 0.75}, {"y", s.y + s.height / 2}});
    }
    tapNamed("btnNoteText");
    typeInto("edtMsg", 0, "Felt strong");
    tapNamed("btnDone");
    EXPECT_FALSE(app->navController()->presentedViewController());

    // Every value the query reads, joined by "|".
    auto one = [&](const std::string& sql) {
        // Rows and columns are flattened alike: two rows of one value and one row of two values
        // both read as a|b.
        std::string out;
        for (const auto& row : rows(sql))
            for (const auto& value : row) out += (out.empty() ? "" : "|") + value;
        return out;
    };
    const auto key = std::to_string(session);
    EXPECT_EQ(one("SELECT ex FROM exlog WHERE dt = " + key + " ORDER BY movenum"),
              std::to_string(first->idn) + "|" + std::to_string(inserted->idn));
    EXPECT_EQ(one("SELECT descr FROM exlog WHERE dt = " + key + " AND movenum = 2"), "Felt strong");
    EXPECT_EQ(one("SELECT weight, reps FROM exlogset WHERE dt = " + key + " AND movenum = 2"),
              "35.0|8.0");
    // Move 1 keeps its typed 100 by 3, so the copy has not touched it.
    EXPECT_EQ(one("SELECT weight, reps FROM exlogset WHERE dt = " + key +
                  " AND movenum = 1 AND setnum = 1"),
              "100.0|3.0");
}

}  // namespace

namespace {

// The workout's time on the day page opens the time editor; a length picked there is the
// workout's, stored with its day.
TEST_F(ExLogDisplayTest, AWorkoutLengthPickedInTheTimeEditorIsStoredWithTheDay) {
    auto ex = weightsExercise();
    ASSERT_TRUE(ex);
    logFromHome(ex->getName());
    tapNamed("btnTbLog");
    auto* log = dynamic_cast<ExLogMoveController*>(app->navController()->topViewController());
    ASSERT_NE(log, nullptr);
    typeInto("edtWeight", 0, "40");
    typeInto("edtReps", 0, "10");
    post({{"type", "endEditing"}});

    tapNamed("btnWkTtl");
    {
        const json tree = client->tree();
        // The day page is found by the link it must hold, and the link is then followed by posting
        // its address to the view.
        const json* page = DisplayClient::find(tree["root"], [](const json& n) {
            return n.value("kind", "") == "web" &&
                   n.value("html", "").find("reload:wktm:") != std::string::npos;
        });
        ASSERT_TRUE(page) << tree.dump(1);
        post({{"type", "link"}, {"view", (*page)["id"]}, {"url", "reload:wktm:"}});
    }
    auto* editor =
        dynamic_cast<WkTimeEditController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(editor);
    // Performing started the workout clock: stopped here, the fields can be picked.
    if (editor->logic().clockRuns()) tapNamed("btnWkTimeTtl");
    ASSERT_FALSE(editor->logic().clockRuns());
    // Stopping the clock must leave the editor open, since the length is picked in it next.
    EXPECT_EQ(app->navController()->presentedViewController(), editor);

    tapNamed("edtWkTimeTtlMin");
    {
        const json tree = client->tree();
        const json* picker = DisplayClient::find(tree["root"], [](const json& n) {
            return n.value("kind", "") == "date" && !n.value("hidden", false);
        });
        ASSERT_TRUE(picker) << tree.dump(1);
        // The length is given in seconds: 5400 is 90 minutes, shown as 1:30.
        post({{"type", "date"}, {"view", (*picker)["id"]}, {"date", 5400}});
    }
    EXPECT_EQ(texts("edtWkTimeTtlMin"), (std::vector<std::string>{"1:30"}));
    tapNamed("btnSave");
    EXPECT_FALSE(app->navController()->presentedViewController());

    // The length and the span from start to end must agree. The cast makes the difference an
    // integer, so that it reads 5400 and not 5400.0.
    const auto stored =
        rows("SELECT ttltm, CAST(tmend - tmstart AS INTEGER) FROM wklog WHERE dt = " +
             std::to_string(log->session().dtPerformed()));
    EXPECT_EQ(stored, (std::vector<std::vector<std::string>>{{"5400", "5400"}}));
}

}  // namespace

// A scripted watch stores the shown set while today's log is open: the row shows the watch's
// values and the file holds them.
TEST_F(ExLogDisplayTest, AScriptedWatchSavesTheShownSet) {
    // Registers the watch feed for the length of the test and takes it away in the destructor,
    // which also runs when an assertion returns early. The simulated watch outlives the test, so
    // it is unpaired too, or a later test could find it still paired.
    struct WatchFeedInScope {
        WatchFeedInScope() {
            fnd::DeviceFeeds::shared().add(
                watch::WatchFeed::kName,
                std::make_shared<watch::WatchFeed>(watch::simulatedWatch()));
        }
        ~WatchFeedInScope() {
            fnd::DeviceFeeds::shared().remove(watch::WatchFeed::kName);
            watch::simulatedWatch().setPaired(false);
        }
    } feed;
    auto ex = builtInWeightsExercise(*app->kv());
    ASSERT_TRUE(ex);
    logFromHome(ex->getName());
    tapNamed("btnTbLog");
    auto* log = dynamic_cast<ExLogMoveController*>(app->navController()->topViewController());
    ASSERT_NE(log, nullptr);
    typeInto("edtWeight", 0, "40");
    post({{"type", "endEditing"}});
    typeInto("edtReps", 0, "12");
    post({{"type", "endEditing"}});

    // The values differ from the typed 40 by 12, so a match shows that the watch's set replaced
    // them; w, rp and rs arrive in weight, reps and rest.
    const json set = {{"w", 42.5}, {"rp", 10}, {"rs", 75}};
    // The set travels as JSON inside a string, hence the dump here; the whole line is dumped again
    // below, without indentation, so it stays one line of the script.
    const json line = {{"at", 1},   {"msg", "wssave"},    {"im", 0},
                       {"is", "0"}, {"ie", ex->getIdn()}, {"s", set.dump()}};
    // The watch is paired and made reachable before the script is loaded, so its message finds a
    // link to arrive through.
    for (const json& request :
         {json{{"action", "pair"}, {"on", true}}, json{{"action", "reachable"}, {"on", true}},
          json{
              {"action", "load"}, {"name", "save.watch"}, {"text", "# one set\n" + line.dump()}}}) {
        json event = request;
        event["type"] = "device";
        event["feed"] = "watch";
        ASSERT_EQ(client->post(event), 204) << event.dump();
    }
    // The loop and the watch session take turns: time is advanced, then the barrier is called, and
    // a last advance follows so that the loop can handle what the session passed on before the
    // fields are read.
    for (int i = 0; i < 4; ++i) {
        loop.advance(0.5);
        app->sensors().watchLink().session().barrier();
    }
    loop.advance(0.5);
    EXPECT_EQ(texts("edtWeight").at(0), "42.5");
    EXPECT_EQ(texts("edtReps").at(0), "10");
    const auto key = std::to_string(log->session().dtPerformed());
    EXPECT_EQ(rows("SELECT weight, reps, rest FROM exlogset WHERE dt = " + key +
                   " AND movenum = 1 AND setnum = 1"),
              (std::vector<std::vector<std::string>>{{"42.5", "10.0", "75"}}));
}
