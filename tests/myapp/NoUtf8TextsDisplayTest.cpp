#include <gtest/gtest.h>

#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/ui/NavigationController.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/myapp/DeviceDisplayTest.h"

using nlohmann::json;

namespace {

// Bytes that are no UTF-8, as a file made elsewhere may hold them in any text: a character cut
// short, whose first byte would swallow the next one in a careless reader.
const std::string kNoUtf8 = "\xE2\x82";
// What the display shows for a byte it cannot read.
const std::string kReplaced = "\xEF\xBF\xBD";

// The text columns the screens show, each ending in bytes that are no UTF-8.
const char* const kShownTexts[][2] = {
    {"wklog", "title"},   {"wklog", "subtitle"}, {"wklog", "rem"},       {"exlog", "descr"},
    {"exlogset", "note"}, {"exercise", "name"},  {"exercise", "descr"},  {"muscle", "name"},
    {"workout", "name"},  {"wday", "descr"},     {"wday", "rem"},        {"wmove", "rem"},
    {"wset", "note"},     {"notes", "note"},     {"setcolors", "descr"}, {"exfavgrp", "name"},
    {"wkfavgrp", "name"}, {"msrpic", "note"},
};

// A user file whose texts are no UTF-8, read by the screens a person opens first, on the phone
// through the display: every tree the display publishes is sent whole.
class NoUtf8TextsDisplayTest : public DeviceDisplayTest {
  protected:
    void SetUp() override {
        DeviceDisplayTest::SetUp();
        auto& kv = *app->kv();
        const auto now = fnd::Calendar::current().components(clock.now());
        ASSERT_TRUE(
            kvtest::WkLogTestLog(kv).log(kvtest::WkLogTestLog::midnight(now.year, now.month, 1), 1,
                                         kvtest::WkLogTestLog::kBoth, "Leg day"));
        ASSERT_TRUE(kv.sqlExecScript(
            "INSERT INTO notes (dt, note) VALUES (800000000, 'Deload');"
            "INSERT INTO exfavgrp (id, name) VALUES (1, 'Mine');"
            "INSERT INTO wkfavgrp (id, name) VALUES (1, 'Ours');"
            "INSERT INTO setcolors (dt, color, descr) VALUES (800000000, 1, 'Warm-up');"
            "INSERT INTO msrpic (id, msr, dt, note) VALUES (1, 1, 800000000, 'Front');"));
        for (const auto& [table, column] : kShownTexts)
            ASSERT_TRUE(kv.sqlExecStatement(std::string("UPDATE ") + table + " SET " + column +
                                            " = coalesce(" + column + ", '') || ' " + kNoUtf8 +
                                            "'"))
                << table << "." << column;
        // The screens read the file again.
        app->reloadFile(0, false);
        loop.advance(1);
    }
    // The home screen again, as the back button would bring it.
    void home() {
        app->navController()->popToRootViewController(false);
        loop.advance(1);
    }
    // Taps the first row of the list the screen shows under its bar.
    void tapFirstRow() { post({{"type", "tap"}, {"x", 180}, {"y", 140}}); }
    // The published tree as text; the page could read it.
    std::string shownText() { return client->tree().dump(); }
};

TEST_P(NoUtf8TextsDisplayTest, EveryScreenPublishesItsTreeWithTheBytesReplaced) {
    tapSegment("sgmTip", 1, 3);
    EXPECT_NE(shownText().find("Deload " + kReplaced), std::string::npos);

    tapNamed("btnWkHist");
    tapNamed("cellDay");
    EXPECT_NE(shownText().find("Leg day " + kReplaced), std::string::npos);
    home();

    for (const char* list : {"btnWkBrowse", "btnExNameSrch"}) {
        SCOPED_TRACE(list);
        tapNamed(list);
        EXPECT_NE(shownText().find(kReplaced), std::string::npos);
        tapFirstRow();
        EXPECT_NE(shownText().find(kReplaced), std::string::npos);
        home();
    }
    // The favourites' groups are read too.
    for (const char* list : {"btnWkFav", "btnExFav"}) {
        tapNamed(list);
        tapFirstRow();
        home();
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, NoUtf8TextsDisplayTest, ::testing::Values("phone375"));

}  // namespace
