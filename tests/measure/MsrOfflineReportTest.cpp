/*
 * Checks the HTML that MsrOfflineReport builds from logged measurements. Rows go into the
 * fixture's model through `save` or `series`, htmlToStream then writes the report, and the text is
 * compared whole or in pieces cut out by the search helpers at the top. Where charts or cell texts
 * matter, the report object is kept and queried after htmlToStream has run, because that call
 * gives it its units and data. The expected dates and numbers are literals, so they hold only
 * under the locale and time zone that the fixture sets before it creates its context.
 */
#include "Classes/measure/MsrOfflineReport.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "Classes/ui/GraphView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/graphics/Image.h"
#include "tests/entities/CalendarScope.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

constexpr double kReportDay = 86400;

// Gives the first capture group of each match if the pattern has one, otherwise the whole match;
// size() counts the whole match as entry 0, hence the test for more than 1. The results are copies
// and may outlive `text`.
std::vector<std::string> matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it)
        found.push_back(it->size() > 1 ? (*it)[1].str() : (*it)[0].str());
    return found;
}

// The section of the measurement whose heading starts with `name`, up to the next heading.
std::string section(const std::string& html, const std::string& name) {
    // The name is a prefix and the first hit wins. A measurement that is listed in two groups is
    // therefore read from the earlier one.
    const size_t at = html.find("<h3>" + name);
    if (at == std::string::npos) return {};
    // Starting 4 characters on skips the section's own "<h3>". A closing "</h3>" cannot match
    // because a slash follows its "<". With no later heading the section runs to the end of the
    // document.
    const size_t end = html.find("<h", at + 4);
    return html.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Rows per column and the colour of each column's first row.
std::string columns(const std::string& sectionHtml) {
    // Builds a text such as "3e 3o": two columns of three rows, the first starting in the even
    // colour #EDF5F8 and the second in the other one. Header rows carry no bgcolor and so are not
    // counted.
    std::string out;
    // [\s\S] is used because a dot does not match line breaks in this regex grammar, and the lazy
    // repeat ends each column at its own </table>.
    for (const auto& column : matches(sectionHtml, R"(<td valign=top>\n([\s\S]*?)</table>)")) {
        const auto colours = matches(column, "<tr bgcolor=(#\\w+)>");
        out += (out.empty() ? "" : " ") + std::to_string(colours.size()) +
               (colours.empty()           ? ""
                : colours[0] == "#EDF5F8" ? "e"
                                          : "o");
    }
    return out;
}

std::string decodeBase64(const std::string& text) {
    std::string bytes(text.size(), '\0');
    // Four characters decode to three bytes, so a buffer as long as the text is large enough. A
    // negative result means malformed input and gives an empty string.
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return {};
    // EVP_DecodeBlock counts padding as decoded zero bytes. "QQ==" returns 3, and taking off its
    // two '=' leaves the one real byte; without this the image data would end in stray zeros.
    size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    bytes.resize(static_cast<size_t>(n) - padding);
    return bytes;
}

// Takes `room` bytes, then fails every write.
class ShortBuffer : public std::streambuf {
  public:
    explicit ShortBuffer(size_t room) : room_(room) {}

  protected:
    // No put area is ever set, so single characters arrive here and blocks arrive in xsputn, and
    // both draw on the same room_. Returning eof makes the stream set its badbit.
    int_type overflow(int_type c) override {
        if (room_ == 0) return traits_type::eof();
        --room_;
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        // A block that fits only in part is taken in part. The short count tells the ostream that
        // the write failed.
        const auto taken = std::min<std::streamsize>(n, static_cast<std::streamsize>(room_));
        room_ -= static_cast<size_t>(taken);
        return taken;
    }

  private:
    size_t room_;
};

// A fixed locale and time zone, set before the user file is made: its profile values are
// stored in local time.
struct ReportScope {
    ReportScope() {
        fnd::Locale::setCurrent("en_US");
        fnd::TimeZone::setCurrent("Europe/Berlin");
        fnd::Bundle::main().setLanguage("en");
    }
    ~ReportScope() {
        fnd::TimeZone::setCurrent(zone);
        fnd::Locale::setCurrent(locale);
    }
    // Member initialisers run before the constructor body, so these two hold the settings from
    // before the change, and the destructor can put them back.
    std::string locale = fnd::Locale::current();
    std::string zone = fnd::TimeZone::current().id();
};

class MsrOfflineReportTest : public ::testing::Test {
  protected:
    static double day(int year, int month, int dayOfMonth) {
        return kvtest::CalendarScope::local(year, month, dayOfMonth);
    }
    void save(int idn, double date, double val, int units = 1) {
        Msr msr;
        msr.idn = idn;
        msr.date = date;
        msr.val = val;
        msr.units = units;
        // The assertion leaves only this helper, not the calling test, which goes on with the
        // failure recorded.
        ASSERT_TRUE(ctx.model().measurements().msrSave(msr)) << idn;
    }
    // `count` daily values of the id from 1 March 2024.
    void series(int idn, int count, double first = 30) {
        // Fixed steps of 86400 seconds match calendar days only while no clock change lies in
        // between. Berlin changes on 31 March 2024, so a series from 1 March must stay below about
        // 30 values.
        for (int i = 0; i < count; ++i) save(idn, day(2024, 3, 1) + i * kReportDay, first + i);
    }
    std::string report(int msrSys = 1, bool withPics = false, double from = 0, double to = 0) {
        std::ostringstream out;
        // EXPECT is needed here because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(MsrOfflineReport(ctx.context()).htmlToStream(out, from, to, msrSys, withPics));
        return out.str();
    }

    // Declared before ctx so that it is constructed first and destroyed last; the user file then
    // lives entirely within the fixed locale and zone.
    ReportScope scope;
    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
};

// Everything up to the first section, compared byte for byte. It is present even when nothing is
// logged, so any change to the report's style sheet has to be mirrored here.
const char* const kHead =
    "<html><head><style type='text/css'>\n"
    "body {margin:2em;}\n"
    "body,th,td,p {font-family: Verdana, Arial, Hevletica;}\n"
    "h2 {margin:30px 0px 15px 0px;}\n"
    "h3 {margin:20px 0px 0px 0px; font-weight:normal; color:grey;}\n"
    ".units {font-size:small;}\n"
    "th {font-size:small; font-weight:bold; color:grey;}\n"
    "</style></head>\n"
    "<body>\n"
    "<h2>Measurements</h2>\n";

}  // namespace

// Pins the full text for a log that touches every group. Body fat and body mass index are expected
// twice, once in the main list and once in their own group. Upper arm joins ids 5 and 6 in one
// table with the average (35 + 36.5) / 2 = 35.75.
TEST_F(MsrOfflineReportTest, SmallLogGivesThisDocument) {
    const double d1 = day(2024, 3, 1);
    const double d2 = day(2024, 4, 1);
    save(0, d1, 80);
    save(0, d2, 82.26);
    save(5, d1, 35);
    save(6, d1, 36.5);
    save(18, d1, 20);
    save(101, d1, 18);
    save(200, d1, 10);
    save(201, d1, 12);
    save(19, d1, 24.7);
    // A one-column section of single values, rows "date|value".
    const auto single = [](const std::string& heading, std::initializer_list<const char*> rows) {
        std::string html = "<h3>" + heading +
                           "</h3>\n<table border=0 cellpadding=15 cellspacing=0><tr>\n"
                           "<td valign=top>\n<table border=0 cellpadding=7 cellspacing=0>\n"
                           "<tr><th>Date</th><th>Value</th></tr>\n";
        int i = 0;
        for (std::string row : rows) {
            const size_t bar = row.find('|');
            // Stripes alternate from #EDF5F8 and start afresh in each section.
            html += std::string("<tr bgcolor=") + (i++ % 2 ? "#DAEAF1" : "#EDF5F8") + "><td>" +
                    row.substr(0, bar) + "</td><td align=right>" + row.substr(bar + 1) +
                    "</td></tr>\n";
        }
        return html + "</table>\n</td>\n</tr></table>\n";
    };
    const std::string percent = " <span class=units>(%)</span>";
    const std::string kg = " <span class=units>(kg)</span>";
    const std::string mm = " <span class=units>(mm)</span>";
    const std::string bodyFat = single("Body fat" + percent, {"3/1/24|20"});
    const std::string bmi = single("Body mass index", {"3/1/24|24.7"});
    // The derived figures use the average of both methods, (20 + 18) / 2 = 19 %. For 80 kg that
    // gives 15.2 fat and 64.8 lean; for 82.26 kg it gives 15.63 and 66.63. The weight itself is
    // shown with one decimal, 82.3, while the masses are worked out from the unrounded value.
    const std::string expected =
        std::string(kHead) + single("Body weight" + kg, {"3/1/24|80", "4/1/24|82.3"}) +
        "<h3>Upper arm <span class=units>(cm)</span></h3>\n"
        "<table border=0 cellpadding=15 cellspacing=0><tr>\n<td valign=top>\n"
        "<table border=0 cellpadding=7 cellspacing=0>\n"
        "<tr><th>Date</th><th>Left</th><th>Right</th><th>Average</th></tr>\n"
        "<tr bgcolor=#EDF5F8><td>3/1/24</td><td align=right>35</td><td align=right>36.5</td>"
        "<td align=right>35.75</td></tr>\n</table>\n</td>\n</tr></table>\n" +
        bodyFat + bmi + "<h2>Body fat</h2>\n" + bodyFat +
        single("Body fat, 4 skinfolds (Durnin\u2013Womersley)" + percent, {"3/1/24|18"}) +
        single("Body fat, average of methods" + percent, {"3/1/24|19"}) +
        // The weight after the last body fat takes that body fat.
        single("Fat mass" + kg, {"3/1/24|15.2", "4/1/24|15.63"}) +
        single("Lean body mass" + kg, {"3/1/24|64.8", "4/1/24|66.63"}) +
        "<h2>Skinfolds</h2>\n" + single("Biceps skinfold" + mm, {"3/1/24|10"}) +
        single("Triceps skinfold" + mm, {"3/1/24|12"}) + "<h2>Calculators</h2>\n" + bmi +
        "</body></html>";
    EXPECT_EQ(report(), expected);
}

TEST_F(MsrOfflineReportTest, ValuesSpreadOverColumnsByCount) {
    // Singles 1, 2, 7, 8 and 9 with 5, 6, 7, 9 and 10 values; the forearm pair with 10.
    series(1, 5);
    series(2, 6);
    series(7, 7);
    series(8, 9);
    series(9, 10);
    series(3, 10);
    series(4, 10);
    const std::string html = report();
    // The stripes run on from one column to the next. Six values split 3 and 3, so the second
    // column starts at row index 3, which is odd; seven split 4 and 3, so it starts at index 4,
    // which is even. Ten single values take three columns, but ten rows of the wider pair table
    // take two.
    const struct {
        const char* name;
        const char* columns;
    } cases[] = {
        {"Neck", "5e"},        {"Shoulders", "3e 3o"},  {"Chest", "4e 3e"},
        {"Waist", "3e 3o 3e"}, {"Abdomen", "4e 4e 2e"}, {"Forearm", "5e 5o"},
    };
    for (const auto& c : cases) EXPECT_EQ(columns(section(html, c.name)), c.columns) << c.name;
}

TEST_F(MsrOfflineReportTest, APairMeasuredOnOneSideListsEveryDate) {
    // The forearm on the left side only; the upper arm right first, left later.
    save(3, day(2024, 12, 1), 30);
    save(3, day(2024, 12, 15), 31);
    save(6, day(2024, 12, 10), 34);
    save(5, day(2024, 12, 15), 36);
    const std::string html = report();
    EXPECT_EQ(matches(section(html, "Forearm"), "<td>([0-9/]+)</td>"),
              (std::vector<std::string>{"12/1/24", "12/15/24"}));
    // The trailing </tr> ties the match to the last cell of a row, which must show the one side's
    // value when the other side is absent.
    EXPECT_EQ(matches(section(html, "Forearm"), "<td align=right>(\\d+)</td></tr>"),
              (std::vector<std::string>{"30", "31"}));
    // The dates of both sides are merged in order: the 10th exists only on the right, the 15th
    // only on the left.
    EXPECT_EQ(matches(section(html, "Upper arm"), "<td>([0-9/]+)</td>"),
              (std::vector<std::string>{"12/10/24", "12/15/24"}));
}

TEST_F(MsrOfflineReportTest, RecentFirstTurnsTheTablesButNotTheChart) {
    series(0, 3, 80);
    ctx.prefs.scrRecentFirst = true;
    std::ostringstream out;
    // Kept in a named variable because graphView() is read after the report has been written.
    MsrOfflineReport report(ctx.context());
    ASSERT_TRUE(report.htmlToStream(out, 0, 0, 1, true));
    EXPECT_EQ(matches(section(out.str(), "Body weight"), "<td align=right>(\\d+)</td>"),
              (std::vector<std::string>{"82", "81", "80"}));
    // Chart points stay oldest first, 80 to 82, although the table above lists 82 first.
    const auto& points = *report.graphView().data1();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points.front().y, 80);
    EXPECT_EQ(points.back().y, 82);
}

TEST_F(MsrOfflineReportTest, CellTexts) {
    std::ostringstream sink;
    MsrOfflineReport imperial(ctx.context());
    // The two reports differ only in the unit argument, 0 or 1, so this call must come before any
    // cell text is asked for. The written text itself is ignored.
    imperial.htmlToStream(sink, 0, 0, 0, false);
    MsrOfflineReport metric(ctx.context());
    metric.htmlToStream(sink, 0, 0, 1, false);
    const struct {
        MsrOfflineReport* report;
        int idn;
        double value;
        const char* text;
    } cases[] = {
        {&imperial, 15, 71, "5 ft 11"},
        {&imperial, 15, 72, "6 ft "},  // no inches: the text ends in the blank
        {&metric, 15, 180.4, "1 m 80"},
        {&metric, 1, 1234.567, "1235"},  // above 1000 without decimals
        {&metric, 1, 999.567, "999.57"},
        {&metric, 0, 0.04, ""},  // rounds to 0 at one decimal
        {&metric, 0, 0, ""},
    };
    for (const auto& c : cases) {
        // Selects the measurement whose unit and decimals the next strForValue or convertVal uses;
        // without it the previous row's id would still apply.
        c.report->htmlForMsr(c.idn);
        EXPECT_EQ(c.report->strForValue(c.value), c.text) << c.idn << " " << c.value;
    }
    imperial.htmlForMsr(0);
    // strForValue above takes values already in display units, such as 71 inches, whereas
    // convertVal starts from the stored one: 79.83225712 kg / 0.45359237 = 176 lb. A percentage
    // passes through unchanged.
    EXPECT_NEAR(imperial.convertVal(79.83225712), 176, 1e-9);
    imperial.htmlForMsr(18);
    EXPECT_EQ(imperial.convertVal(20), 20);
}

TEST_F(MsrOfflineReportTest, GroupsNeedTheirBodyFat) {
    const double d1 = day(2024, 3, 1);
    // Nothing logged: the frame alone.
    EXPECT_EQ(report(), std::string(kHead) + "</body></html>");

    // Skinfolds without a body-fat value: neither heading nor section.
    save(200, d1, 10);
    EXPECT_EQ(report(), std::string(kHead) + "</body></html>");

    // One body-fat method: its group, but no average of methods.
    save(101, d1, 18);
    std::string html = report();
    EXPECT_NE(html.find("<h2>Body fat</h2>"), std::string::npos);
    EXPECT_NE(html.find("<h2>Skinfolds</h2>"), std::string::npos);
    EXPECT_EQ(section(html, "Body fat, average"), "");

    // A derived measurement with values of its own is written once.
    save(102, d1, 20);
    save(105, d1, 19);
    html = report();
    EXPECT_EQ(matches(html, "<h3>Body fat, average").size(), 1u);
    EXPECT_EQ(html.substr(html.size() - 14), "</body></html>");
}

TEST_F(MsrOfflineReportTest, OneValueChartsADayEachSide) {
    const double d1 = day(2024, 3, 1);
    save(0, d1, 80);
    std::ostringstream out;
    MsrOfflineReport report(ctx.context());
    ASSERT_TRUE(report.htmlToStream(out, 0, 0, 1, true));
    const GraphView& chart = report.graphView();
    // The range reaches one second beyond the outer ticks, so all three labels lie strictly inside
    // it. The ticks are listed newest first.
    EXPECT_EQ(chart.minTime(), d1 - kReportDay - 1);
    EXPECT_EQ(chart.maxTime(), d1 + kReportDay + 1);
    EXPECT_EQ(chart.xLblTics(), (std::vector<double>{d1 + kReportDay, d1, d1 - kReportDay}));
    EXPECT_EQ(chart.xLblFormat(), "d");
}

TEST_F(MsrOfflineReportTest, EverySectionEmbedsItsChart) {
    series(0, 4, 80);
    series(1, 2, 40);
    std::ostringstream out;
    ASSERT_TRUE(MsrOfflineReport(ctx.context()).htmlToStream(out, 0, 0, 1, true));
    // Found by plain search: a regular expression recurses once per character of the image.
    std::vector<std::string> urls;
    const std::string html = out.str(), open = "<p><img src='data:image/png;base64,";
    for (size_t at = html.find(open); at != std::string::npos; at = html.find(open, at)) {
        // Moving past the prefix gives the start of the data and also lets the next search
        // advance.
        at += open.size();
        urls.push_back(html.substr(at, html.find('\'', at) - at));
    }
    ASSERT_EQ(urls.size(), 2u);
    for (const auto& url : urls) {
        const auto image = gfx::Image::fromData(decodeBase64(url));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), 600);
        EXPECT_EQ(image->pixelHeight(), 300);
        // The series is drawn in blue somewhere.
        bool blue = false;
        // Sampling every second pixel both ways is enough to hit the line, and the loose colour
        // limits allow for blended edges. Both loops stop at the first hit.
        for (int x = 0; x < 600 && !blue; x += 2)
            for (int y = 0; y < 300 && !blue; y += 2) {
                const auto c = image->pixel(x, y);
                blue = c.alpha > 0.9 && c.blue > 0.6 && c.red < 0.4;
            }
        EXPECT_TRUE(blue);
    }
}

TEST_F(MsrOfflineReportTest, AStreamThatRefusesWritesIsAFailure) {
    series(0, 2, 80);
    // The three sizes fail at different places: at the first byte, within the style sheet, and in
    // the table rows, since the head alone is 326 bytes. A document cut off near its end must
    // count as a failure too.
    for (size_t room : {0, 100, 600}) {
        ShortBuffer buffer(room);
        std::ostream out(&buffer);
        EXPECT_FALSE(MsrOfflineReport(ctx.context()).htmlToStream(out, 0, 0, 1, false)) << room;
    }
}
