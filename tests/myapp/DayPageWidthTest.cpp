#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "tests/history/ExHistoryTestLog.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/myapp/WebDriverSession.h"

namespace fs = std::filesystem;

// A received file may title a session with one word of thousands of letters: the day page
// breaks it within the window, as wide as the phone's, instead of scrolling sideways.
TEST_F(MyAppTest, ADayPagesLongestWordStaysWithinTheWindow) {
    if (!WebDriverSession::available())
        GTEST_SKIP() << "chromium and chromedriver are not installed";
    ASSERT_TRUE(launchAs("phone-375x667", "en"));
    auto press = app->kv()->exercises().exByIdn(50, true);
    ASSERT_TRUE(press);
    const double day = kvtest::ExHistoryTestLog::midnight(2026, 5, 4);
    const double key = kvtest::ExHistoryTestLog(*app->kv(), press).log(day, 1, {{32.5, 8}});
    auto elDay = app->kv()->log().exlogELDay(key, nullptr);
    ASSERT_TRUE(elDay);
    elDay->title = std::string(5000, 'W');
    elDay->descr = std::string(5000, 'd');

    std::string html;
    app->historyOpeners().makeWkDayLogHtml(html, true, true, 1, 1, {elDay}, 2, true, false);
    const fs::path folder = docs.path() / "browser";
    fs::create_directories(folder);
    std::ofstream(folder / "day.html") << html;

    WebDriverSession browser(folder, {.windowWidth = 800, .windowHeight = 800});
    ASSERT_TRUE(browser.started());
    ASSERT_TRUE(browser.navigate("file://" + (folder / "day.html").string()));
    // Laid out as wide as the phone's window (the page has no doctype, so the body measures as
    // the browser's window: its elements are read instead).
    const auto wider = browser.execute(
        "document.body.style.width = '375px';"
        "var out = [];"
        "document.body.querySelectorAll('*').forEach(function(e) {"
        "  if (e.scrollWidth > 375) out.push(e.tagName + ' ' + e.scrollWidth); });"
        "return out.join(', ');");
    EXPECT_EQ(wider, "");
}
