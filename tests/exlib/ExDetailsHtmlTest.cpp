/*
 * Checks the exercise details page by building it from data in memory and searching the HTML
 * string that results. A test fills an Exercise, wraps it with the fixture's input(), changes the
 * fields it is about and has info() run appendInfoPage. The callbacks in that Input read and write
 * the fixture: the resource set decides which pictures exist, and a counter records requests for
 * the history. Two tests compare the whole page with a golden file, while the others look for
 * single fragments, links or row counts. Texts come out as their key in braces, so the
 * expectations do not depend on a translation.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Classes/entities/ExMs.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Muscle.h"
#include "Classes/exlib/ExDetailsHtml.h"
#include "Platform/foundation/Bundle.h"

namespace {

// The link points at the caller's muscle without owning it, so the muscle must outlive the
// exercise that holds the link.
std::shared_ptr<ExMs> msLink(Muscle& muscle, int lvl, int opt) {
    auto l = std::make_shared<ExMs>();
    l->ms = &muscle;
    l->lvl = lvl;
    l->opt = opt;
    return l;
}

// Returns the values of the single-quoted href attributes in page order. A value ends at the next
// single quote, so href='zoompic:2' gives zoompic:2. If that quote were missing, the length would
// exceed what is left and substr would take the rest of the page.
std::vector<std::string> pageHrefs(const std::string& html) {
    std::vector<std::string> out;
    const std::string open = "href='";
    for (size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
        const size_t start = at + open.size();
        out.push_back(html.substr(start, html.find('\'', start) - start));
    }
    return out;
}

// Calling rfind with position 0 can match only at the very start, so this asks whether a link
// begins with the prefix, not whether it contains it.
bool pageHasHref(const std::string& html, const std::string& prefix) {
    for (const auto& h : pageHrefs(html))
        if (h.rfind(prefix, 0) == 0) return true;
    return false;
}

// The search moves on by one character after a hit, so overlapping hits count too; the parts
// searched for in this file cannot overlap themselves.
size_t countIn(const std::string& html, const std::string& part) {
    size_t n = 0;
    for (size_t at = html.find(part); at != std::string::npos; at = html.find(part, at + 1)) ++n;
    return n;
}

// GoogleTest builds a new fixture for each test, so the resource set and the counter start empty.
// Within a test that loops over cases they carry over from one case to the next, and the loop has
// to set them again.
class ExDetailsHtmlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The bundle is shared by the whole process, so its path and language are set before each
        // test. Expected names such as g1_Dif1_en.png are those of an English page.
        fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
        fnd::Bundle::main().setLanguage("en");
        chest.name = "Pectoralis";
        chest.nic = "Chest";
        triceps.name = "Triceps";
        delts.name = "Front deltoid";
        hamstrings.name = "Hamstrings";
    }

    // A built-in weights exercise on a pushed phone page; no resource pictures.
    ExDetailsHtml::Input input(Exercise& ex) {
        // The Input keeps a pointer to the exercise and its callbacks capture this fixture, so
        // both must still exist when the page is built.
        ExDetailsHtml::Input in;
        in.exercise = &ex;
        // Looks the name up when the page asks for it, so the set may still be changed up to the
        // call that builds the page.
        in.hasResource = [this](const std::string& name) { return resources.count(name) > 0; };
        in.text = [](const std::string& key) { return "{" + key + "}"; };
        // The prefix shows in the page which picture names went through the theme; a name without
        // it did not.
        in.themedImName = [](const std::string& name) { return "g1_" + name; };
        in.scaledImName = [](const std::string& name) { return name; };
        in.videoPlayer = "https://video.example/embed";
        // A fixed time keeps the page the same from run to run; it appears in the addresses of
        // custom pictures as ignore=12345.
        in.now = 12345;
        // Writes a marker in place of the history so that a test can read the arguments back from
        // the page. Depth 2 with a title and no more link becomes "history 2 10", as each flag
        // prints as 0 or 1.
        in.history = [this](std::string& html, std::int64_t depth, bool title, bool more) {
            html += "<!--history " + std::to_string(depth) + " " + std::to_string(title) +
                    std::to_string(more) + "-->";
            ++historyCalls;
        };
        return in;
    }

    // A positive idn makes this a built-in exercise; the custom ones in these tests have a
    // negative idn.
    static Exercise weights() {
        Exercise ex;
        ex.idn = 1;
        ex.name = "Bench press";
        ex.exType = 2;
        ex.isoType = 1;
        ex.equipType = 2;
        ex.dif = 1;
        ex.resetLogType();
        return ex;
    }

    // appendInfoPage adds to the string it is given, so each call starts from an empty one and the
    // pages of successive cases do not mix.
    static std::string info(const ExDetailsHtml::Input& in) {
        std::string html;
        ExDetailsHtml::appendInfoPage(in, html);
        return html;
    }

    // Compares with the golden file; KV_UPDATE_GOLDEN=1 rewrites it instead.
    static void expectGolden(const std::string& text, const std::string& name) {
        const auto path = std::filesystem::path(KV_SOURCE_DIR) / "tests/exlib/golden" / name;
        // The temporary stream closes at the end of this statement, so the file is completely
        // written before it is opened again below. Binary mode keeps the line ends as they are in
        // the text.
        if (std::getenv("KV_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << text;
        // A golden file that cannot be opened reads as empty text, so the comparison fails for a
        // page that has any content.
        std::ifstream in(path, std::ios::binary);
        std::stringstream golden;
        golden << in.rdbuf();
        EXPECT_EQ(text, golden.str()) << name;
    }

    Muscle chest, triceps, delts, hamstrings;
    std::set<std::string> resources;
    int historyCalls = 0;
};

TEST_F(ExDetailsHtmlTest, PushedWeightsExerciseOnAPhoneMatchesTheGoldenFile) {
    Exercise ex = weights();
    ex.muscles = {msLink(chest, 0, 1), msLink(triceps, 0, 0), msLink(delts, 1, 0)};
    // Picture 1 has an enlarged file, the one ending in x, and picture 2 has none, so the golden
    // page covers both situations.
    resources = {"ex1_1.jpg", "ex1_1x.jpg", "ex1_2.jpg"};
    auto in = input(ex);
    in.defDescr = "#Set up\nLie on the bench.\n\nPress the bar <b>up</b>.";
    in.tips = "Keep your feet flat.";
    in.hasHistory = true;
    expectGolden(info(in), "ExDetailsPushedWeightsPhone.html");
}

TEST_F(ExDetailsHtmlTest, PoppedUpCustomCardioOnATabletMatchesTheGoldenFile) {
    Exercise ex;
    ex.idn = -3;
    ex.name = "Hill run";
    ex.exType = 4;
    ex.resetLogType();
    auto in = input(ex);
    in.popedUp = true;
    in.tablet = true;
    in.camera = true;
    in.defDescr = "Run at an even pace.";
    // The numbers skip 3 here and 2 in the links below, so the page is also checked with numbers
    // that differ from the positions in the list.
    in.pictures = {
        {1, "/data/U0/pics/p1.jpg"}, {2, "/data/U0/pics/p2.jpg"}, {4, "/data/U0/pics/p4.gif"}};
    in.links = {{1, "abc123"}, {3, "xyz789"}};
    in.hasHistory = true;
    expectGolden(info(in), "ExDetailsPoppedUpCardioTablet.html");
    // The history is left out of a popped-up page although hasHistory is set.
    EXPECT_EQ(historyCalls, 0);
}

// The picture's number is the difficulty plus one: 1 gives Dif2 and 3 gives Dif4, while 7 shows
// Dif1 just as 0 does. Type 4 has a blank cell instead of a picture. In the case with muscles the
// hamstrings come first at level 1 and the chest second at level 0, so choosing by level would
// show the wrong name.
TEST_F(ExDetailsHtmlTest, HeaderStripByType) {
    struct Case {
        int type;
        int dif;
        bool withMuscle;
        std::string difCell, textCell, equipCell;
    } cases[] = {
        {4, 2, false, "<td nowrap height=30>&nbsp;</td>", "<td>&nbsp;</td>",
         "<td width=100%>&nbsp;</td>"},
        {3, 0, true, "g1_Dif1_en.png", "<td>Hamstrings</td>", "<td width=100%>&nbsp;</td>"},
        {3, 7, false, "g1_Dif1_en.png", "<td>&nbsp;</td>", ""},
        {5, 3, false, "g1_Dif4_en.png", "<td>&nbsp;</td>", ""},
        {2, 1, false, "g1_Dif2_en.png", ",</td>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.dif));
        Exercise ex = weights();
        ex.exType = c.type;
        ex.dif = c.dif;
        // Stretching shows its first muscle whatever the level.
        if (c.withMuscle) ex.muscles = {msLink(hamstrings, 1, 0), msLink(chest, 0, 1)};
        const std::string html = info(input(ex));
        EXPECT_NE(html.find(c.difCell), std::string::npos);
        EXPECT_NE(html.find(c.textCell), std::string::npos);
        EXPECT_NE(html.find(c.equipCell), std::string::npos);
    }
    // The second argument picks the language ending of the file: here 1 gives the _ru picture
    // although the bundle is set to English.
    EXPECT_EQ(ExDetailsHtml::difficultyPicture(3, 1), "Dif4_ru.png");
}

TEST_F(ExDetailsHtmlTest, BuiltInPicturesAndZoomLinks) {
    struct Case {
        std::set<std::string> files;
        bool tablet;
        std::vector<std::string> shown, notShown;
        std::vector<std::string> zoomLinks;
    } cases[] = {
        // Only the small picture when neither picture 1 nor 2 exists.
        {{"ex1s.jpg"}, false, {"ex1s.jpg"}, {"ex1_1.jpg", "ex1_2.jpg"}, {}},
        {{"ex1s.jpg", "ex1_2.jpg", "ex1_2x.jpg"},
         false,
         {"ex1_2.jpg"},
         {"ex1s.jpg"},
         {"zoompic:2"}},
        // No zoom link without the enlarged file.
        {{"ex1_1.jpg", "ex1_2.jpg", "ex1_1x.jpg"},
         true,
         {"ex1_1.jpg", "ex1_2.jpg"},
         {},
         {"zoompic:1"}},
        {{}, false, {}, {"ex1s.jpg", "ex1_1.jpg"}, {}},
    };
    for (const auto& c : cases) {
        // Must come before info(), which asks for each file through the hasResource callback.
        resources = c.files;
        Exercise ex = weights();
        auto in = input(ex);
        in.tablet = c.tablet;
        const std::string html = info(in);
        // The quotes around the name make it match a whole attribute value, so a longer path that
        // merely ends in the same name does not count.
        for (const auto& name : c.shown) EXPECT_NE(html.find("'" + name + "'"), std::string::npos);
        for (const auto& name : c.notShown)
            EXPECT_EQ(html.find("'" + name + "'"), std::string::npos) << name;
        std::vector<std::string> zooms;
        for (const auto& h : pageHrefs(html))
            if (h.rfind("zoompic:", 0) == 0) zooms.push_back(h);
        // Comparing the whole lists also catches a surplus, repeated or misplaced zoom link.
        EXPECT_EQ(zooms, c.zoomLinks);
    }
}

TEST_F(ExDetailsHtmlTest, InstructionLinesHeadingsAndBlankLines) {
    Exercise ex = weights();
    auto in = input(ex);
    std::string html;
    // The text holds a heading, an empty line and a step ending in a carriage return and a
    // newline. Four row starts mean that neither the empty line nor the end of the text adds a
    // row, and one dot means that only one of the two lines is given a bullet.
    ExDetailsHtml::addInstr("#Heading\n\nFirst step\r\n", in, html);
    EXPECT_EQ(countIn(html, "<tr><td"), 4u);  // two rows, each with its spacer
    EXPECT_EQ(countIn(html, "dot5.png"), 1u);
    EXPECT_NE(html.find("<td valign=top width=100% colspan=3>Heading</td>"), std::string::npos);
    std::string none;
    ExDetailsHtml::addInstr("", in, none);
    EXPECT_TRUE(none.empty());
}

// The value 7 is the bits 1, 2 and 4, which a custom exercise lists and a built-in one leaves out.
// The names do not follow the size of the bits: 4096 stands before 16 and 2, but after 1024 and
// 2048. With bdyPcnt at 70 the percentage precedes 2048 and 4096 but not 1024, and at 100 it is
// not written.
TEST_F(ExDetailsHtmlTest, LoggedValuesSection) {
    struct Case {
        int idn;
        std::int32_t logvals;
        std::int32_t bdyPcnt;
        bool shown;
        std::string names;
    } cases[] = {
        {1, 7, 0, false, ""},                                // built-in at its type's defaults
        {-2, 7, 0, true, "{exVal1} • {exVal2} • {exVal4}"},  // custom at its defaults
        {1, 4096 | 16 | 2, 100, true, "{exVal4096} • {exVal16} • {exVal2}"},
        {1, 4096 | 2048 | 1024, 70, true, "{exVal1024} • 70% {exVal2048} • 70% {exVal4096}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logvals);
        Exercise ex = weights();
        ex.idn = c.idn;
        ex.logvals = c.logvals;
        ex.bdyPcnt = c.bdyPcnt;
        const std::string html = info(input(ex));
        EXPECT_EQ(html.find("{wkLogging}") != std::string::npos, c.shown);
        if (c.shown) {
            EXPECT_NE(html.find(">" + c.names + "</td>"), std::string::npos) << html;
        }
        // The build leaves the exercise as it was.
        EXPECT_EQ(ex.logvals, c.logvals);
        EXPECT_EQ(ex.bdyPcnt, c.bdyPcnt);
        EXPECT_TRUE(ex.logsets);
    }
}

TEST_F(ExDetailsHtmlTest, FriendsFilePoppedUpAndLockedRoutinesLeaveOutTheirParts) {
    struct Case {
        const char* name;
        bool friends, popped, locked;
        std::vector<std::string> present, absent;
        bool history;
    } cases[] = {
        {"pushed",
         false,
         false,
         false,
         {"breath:", "mss:", "delpic:", "delmvi:", "pics:", "mvis:"},
         {},
         true},
        {"friend",
         true,
         false,
         false,
         {"breath:", "mss:"},
         {"delpic:", "delmvi:", "camera:", "pics:", "mvis:"},
         true},
        {"popped",
         false,
         true,
         false,
         {"delpic:", "pics:", "mvis:"},
         {"breath:", "mss:", "delmvi:"},
         false},
        {"locked", false, false, true, {"mss:"}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exercise ex = weights();
        ex.muscles = {msLink(chest, 0, 1)};
        // The exercise, picture, link and history are the same in each case, so the differences
        // between the pages come from the three flags alone.
        auto in = input(ex);
        in.friendsFile = c.friends;
        in.popedUp = c.popped;
        in.routinesLocked = c.locked;
        in.hasHistory = true;
        in.pictures = {{1, "/p/1.jpg"}};
        in.links = {{1, "abc"}};
        // The counter belongs to the fixture and would otherwise add up over the cases.
        historyCalls = 0;
        const std::string html = info(in);
        for (const auto& verb : c.present) EXPECT_TRUE(pageHasHref(html, verb)) << verb;
        for (const auto& verb : c.absent) EXPECT_FALSE(pageHasHref(html, verb)) << verb;
        EXPECT_EQ(historyCalls, c.history ? 1 : 0);
        if (c.history) {
            // This test leaves histDepth alone, so 2 is the Input's own default; the details page
            // asks for a title but no more link.
            EXPECT_NE(html.find("<!--history 2 10-->"), std::string::npos);
        }
    }
}

TEST_F(ExDetailsHtmlTest, CustomPicturesGoOneToARowOnAPhoneAndTwoOnATablet) {
    for (const bool tablet : {false, true}) {
        Exercise ex = weights();
        auto in = input(ex);
        in.tablet = tablet;
        in.pictures = {{1, "/p/1.jpg"}, {2, "/p/2.jpg"}, {3, "/p/3.jpg"}};
        const std::string html = info(in);
        // The fragment matches only the first picture of a row, so it counts rows: three pictures
        // take three rows on a phone, and two rows on a tablet, the second holding one picture.
        EXPECT_EQ(countIn(html, "<tr><td nowrap valign=bottom><img"), tablet ? 2u : 3u);
        EXPECT_EQ(countIn(html, "class=custompic"), 3u);
        EXPECT_NE(html.find("'/p/3.jpg?ignore=12345'"), std::string::npos);
    }
}

TEST_F(ExDetailsHtmlTest, HistoryPageAsksForTheMoreLink) {
    Exercise ex = weights();
    auto in = input(ex);
    in.histDepth = 6;
    std::string html;
    ExDetailsHtml::appendHistoryPage(in, html);
    // The depth of 6 is passed through unchanged, and unlike on the details page both flags are
    // set.
    EXPECT_NE(html.find("<!--history 6 11-->"), std::string::npos);
    EXPECT_NE(html.find("exhistory.css"), std::string::npos);
}

// Received files and a friend's data can put no mark-up or links into the page.
TEST_F(ExDetailsHtmlTest, TextsFromTheDatabaseAndTheUserAreEscaped) {
    Muscle evil;
    evil.name = "<script>x</script>";
    Exercise ex = weights();
    // Type 3 shows the first muscle's name in the header strip, so the name below is sure to reach
    // the page.
    ex.exType = 3;
    ex.muscles = {msLink(evil, 0, 1)};
    ex.descr = "Do <b>this</b> <a href='out:evil'>now</a><br>& <I>then</I>";
    auto in = input(ex);
    in.pictures = {{1, "/p/it's.jpg"}};
    in.links = {{1, "a'b c<d"}};
    const std::string html = info(in);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(html.find("Do <b>this</b> &lt;a href=&#39;out:evil&#39;&gt;now&lt;/a&gt;<br>&amp; "
                        "<I>then</I>"),
              std::string::npos);
    // The quote after href has become an entity, so pageHrefs finds no link there.
    EXPECT_FALSE(pageHasHref(html, "out:"));
    EXPECT_NE(html.find("'/p/it&#39;s.jpg?ignore=12345'"), std::string::npos);
    // The clip id becomes part of an address, so it is percent-encoded: the quote turns into %27,
    // the space into %20 and the less-than sign into %3C.
    EXPECT_NE(html.find("src='https://video.example/embed/a%27b%20c%3Cd'"), std::string::npos);
}

}  // namespace
