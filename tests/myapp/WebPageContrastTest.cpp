// The web pages the program shows, read for contrast in the browser that draws them: a
// session's day page at each of its levels and its reports, the e-mailed day page, an exercise's
// page, the calculators' panes and every help page, in the light and the dark scheme, each text
// against the pixels under it at the floors the screens' texts are read against.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/context/CalcOpeners.h"
#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/history/ExHistoryTestLog.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/myapp/PageContrast.h"
#include "tests/myapp/WebDriverSession.h"

namespace fs = std::filesystem;

namespace {

// A page a web view shows, named for the one who reads the findings.
struct ShownPage {
    std::string name;
    PageContrast::Page page;
};

fs::path pathOfUrl(std::string url) {
    if (url.rfind("file://", 0) == 0) url = url.substr(7);
    return url;
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string fileName(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    return name;
}

// The middle colour of the window's pixels in `frame`: what the page's view shows through it.
gfx::Color groundIn(const gfx::Image& window, const gfx::Rect& frame) {
    std::vector<gfx::Color> pixels;
    const double s = window.scale();
    for (int y = static_cast<int>(frame.y * s); y < static_cast<int>(frame.maxY() * s); y += 3)
        for (int x = static_cast<int>(frame.x * s); x < static_cast<int>(frame.maxX() * s); x += 3)
            pixels.push_back(window.pixel(x, y));
    if (pixels.empty()) return gfx::Color::white();
    const auto bright = [](const gfx::Color& c) { return c.red + c.green + c.blue; };
    const auto middle = pixels.begin() + static_cast<std::ptrdiff_t>(pixels.size() / 2);
    std::nth_element(pixels.begin(), middle, pixels.end(),
                     [&](const auto& a, const auto& b) { return bright(a) < bright(b); });
    return *middle;
}

ui::WebView* firstWebView(ui::View& view) {
    if (auto* web = dynamic_cast<ui::WebView*>(&view); web && !view.isHidden()) return web;
    for (const auto& sub : view.subviews())
        if (auto* web = firstWebView(*sub)) return web;
    return nullptr;
}

void collectPages(ui::View& view, const gfx::Image& window, const std::string& name,
                  std::vector<ShownPage>& out) {
    if (view.isHidden() || view.alpha() <= 0.01) return;
    if (auto* web = dynamic_cast<ui::WebView*>(&view)) {
        PageContrast::Page page;
        const gfx::Rect frame = view.superview()->convertRectTo(view.frame(), nullptr);
        page.width = static_cast<int>(frame.width);
        page.ground = groundIn(window, frame);
        if (!web->html().empty()) {
            page.html = web->currentHTML();
            page.base = pathOfUrl(web->baseURL());
            if (fs::is_regular_file(page.base)) page.base = page.base.parent_path();
        } else {
            const fs::path file = pathOfUrl(web->url());
            page.html = fileText(file);
            page.base = file.parent_path();
        }
        if (!page.html.empty()) out.push_back({name, std::move(page)});
        return;
    }
    for (const auto& sub : std::vector(view.subviews())) collectPages(*sub, window, name, out);
}

class WebPageContrastTest : public MyAppTest, public ::testing::WithParamInterface<int> {
  protected:
    // The pages the window shows now, named `name`.
    std::vector<ShownPage> shownPages(const std::string& name) {
        // A report is pushed once the busy indicator shows.
        loop.advance(1);
        ui::testing::Driver(loop, *app->window()).settle();
        const ui::WebView::PagesShownOver grounds;
        const auto picture = ui::snapshot(*app->window(), 1);
        std::vector<ShownPage> out;
        if (picture) collectPages(*app->window(), *picture, name, out);
        return out;
    }
    void close() {
        ui::testing::Driver driver(loop, *app->window());
        backHome(driver);
        driver.settle();
    }
    // The faint texts of every page, each laid out as wide as its view.
    std::string faintTexts(const std::vector<ShownPage>& pages) {
        const fs::path folder = docs.path() / "browser";
        fs::create_directories(folder);
        WebDriverSession browser(folder, {.windowWidth = 800, .windowHeight = 800});
        if (!browser.started()) return "the browser does not start\n";
        PageContrast reader(browser, folder);
        const fs::path pictures = fs::path(KV_BUILD_DIR) / "page-contrast" /
                                  (GetParam() == KVTheme::kDarkScheme ? "dark" : "light");
        fs::create_directories(pictures);
        std::string out;
        for (const ShownPage& shown : pages) {
            const std::string faint =
                reader.faintTexts(shown.page, pictures / (fileName(shown.name) + ".png"));
            if (!faint.empty()) out += shown.name + ":\n" + faint;
        }
        return out;
    }
};

TEST_P(WebPageContrastTest, EveryTextOfThePagesStandsOutFromWhatLiesUnderIt) {
    if (!WebDriverSession::available())
        GTEST_SKIP() << "chromium and chromedriver are not installed";
    ASSERT_TRUE(launchAs("phone-375x667", "en"));
    app->prefs().userInfos[0]->scheme = GetParam();
    app->reloadTheme();

    // A session of a dumbbell press and a run.
    auto press = app->kv()->exercises().exByIdn(50, true);
    ASSERT_TRUE(press);
    const double day = kvtest::ExHistoryTestLog::midnight(2026, 5, 4);
    const double key =
        kvtest::ExHistoryTestLog(*app->kv(), press).log(day, 1, {{32.5, 8}, {35, 6}, {27.5, 10}});
    ASSERT_NE(key, 0);

    std::vector<ShownPage> pages;
    const auto add = [&](std::vector<ShownPage> more) {
        pages.insert(pages.end(), more.begin(), more.end());
    };
    auto& history = app->screenContext().open.history;
    for (const bool more : {false, true}) {
        history.setDayDetailed(more);
        history.showWkLogForDate(day);
        add(shownPages(more ? "the day page, level 2" : "the day page"));
        if (more) {
            // Its most detailed level, with the intensity bands.
            ui::WebView* web = firstWebView(*app->window());
            ASSERT_NE(web, nullptr);
            web->userClickLink("reload:dtllvl:10");
            add(shownPages("the day page, level 10"));
        }
        close();
    }
    history.showWkLogProForDate(day);
    add(shownPages("the session's report"));
    close();
    history.showWkLogCardioForDate(day);
    add(shownPages("the cardio report"));
    close();
    // The day page as a file for a mail or a browser: on white.
    if (auto elDay = app->kv()->log().exlogELDay(key, nullptr)) {
        ShownPage mail{"the e-mailed day page", {"", KV_BUNDLE_DIR, gfx::Color::white(), 375}};
        app->historyOpeners().makeWkDayLogHtml(mail.page.html, false, false, 1, 1, {elDay}, 2, true,
                                               false);
        pages.push_back(mail);
    }
    const auto open = app->screenContext().open;
    open.exlib.showExercisesAndFilter(false, false);
    open.exlib.showExerciseDetailsForListInd(0);
    add(shownPages("the first exercise's page"));
    close();
    for (int calculator = 0; calculator < 6; ++calculator) {
        open.calc.showCalculator(calculator, 1);
        add(shownPages("calculator " + std::to_string(calculator)));
        close();
    }
    for (int topic = 1; topic <= 84; ++topic) {
        if (!AppShared::getHelpStrId(topic)) continue;
        app->screenContext().open.shell.showHelpTopic(topic);
        add(shownPages("help topic " + std::to_string(topic)));
        close();
    }
    // Home's tips, a fitness tip and a measurement tip on the panel.
    {
        ui::testing::Driver driver(loop, *app->window());
        auto* tips = driver.find<ui::SegmentedControl>("sgmTip");
        ASSERT_TRUE(tips && driver.tapSegment(*tips, 2)) << driver.lastError();
        const auto shown = shownPages("home's tips");
        EXPECT_EQ(shown.size(), 1u);
        add(shown);
    }
    ASSERT_GE(pages.size(), 10u);
    EXPECT_EQ(faintTexts(pages), "");
}

INSTANTIATE_TEST_SUITE_P(Schemes, WebPageContrastTest, ::testing::Values(0, KVTheme::kDarkScheme),
                         [](const auto& info) {
                             return info.param == KVTheme::kDarkScheme ? "dark" : "light";
                         });

}  // namespace
