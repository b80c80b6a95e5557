#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/context/ExlogOpeners.h"
#include "Classes/data/DbTime.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlib/BodyTableController.h"
#include "Classes/exlib/ExercisesController.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/history/WkLogDayController.h"
#include "Classes/history/WkLogDayEditController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/display/DisplayClient.h"
#include "tests/support/screens/LogInvariants.h"

using nlohmann::json;

// Named, as the suite's sources are compiled together.
namespace logwalk {

constexpr int kRunningIdn = 31;
constexpr int kRowingIdn = 34;
constexpr int kPushPullLegs = 2;
// The day editor's "+ Exercise" and the picker's Done.
constexpr int kTagAddEx = 12;
constexpr int kTagPickerDone = 2;

// The walk's length and seeds from the environment (the long mode), else the quick ones.
int envInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// A random walk of the exercise log's actions, as a person takes them on the 375 phone or the
// tablet: the screen shown offers its actions and a seeded generator chooses one (moves are
// added through the picker's own screens); the program is killed (nothing saved at its end)
// and started again between steps, in another language. After each
// step the log's invariants hold of the user file; the same walk with kills ends with the
// figures the walk without them stores, but for the seconds the kills cost.
class LogWalkDisplayTest : public MyAppDisplayTest {
  protected:
    // The display without the layout check at every turn, which the screen walks do: the walk
    // reads only the tree it taps.
    void SetUp() override {
        ASSERT_TRUE(launch());
        // The walk reads the tree only: the smallest picture costs least.
        display.setPictureScale(0.25);
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
        // Nor the comparison of each picture with the window drawn whole, which the screen
        // walks make: it paints every view twice at each of the walk's thousands of turns.
        client->checkPictures(false);
    }
    // A kill restarts in another language: the tests after the walk read English again.
    void TearDown() override {
        MyAppDisplayTest::TearDown();
        speak("en");
    }
    enum class Screen { Home, Editor, Log, Day, Picker, Other };
    static const char* nameOf(Screen s) {
        switch (s) {
            case Screen::Home:
                return "home";
            case Screen::Editor:
                return "editor";
            case Screen::Log:
                return "log";
            case Screen::Day:
                return "day";
            case Screen::Picker:
                return "picker";
            case Screen::Other:
                return "other";
        }
        return "?";
    }
    struct Action {
        std::string name;
        std::function<void()> run;
    };
    // What a walk stored: one line a session and a move, the figures a kill may shift apart.
    struct Stored {
        std::vector<std::vector<double>> sessions, moves;
    };
    struct Outcome {
        std::vector<std::string> trail;
        std::string failure;
        Stored stored;
        // What was stored after each step, and the kills before it.
        std::vector<Stored> steps;
        std::vector<int> killsBefore;
        int kills = 0;
    };

    // ---- Where the walk stands.
    ui::ViewController* presented() { return app->navController()->presentedViewController(); }
    WkLogDayEditController* editor() {
        return dynamic_cast<WkLogDayEditController*>(app->navController()->topViewController());
    }
    ExLogMoveController* log() {
        if (auto* over = dynamic_cast<ExLogMoveController*>(presented())) return over;
        return presented()
                   ? nullptr
                   : dynamic_cast<ExLogMoveController*>(app->navController()->topViewController());
    }
    Screen screen() {
        if (app->topMenuShown()) return Screen::Other;
        if (auto* stack = picker(); stack && !stack->presentedViewController())
            return Screen::Picker;
        if (auto* l = log()) return l->presentedViewController() ? Screen::Other : Screen::Log;
        if (presented()) return Screen::Other;
        auto* top = app->navController()->topViewController();
        if (dynamic_cast<WkLogDayEditController*>(top)) return Screen::Editor;
        if (dynamic_cast<WkLogDayController*>(top)) return Screen::Day;
        if (app->navController()->viewControllers().size() == 1) return Screen::Home;
        return Screen::Other;
    }

    // The exercise picker's stack, shown over the screen that asked for exercises; null when none.
    ui::NavigationController* picker() { return app->exlibOpeners().pickingStack(); }

    // ---- A person's taps, where the controls are drawn.
    bool shownNamed(const std::string& name) { return !shown(client->tree(), name).empty(); }
    void tapAt(const std::string& name, std::size_t row = 0, double fx = 0.5) {
        const auto found = shown(client->tree(), name);
        if (found.size() <= row) return;
        const auto& p = found[row];
        post({{"type", "tap"}, {"x", p.x + p.width * fx}, {"y", p.y + p.height / 2}});
    }
    void answer(const std::string& title) {
        const json tree = client->tree();
        if (shownAlert(tree)) post({{"type", "answer"}, {"title", title}});
    }
    void answerFirst() {
        const json tree = client->tree();
        if (const json* sheet = shownAlert(tree))
            post({{"type", "answer"}, {"title", (*sheet)["alert"]["actions"][0]["title"]}});
    }
    void typeAt(const std::string& name, std::size_t row, const std::string& text) {
        const auto found = shown(client->tree(), name);
        if (found.size() <= row) return;
        typeInto(name, row, text);
        post({{"type", "endEditing"}});
    }
    // Back home with nothing presented, as the walk leaves a screen it cannot leave by its own
    // buttons.
    void home() {
        if (app->topMenuShown()) app->hideTopMenu();
        for (int i = 0; i < 4 && presented(); ++i)
            app->navController()->dismissViewController(false);
        app->navController()->popToRootViewController(false);
        loop.advance(1);
    }

    // ---- The actions of each screen: the same list whatever the screen shows, so that the
    // walks with kills and without draw alike; an action whose control is not there does
    // nothing, as a tap beside it.
    std::vector<Action> actions(Screen s) {
        std::vector<Action> out;
        const auto add = [&](std::string name, std::function<void()> run) {
            out.push_back({std::move(name), std::move(run)});
        };
        // Each action draws the same numbers whether it acts or not.
        const auto draw = [this](std::uint64_t n) { return static_cast<int>(pick() % n); };
        add("wait", [this, draw] { loop.advance(5 + draw(90)); });
        switch (s) {
            case Screen::Home:
                add("History +", [this] {
                    tapAt("btnWkHist");
                    tapAt("btnNew");
                    tapAt("btnTbLog");
                });
                add("log running", [this] { openLog(kRunningIdn); });
                add("log weights", [this] { openLog(weightsExercise()->idn); });
                add("routine's Log", [this] {
                    openMove_ = -1;
                    reopenLog_ = [this] { openRoutine(); };
                    openRoutine();
                });
                add("a stored session", [this, draw] {
                    const auto keys = storedKeys();
                    const int k = draw(16);
                    if (keys.empty()) return;
                    dayKey_ = keys[static_cast<std::size_t>(k) % keys.size()];
                    openDay();
                });
                break;
            case Screen::Editor:
                add("+ Exercise", [this] { openPicker([this] { tapTagged(kTagAddEx); }); });
                add("open a move", [this, draw] {
                    const int row = draw(16);
                    if (editorMoves() == 0) return;
                    openMove_ = row % editorMoves();
                    reopenLog_ = nullptr;
                    editor()->exSetsAction(openMove_);
                    loop.advance(1);
                });
                add("move a move", [this, draw] {
                    const int from = draw(16), to = draw(16);
                    if (editorMoves() < 2) return;
                    editor()->moveRow(*editor()->table(), ui::IndexPath{0, from % editorMoves()},
                                      ui::IndexPath{0, to % editorMoves()});
                    loop.advance(1);
                });
                add("Save", [this] {
                    tapAt("btnSave");
                    answerFirst();
                });
                add("Combine", [this] {
                    if (const double other = otherSessionToday(); other != 0) combineInto(other);
                });
                break;
            case Screen::Log:
                add("START or STOP", [this] {
                    const auto& m = log()->session().wmove();
                    if (m && m->ex && m->ex->getExType() == 4 && shownNamed("btnTimeTtl"))
                        startOrStop();
                });
                add("+ set", [this] { tapAt("sgmSets", 0, 5.0 / 6); });
                add("type a set", [this, draw] {
                    const int row = draw(8), weight = 20 + draw(60), reps = draw(13);
                    const auto rows = shown(client->tree(), "edtReps").size();
                    if (rows == 0) return;
                    const std::size_t r = static_cast<std::size_t>(row) % rows;
                    typeAt("edtWeight", r, std::to_string(weight));
                    typeAt("edtReps", r, std::to_string(reps));
                });
                add("next", [this] { tapAt("btnNextEx"); });
                // The end page's Insert.
                add("Insert", [this] {
                    if (shownNamed("btnInsert")) openPicker([this] { tapAt("btnInsert"); });
                });
                add("Done or back", [this] {
                    if (dynamic_cast<ExLogMoveController*>(presented()))
                        tapAt("btnDone");
                    else
                        home();
                });
                break;
            case Screen::Day:
                add("Edit", [this] { tapAt("btnEditDay"); });
                add("back", [this] { home(); });
                break;
            case Screen::Picker:
                pickerActions(add, draw);
                break;
            case Screen::Other:
                break;
        }
        return out;
    }
    // The picker's actions: a kind of the muscle table, a row of the screen shown (a muscle, a
    // group, an exercise), the name search with an exercise found by it, Back and Done. Each
    // tap that leads from one of its screens to another is kept, to be played again when a
    // kill took the picker away.
    template <typename Add, typename Draw>
    void pickerActions(const Add& add, const Draw& draw) {
        add("a kind", [this, draw] {
            const int kind = draw(4);
            if (!shownNamed("sgmType")) return;
            pickerSteps([this, kind] { tapAt("sgmType", 0, (kind + 0.5) / 4); });
        });
        add("a row", [this, draw] {
            const int row = draw(1000);
            pickerSteps([this, row] { tapPickerRow(row); });
        });
        add("search", [this, draw] {
            const auto& names = searchedExercises();
            const int which = draw(static_cast<std::uint64_t>(names.size()));
            pickerSteps([this, idn = names[static_cast<std::size_t>(which)]] { search(idn); });
        });
        add("Back", [this] {
            if (auto* bar = pickerBar(); bar && bar->backButton() && !bar->backButton()->isHidden())
                pickerSteps([this] { tapView(*pickerBar()->backButton()); });
        });
        add("Done", [this] {
            if (auto* bar = pickerBar(); bar && bar->rightView())
                if (auto* done = bar->rightView()->viewWithTag(kTagPickerDone)) tapView(*done);
            pickerPath_.clear();
        });
    }
    // Opens the picker with the tap, the first of the taps played again after a kill.
    void openPicker(std::function<void()> tap) {
        pickerPath_.clear();
        pickerSteps(std::move(tap));
    }
    void pickerSteps(std::function<void()> tap) {
        tap();
        if (picker()) pickerPath_.push_back(std::move(tap));
    }
    // The title view of the picker's bar: Back, the search screens' segments and Done.
    NavBarTitleView* pickerBar() {
        auto* stack = picker();
        if (!stack || !stack->topViewController()) return nullptr;
        const auto& item = stack->topViewController()->navigationItem().leftBarButtonItem;
        return item ? dynamic_cast<NavBarTitleView*>(item->customView.get()) : nullptr;
    }
    // A tap at the middle of the view (at the fraction of its width), wherever it lies.
    void tapView(const ui::View& view, double fx = 0.5) {
        const gfx::Rect r = view.convertRectTo(view.bounds(), nullptr);
        post({{"type", "tap"}, {"x", r.x + r.width * fx}, {"y", r.y + r.height / 2}});
    }
    void tapTagged(int tag) {
        const json tree = client->tree();
        const json* button = DisplayClient::find(tree["root"], [tag](const json& n) {
            return n.value("kind", "") == "button" && n.value("tag", 0) == tag &&
                   !n.value("hidden", false);
        });
        if (button) post({{"type", "tap"}, {"view", (*button)["id"]}});
    }
    // The row-th row of the picker's screen (modulo its rows), scrolled to as a person scrolls
    // to it; an exercise list's rows counted in the order of their exercises' numbers, the same
    // in every language, and never its "New exercise". The name search's list, whose rows
    // depend on the language's names, is tapped by its search only.
    void tapPickerRow(int row) {
        auto* top = picker() ? picker()->topViewController() : nullptr;
        ui::TableView* table = nullptr;
        int tapped = -1;
        if (auto* list = dynamic_cast<ExercisesController*>(top)) {
            if (list->logic().nameSearch()) return;
            table = list->table();
            std::vector<std::pair<int, int>> rows;
            for (int r = 0; r < list->logic().numberOfRows(); ++r)
                if (auto hdr = list->logic().exHdrForRow(r); hdr && !list->logic().isNewExRow(r))
                    rows.emplace_back(hdr->idn, r);
            std::sort(rows.begin(), rows.end());
            if (!rows.empty()) tapped = rows[static_cast<std::size_t>(row) % rows.size()].second;
        } else if (auto* body = dynamic_cast<BodyTableController*>(top)) {
            table = body->table();
            if (const int rows = table ? table->numberOfRows(0) : 0; rows > 0) tapped = row % rows;
        }
        if (table && tapped >= 0) tapRowOf(*table, tapped);
    }
    void tapRowOf(ui::TableView& table, int row) {
        table.scrollToRow({0, row}, ui::TableView::ScrollPosition::Middle, false);
        loop.advance(0.5);
        const gfx::Point p = table.convertPointTo(table.rectForRow({0, row}).center(), nullptr);
        post({{"type", "tap"}, {"x", p.x}, {"y", p.y}});
    }
    // The exercises looked for by name: the first weights exercises of the library (the name
    // search lists weights exercises).
    const std::vector<int>& searchedExercises() {
        if (searched_.empty())
            for (int idn = 1; idn < 400 && searched_.size() < 4; ++idn)
                if (auto e = app->kv()->exercises().exByIdn(idn, true); e && e->getExType() == 2)
                    searched_.push_back(idn);
        return searched_;
    }
    // The search by name: its segment, the first letters of the exercise's name in the
    // language spoken, Return, and the exercise's row when the search lists it.
    void search(int idn) {
        auto* bar = pickerBar();
        ui::View* segments = nullptr;
        if (bar && bar->rightView())
            for (const auto& v : bar->rightView()->subviews())
                if (dynamic_cast<ui::SegmentedControl*>(v.get())) segments = v.get();
        if (!segments) return;
        tapView(*segments, 2.5 / 4);
        const json tree = client->tree();
        const json* field = DisplayClient::find(tree["root"], [](const json& n) {
            return n.value("kind", "") == "field" && n.value("tag", 0) == 2 &&
                   !n.contains("name") && !n.value("hidden", false);
        });
        if (!field) return;
        // Five letters of the name the list shows, whole characters of UTF-8.
        const std::string name = listedName(idn);
        if (name.empty()) return;
        std::size_t letters = 0, end = 0;
        while (end < name.size() && letters < 5) {
            ++end;
            while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
                ++end;
            ++letters;
        }
        post({{"type", "tap"}, {"view", (*field)["id"]}});
        post({{"type", "text"},
              {"view", (*field)["id"]},
              {"start", 0},
              {"length", field->value("text", std::string()).size()},
              {"text", name.substr(0, end)}});
        post({{"type", "return"}, {"view", (*field)["id"]}});
        if (auto* list = pickerList())
            for (int r = 0; r < list->logic().numberOfRows(); ++r)
                if (auto hdr = list->logic().exHdrForRow(r); hdr && hdr->idn == idn) {
                    tapRowOf(*list->table(), r);
                    return;
                }
    }
    ExercisesController* pickerList() {
        return dynamic_cast<ExercisesController*>(picker() ? picker()->topViewController()
                                                           : nullptr);
    }
    // The exercise's name in the picker's list; empty when the list does not show it.
    std::string listedName(int idn) {
        if (auto* list = pickerList())
            for (int r = 0; r < list->logic().numberOfRows(); ++r)
                if (auto hdr = list->logic().exHdrForRow(r); hdr && hdr->idn == idn)
                    return hdr->name;
        return "";
    }
    int editorMoves() {
        const auto& copy = editor()->logic().eldCopy();
        return copy->moves ? static_cast<int>(copy->moves->size()) : 0;
    }

    // History, and the session's day.
    void openDay() {
        tapAt("btnWkHist");
        app->historyOpeners().showWkLogForDate(dayKey_);
        loop.advance(1);
    }
    void openLog(int idn) {
        openMove_ = -1;
        reopenLog_ = [this, idn] { openTodaysLog(app->kv()->exercises().exByIdn(idn, true)); };
        reopenLog_();
    }
    // The routine day's Log, as the routine's page and the schedule open it: its start
    // options, and their Log.
    void openRoutine() {
        app->screenContext().open.routines.loadWorkoutIfNeeded(kPushPullLegs);
        app->screenContext().open.exlog.wkListExsForDayInd(0);
        app->screenContext().open.exlib.exLoadListInd(-1, 0);
        app->screenContext().open.exlog.showExLogOptionsForSchDay(nullptr, 0, 0);
        loop.advance(1);
        tapAt("btnTbLog");
    }
    // START from now, or STOP.
    void startOrStop() {
        const bool running = app->prefsRef().timerInfo[0]->tmStart != 0;
        tapAt("btnTimeTtl");
        if (running) return;
        answerFirst();
        // The timer's own screen closed to the log.
        if (auto* l = dynamic_cast<ExLogMoveController*>(presented())) {
            if (l->presentedViewController()) l->dismissViewController(false);
        } else if (presented()) {
            app->navController()->dismissViewController(false);
        }
        loop.advance(1);
    }
    // Today's stored session other than the editor's, onto which it can be moved; 0 for none.
    double otherSessionToday() {
        const double mine = editor()->logic().eldCopy()->date;
        for (const double key : storedKeys())
            if (key != mine && WsUtils::dateRemoveTime(key) == WsUtils::dateRemoveTime(mine))
                return key;
        return 0;
    }
    // In the editor, the session moved onto the stored one at `key` and combined with it.
    void combineInto(double key) {
        tapAt("edtDate");
        tapSegment("sgmSesNum", ELDay::sessionNumForDateTime(key) - 1, 4);
        const json picked = client->tree();
        const json* move = DisplayClient::find(picked["root"], [](const json& n) {
            return n.value("title", std::string()) == fnd::localized("editMove") &&
                   !n.value("hidden", false);
        });
        if (!move) return;
        post({{"type", "tap"}, {"view", (*move)["id"]}});
        answer(fnd::localized("Combine"));
        loop.advance(1);
    }
    // The stored moves, "session: number exercise, ...", for a failure's message.
    std::string storedMoves() {
        std::string text;
        std::string session;
        for (const auto& r : rows("SELECT dt, movenum, ex FROM exlog ORDER BY dt, movenum")) {
            if (r[0] != session) text += (session.empty() ? "" : "\n") + (session = r[0]) + ":";
            text += " " + r[1] + " " + r[2];
        }
        return text;
    }
    std::vector<double> storedKeys() {
        std::vector<double> keys;
        for (const auto& r : rows("SELECT dt FROM wklog ORDER BY dt"))
            keys.push_back(fromDbTime(std::stod(r[0])));
        return keys;
    }

    // ---- Kills.
    // Killed between two steps and started again, in a language the kill generator chooses;
    // then back to the screen the walk stood on, as a person goes back to it.
    // Answers where the program came back, and where the walk went on from.
    std::string killAndStart(std::mt19937_64& kill) {
        const Screen was = screen();
        static const char* languages[] = {"en", "ru", "de", "fr", "es", "ja"};
        const char* language = languages[kill() % 6];
        if (auto* day =
                dynamic_cast<WkLogDayController*>(app->navController()->topViewController()))
            dayKey_ = day->logic().date();
        // The logged move the log shows, which History's list of the exercise opens again.
        double logDate = 0;
        int logMove = 0;
        if (auto* l = log(); l && l->session().wmove()) {
            logDate = l->session().dtPerformed();
            logMove = l->session().wmove()->num;
        }
        quitAsKilled();
        if (!speak(language) || !launch()) return "no restart";
        loop.advance(1);
        const Screen back = screen();
        if (back != was && was == Screen::Log && back == Screen::Editor && openMove_ >= 0) {
            editor()->exSetsAction(openMove_);
            loop.advance(1);
        } else if (back != was && was == Screen::Log && back == Screen::Home && logMove > 0) {
            app->screenContext().open.exlog.editExLog(logDate, logMove, false, "", false);
            loop.advance(1);
        } else if (back != was && was == Screen::Log && back == Screen::Home && reopenLog_) {
            reopenLog_();
        } else if (back != was && was == Screen::Editor && back == Screen::Log && presented()) {
            // A run left timing comes back over the editor: its Done goes back to it.
            tapAt("btnDone");
        } else if (back != was && was == Screen::Picker && !pickerPath_.empty()) {
            // The picker is not restored: a person opens it again and taps their way back to
            // the screen it showed.
            const auto path = pickerPath_;
            for (const auto& tap : path) tap();
        } else if (back != was && was == Screen::Day && back == Screen::Home) {
            // A day of History is not restored: a person opens it again.
            openDay();
        }
        return std::string(language) + ", back on " + nameOf(back) + ", on to " + nameOf(screen());
    }
    // A kill here loses what a person would lose: the day editor's changes it has not saved
    // (moves added to it), with the log of a move opened over it; a restart reopens only an
    // editor kept live, on what is stored.
    bool killLosesWork() {
        auto* edit = editor();
        if (!edit) return false;
        if (edit->navData().empty()) return true;
        const auto& copy = edit->logic().eldCopy();
        const auto stored = app->kv()->log().exlogELDay(copy->date, nullptr);
        const auto count = [](const auto& day) {
            return day && day->moves ? day->moves->size() : 0;
        };
        return count(stored) != count(copy);
    }

    // ---- The walk.
    std::uint64_t pick() { return choose_(); }

    // Walks the seed from a fresh user file, checking the log's invariants after each step.
    Outcome walk(std::uint64_t seed, int steps, bool kills) {
        Outcome out;
        freshFile();
        choose_.seed(seed);
        std::mt19937_64 kill(seed ^ 0x9e3779b97f4a7c15ull);
        openMove_ = -1;
        reopenLog_ = nullptr;
        pickerPath_.clear();
        double at = clock.now();
        // The store's complaints of writes that failed.
        fnd::LogCapture writes;
        for (int step = 0; step < steps; ++step) {
            const Screen s = screen();
            auto offered = actions(s);
            const auto& action = offered[pick() % offered.size()];
            out.trail.push_back(std::string(nameOf(s)) + ": " + action.name);
            action.run();
            // What the step left open that the walk has no action for (a list, a dialog) is
            // left for home.
            if (screen() == Screen::Other) home();
            if (::testing::Test::HasFatalFailure()) {
                out.failure = "step " + std::to_string(step) + " stopped the test";
                return out;
            }
            // Each step ends at the same time of the walk with kills or without.
            at += 10;
            if (clock.now() < at) loop.advance(at - clock.now());
            if (const auto broken = kvtest::LogInvariants::broken(*app->kv()); !broken.empty()) {
                out.failure = "step " + std::to_string(step) + ": " + broken.front();
                break;
            }
            for (const auto& line : writes.lines())
                if (line.find("rror") != std::string::npos) out.failure = line;
            if (!out.failure.empty()) {
                out.failure =
                    "step " + std::to_string(step) + ": " + out.failure + "\n" + storedMoves();
                break;
            }
            writes.clear();
            out.steps.push_back(stored());
            out.killsBefore.push_back(out.kills);
            // Drawn at every step, so that the walks with kills and without choose alike.
            const bool killNow = kill() % 7 == 0;
            if (kills && killNow && !killLosesWork()) {
                const Screen was = screen();
                const std::string back = killAndStart(kill);
                out.trail.push_back("kill: " + back);
                ++out.kills;
                if (screen() != was) {
                    out.failure = "the kill after step " + std::to_string(step) + " came back " +
                                  back + ", not " + nameOf(was);
                    break;
                }
            }
        }
        // Whatever runs is stopped, as the walk without kills stops it.
        if (screen() == Screen::Log && app->prefsRef().timerInfo[0]->tmStart != 0) startOrStop();
        out.stored = stored();
        return out;
    }
    // A new user file, at the walk's first moment.
    void freshFile() {
        quit();
        for (const auto& entry : std::filesystem::directory_iterator(docs.path()))
            std::filesystem::remove_all(entry.path());
        clock.set(start_);
        ui::Device::setProfile(tablet_ ? ui::DeviceProfile::find("tablet")->make()
                                       : ui::DeviceProfile::phone375x667());
        speak("en");
        ASSERT_TRUE(launch());
        loop.advance(1);
    }
    Stored stored() {
        Stored s;
        const auto numbers = [](const std::vector<std::vector<std::string>>& rows) {
            std::vector<std::vector<double>> out;
            for (const auto& r : rows) {
                out.emplace_back();
                for (const auto& v : r) out.back().push_back(v.empty() ? 0 : std::stod(v));
            }
            return out;
        };
        s.sessions = numbers(rows("SELECT dt, ttltm, ttlcal FROM wklog ORDER BY dt"));
        s.moves = numbers(
            rows("SELECT dt, movenum, ex, ttltm, ttlcal, ttlrep FROM exlog ORDER BY dt, movenum"));
        return s;
    }
    // The difference between the walks' figures beyond what `kills` kills may cost: a few
    // seconds each, and their calories; empty when there is none.
    static std::string compare(const Stored& a, const Stored& b, int kills) {
        std::ostringstream out;
        const double seconds = 3.0 * kills;
        const auto table = [&](const char* what, const std::vector<std::vector<double>>& x,
                               const std::vector<std::vector<double>>& y, std::size_t timeCol,
                               std::size_t calCol) {
            if (x.size() != y.size()) {
                out << what << ": " << x.size() << " without kills, " << y.size() << " with\n";
                return;
            }
            for (std::size_t i = 0; i < x.size(); ++i)
                for (std::size_t c = 0; c < x[i].size(); ++c) {
                    double allowed = 0;
                    if (c == timeCol) allowed = seconds;
                    // The most a second of anything logged here burns, 0.5 kcal.
                    if (c == calCol) allowed = 0.5 * seconds + 1;
                    if (std::fabs(x[i][c] - y[i][c]) > allowed)
                        out << what << " " << i << " column " << c << ": " << x[i][c]
                            << " without kills, " << y[i][c] << " with\n";
                }
        };
        table("session", a.sessions, b.sessions, 1, 2);
        table("move", a.moves, b.moves, 3, 4);
        return out.str();
    }
    // Walks the seed without kills and with them; fails with the seed and the steps that led
    // to what broke.
    void walkSeed(std::uint64_t seed, int steps, bool kills = true, bool sameFigures = true,
                  bool tablet = false) {
        SCOPED_TRACE("seed " + std::to_string(seed) + (tablet ? " on the tablet" : ""));
        tablet_ = tablet;
        const Outcome plain = walk(seed, steps, false);
        if (!kills) {
            EXPECT_EQ(plain.failure, "") << "seed " << seed << "\n" << trailText(plain.trail);
            return;
        }
        const Outcome killed = walk(seed, steps, true);
        for (const Outcome* o : {&plain, &killed}) {
            if (o->failure.empty()) continue;
            ADD_FAILURE() << "seed " << seed << (o == &killed ? " with kills" : "") << ", "
                          << o->failure << "\n"
                          << trailText(o->trail);
            return;
        }
        if (!sameFigures) return;
        // The first step after which the walks stored other figures.
        for (std::size_t i = 0; i < plain.steps.size() && i < killed.steps.size(); ++i) {
            const std::string diff =
                compare(plain.steps[i], killed.steps[i], killed.killsBefore[i]);
            if (diff.empty()) continue;
            ADD_FAILURE() << "seed " << seed << ": after step " << i << " the walk with "
                          << killed.killsBefore[i] << " kills stored other figures\n"
                          << diff << trailText(killed.trail);
            return;
        }
        EXPECT_EQ(compare(plain.stored, killed.stored, killed.kills), "")
            << "seed " << seed << ": the walk with " << killed.kills
            << " kills ended with other figures\n"
            << trailText(killed.trail);
    }
    static std::string trailText(const std::vector<std::string>& trail) {
        std::string text;
        for (std::size_t i = 0; i < trail.size(); ++i) text += "  " + trail[i] + "\n";
        return text;
    }

    const double start_ = 800000000;
    std::mt19937_64 choose_;
    // The move the editor opened last, and how the walk opened the log it shows.
    int openMove_ = -1;
    std::function<void()> reopenLog_;
    // The stored session whose day the walk opened last.
    double dayKey_ = 0;
    // The taps that opened the picker and led to the screen it shows.
    std::vector<std::function<void()>> pickerPath_;
    // The exercises the walk looks for by name.
    std::vector<int> searched_;
    // Whether the seed is walked on the tablet (else on the 375 phone).
    bool tablet_ = false;
};

// Seeds that broke the log once, each kept with the fault it found; walked without kills where
// the fault needed none.
struct KeptSeed {
    const char* fault;
    std::uint64_t seed;
    int steps;
    bool kills;
    // Whether the walks with kills and without are held to the same figures too; a seed kept
    // for a fault of its walk with kills may still find them apart for another reason.
    bool sameFigures = true;
    // Walked on the tablet, else on the 375 phone.
    bool tablet = false;
};
const KeptSeed kKeptSeeds[] = {
    // After a routine's Log, an exercise's Log from the library follows the routine's day and
    // opened at a move logged already, which it logged again over itself: the store refused
    // the second move of that number, and the log held the move's defaults in place of what
    // was logged.
    {"a logged move logged again as its log opens", 41, 26, false},
    // A running move added in the day editor, combined into another session and moved among
    // a superset's moves, was saved with the set the superset gives it (its time, which counts
    // a repetition) and no repetitions in its totals.
    {"a move's totals not its sets' sums after Combine and Save", 211, 118, false},
    // A log restored after a kill held a move not yet performed before the end of its list;
    // an exercise's Log added after it took the number of its place, leaving a gap, and the
    // next move the log numbered took a number already stored.
    {"moves stored with a gap in their numbers after a kill", 201, 26, true, false},
    // A log opened from home (an exercise's Log) past its first move, or with its clock
    // stopped, was not kept for a restart: a kill came back home, and opening the log again
    // logged the move a second time or started the workout's clock again.
    {"a kill after next in an exercise's log came back home", 103, 8, true},
    {"a kill after next in an exercise's log, a move logged twice", 203, 20, true},
    {"a kill with a log's clock stopped, the clock started again", 210, 10, true},
    {"a kill in an exercise's log, the session timed again", 212, 14, true},
    // A workout's clock and a move's stopwatch left running at home stopped at a kill that came
    // back home (from the day editor's session): the walk without kills timed on, and the next
    // opening of the log stored more time for the session and the move.
    {"a kill at home stopped a workout's clock and stopwatch", 100, 56, true},
    {"a kill at home stopped a stopwatch of the day editor's log", 101, 23, true},
    // A kill at home forgot the routine a routine day's Log made current: the next Log stored
    // the library's exercise where the walk without kills went on with the routine's moves.
    {"a kill at home forgot the current routine", 104, 10, true},
    // A log opened again whose workout clock started again (or ran on) wrote the session with
    // the time stored before, and the clock's saves every 30 s waited from that write: the
    // walk without kills kept the session minutes behind its clock where a kill's restart
    // stored the clock's time.
    {"a clock started again at a log's opening, the session stored behind it", 102, 207, true},
    {"a log opened with its clock running, the session stored behind it", 200, 86, true},
    {"a log opened with its clock running, the session behind it on the tablet", 301, 95, true,
     true, true},
    // The next Log from the library opens at the routine's move at the library's list place,
    // which a restart took from elsewhere: a routine taken up again by an exercise's log kept
    // the place left by another list (a restart's is the first), and a log restored after a
    // kill put the place at its move where the walk without kills kept it where the log opened.
    // Another move of the routine was logged (or typed into) with kills than without.
    {"a routine taken up by an exercise's log kept a list place a restart loses", 304, 123, true},
    {"a restored log took the list place along, the log without kills did not", 302, 248, true},
    {"a run's log opened at another move of the routine after a kill", 300, 283, true},
    // A log with the workout's clock running, restored after a kill, saved its session at once
    // and every 30 s from there; the walk without kills saved 30 s after its own last save: the
    // stored times drifted up to 30 s apart, no time lost.
    {"a restored clock's saves out of step with the walk without kills", 105, 126, true, true,
     true},
    // A kill while a routine's log stood at its start page (nothing to resume) came back home
    // without the routine current: the next exercise's Log logged the exercise instead of
    // showing the routine's start page.
    {"a kill at a routine log's start page forgot the current routine", 305, 4, true, true, true},
};

TEST_F(LogWalkDisplayTest, KeptSeedsHold) {
    for (const auto& kept : kKeptSeeds) {
        SCOPED_TRACE(kept.fault);
        walkSeed(kept.seed, kept.steps, kept.kills, kept.sameFigures, kept.tablet);
    }
}

// The quick walks, each seed on the phone (even) or the tablet (odd): two of 300 steps without
// kills, two of 60 with kills and without, and one of 300 with kills and without on the phone. The
// long mode walks KV_WALK_SEEDS seeds from KV_WALK_FIRST (default 100) on, KV_WALK_STEPS steps each
// (default 300), an even seed on the phone and an odd one on the tablet; KV_WALK_KILLS=0 walks them
// without kills only.
TEST_F(LogWalkDisplayTest, RandomWalksHold) {
    struct Walk {
        std::uint64_t seed;
        int steps;
        bool kills;
    };
    std::vector<Walk> walks = {
        {102, 300, false}, {105, 300, false}, {200, 60, true}, {301, 60, true}, {308, 300, true}};
    if (const int n = envInt("KV_WALK_SEEDS", 0); n > 0) {
        walks.clear();
        const auto first = static_cast<std::uint64_t>(envInt("KV_WALK_FIRST", 100));
        for (int i = 0; i < n; ++i)
            walks.push_back({first + static_cast<std::uint64_t>(i), envInt("KV_WALK_STEPS", 300),
                             envInt("KV_WALK_KILLS", 1) != 0});
    }
    for (const Walk& w : walks) walkSeed(w.seed, w.steps, w.kills, true, w.seed % 2 == 1);
}

}  // namespace logwalk
