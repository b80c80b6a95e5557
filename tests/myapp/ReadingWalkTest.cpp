#include <sqlite3.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Locale.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/myapp/LayoutAllowList.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/myapp/ScreenWalker.h"
#include "tests/myapp/WalkCase.h"

namespace {

// The smallest phone and the tablet in each language the program speaks.
const WalkCase kReadingCases[] = {
    {"phone-320x480", "en"}, {"phone-320x480", "de"}, {"phone-320x480", "ru"},
    {"phone-320x480", "es"}, {"phone-320x480", "fr"}, {"phone-320x480", "ja"},
    {"tablet", "en"},        {"tablet", "de"},        {"tablet", "ru"},
    {"tablet", "es"},        {"tablet", "fr"},        {"tablet", "ja"},
};

// The English of a text of a language's table, found through the key they share; a text with
// its placeholders filled in is matched against the table's patterns.
class EnglishOf {
  public:
    EnglishOf(const std::filesystem::path& folder, const std::string& language) {
        const auto read = [&](const std::string& lang) {
            std::ifstream in(folder / (lang + ".json"));
            return nlohmann::json::parse(in, nullptr, false);
        };
        const auto english = read("en");
        const auto own = read(language);
        if (!english.is_object() || !own.is_object()) return;
        const std::regex placeholder(R"(%(\d\$)?[@dsfi]|%\.\df|\{\d\})");
        const std::regex special(R"([.^$|()\[\]{}*+?\\])");
        for (const auto& [key, text] : own.items()) {
            if (!text.is_string() || !english.contains(key) || !english[key].is_string()) continue;
            const std::string mine = text.get<std::string>();
            const std::string theirs = english[key].get<std::string>();
            exact_.emplace(mine, theirs);
            // A text mostly of placeholders would match any title.
            if (std::regex_replace(mine, placeholder, "").size() < 4) continue;
            std::string pattern;
            auto rest = mine.cbegin();
            for (std::sregex_iterator m(mine.begin(), mine.end(), placeholder), end; m != end;
                 ++m) {
                pattern += std::regex_replace(std::string(rest, (*m)[0].first), special, "\\$&");
                pattern += ".*";
                rest = (*m)[0].second;
            }
            pattern += std::regex_replace(std::string(rest, mine.cend()), special, "\\$&");
            patterns_.emplace_back(std::regex(pattern), theirs);
        }
    }
    std::string operator()(const std::string& text) {
        if (auto it = exact_.find(text); it != exact_.end()) return it->second;
        if (auto it = found_.find(text); it != found_.end()) return it->second;
        std::string out = text;
        for (const auto& [pattern, english] : patterns_) {
            if (std::regex_match(text, pattern)) {
                out = english;
                break;
            }
        }
        return found_[text] = out;
    }

  private:
    std::map<std::string, std::string> exact_, found_;
    std::vector<std::pair<std::regex, std::string>> patterns_;
};

// The texts of every table of the SQLite files under the folder (or the one file): the
// person's data and the library's names in the language, which screens show as they are.
void addStoredTexts(const std::filesystem::path& where, std::vector<std::string>& out) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_regular_file(where)) files.push_back(where);
    if (std::filesystem::is_directory(where)) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(where)) {
            const auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".db3" || ext == ".sqlite" || ext == ".db"))
                files.push_back(e.path());
        }
    }
    for (const auto& file : files) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            continue;
        }
        std::vector<std::string> tables;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st,
                               nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        for (const auto& table : tables) {
            const std::string sql = "SELECT * FROM \"" + table + "\"";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int i = 0; i < sqlite3_column_count(st); ++i) {
                    if (sqlite3_column_type(st, i) != SQLITE_TEXT) continue;
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                    if (text && *text) out.emplace_back(text);
                }
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
    }
}

// Seconds a full run watches each state for the texts that come late.
constexpr double kLateSeconds = 15;
// Targets of a state tapped in the turned and dark walks: every one.
constexpr size_t kEveryTarget = 80;

// The texts of the bundle's text files in the folder: the longer messages the screens show.
void addTextFiles(const std::filesystem::path& folder, std::vector<std::string>& out) {
    if (!std::filesystem::is_directory(folder)) return;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (!e.is_regular_file() || e.path().extension() != ".txt") continue;
        std::ifstream in(e.path());
        out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
}

class ReadingWalkTest : public MyAppTest, public ::testing::WithParamInterface<WalkCase> {
  protected:
    ~ReadingWalkTest() override {
        quit();
        gfx::setTextMeasurer(&measurer);
        fnd::Bundle::main().setLanguage("en");
    }
    gfx::CairoTextMeasurer fonts;
};

// How far a run reads: the first states (./test), three taps from home (scripts/reading-check)
// or five (scripts/reading-check --deep).
struct Reach {
    int home = 1;        // taps from home, upright and light, turned and dark alike
    int log = 0;         // taps from a routine's log, from the history and the list after it
    size_t targets = 3;  // targets tapped of each state of the upright light walk
    double late = 0;     // seconds each state is watched for the texts that come late
    bool full = false;   // faults listed in build/test/reading-check/
};

Reach reachOf(const char* mode) {
    const std::string m = mode ? mode : "";
    if (m == "deep") return {5, 3, kEveryTarget, kLateSeconds, true};
    if (m == "all") return {3, 2, kEveryTarget, kLateSeconds, true};
    return {};
}

// Texts measured and drawn with the program's own fonts, so that a word that does not fit is
// seen as a person sees it. A run here reads the home screen and the first screens it opens,
// and the first states where a person goes twice: a routine's log, the routine list and the
// history after it, the log of the same routine again the same day and the history after that.
// KV_READING_CHECK=all (scripts/reading-check) reads every screen within three taps of home,
// within two of each of those, prints the faults of each rule and lists them in
// build/test/reading-check/; KV_READING_CHECK=deep reads five taps from home and three from
// each of those, the turned device and the dark scheme as deep. Every run then reads the
// screens a tap of home opens (or as deep) on the device turned, each turned and turned back,
// and in the dark scheme.
TEST_P(ReadingWalkTest, EveryScreenReadsWholeInItsLanguage) {
    const Reach reach = reachOf(std::getenv("KV_READING_CHECK"));
    const WalkCase& c = GetParam();
    const std::clock_t start = std::clock();
    gfx::setTextMeasurer(&fonts);
    ASSERT_TRUE(launchAs(c.device, c.language));
    ui::Window& window = *app->window();
    ui::testing::Driver driver(loop, window);
    driver.settle();

    ui::testing::LayoutCheck check;
    const std::string strings = std::string(KV_BUNDLE_DIR) + "/strings";
    check.forbidStringKeys(strings, c.language);
    check.readAs(strings, c.language);
    // Every word from the tables or the person's data, dates and figures in the locale's
    // forms, and text that stands out from what lies under it.
    const std::string locale = fnd::Locale::current();
    const auto listWords = [&] {
        std::vector<std::string> data;
        const std::filesystem::path bundle(KV_BUNDLE_DIR);
        addStoredTexts(docs.path(), data);
        const bool english = c.language == std::string("en");
        addStoredTexts(english ? bundle / "kvstr.db3" : bundle / c.language / "kvstr.db3", data);
        addTextFiles(english ? bundle : bundle / c.language, data);
        check.requireListedWords(strings, c.language, data, locale);
    };
    listWords();
    check.requireLocaleForms(locale);
    check.requireContrast(ui::testing::LayoutCheck::kTextContrast,
                          ui::testing::LayoutCheck::kLargeTextContrast);
    ScreenWalker walker(loop, driver, window, check, [&] { backHome(driver); });
    EnglishOf english(strings, c.language);
    walker.setEnglish([&](const std::string& text) { return english(text); });
    // The log's pages, one exercise after the other up to the page after the last.
    walker.setPageTurners({"button btnNextEx"});
    walker.setTargetsPerScreen(reach.targets);
    // The texts that come late (a panel's notice after its sensor's silence, a message after
    // its work): watched for a while in each state of a full run, the clock advanced.
    walker.setLateSeconds(reach.late);
    auto visits = walker.walk(reach.home);
    const auto add = [&](const std::string& how, std::vector<ScreenWalker::Visit> more) {
        for (auto& visit : more) visits.push_back({how + ": " + visit.path, visit.findings});
        return more.size();
    };
    // A routine's log, five taps from home: the first routine of the list that has exercises
    // to log (the list's order is the language's). Its first exercise's first set is done,
    // which logs the routine today.
    std::vector<std::string> routineLog;
    const auto logRoutine = [&](const std::string& how, bool again) {
        std::vector<ScreenWalker::Visit> logged;
        for (int row = 0; row < 5 && logged.empty(); ++row) {
            const std::vector<std::string> path = {
                "button btnWkBrowse", "row tbl 0." + std::to_string(row), "button btnLog",
                "alert * \"" + fnd::localized("exDoLog") + "\"", "button btnTbLog"};
            if (!routineLog.empty() && path != routineLog) continue;
            logged = walker.walkFrom(path, reach.log, again);
            if (!logged.empty()) routineLog = path;
        }
        EXPECT_FALSE(logged.empty()) << how << ": the routine's log is not reached";
        add(how, std::move(logged));
        // The second time the log first says the day is logged already; so does the first
        // where the walk before logged a session today.
        const auto nextPage = [&](bool dismiss) {
            auto path = routineLog;
            if (dismiss) path.push_back("alert * \"" + fnd::localized("Dismiss") + "\"");
            path.push_back("button btnNextEx");
            return !walker.walkFrom(path, 0, true).empty();
        };
        EXPECT_TRUE(nextPage(again) || nextPage(!again)) << how << ": no exercise to log";
        auto* done = driver.find<ui::Switch>("swPerformed");
        EXPECT_TRUE(done && !done->isOn() && driver.tap(*done))
            << how << ": the set's switch " << driver.lastError();
        driver.settle();
        listWords();
        // What the log changed, read where a person looks next.
        add(how + ", the routines after it",
            walker.walkFrom({"button btnWkBrowse"}, reach.log, true));
        EXPECT_GT(add(how + ", the history after it",
                      walker.walkFrom({"button btnWkHist"}, reach.log, true)),
                  0u)
            << how << ": the history is not reached after the routine's log";
    };
    logRoutine("logged", false);
    logRoutine("logged again the same day", true);
    // The device turned: every screen a tap of home opens (or as deep as the upright walk),
    // each read turned and turned back. The tablet turns every screen; the phone only those
    // that turn (a chart), each where it shows.
    walker.setTargetsPerScreen(kEveryTarget);
    const bool tablet = std::string(c.device) == "tablet";
    if (tablet)
        ASSERT_TRUE(driver.rotate(ui::InterfaceOrientation::LandscapeLeft)) << driver.lastError();
    walker.setTurnEach(true);
    EXPECT_GT(add("turned", walker.walkFrom({}, reach.home, true)), 2u);
    walker.setTurnEach(false);
    if (tablet)
        ASSERT_TRUE(driver.rotate(ui::InterfaceOrientation::Portrait)) << driver.lastError();
    // The dark scheme, chosen as the user screen's scheme segments choose it.
    app->prefs().userInfos[app->prefsRef().fileId]->scheme = KVTheme::kDarkScheme;
    app->prefsSave();
    app->reloadTheme();
    EXPECT_GT(add("dark", walker.walkFrom({}, reach.home, true)), 2u);

    // A fault is told once however many states show it, wherever a list scrolled it to.
    const std::regex frame(R"( \(-?[\d.]+,-?[\d.]+ [\d.]+x[\d.]+\))");
    std::string faults;
    std::set<std::string> told;
    std::map<std::string, int> counts;
    for (const auto& visit : visits) {
        for (const auto& f : unallowed(visit.findings)) {
            const std::string text = ui::testing::describe(f);
            if (!told.insert(std::regex_replace(text, frame, "")).second) continue;
            ++counts[ui::testing::ruleName(f.rule)];
            faults += text + "\n    reached by " + visit.path + "\n";
        }
    }
    EXPECT_EQ(faults, "");
    EXPECT_GT(visits.size(), 2u);
    std::string summary;
    for (const auto& [rule, n] : counts) summary += ", " + rule + " " + std::to_string(n);
    std::printf("[reading] %s %s: %zu states%s; %.1f s of CPU\n", c.device, c.language,
                visits.size(), summary.c_str(),
                static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    if (reach.full) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "reading-check";
        std::filesystem::create_directories(out);
        std::string walked;
        for (const auto& visit : visits) walked += visit.path + "\n";
        std::ofstream(out / (walkCaseName(c) + ".txt")) << faults << "\nScreens read:\n" << walked;
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, ReadingWalkTest, ::testing::ValuesIn(kReadingCases),
                         [](const auto& info) { return walkCaseName(info.param); });

}  // namespace
