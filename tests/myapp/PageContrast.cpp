/*
 * Finds a web page's faint texts by combining a script run in the browser with pictures of the
 * page. The page is written to a file with its base folder and ground added, opened, and asked for
 * its text boxes and colours; then the letters are made transparent and the page is photographed
 * one view at a time. The boxes are kept in page coordinates and clearing the letters changes
 * colours only, so boxes measured before it still fit the pictures taken after it. The order
 * matters: colours and the picture for a person must be taken before the letters are cleared.
 */
#include "tests/myapp/PageContrast.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "Platform/graphics/Image.h"
#include "Platform/ui/testing/InkContrast.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/myapp/WebDriverSession.h"

using nlohmann::json;

namespace {

// Every text of the page, a line box each, in the page's own points: its start, its colour,
// whether it is large (18 points, or 14 bold) and its box. Letters the page hides (none shown,
// no colour, clipped to nothing) are left out.
constexpr const char* kTexts = R"(
    if (document.readyState !== 'complete') return null;
    const out = [];
    const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walk.nextNode(); n; n = walk.nextNode()) {
        const text = n.data.trim();
        const e = n.parentElement;
        if (!text || !e) continue;
        const css = getComputedStyle(e);
        if (css.visibility !== 'visible') continue;
        const size = parseFloat(css.fontSize), bold = parseInt(css.fontWeight) >= 600;
        const range = document.createRange();
        range.selectNodeContents(n);
        for (const b of range.getClientRects()) {
            if (b.width < 1 || b.height < 1) continue;
            out.push([text.slice(0, 40), css.color, size >= 18 || (bold && size >= 14),
                      b.left + scrollX, b.top + scrollY, b.width, b.height]);
        }
    }
    return {texts: out, height: document.scrollingElement.scrollHeight,
            view: innerHeight, width: innerWidth};)";

// The letters made clear: what lies under them is drawn alone.
constexpr const char* kClearLetters = R"(
    const s = document.createElement('style');
    s.textContent = '* { color: transparent !important; -webkit-text-fill-color: transparent ' +
        '!important; text-shadow: none !important; text-decoration-color: transparent ' +
        '!important; caret-color: transparent !important; }';
    document.head.appendChild(s);)";

// "rgb(r, g, b)" or "rgba(r, g, b, a)".
gfx::Color cssColor(const std::string& css) {
    // The defaults matter: "rgb(51, 51, 51)" fails the first pattern at its "a", before any number
    // is stored, so the second fills the three parts and alpha stays 1. A text that fits neither
    // form gives opaque black.
    int r = 0, g = 0, b = 0;
    double a = 1;
    if (std::sscanf(css.c_str(), "rgba(%d, %d, %d, %lf)", &r, &g, &b, &a) != 4)
        std::sscanf(css.c_str(), "rgb(%d, %d, %d)", &r, &g, &b);
    return gfx::Color::rgb255(r, g, b, a);
}

// Adding 0.5 before the cut to int rounds to the nearest step: 0.25 gives 63.75, then 64.25, then
// 64. Alpha is dropped, so the ground is always written as opaque.
std::string cssOf(const gfx::Color& c) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "rgb(%d, %d, %d)", static_cast<int>(c.red * 255 + 0.5),
                  static_cast<int>(c.green * 255 + 0.5), static_cast<int>(c.blue * 255 + 0.5));
    return buf;
}

// The page as the view loads it: its relative links resolving in its folder, as wide as the
// view and the ground under what it leaves clear.
std::string grounded(const PageContrast::Page& page) {
    std::string html = page.html;
    // The slash after the folder is needed: without it a browser takes the last part of the path
    // for a file and resolves relative links one folder too high.
    const std::string head = "<base href='file://" + page.base.string() +
                             "/'><style>html { background: " + cssOf(page.ground) +
                             "; width: " + std::to_string(page.width) + "px; }</style>";
    // The addition goes right after the tag, 6 characters long, so the base comes before the links
    // that need it and the page's own later html rules win over these. Where no plain "<head>" is
    // found, a new head is put in front.
    const size_t at = html.find("<head>");
    if (at != std::string::npos) return html.insert(at + 6, head);
    return "<html><head>" + head + "</head>" + html;
}

}  // namespace

// The session is kept by reference and must outlive this object. The folder has to exist already,
// since writing a file does not create it.
PageContrast::PageContrast(WebDriverSession& browser, std::filesystem::path folder)
    : browser_(browser), folder_(std::move(folder)) {}

std::string PageContrast::faintTexts(const Page& page, const std::filesystem::path& picture) {
    // The counter is raised first, giving page-1.html, page-2.html and so on, so one object never
    // writes over a page it wrote earlier.
    const auto file = folder_ / ("page-" + std::to_string(++pages_) + ".html");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the browser opens it.
    std::ofstream(file) << grounded(page);
    if (!browser_.navigate("file://" + file.string())) return "the page does not open\n";
    json laid;
    // The script gives null until the page has loaded. A hundred tries with 30 ms between them
    // wait about 3 seconds, besides the time of the calls themselves.
    for (int tries = 0; tries < 100 && !laid.is_object(); ++tries) {
        laid = browser_.execute(kTexts);
        if (!laid.is_object()) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    if (!laid.is_object()) return "the page never loads\n";
    const std::string shown = browser_.screenshotPng();
    // From here the computed colour of every text is transparent, so neither the script above nor
    // the picture in shown could be taken later.
    browser_.execute(kClearLetters);
    const double view = laid["view"].get<double>(), height = laid["height"].get<double>();
    std::string out;
    std::vector<bool> read(laid["texts"].size(), false);
    for (double top = 0; top < height; top += view) {
        browser_.execute("window.scrollTo(0, " + std::to_string(top) + ");");
        // The browser stops scrolling at the page's end, so the real position is read back. With a
        // page 1500 high and a view of 600, the third step asks for 1200 but gets 900, and a box
        // at 1250 lies at 350 in the picture.
        const double shownTop = browser_.execute("return scrollY;").get<double>();
        // Inside the loop this name hides the path parameter; the write after the loop uses the
        // parameter again.
        const auto picture = gfx::Image::fromData(browser_.screenshotPng());
        if (!picture) return "the page's picture cannot be read\n";
        for (size_t i = 0; i < read.size(); ++i) {
            const json& t = laid["texts"][i];
            const double x = t[3], y = t[4].get<double>() - shownTop, w = t[5], h = t[6];
            // Only a box lying wholly in this picture is read. The mark keeps the last view, which
            // can overlap the one before, from reading it twice.
            if (read[i] || y < 0 || y + h > view) continue;
            read[i] = true;
            std::vector<gfx::Color> under;
            // One picture pixel is taken per page point. A box from 10.6, 20 wide, covers columns
            // 10 to 29; the script drops boxes under one point, so a box inside the picture yields
            // at least one pixel.
            for (int py = static_cast<int>(y); py < static_cast<int>(y + h); ++py)
                for (int px = static_cast<int>(x); px < static_cast<int>(x + w); ++px)
                    under.push_back(picture->pixel(px, py));
            const bool large = t[2];
            const double floor = large ? ui::testing::LayoutCheck::kLargeTextContrast
                                       : ui::testing::LayoutCheck::kTextContrast;
            const auto m = ui::testing::InkContrast::over(cssColor(t[1]), under);
            const std::string line =
                "\"" + t[0].get<std::string>() + "\" " + m.describe(floor) + "\n";
            // A ratio equal to the floor passes. Equal lines are reported once, so a label
            // repeated over the same ground does not fill the report.
            if (m.ratio < floor && out.find(line) == std::string::npos) out += line;
        }
    }
    if (!out.empty()) std::ofstream(picture, std::ios::binary) << shown;
    return out;
}
