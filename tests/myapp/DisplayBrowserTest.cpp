#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/calc/HRCalcLogic.h"
#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/entities/GzipData.h"
#include "Classes/exlib/ExDetailsController.h"
#include "Classes/history/ExLogCompareController.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/history/HistorySelection.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/DocumentsFolder.h"
#include "Platform/foundation/Settings.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/display/Display.h"
#include "Platform/ui/display/WindowPicture.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/history/ExHistoryTestLog.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/myapp/ScreenWalker.h"
#include "tests/myapp/WalkCase.h"
#include "tests/myapp/WebDriverSession.h"
#include "tests/support/display/DisplayClient.h"
#include "tests/support/web/LoopbackPeer.h"

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// The browser's pixels of the window against the program's picture of it, composed on the
// page's white as the browser composes it. Web pages are the browser's own (the program draws
// only their views' backgrounds) and are left out.
struct Comparison {
    long long differing = 0;
    long long compared = 0;
    std::shared_ptr<gfx::Image> diff;  // the differing pixels in red over a faded program picture
};

bool inside(const std::vector<gfx::Rect>& rects, double x, double y) {
    for (const auto& r : rects) {
        if (r.contains({x, y})) return true;
    }
    return false;
}

double channelGap(const gfx::Color& a, const gfx::Color& b) {
    return std::max(
        {std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

Comparison compare(const gfx::Image& browser, const gfx::Image& program,
                   const std::vector<gfx::Rect>& pages) {
    Comparison out;
    const double scale = program.scale();
    gfx::Canvas onWhite(program.size(), scale);
    onWhite.setFillColor(gfx::Color::white());
    onWhite.fillRect({{0, 0}, program.size()});
    onWhite.drawImage(program, {{0, 0}, program.size()});
    const auto expected = onWhite.makeImage();
    gfx::Canvas diff(program.size(), scale);
    diff.drawImage(program, {{0, 0}, program.size()});
    diff.setFillColor(gfx::Color::grey(1, 0.7));
    diff.fillRect({{0, 0}, program.size()});
    diff.setFillColor(gfx::Color::rgb(1, 0, 0));
    if (browser.pixelWidth() != expected->pixelWidth() ||
        browser.pixelHeight() != expected->pixelHeight()) {
        out.differing = out.compared = 1;
        out.diff = diff.makeImage();
        return out;
    }
    // Anti-aliasing of the same pixels may round apart by a step or two.
    constexpr double kTolerance = 3.0 / 255;
    for (int y = 0; y < expected->pixelHeight(); ++y) {
        for (int x = 0; x < expected->pixelWidth(); ++x) {
            if (inside(pages, x / scale, y / scale)) continue;
            ++out.compared;
            if (channelGap(browser.pixel(x, y), expected->pixel(x, y)) > kTolerance) {
                ++out.differing;
                diff.fillRect({x / scale, y / scale, 1 / scale, 1 / scale});
            }
        }
    }
    out.diff = diff.makeImage();
    return out;
}

// The frames of the window's shown web views, in window points.
std::vector<gfx::Rect> webPages(ui::View& view) {
    std::vector<gfx::Rect> out;
    if (view.isHidden() || view.alpha() <= 0.01) return out;
    if (dynamic_cast<ui::WebView*>(&view)) {
        out.push_back(view.superview()->convertRectTo(view.frame(), nullptr));
        return out;
    }
    for (const auto& sub : view.subviews()) {
        auto more = webPages(*sub);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

std::string fileName(std::string s) {
    for (char& c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return s.substr(0, 80);
}

class DisplayBrowserTest : public MyAppTest {
  protected:
    ~DisplayBrowserTest() override { fnd::Bundle::main().setLanguage("en"); }

    // Runs the application's loop (deferred work, the display's timer) until `done` holds or
    // the time is up; the browser works meanwhile in its own processes.
    bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            loop.advance(0.1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The tablet's home screen in English, and the frame of its calculators button in window
    // points (empty when it shows none).
    gfx::Rect tabletHomeCalculatorsButton() {
        if (!launchAs("tablet", "en")) return {};
        ui::testing::Driver driver(loop, *app->window());
        driver.settle();
        ui::View* button = driver.find("btnXCalc");
        return button ? button->superview()->convertRectTo(button->frame(), nullptr) : gfx::Rect{};
    }
    // Taps the page where the button's lower right quarter is drawn (a point off the scale
    // would miss it), the window lying in `box` on the page (windowBoxOnPage), and runs the
    // loop until the screen the button opens shows.
    bool tapOnPageOpens(WebDriverSession& browser, const std::vector<double>& box,
                        const gfx::Rect& button) {
        const double scale = box[2] / app->window()->bounds().width;
        const gfx::Point target{button.x + button.width * 0.75, button.y + button.height * 0.75};
        return browser.tapAt(box[0] + target.x * scale, box[1] + target.y * scale) &&
               runUntil(
                   [&] {
                       return app->navController()->topViewController() != app->homeController();
                   },
                   std::chrono::seconds(15));
    }
    // Waits until the page shows the picture the display published last.
    bool browserShowsNewest(WebDriverSession& browser, const ui::Display& display) {
        const json published = DisplayClient(display).tree();
        if (!published.is_object() || !published.contains("picture")) return false;
        const std::string wanted = published["picture"]["src"];
        const auto deadline = Clock::now() + std::chrono::seconds(15);
        while (Clock::now() < deadline) {
            if (browser.execute(
                    "return document.getElementById('window').dataset.picture || '';") == wanted)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return false;
    }
    nlohmann::json dumbbellDayPageWidths(WebDriverSession& browser, int width, const char* language,
                                         int level);
    // The web pages shown that lay out wider than their view (a person would scroll them
    // sideways), once each has loaded: "<page> lays out W points in V" per page, with the
    // innermost element that reaches past the view and the start of its text.
    std::string pagesWiderThanTheirViews(WebDriverSession& browser) {
        const std::string widths = R"(
            const out = [];
            for (const frame of document.querySelectorAll('iframe.page')) {
                if (frame.offsetWidth === 0) continue;
                const doc = frame.contentDocument;
                if (!doc || doc.readyState !== 'complete') return null;
                const page = doc.scrollingElement;
                const past = e => e.getBoundingClientRect().right > page.clientWidth + 1;
                const wide = Array.from(doc.body ? doc.body.querySelectorAll('*') : [])
                                 .filter(e => past(e) && !Array.from(e.children).some(past));
                const first = wide.length ? wide[0].tagName.toLowerCase() + ' "' +
                    (wide[0].textContent || wide[0].getAttribute('src') || '').trim()
                        .slice(0, 40) + '"' : '';
                out.push([doc.title || frame.src, page.clientWidth, page.scrollWidth, first]);
            }
            return out;)";
        json measured;
        runUntil(
            [&] {
                measured = browser.execute(widths);
                return measured.is_array();
            },
            std::chrono::seconds(10));
        if (!measured.is_array()) return "a web page that never loads\n";
        std::string out;
        for (const auto& m : measured) {
            const double view = m[1].get<double>(), laidOut = m[2].get<double>();
            // A point more is a scroll bar already.
            if (laidOut > view)
                out += m[0].get<std::string>() + " lays out " + std::to_string(int(laidOut)) +
                       " points in " + std::to_string(int(view)) + " (" + m[3].get<std::string>() +
                       ")\n";
        }
        return out;
    }
    // Pictures for a person to look at, in the build folder.
    static void save(const std::string& png, const std::string& name) {
        const auto folder = std::filesystem::path(KV_BUILD_DIR) / "browser-check";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << png;
    }
};

TEST_F(DisplayBrowserTest, ClickingTheCalculatorsButtonInTheBrowserShowsTheNextScreen) {
    if (!WebDriverSession::available())
        GTEST_SKIP() << "chromium and chromedriver are not installed";
    ASSERT_TRUE(launch());
    ui::Display display;
    ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
    WebDriverSession browser(docs.path(), {});
    ASSERT_TRUE(browser.started());
    ASSERT_TRUE(browser.navigate(display.address()));

    std::string button;
    ASSERT_TRUE(runUntil([&] { return !(button = browser.find("[data-name='btnXCalc']")).empty(); },
                         std::chrono::seconds(15)));
    ASSERT_TRUE(browser.click(button));
    EXPECT_TRUE(runUntil(
        [&] {
            return app->navController()->topViewController() != app->homeController() &&
                   browser.find("[data-name='btnXCalc']").empty();
        },
        std::chrono::seconds(15)));
    display.stop();
}

// The window's box on the page and the page's viewport, in CSS pixels: x, y, width, height of
// the box, then the viewport's width and height.
std::vector<double> windowBoxOnPage(WebDriverSession& browser) {
    const json box = browser.execute(
        "const r = document.getElementById('window').getBoundingClientRect();"
        "const d = document.documentElement;"
        "return [r.left, r.top, r.width, r.height, d.clientWidth, d.clientHeight];");
    return box.is_array() ? box.get<std::vector<double>>() : std::vector<double>(6, 0.0);
}

// The tablet shown in a laptop's and a desktop's browser window: the device is scaled down to
// fit whole, and a tap on the page where a button is drawn lands on that button in the program.
// "1:1" shows a point as a pixel again.
TEST_F(DisplayBrowserTest, TheDeviceFitsTheBrowsersWindowAndATapLandsWhereItIsDrawn) {
    if (!WebDriverSession::available())
        GTEST_SKIP() << "chromium and chromedriver are not installed";
    for (const auto& [width, height] : {std::pair{1280, 800}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const gfx::Rect button = tabletHomeCalculatorsButton();
        ASSERT_FALSE(button.isEmpty());
        ui::Window& window = *app->window();
        ui::Display display;
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        WebDriverSession browser(docs.path(), {.windowWidth = width, .windowHeight = height});
        ASSERT_TRUE(browser.started());
        ASSERT_TRUE(browser.navigate(display.address()));
        ASSERT_TRUE(browserShowsNewest(browser, display));

        const auto box = windowBoxOnPage(browser);
        const double scale = box[2] / window.bounds().width;
        EXPECT_LT(scale, 1);
        EXPECT_NEAR(box[3] / window.bounds().height, scale, 0.01);
        EXPECT_GE(box[0], 0);
        EXPECT_GE(box[1], 0);
        EXPECT_LE(box[0] + box[2], box[4]);
        EXPECT_LE(box[1] + box[3], box[5]);

        EXPECT_TRUE(tapOnPageOpens(browser, box, button));

        const std::string actual = browser.find("[data-zoom='1:1']");
        ASSERT_FALSE(actual.empty());
        ASSERT_TRUE(browser.click(actual));
        EXPECT_DOUBLE_EQ(windowBoxOnPage(browser)[2], window.bounds().width);
        ASSERT_TRUE(browser.click(browser.find("[data-zoom='fit']")));
        EXPECT_DOUBLE_EQ(windowBoxOnPage(browser)[2], box[2]);
        display.stop();
    }
}

// A phone's browser: the device comes first, fitted to the width, the bar folds behind a button
// and nothing scrolls sideways; a tap still lands where the button is drawn.
TEST_F(DisplayBrowserTest, ANarrowWindowShowsTheDeviceFirstAcrossItsWidth) {
    if (!WebDriverSession::available())
        GTEST_SKIP() << "chromium and chromedriver are not installed";
    const gfx::Rect button = tabletHomeCalculatorsButton();
    ASSERT_FALSE(button.isEmpty());
    ui::Display display;
    ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
    WebDriverSession browser(docs.path(), {.windowWidth = 390, .windowHeight = 844});
    ASSERT_TRUE(browser.started());
    ASSERT_TRUE(browser.navigate(display.address()));
    ASSERT_TRUE(browserShowsNewest(browser, display));

    const auto box = windowBoxOnPage(browser);
    EXPECT_GT(box[2], box[4] * 0.8) << "the device's width on a page " << box[4] << " wide";
    EXPECT_GE(box[0], 0);
    EXPECT_LE(box[0] + box[2], box[4]);
    EXPECT_LT(box[1], 80) << "the device is below the bar";
    EXPECT_EQ(browser.execute("return document.documentElement.scrollWidth <= "
                              "document.documentElement.clientWidth;"),
              true)
        << "the page scrolls sideways";
    EXPECT_TRUE(tapOnPageOpens(browser, box, button));
    display.stop();
}

// The first shown label with a text under the view, depth first.
ui::Label* firstLabel(ui::View& view) {
    if (view.isHidden()) return nullptr;
    if (auto* label = dynamic_cast<ui::Label*>(&view); label && !label->text().empty())
        return label;
    for (const auto& sub : view.subviews()) {
        if (auto* found = firstLabel(*sub)) return found;
    }
    return nullptr;
}

// A changed label reaches the page as a patch, which it paints over the picture it holds: the
// browser then shows the program's whole window as it is drawn now.
TEST_F(DisplayBrowserTest, AChangedLabelPaintedOverThePictureShowsTheWholeWindow) {
    if (!WebDriverSession::available())
        GTEST_SKIP() << "chromium and chromedriver are not installed";
    gfx::CairoTextMeasurer cairo;
    gfx::setTextMeasurer(&cairo);
    ASSERT_TRUE(launch());
    ui::Window& window = *app->window();
    loop.advance(1);
    ui::Display display;
    ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
    const double scale = display.pictureScale();
    // Tall enough for the whole window below a bar that lists the sounds earlier tests played.
    WebDriverSession browser(docs.path(),
                             {.scale = scale, .windowWidth = 800, .windowHeight = 1300});
    ASSERT_TRUE(browser.started());
    ASSERT_TRUE(browser.navigate(display.address()));
    ASSERT_TRUE(browserShowsNewest(browser, display));
    const std::string windowEl = browser.find("#window");
    ASSERT_FALSE(windowEl.empty());

    ui::Label* label = firstLabel(window);
    ASSERT_TRUE(label);
    label->setText(label->text() + " 12");
    display.publish();
    const json published = DisplayClient(display).tree();
    ASSERT_TRUE(published["picture"].contains("patches")) << published["picture"].dump();
    ASSERT_TRUE(browserShowsNewest(browser, display));
    const auto shot = gfx::Image::fromData(browser.elementScreenshotPng(windowEl), scale);
    ASSERT_TRUE(shot);
    const auto program = ui::snapshot(window, scale);
    const auto result = compare(*shot, *program, webPages(window));
    if (result.differing > 0) {
        save(*shot->pngData(), "changed_label_browser.png");
        save(*result.diff->pngData(), "changed_label_diff.png");
    }
    EXPECT_EQ(result.differing, 0) << "of " << result.compared;
    display.stop();
    gfx::setTextMeasurer(&measurer);
}

// The browser lays the program's pages out as written: the exercise page's spacer cells keep
// their width beside its cells of 100%, so that "Compound," and "Free weights" stand apart.
TEST_F(DisplayBrowserTest, TheExercisePagesSpacerCellsKeepTheirWidthInTheBrowser) {
    if (!WebDriverSession::available())
        GTEST_SKIP() << "chromium and chromedriver are not installed";
    ASSERT_TRUE(launch());
    app->screenContext().open.exlib.exLoadIdn(1, 0);
    app->addViewController(std::make_shared<ExDetailsController>(app->screenContext(), false));
    loop.advance(1);
    ui::Display display;
    ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
    WebDriverSession browser(docs.path(), {});
    ASSERT_TRUE(browser.started());
    ASSERT_TRUE(browser.navigate(display.address()));
    // The narrowest spacer of the page's header and of its first bullet row, once it has loaded.
    const std::string narrowest = R"(
        const frame = document.querySelector('iframe.page');
        const doc = frame && frame.contentDocument;
        const cells = doc ? doc.querySelectorAll('table.hdr td[width="10"], td[width="8"]') : [];
        if (!doc || doc.readyState !== 'complete' || cells.length < 4) return -1;
        return Math.min(...Array.from(cells).map(c => c.getBoundingClientRect().width));)";
    double width = -1;
    ASSERT_TRUE(runUntil(
        [&] {
            const json answer = browser.execute(narrowest);
            width = answer.is_number() ? answer.get<double>() : -1;
            return width >= 0;
        },
        std::chrono::seconds(15)));
    EXPECT_GE(width, 8) << browser.execute(
        "const d = document.querySelector('iframe.page').contentDocument;"
        "return Array.from(d.querySelectorAll('td[width]')).map(c => c.getAttribute('width') + "
        "':' + c.getBoundingClientRect().width).join(' ') + ' ' + d.styleSheets.length;");
    display.stop();
}

// On the smallest phone the exercise page's header line (kind, equipment) wraps within the
// page, in the languages of long words too, rather than scroll it sideways.
TEST_F(DisplayBrowserTest, TheExercisePageFitsTheSmallestPhone) {
    if (!WebDriverSession::available())
        GTEST_SKIP() << "chromium and chromedriver are not installed";
    for (const char* language : {"en", "es", "ru"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(launchAs("phone-320x480", language));
        // A compound exercise on other equipment: the longest header of the library.
        app->screenContext().open.exlib.exLoadIdn(61, 0);
        app->addViewController(std::make_shared<ExDetailsController>(app->screenContext(), false));
        loop.advance(1);
        ui::Display display;
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        WebDriverSession browser(docs.path(), {});
        ASSERT_TRUE(browser.started());
        ASSERT_TRUE(browser.navigate(display.address()));
        ASSERT_TRUE(runUntil(
            [&] {
                return browser.execute(
                           "const f = document.querySelector('iframe.page');"
                           "return !!(f && f.contentDocument && "
                           "f.contentDocument.querySelector('table.hdr'));") == true;
            },
            std::chrono::seconds(15)));
        EXPECT_EQ(pagesWiderThanTheirViews(browser), "");
        display.stop();
    }
}

// The widest a page lays out in a frame of each width, beside the frame's own width inside its
// scroll bar: the page given whole to the browser in a frame of the window's document.
json widthsOfPage(WebDriverSession& browser, const std::string& html,
                  const std::vector<int>& frameWidths) {
    json widths = json::array();
    for (const int width : frameWidths) {
        browser.execute(
            "document.body.innerHTML = ''; const f = document.createElement('iframe');"
            "f.style.border = '0'; f.style.height = '480px'; f.style.width = '" +
            std::to_string(width) + "px'; f.srcdoc = " + json(html).dump() +
            "; document.body.appendChild(f);");
        json measured;
        for (int tries = 0; tries < 100 && !measured.is_array(); ++tries) {
            measured = browser.execute(
                "const d = document.querySelector('iframe').contentDocument;"
                "if (!d || d.readyState !== 'complete' || !d.body || !d.body.firstChild) "
                "return null;"
                "return [d.scrollingElement.clientWidth, d.scrollingElement.scrollWidth];");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        widths.push_back(measured);
    }
    return widths;
}

// Each frame of the two widthsOfPage measured lays its page out no wider than itself.
void expectEachFrameHoldsItsPage(const json& widths) {
    ASSERT_TRUE(widths.is_array() && widths.size() == 2) << widths.dump();
    for (const auto& w : widths) {
        ASSERT_TRUE(w.is_array()) << widths.dump();
        EXPECT_LE(w[1].get<int>(), w[0].get<int>()) << widths.dump();
    }
}

// The day page of a session of a dumbbell exercise ("16,25×2 × 8"), as the phone of `width`
// in `language` shows it at `level`, laid out in frames of the window's width and a scroll
// bar's width less: the widths as widthsOfPage gives them.
json DisplayBrowserTest::dumbbellDayPageWidths(WebDriverSession& browser, int width,
                                               const char* language, int level) {
    if (!launchAs(width == 320 ? "phone-320x480" : "phone-375x667", language)) return {};
    // Seated dumbbell shoulder press: its weight is one dumbbell's, twice.
    auto ex = app->kv()->exercises().exByIdn(50, true);
    if (!ex || !ex->wgtx2) return {};
    const double key = kvtest::ExHistoryTestLog(*app->kv(), ex)
                           .log(kvtest::ExHistoryTestLog::midnight(2026, 5, 4), 1,
                                {{32.5, 8}, {32.5, 8}, {35, 6}, {27.5, 10}});
    const auto day = key != 0 ? app->kv()->log().exlogELDay(key, nullptr) : nullptr;
    if (!day) return {};
    std::string html;
    app->historyOpeners().makeWkDayLogHtml(html, true, true, 1, 1, {day}, level, true, false);
    const std::string mark = std::string(language) == "de" ? "," : ".";
    if (html.find("16" + mark + "25×2") == std::string::npos) return {};
    return widthsOfPage(browser, html, {width, width - 15});
}

// A German session's detailed day page with a dumbbell exercise's figures ("16,25×2 × 8")
// fits the phones' windows, a scroll bar's width less too: a person never scrolls it sideways.
TEST_F(DisplayBrowserTest, AGermanDetailedDayPageFitsThePhonesWindows) {
    if (!WebDriverSession::available())
        GTEST_SKIP() << "chromium and chromedriver are not installed";
    WebDriverSession browser(docs.path(), {});
    ASSERT_TRUE(browser.started());
    ASSERT_TRUE(browser.navigate("about:blank"));
    for (const int width : {320, 375}) {
        SCOPED_TRACE(width);
        const json widths = dumbbellDayPageWidths(browser, width, "de", 2);
        expectEachFrameHoldsItsPage(widths);
    }
}

// The words of the exercise names on a day page laid out in a frame `width` wide that lie on more
// than one line, those of more than `longest` letters left out (wider than a phone's column).
json namesWordsBroken(WebDriverSession& browser, const std::string& html, int width, int longest) {
    widthsOfPage(browser, html, {width});
    return browser.execute(
        "const d = document.querySelector('iframe').contentDocument; const broken = [];"
        "for (const a of d.querySelectorAll('a[href^=\"end:mv\"]')) {"
        "  const t = a.firstChild; const re = /[^\\s-]+/g; let m;"
        "  while ((m = re.exec(t.data)) !== null) {"
        "    if ([...m[0]].length > " +
        std::to_string(longest) +
        ") continue;"
        "    const r = d.createRange(); r.setStart(t, m.index);"
        "    r.setEnd(t, m.index + m[0].length);"
        "    const tops = new Set([...r.getClientRects()].map(x => Math.round(x.top)));"
        "    if (tops.size > 1) broken.push(m[0]);"
        "  }"
        "}"
        "return broken;");
}

// A German session of long names beside full figures ("16,25×2 × 8", "102,5 × 8") on the
// detailed day page of the smallest phone: a name's words of up to eleven letters
// ("Bankdrücken", "Kreuzheben") stay whole, a scroll bar's width less too.
TEST_F(DisplayBrowserTest, AGermanDetailedDayPageKeepsTheNamesWordsWhole) {
    if (!WebDriverSession::available())
        GTEST_SKIP() << "chromium and chromedriver are not installed";
    WebDriverSession browser(docs.path(), {});
    ASSERT_TRUE(browser.started());
    ASSERT_TRUE(browser.navigate("about:blank"));
    ASSERT_TRUE(launchAs("phone-320x480", "de"));
    auto dumbbell = app->kv()->exercises().exByIdn(50, true);
    ASSERT_TRUE(dumbbell && dumbbell->wgtx2);
    const double key = kvtest::ExHistoryTestLog(*app->kv(), dumbbell)
                           .log(kvtest::ExHistoryTestLog::midnight(2026, 5, 4), 1,
                                {{32.5, 8}, {35, 6}, {37.5, 10}});
    auto day = key != 0 ? app->kv()->log().exlogELDay(key, nullptr) : nullptr;
    ASSERT_TRUE(day && day->moves);
    // Barbell bench press and deadlift, with sets of 102,5 kg to 162,5 kg.
    for (const int idn : {1, 3}) {
        auto ex = app->kv()->exercises().exByIdn(idn, true);
        ASSERT_TRUE(ex);
        auto move =
            std::make_shared<WMove>(day->date, static_cast<int>(day->moves->size()) + 1, ex);
        move->sets.emplace();
        for (const double weight : {102.5, 132.5, 162.5}) {
            auto set = std::make_shared<WSet>();
            set->weight = weight;
            set->reps = 8;
            set->rest = 120;
            move->sets->push_back(set);
        }
        move->wgtunit = 1;
        move->collectActLogVals();
        move->calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
        day->moves->push_back(move);
    }
    std::string html;
    app->historyOpeners().makeWkDayLogHtml(html, true, true, 1, 1, {day}, 2, true, false);
    ASSERT_NE(html.find("162,5"), std::string::npos);
    for (const int width : {320, 305}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(namesWordsBroken(browser, html, width, 11), json::array());
        expectEachFrameHoldsItsPage(widthsOfPage(browser, html, {width, width - 15}));
    }
}

// The most detailed day page, with its intensity bands beside the shares of the maximum, fits
// the phones' windows in the languages of short and of long headings.
TEST_F(DisplayBrowserTest, TheMostDetailedDayPageFitsThePhonesWindows) {
    if (!WebDriverSession::available())
        GTEST_SKIP() << "chromium and chromedriver are not installed";
    WebDriverSession browser(docs.path(), {});
    ASSERT_TRUE(browser.started());
    ASSERT_TRUE(browser.navigate("about:blank"));
    for (const char* language : {"en", "de"})
        for (const int width : {320, 375}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(width));
            const json widths = dumbbellDayPageWidths(browser, width, language, 10);
            expectEachFrameHoldsItsPage(widths);
        }
}

// The heart-rate zones' page, its table in two halves, fits the smallest phone's calculator
// view in every language: the halves stand one under the other where both do not fit.
TEST_F(DisplayBrowserTest, TheHeartRateZonesPageFitsTheSmallestPhone) {
    if (!WebDriverSession::available())
        GTEST_SKIP() << "chromium and chromedriver are not installed";
    WebDriverSession browser(docs.path(), {});
    ASSERT_TRUE(browser.started());
    ASSERT_TRUE(browser.navigate("about:blank"));
    for (const char* language : {"en", "de", "es", "fr", "ja", "ru"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(launchAs("phone-320x480", language));
        HRCalcLogic hr(app->screenContext());
        hr.setMaxText(HRCalcLogic::kEstimated, "30");
        const auto zones = hr.rebuild({HRCalcLogic::kEstimated, HRCalcLogic::kAverage, 2});
        const json widths = widthsOfPage(browser, HRCalcLogic::page(zones, 2), {298, 283});
        expectEachFrameHoldsItsPage(widths);
    }
}

// Other users' statistics of an exercise in every user group, so that the detailed comparison
// draws a chart row for each and runs longer than the phone's page.
std::string groupsStatistics(int exId) {
    std::string text;
    for (int kind = 0; kind < 3; ++kind)
        for (int value = 40; value <= 100; value += 3)
            for (int team = 0; team < 6; ++team) {
                std::string counts;
                for (int bucket = 0; bucket < 80; ++bucket)
                    counts += (bucket ? "~" : "") +
                              std::to_string(bucket == 19 || bucket == 39 ? 1 + value % 5 : 0);
                text += std::to_string(exId) + "," + std::to_string(kind) + "," +
                        std::to_string(value) + "," + std::to_string(team) + "," + counts + ";";
            }
    const auto gz = gzipDeflate({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    return gz ? std::string(gz->begin(), gz->end()) : std::string();
}

TEST_F(DisplayBrowserTest, TheDetailedComparisonNeverScrollsSideways) {
    if (!WebDriverSession::available())
        GTEST_SKIP() << "chromium and chromedriver are not installed";
    kvtest::LoopbackPeer peer;
    fnd::Settings::shared().replace({{"vendorServerUrl", peer.url()}});
    net::NetworkStatus::setOverride(true);
    // The charts are files of the documents folder, which the display serves as the program's.
    fnd::DocumentsFolder::set(docs.path());
    ASSERT_TRUE(launch());
    const auto ex = kvtest::ExHistoryTestLog::firstOfType(*app->kv(), 2);
    ASSERT_TRUE(ex);
    peer.route("GET", "/kvteam/*", [id = ex->idn](const kvtest::PeerRequest&) {
        return kvtest::PeerReply{200, groupsStatistics(id), "application/gzip"};
    });
    app->prefs().prefs.srvStatsOn = 1;
    app->prefs().prefs.srvStatsMore = 2;
    historySelection(app->historyOpeners()).lastExHistoryStatsType = 0;
    app->screenContext().open.exlib.exLoadIdn(ex->idn, 0);
    app->screenContext().open.history.switchToExLogCompareWithUnits(1, nullptr);
    ASSERT_TRUE(runUntil(
        [this] {
            auto* screen =
                dynamic_cast<ExLogCompareController*>(app->navController()->topViewController());
            return screen && screen->controlsEnabled();
        },
        std::chrono::seconds(20)));
    loop.advance(1);
    ui::Display display;
    ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
    WebDriverSession browser(docs.path(), {});
    ASSERT_TRUE(browser.started());
    ASSERT_TRUE(browser.navigate(display.address()));
    // The page's width and the widest it lays out, once its charts have loaded: at the page's
    // own width and where a scroll bar takes some of it.
    const std::string widths = R"(
        const frame = document.querySelector('iframe.page');
        const doc = frame && frame.contentDocument;
        const charts = doc ? Array.from(doc.images) : [];
        if (!doc || doc.readyState !== 'complete' || charts.length < 3 ||
            charts.some(i => !i.complete || i.naturalWidth === 0))
            return null;
        const out = [];
        for (const width of [frame.clientWidth, frame.clientWidth - 17]) {
            frame.style.width = width + 'px';
            const page = doc.scrollingElement;
            out.push([page.clientWidth, page.scrollWidth, page.scrollHeight > page.clientHeight]);
        }
        frame.style.width = '';
        return out;)";
    json measured;
    ASSERT_TRUE(runUntil(
        [&] {
            measured = browser.execute(widths);
            return measured.is_array();
        },
        std::chrono::seconds(15)))
        << browser.execute(
               "const f = document.querySelector('iframe.page'); const d = f && "
               "f.contentDocument; return d ? d.readyState + ' ' + Array.from(d.images).map(i "
               "=> i.src + ':' + i.complete + ':' + i.naturalWidth).join(' ') : 'no page';");
    for (const auto& m : measured) {
        EXPECT_LE(m[1].get<double>(), m[0].get<double>()) << measured.dump();
        EXPECT_TRUE(m[2].get<bool>()) << "the detailed page runs longer than the phone";
    }
    display.stop();
    net::NetworkStatus::setOverride(std::nullopt);
    fnd::Settings::shared().replace({});
    fnd::DocumentsFolder::set({});
}

// The browser shows exactly what the program draws: for each screen the walker visits, the
// browser's screenshot of the window is the program's own picture of it. A run here checks the
// first screens of the common phone in English and the tablet in German; KV_BROWSER_CHECK=all
// (scripts/browser-check) walks every screen within three taps on both, in both languages.
class DisplayBrowserCheck : public DisplayBrowserTest,
                            public ::testing::WithParamInterface<WalkCase> {};

TEST_P(DisplayBrowserCheck, TheBrowserShowsThePicturesTheProgramDraws) {
    if (!WebDriverSession::available())
        GTEST_SKIP() << "chromium and chromedriver are not installed";
    const char* mode = std::getenv("KV_BROWSER_CHECK");
    const bool all = mode && std::string(mode) == "all";
    const WalkCase& c = GetParam();
    if (!all && std::string(c.device) + c.language != "phone-375x667en" &&
        std::string(c.device) + c.language != "tabletde") {
        GTEST_SKIP() << "walked with KV_BROWSER_CHECK=all";
    }
    const std::clock_t start = std::clock();
    const auto started = Clock::now();
    gfx::CairoTextMeasurer cairo;
    gfx::setTextMeasurer(&cairo);
    ASSERT_TRUE(launchAs(c.device, c.language));
    ui::Window& window = *app->window();
    ui::testing::Driver driver(loop, window);
    driver.settle();

    ui::Display display;
    ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
    const double scale = display.pictureScale();
    WebDriverSession browser(docs.path(),
                             {.scale = scale, .windowWidth = 1200, .windowHeight = 1300});
    ASSERT_TRUE(browser.started());
    ASSERT_TRUE(browser.navigate(display.address()));
    std::string windowEl;
    ASSERT_TRUE(runUntil([&] { return !(windowEl = browser.find("#window")).empty(); },
                         std::chrono::seconds(15)));

    std::string faults;
    int screens = 0;
    auto check = [&](const std::string& path) {
        ++screens;
        display.publish();
        ASSERT_TRUE(browserShowsNewest(browser, display)) << path;
        const auto shot = gfx::Image::fromData(browser.elementScreenshotPng(windowEl), scale);
        ASSERT_TRUE(shot) << path;
        const auto program = ui::snapshot(window, scale);
        const auto pages = webPages(window);
        const auto result = compare(*shot, *program, pages);
        if (!pages.empty()) {
            const std::string wide = pagesWiderThanTheirViews(browser);
            if (!wide.empty()) faults += path + ": " + wide;
        }
        // A caret blinks in the browser only: a few pixels may differ.
        if (result.differing * 2000 > result.compared) {
            const std::string name =
                fileName(std::string(c.device) + "_" + c.language + "_" + path);
            save(*shot->pngData(), name + "_browser.png");
            save(*program->pngData(), name + "_program.png");
            save(*result.diff->pngData(), name + "_diff.png");
            faults += path + ": " + std::to_string(result.differing) + " of " +
                      std::to_string(result.compared) + " pixels differ (" + name + "_diff.png)\n";
        }
    };
    ui::testing::LayoutCheck layout;
    ScreenWalker walker(loop, driver, window, layout, [&] { backHome(driver); });
    walker.setOnVisit(check);
    if (!all) walker.setTargetsPerScreen(3);
    walker.walk(all ? 3 : 1);
    EXPECT_EQ(faults, "");
    EXPECT_GT(screens, 2);
    std::printf("[browser] %s %s: %d screens, %.1f s of CPU here, %.1f s in all\n", c.device,
                c.language, screens, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC,
                std::chrono::duration<double>(Clock::now() - started).count());
    display.stop();
    quit();
    gfx::setTextMeasurer(&measurer);
}

// The 320-point phone in the languages of the longest words, for the web pages' widths.
const WalkCase kBrowserCases[] = {{"phone-375x667", "en"}, {"phone-375x667", "de"},
                                  {"tablet", "en"},        {"tablet", "de"},
                                  {"phone-320x480", "en"}, {"phone-320x480", "de"},
                                  {"phone-320x480", "es"}, {"phone-320x480", "ru"}};

INSTANTIATE_TEST_SUITE_P(Devices, DisplayBrowserCheck, ::testing::ValuesIn(kBrowserCases),
                         [](const auto& info) { return walkCaseName(info.param); });

}  // namespace
