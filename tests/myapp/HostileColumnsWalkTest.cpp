#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/history/ExHistoryTestLog.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/myapp/ScreenWalker.h"

// A received file or a restored backup holds what no typing stores: each stored column of the
// log and the measurements at its type's extremes. The screens that show them open without a
// crash, a hang or memory beyond bounds.
namespace {

using kvtest::ExHistoryTestLog;

struct HostileCase {
    const char* name;
    std::string sql;
};

// Every number column of the sessions, moves, sets and measurements set to `v` (a script's
// statements end their lines).
std::string everyNumber(const std::string& v) {
    return "UPDATE wklog SET tmstart = " + v + ", tmend = " + v + ", ttltm = " + v +
           ", ttlcal = " + v + ", metcode = " + v +
           ";\n"
           "UPDATE exlog SET orm = " +
           v + ", ormact = " + v + ", ttlwgt = " + v + ", minwgt = " + v + ", maxwgt = " + v +
           ", ttlrep = " + v + ", minrep = " + v + ", maxrep = " + v + ", ttldst = " + v +
           ", mindst = " + v + ", maxdst = " + v + ", ttltm = " + v + ", mintm = " + v +
           ", maxtm = " + v + ", tmstart = " + v + ", tmend = " + v + ", ttlcal = " + v +
           ", hravg = " + v + ", hrmax = " + v + ", angle = " + v +
           ";\n"
           "UPDATE exlogset SET reps = " +
           v + ", weight = " + v + ", rest = " + v + ", dst = " + v + ", tm = " + v +
           ", cal = " + v + ", hravg = " + v + ", hrmax = " + v + ", angle = " + v +
           ";\n"
           "UPDATE msr SET val = " +
           v + " WHERE dt > 700000000;";
}

const std::string kLongText = "replace(hex(zeroblob(50000)), '00', 'Ab')";

std::vector<HostileCase> hostileCases() {
    return {
        {"the largest numbers", everyNumber("1.7976931348623157e308")},
        {"the smallest numbers", everyNumber("-1.7976931348623157e308")},
        {"the largest integers", everyNumber("9223372036854775807")},
        {"the smallest integers", everyNumber("(-9223372036854775807 - 1)")},
        {"the smallest positive number", everyNumber("4.9e-324")},
        {"NaN stored as text", everyNumber("'NaN'")},
        {"negative counts and times", everyNumber("-5")},
        {"10,000 moves in a session",
         "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 10001) "
         "INSERT INTO exlog (dt, movenum, ex, ttlwgt, maxwgt, ttlrep, wgtunit) "
         "SELECT (SELECT max(dt) FROM exlog), i, (SELECT ex FROM exlog LIMIT 1), 500, 50, 10, 1 "
         "FROM n;"},
        {"a 100,000-character note", "UPDATE wklog SET title = " + kLongText +
                                         ", subtitle = " + kLongText + ", rem = " + kLongText +
                                         ";\nUPDATE exlog SET descr = " + kLongText +
                                         ";\nUPDATE exlogset SET note = " + kLongText + ";"},
    };
}

// Taps from the screen each walk starts at.
constexpr int kDepth = 3;

class HostileColumnsWalkTest : public MyAppTest,
                               public ::testing::WithParamInterface<HostileCase> {};

}  // namespace

TEST_P(HostileColumnsWalkTest, TheScreensThatShowThemOpen) {
    ASSERT_TRUE(launch());
    KVModel& kv = *app->kv();
    ExHistoryTestLog log(kv, ExHistoryTestLog::firstOfType(kv, 2));
    const double today = fnd::Calendar::current().startOfDay(clock.now());
    ASSERT_NE(log.log(today - 86400 * 3, 1, {{50, 10, 60, 1}, {55, 8, 60, 1}}), 0);
    ASSERT_NE(log.log(today - 86400, 1, {{60, 5, 30, 2}}), 0);
    // Every measurement, on two days: each one's list, chart and table shows the values.
    for (int idn = 0; idn < 28; ++idn)
        ASSERT_TRUE(kv.sqlExecStatement("INSERT INTO msr (dt, idn, val) VALUES (" +
                                        std::to_string(today - 86400) + ", " + std::to_string(idn) +
                                        ", 70), (" + std::to_string(today) + ", " +
                                        std::to_string(idn) + ", 71)"));
    ASSERT_TRUE(kv.sqlExecScript(GetParam().sql));
    logInvariantsWaived = "its columns are written past the store, at their types' extremes";
    ASSERT_TRUE(launch());

    ui::testing::Driver driver(loop, *app->window());
    driver.settle();
    ui::testing::LayoutCheck check;
    // A value no figure can show is said so ("out of range"), never written as it is held: in a
    // field, which offers a stored value for typing over, the placeholder says it.
    check.requireLocaleForms(fnd::Locale::current());
    ScreenWalker walker(loop, driver, *app->window(), check, [&] { backHome(driver); });
    // The bar's title opens the program's menu and its back button goes where the walk came
    // from; the help pages show none of the person's values.
    walker.setLeftOut([](const ui::View& v) {
        if (auto* bar = dynamic_cast<const NavBarTitleView*>(v.superview()))
            return &v == bar->backButton() || &v == bar->nameButton();
        return v.identifier() == "btnHelp";
    });
    walker.setSegmentsOneAtATime(true);
    walker.setOneOfEachKind(true);
    // Each walk's visits, the figures no locale writes among their findings.
    std::string unwritten;
    std::set<std::string> told;
    const auto walk = [&](const std::vector<std::string>& path) {
        const auto visits = walker.walkFrom(path, kDepth, false);
        for (const auto& visit : visits)
            for (const auto& f : visit.findings)
                if (f.rule == ui::testing::LayoutFinding::Rule::Form &&
                    told.insert(f.screen + f.detail).second)
                    unwritten += ui::testing::describe(f) + "\n    reached by " + visit.path + "\n";
        return visits.size();
    };
    // The training history: its lists, day pages, reports and charts, and an exercise's
    // history; the measurements with their histories, tables and charts; the routines and
    // their schedules, which name the last session; the session's editor, and the log opened
    // on each of its moves.
    EXPECT_GT(walk({"button btnWkHist"}), 10u);
    EXPECT_GT(walk({"button btnXCalc"}), 3u);
    EXPECT_GT(walk({"button btnWkBrowse"}), 3u);
    EXPECT_GT(walk({"button btnWkHist", "row tbl 0.1", "button btnEditDay"}), 1u);
    EXPECT_EQ(unwritten, "");
}

INSTANTIATE_TEST_SUITE_P(Columns, HostileColumnsWalkTest, ::testing::ValuesIn(hostileCases()),
                         [](const auto& info) {
                             std::string name;
                             for (char c : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });
