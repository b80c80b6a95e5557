/*
 * Tests a checker that looks through a window and returns findings on texts and buttons that
 * overlap, are cut, cannot be read or reached, or are in the wrong language. Most tests build a
 * small screen in the fixture's white root view and expect either one finding of a given rule or
 * none at all. Demands on language, locale and contrast are switched on test by test on the
 * fixture's checker. The last tests call the locale rules directly on strings.
 */
#include "Platform/ui/testing/LayoutCheck.h"

#include <fstream>
#include <functional>
#include <map>

#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/testing/LocaleForms.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiTest.h"

namespace {

using ui::testing::LayoutFinding;
using Rule = LayoutFinding::Rule;

std::shared_ptr<ui::Label> label(const gfx::Rect& frame, const std::string& text) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setText(text);
    return l;
}

// The title is set to black so that it stands out from the white screen; a case about another rule
// then gets no second finding for its colour.
std::shared_ptr<ui::Button> button(const gfx::Rect& frame, const std::string& title) {
    auto b = std::make_shared<ui::Button>(frame);
    b->setTitle(title, ui::StateNormal);
    b->setTitleColor(gfx::Color::black(), ui::StateNormal);
    return b;
}

// A button's background whose ends are half circles, stretched in its middle.
std::shared_ptr<gfx::Image> pill(gfx::Size size) {
    // A radius of half the height makes the ends half circles. At 30 by 30 the picture is a full
    // circle of radius 15, and the cap of 15 keeps the left half circle unstretched on a wider
    // button.
    gfx::Canvas canvas(size);
    canvas.setFillColor(gfx::Color::grey(0.8));
    canvas.beginPath();
    canvas.addRoundedRect({0, 0, size.width, size.height}, size.height / 2);
    canvas.fillPath();
    return canvas.makeImage()->stretchable(static_cast<int>(size.width / 2), 0);
}

// Has no background of its own, so what lies beneath stays visible unless a test gives it a
// colour.
std::shared_ptr<ui::View> box(const gfx::Rect& frame, bool clips = false) {
    auto v = std::make_shared<ui::View>(frame);
    v->setClipsToBounds(clips);
    return v;
}

// A view that paints its own text, shortened with three dots as a bubble shortens it.
class ShortenedText : public ui::View {
  public:
    // `text` is what the view says of itself in describe() and `drawn` is what it paints. The same
    // string for both gives a view that shortens nothing.
    ShortenedText(const gfx::Rect& frame, std::string text, std::string drawn)
        : ui::View(frame), text_(std::move(text)), drawn_(std::move(drawn)) {}
    void drawRect(gfx::Canvas& canvas, const gfx::Rect&) override {
        canvas.drawText(drawn_, {5, 5}, gfx::Font::system(16), gfx::Color::black());
    }
    std::string describe() const override { return "\"" + text_ + "\""; }

  private:
    std::string text_, drawn_;
};

// A view that paints two figures on one line, `gap` points apart, as a chart's axis does.
class AxisTicks : public ui::View {
  public:
    AxisTicks(const gfx::Rect& frame, double gap) : ui::View(frame), gap_(gap) {}
    void drawRect(gfx::Canvas& canvas, const gfx::Rect&) override {
        const gfx::Font font = gfx::Font::system(12);
        canvas.drawText("19", {5, 5}, font, gfx::Color::black());
        // The second figure starts where the first one ends plus the gap, so the space between
        // them is the given gap with whichever text measurer is set.
        canvas.drawText("20", {5 + gfx::textMeasurer().width("19", font) + gap_, 5}, font,
                        gfx::Color::black());
    }

  private:
    double gap_;
};

class LayoutCheckTest : public UiTest {
  protected:
    // The window and driver come from the base class and are ready before this body runs. The
    // tables are written here because forbidStringKeys is given their folder at the end; each
    // stream is a temporary that closes its file at the end of its statement, so the text is on
    // disk by then.
    LayoutCheckTest() {
        screen = std::make_shared<ui::ViewController>();
        screen->view().setBackgroundColor(gfx::Color::white());
        window->setRootViewController(screen);
        driver->settle();
        // "Cancel" is both a key and its own English text, while "ExDif0" has a different text in
        // both languages. The tests on string keys rest on this difference.
        std::ofstream(strings / "en.json") << R"({"ExDif0": "Beginner", "Cancel": "Cancel"})";
        std::ofstream(strings / "de.json") << R"({"ExDif0": "Anfänger", "Cancel": "Abbrechen"})";
        check.forbidStringKeys(strings.path(), "en");
    }

    // Settles the driver first, so that views just added or removed are laid out when the window
    // is checked.
    std::vector<LayoutFinding> findings() {
        driver->settle();
        return check.run(*window);
    }

    kvtest::TempDir strings;
    ui::testing::LayoutCheck check;
    std::shared_ptr<ui::ViewController> screen;
};

// One faulty screen: `build` fills an empty root view, and the check must answer with `rule` and a
// text containing `detail`.
struct FaultCase {
    const char* name;
    Rule rule;
    const char* detail;  // a part of the finding's text
    std::function<void(ui::View& root)> build;
};

TEST_F(LayoutCheckTest, EachFaultIsFoundOnItsScreen) {
    const FaultCase cases[] = {
        {"labels over each other", Rule::Overlap, "\"Weights\"",
         [](ui::View& root) {
             // The two boxes share the area from x 40 to 210 and from y 104 to 121.
             root.addSubview(label({10, 100, 200, 21}, "Weights"));
             root.addSubview(label({40, 104, 200, 21}, "Filter"));
         }},
        {"labels side by side with a point between them", Rule::Crowded, "\"Sets\"",
         [](ui::View& root) {
             auto sets = label({10, 100, 200, 21}, "Sets");
             // Shrinks the box to its text, so that the next label, one point to the right of the
             // box, is also close to the word itself.
             sets->sizeToFit();
             root.addSubview(sets);
             root.addSubview(label({sets->frame().maxX() + 1, 100, 200, 21}, "Reps"));
         }},
        {"a view's own texts side by side, as an axis draws its ticks", Rule::Crowded, "\"19\"",
         [](ui::View& root) {
             root.addSubview(std::make_shared<AxisTicks>(gfx::Rect{10, 100, 300, 30}, 0.5));
         }},
        {"a title wider than its label", Rule::Cut, "does not fit its box",
         [](ui::View& root) {
             root.addSubview(label({10, 100, 60, 21}, "Isolation and compound"));
         }},
        {"a text a view shortens itself with three dots", Rule::Cut, "does not fit its box",
         [](ui::View& root) {
             root.addSubview(std::make_shared<ShortenedText>(
                 gfx::Rect{10, 100, 300, 30}, "Add to favourites", "Add to favourit..."));
         }},
        {"a label that runs out of a clipping header", Rule::Cut, "is cut by View",
         [](ui::View& root) {
             // The header clips at 10 points of height while its label is 21 high, so the lower
             // part of the text is lost.
             auto header = box({0, 100, 320, 10}, true);
             header->addSubview(label({15, 0, 290, 21}, "Last trained"));
             root.addSubview(header);
         }},
        {"a text half out of the window", Rule::Cut, "is cut by Window",
         [](ui::View& root) {
             // The box runs from x 280 to 380, past the right side of the window.
             root.addSubview(label({280, 100, 100, 21}, "Weights"));
         }},
        {"a button moved off screen", Rule::Outside, "Button 'clear'",
         [](ui::View& root) {
             auto b = button({802, 100, 40, 30}, "x");
             b->setIdentifier("clear");
             root.addSubview(b);
         }},
        {"a button in a header 0 points high", Rule::ZeroParent, "lies in View",
         [](ui::View& root) {
             // This box does not clip, so the button is not cut; its fault is a parent without any
             // height.
             auto header = box({0, 100, 320, 0});
             header->addSubview(button({10, 0, 100, 30}, "Filter"));
             root.addSubview(header);
         }},
        {"white on white", Rule::Unreadable, "\"All\"",
         [](ui::View& root) {
             auto l = label({10, 100, 100, 21}, "All");
             l->setTextColor(gfx::Color::grey(0.98));
             root.addSubview(l);
         }},
        {"a title on a button of its colour", Rule::Unreadable, "\"Save\"",
         [](ui::View& root) {
             auto b = button({10, 100, 100, 30}, "Save");
             // The title is compared with the button's own background and not with the white
             // screen, on which this blue could be read.
             b->setBackgroundColor(gfx::Color::rgb(0, 0.4, 1));
             b->setTitleColor(gfx::Color::rgb(0, 0.4, 1), ui::StateNormal);
             root.addSubview(b);
         }},
        {"a string key shown", Rule::StringKey, "\"ExDif0\"",
         [](ui::View& root) {
             root.addSubview(label({10, 100, 200, 21}, "ExDif0"));
         }},
        {"a character the font lacks", Rule::Glyph, "no glyph for \"⌚\"",
         [](ui::View& root) {
             // The finding names the one character without a glyph; the figures after it are drawn
             // as usual.
             root.addSubview(label({10, 100, 200, 21}, "⌚ 0:44"));
         }},
        {"a word wider than its line wrapped inside itself", Rule::BrokenWord,
         "\"Favorit\" of Label",
         [](ui::View& root) {
             // The word is wider than 60 points and has no space to wrap at, so it breaks after
             // "Favorit". The box is high enough for two lines, which keeps the cut rule out of
             // the case.
             auto l = label({10, 100, 60, 42}, "Favoriten");
             l->setNumberOfLines(2);
             l->setLineBreakMode(gfx::LineBreakMode::WordWrap);
             root.addSubview(l);
         }},
        {"a title on two lines broken inside a word", Rule::BrokenWord, "\"Favorite\" of Button",
         [](ui::View& root) {
             // There is a space to wrap at, but the first word alone is wider than the button, so
             // the break still falls inside it.
             auto b = button({10, 100, 40, 30}, "Favoriten: Pläne");
             b->titleLabel().setFont(gfx::Font::system(10));
             b->titleLabel().setNumberOfLines(2);
             b->titleLabel().setLineBreakMode(gfx::LineBreakMode::WordWrap);
             root.addSubview(b);
         }},
        {"a title pushed onto the edge its button draws", Rule::Edge, "\"Save\" of Button",
         [](ui::View& root) {
             auto b = button({10, 100, 100, 30}, "Save");
             // The border is the edge that the button draws; the left alignment brings the title
             // up against it.
             b->layer().borderWidth = 1;
             b->setContentHorizontalAlignment(ui::HorizontalAlignment::Left);
             b->setTitleEdgeInsets({0, 0, 0, 3});
             root.addSubview(b);
         }},
        {"a title clear of its button's side but over the rounded end", Rule::Edge,
         "\"Save\" of Button",
         [](ui::View& root) {
             // The ends have a radius of 15. At 12 points above the middle the curve lies 15 -
             // sqrt(15² - 12²) = 6 points in from the side, so a title starting near the side is
             // clear of it at half height but crosses the curve at its upper and lower corners.
             auto b = button({10, 100, 200, 30}, "Save");
             b->setBackgroundImage(pill({30, 30}), ui::StateNormal);
             b->titleLabel().setFont(gfx::Font::system(20));
             b->setContentHorizontalAlignment(ui::HorizontalAlignment::Left);
             b->setTitleEdgeInsets({0, 0, 0, 1});
             root.addSubview(b);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes through a copy of the list, because each removal changes the view's own list of
        // subviews.
        for (const auto& sub : std::vector(screen->view().subviews())) sub->removeFromSuperview();
        c.build(screen->view());
        const auto found = findings();
        // Exactly one finding: a screen that broke a second rule as well would fail here, so a new
        // case must be faultless in all other respects.
        ASSERT_EQ(found.size(), 1u) << ui::testing::describe(found);
        EXPECT_EQ(found[0].rule, c.rule) << ui::testing::describe(found);
        EXPECT_EQ(found[0].screen, "ViewController");
        EXPECT_NE(found[0].detail.find(c.detail), std::string::npos) << found[0].detail;
    }
}

// Guards against false alarms: many layouts that come close to a fault share one window, and
// together they must give no finding.
TEST_F(LayoutCheckTest, AWindowLaidOutWellPasses) {
    auto& root = screen->view();
    // Stacked labels whose line boxes touch, a text in its language that is also a key.
    root.addSubview(label({10, 20, 300, 20}, "Weights"));
    root.addSubview(label({10, 40, 300, 20}, "Cancel"));
    // This ellipsis, like the dots of "Wait..." below, belongs to the text itself and is no sign
    // of a cut.
    root.addSubview(label({10, 60, 300, 20}, "Loading…"));
    root.addSubview(
        std::make_shared<ShortenedText>(gfx::Rect{10, 200, 300, 30}, "Wait...", "Wait..."));
    // A text with its shadow.
    auto shadowed = label({10, 80, 300, 21}, "Routines");
    // The shadow is white on a white screen; neither it nor the text it belongs to may be
    // reported.
    shadowed->setShadowColor(gfx::Color::white());
    root.addSubview(shadowed);
    root.addSubview(button({10, 110, 300, 30}, "Filter"));
    // Content a scroll view scrolls to: a button below its frame, a row it cuts at its edge.
    auto scroll = std::make_shared<ui::ScrollView>(gfx::Rect{0, 150, 320, 200});
    scroll->setClipsToBounds(true);
    // With a content height of 1000 in a frame of 200, the button at 600 can be scrolled to and is
    // not Outside. The row from 190 to 211 crosses the frame's lower edge at 200 and is not Cut.
    scroll->setContentSize({320, 1000});
    scroll->addSubview(button({10, 600, 100, 30}, "More"));
    scroll->addSubview(label({10, 190, 300, 21}, "Last row"));
    root.addSubview(scroll);
    // Two lines broken between words, and at a newline.
    for (const auto& [x, text] : {std::pair{10.0, "Lower back"}, std::pair{60.0, "Up\nper"}}) {
        auto twoLines = label({x, 356, 40, 30}, text);
        twoLines->setFont(gfx::Font::system(12));
        twoLines->setNumberOfLines(2);
        twoLines->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        root.addSubview(twoLines);
    }
    // A title whose content reaches past its bordered button's side, as beside a home button's
    // picture: it shrinks to keep off the edge.
    auto bordered = button({10, 440, 100, 30}, "Measurements");
    bordered->layer().borderWidth = 1;
    // Ten points in on one side and ten points out on the other move the content sideways without
    // making it narrower.
    bordered->setContentEdgeInsets({0, 10, 0, -10});
    bordered->titleLabel().setAdjustsFontSizeToFitWidth(true);
    bordered->titleLabel().setMinimumScaleFactor(0.5);
    root.addSubview(bordered);
    // A title in the straight middle of a button with rounded ends.
    auto rounded = button({120, 440, 190, 30}, "Save");
    rounded->setBackgroundImage(pill({30, 30}), ui::StateNormal);
    root.addSubview(rounded);
    // Texts side by side with room between them (a space at a text's end is room), and a
    // label's text drawn in runs.
    auto unit = label({200, 20, 40, 20}, " kg ");
    unit->sizeToFit();
    root.addSubview(unit);
    root.addSubview(label({unit->frame().maxX(), 20, 20, 20}, "×"));
    // Ticks half a point apart are Crowded in the test above; 2 points apart they pass.
    root.addSubview(std::make_shared<AxisTicks>(gfx::Rect{10, 0, 100, 20}, 2));
    auto runs = label({120, 0, 190, 20}, "");
    // Two fonts on one line are drawn as two pieces. They belong to one label and must not be
    // reported as texts crowding each other.
    ui::AttributedString twoRuns;
    twoRuns.runs.push_back({"43 ", gfx::Font::boldSystem(14), std::nullopt});
    twoRuns.runs.push_back({"kg", gfx::Font::system(14), std::nullopt});
    runs->setAttributedText(twoRuns);
    root.addSubview(runs);
    // A label under an opaque panel drawn after it is not seen.
    root.addSubview(label({10, 400, 300, 21}, "Under the panel"));
    // The label on the panel ends up at y 390 + 10 = 400, exactly over the one below. What keeps
    // this from being an Overlap is that the panel is opaque and is added after the covered label.
    auto panel = box({0, 390, 320, 60});
    panel->setBackgroundColor(gfx::Color::grey(0.9));
    panel->addSubview(label({10, 10, 300, 21}, "On the panel"));
    root.addSubview(panel);
    EXPECT_EQ(ui::testing::describe(findings()), "");
}

// A message of several lines given as runs (a menu's note below itself) wraps at its spaces,
// and a Japanese sentence, which has none, between its characters.
TEST_F(LayoutCheckTest, ALabelOfSeveralLinesWrapsItsRuns) {
    for (const char* text :
         {"No heart rate monitors were found. Make sure the monitor is worn and close by.",
          "心拍計が見つかりませんでした。心拍計を装着し、近くにいることを確認してください。"}) {
        SCOPED_TRACE(text);
        for (const auto& sub : std::vector(screen->view().subviews())) sub->removeFromSuperview();
        auto l = std::make_shared<ui::Label>(gfx::Rect{10, 100, 150, 200});
        // Zero sets no limit to the number of lines; at a width of 150 points the sentences need
        // several.
        l->setNumberOfLines(0);
        l->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        ui::AttributedString runs;
        runs.runs.push_back({text, std::nullopt, std::nullopt});
        l->setAttributedText(runs);
        screen->view().addSubview(l);
        EXPECT_EQ(ui::testing::describe(findings()), "");
    }
}

// A long Japanese name in a shrinking label of two lines (the log's exercise title) has no
// space to wrap at: it wraps between its characters rather than being cut, measured with the
// program's own fonts.
TEST_F(LayoutCheckTest, AShrinkingJapaneseNameWrapsBetweenItsCharacters) {
    // The measurer is handed over as a pointer to this local object, so the fixture's own must be
    // set again before the function ends.
    gfx::CairoTextMeasurer fonts;
    gfx::setTextMeasurer(&fonts);
    for (const double height : {44.0, 24.0}) {
        // The offset keeps the two labels apart: the one 44 high spans y 188 to 232, the one 24
        // high spans 148 to 172. Two lines of 15 points do not fit into 24, so there the text has
        // to shrink as well as wrap.
        auto l = std::make_shared<ui::Label>(gfx::Rect{10, 100 + height * 2, 132, height});
        l->setFont(gfx::Font::boldSystem(15));
        l->setNumberOfLines(2);
        l->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        l->setAdjustsFontSizeToFitWidth(true);
        l->setText("1. ネックハーネスエクステンション");
        screen->view().addSubview(l);
    }
    EXPECT_EQ(ui::testing::describe(findings()), "");
    gfx::setTextMeasurer(&measurer);
}

TEST_F(LayoutCheckTest, APresentedScreenNeedsAButtonAFingerReaches) {
    // The presented view is empty at first, so there is nothing to leave it by.
    auto standIn = std::make_shared<ui::ViewController>();
    standIn->view().setBackgroundColor(gfx::Color::white());
    screen->presentViewController(standIn, false);
    auto found = findings();
    ASSERT_EQ(found.size(), 1u) << ui::testing::describe(found);
    EXPECT_EQ(found[0].rule, Rule::NoClose);

    // A button under a view that takes the touches closes nothing either.
    auto close = button({10, 30, 100, 30}, "Close");
    standIn->view().addSubview(close);
    // The box is transparent and added after the button: the button can still be seen, but a touch
    // at its place meets the box. A visible button is therefore not enough for the rule.
    auto glass = box(standIn->view().bounds());
    standIn->view().addSubview(glass);
    found = findings();
    ASSERT_EQ(found.size(), 1u) << ui::testing::describe(found);
    EXPECT_EQ(found[0].rule, Rule::NoClose);

    glass->removeFromSuperview();
    EXPECT_EQ(ui::testing::describe(findings()), "");

    // A popover over it covers its buttons but closes with a tap beside it first.
    auto content = std::make_shared<ui::ViewController>();
    content->view().setBackgroundColor(gfx::Color::white());
    ui::PopoverController popover(content);
    popover.setPopoverContentSize({100, 60});
    popover.presentPopoverFromRect({10, 30, 100, 30}, standIn->view(), 1, false);
    EXPECT_EQ(ui::testing::describe(findings()), "");
    // The popover goes before the controller whose view it was presented from.
    popover.dismissPopoverAnimated(false);

    // The first controller must be gone before the same screen can present the alert.
    standIn->dismissViewController(false);
    driver->settle();
    // No action is added to the alert, so there is no button to answer it with. The finding must
    // quote the alert's title.
    auto alert =
        std::make_shared<ui::AlertController>("Saved", "", ui::AlertController::Style::Alert);
    screen->presentViewController(alert, false);
    found = findings();
    ASSERT_EQ(found.size(), 1u) << ui::testing::describe(found);
    EXPECT_NE(found[0].detail.find("the alert \"Saved\" has no button"), std::string::npos);
}

TEST_F(LayoutCheckTest, AViewOverTheWholeWindowNeedsAButtonOnOrAboveIt) {
    // Added to the window and not to the controller's view, as a dimmed backdrop behind a menu is.
    // The finding still goes by the name of the root controller.
    auto dimmed = box(window->bounds());
    dimmed->setBackgroundColor(gfx::Color::grey(0, 0.5));
    window->addSubview(dimmed);
    auto menu = box({0, 20, 320, 150});
    window->addSubview(menu);
    auto found = findings();
    ASSERT_EQ(found.size(), 1u) << ui::testing::describe(found);
    EXPECT_EQ(found[0].rule, Rule::NoClose);
    EXPECT_EQ(found[0].screen, "ViewController");

    // The button sits in the menu, which lies above the backdrop, so a finger can reach it.
    menu->addSubview(button({10, 10, 100, 30}, "Close"));
    EXPECT_EQ(ui::testing::describe(findings()), "");
}

TEST_F(LayoutCheckTest, AKeyIsForbiddenOnlyWhereTheLanguageLacksItsText) {
    screen->view().addSubview(label({10, 100, 200, 21}, "Cancel"));
    EXPECT_EQ(ui::testing::describe(findings()), "");
    // In German the key "Cancel" has the text "Abbrechen", so the label that passed as English a
    // moment ago now shows a bare key.
    check.forbidStringKeys(strings.path(), "de");
    const auto found = findings();
    ASSERT_EQ(found.size(), 1u) << ui::testing::describe(found);
    EXPECT_EQ(found[0].rule, Rule::StringKey);
}

// Read in German: the words a person meets must be German, whole and large enough.
TEST_F(LayoutCheckTest, AScreenReadsWhenItsWordsAreWholeLargeAndInItsLanguage) {
    // Opening the files again replaces the tables written by the fixture; this has to happen
    // before readAs is given their folder.
    std::ofstream(strings / "en.json")
        << R"({"Cancel": "Cancel", "NoPics": "No pictures in the library", "Sets": "Sets"})";
    std::ofstream(strings / "de.json")
        << R"({"Cancel": "Abbrechen", "NoPics": "Keine Bilder", "Sets": "Sätze",
              "Library": "Keine Bilder in der Bibliothek des Telefons"})";
    check.readAs(strings.path(), "de");
    // Makes a row 120 points wide, too narrow for the long names used below. Whether the cut
    // counts depends on the text: a sentence from the German table must be whole, while an
    // exercise name that is not in the table may be shortened.
    const auto cell = [](const std::string& name) {
        auto c = std::make_shared<ui::TableViewCell>();
        c->setFrame({0, 100, 120, 44});
        c->textLabel().setText(name);
        return c;
    };
    const FaultCase faults[] = {
        {"a button's title shrunk below the floor", Rule::Small, "at 8.0 pt",
         [](ui::View& root) {
             auto b = button({10, 100, 100, 30}, "Abbrechen");
             b->titleLabel().setFont(gfx::Font::system(8));
             root.addSubview(b);
         }},
        {"a text of the English table", Rule::Foreign, "\"Cancel\" of Label",
         [](ui::View& root) {
             root.addSubview(label({10, 100, 200, 21}, "Cancel"));
         }},
        {"English composed in code", Rule::Foreign, "is English",
         [](ui::View& root) {
             // This is no text of the English table, though it starts like one, so it has to be
             // recognised as English by its words.
             root.addSubview(label({10, 100, 300, 21}, "No pictures in /home/library"));
         }},
        {"a placeholder left raw", Rule::Foreign, "raw placeholder",
         [](ui::View& root) {
             root.addSubview(label({10, 100, 200, 21}, "%@ Sätze"));
         }},
        {"a row of the program's own words cut", Rule::Cut, "does not fit its box",
         [&](ui::View& root) {
             root.addSubview(cell("Keine Bilder in der Bibliothek des Telefons"));
         }},
        {"a caption under a row's name cut", Rule::Cut, "\"3 Tage, S",
         [&](ui::View& root) {
             auto c = std::make_shared<ui::TableViewCell>();
             c->setFrame({0, 100, 120, 44});
             // The caption is a label of its own and not the row's name, so the leave to shorten
             // long names does not cover it, even though its words are not in the table.
             c->contentView().addSubview(label({15, 2, 90, 20}, "Kraft"));
             c->contentView().addSubview(
                 label({15, 24, 90, 18}, "3 Tage, Studio, Fortgeschrittene"));
             root.addSubview(c);
         }},
    };
    for (const auto& c : faults) {
        SCOPED_TRACE(c.name);
        for (const auto& sub : std::vector(screen->view().subviews())) sub->removeFromSuperview();
        c.build(screen->view());
        const auto found = findings();
        ASSERT_EQ(found.size(), 1u) << ui::testing::describe(found);
        EXPECT_EQ(found[0].rule, c.rule) << ui::testing::describe(found);
        EXPECT_NE(found[0].detail.find(c.detail), std::string::npos) << found[0].detail;
    }

    // A long exercise name ends in an ellipsis in its row, as lists show names; a German text
    // and a name that reads as one English word pass.
    for (const auto& sub : std::vector(screen->view().subviews())) sub->removeFromSuperview();
    screen->view().addSubview(cell("Kniebeuge mit der Langhantel hinter dem Nacken"));
    screen->view().addSubview(label({10, 200, 200, 21}, "Keine Bilder"));
    screen->view().addSubview(label({10, 240, 200, 21}, "Library"));
    EXPECT_EQ(ui::testing::describe(findings()), "");
}

// Read in German with the demands of a finished screen: every word from the table, the
// person's data or the calendar; dates and figures as Germans write them; ink that stands out.
TEST_F(LayoutCheckTest, WordsDatesFiguresAndInkAreTheLanguagesOwn) {
    // Replaces the fixture's German table; only words found here, in the list of names below or in
    // the calendar may appear on the screen.
    std::ofstream(strings / "de.json") << R"json({"Sets": "Sätze", "Total": "Gesamt:",
                                              "Time": "Zeit: %@", "Legend": "Gesamt (G)", "kg": "kg"})json";
    check.requireListedWords(strings.path(), "de", {"Kniebeuge mit Langhantel"}, "de_DE");
    check.requireLocaleForms("de_DE");
    // The first ratio is for normal and the second for large text, as in WCAG. Grey 0.6 on white
    // has a luminance of about 0.32, which gives 1.05 / 0.37, roughly 2.8 to 1, and fails both.
    check.requireContrast(4.5, 3);
    const auto text = [](const std::string& t, gfx::Color color = gfx::Color::black()) {
        // Returns a builder that runs later in the loop, so the text and colour are captured by
        // value.
        return [t, color](ui::View& root) {
            auto l = label({10, 100, 300, 21}, t);
            l->setTextColor(color);
            root.addSubview(l);
        };
    };
    // The same for a web page, to show that texts inside a page are held to the rules for dates
    // and contrast as labels are.
    const auto page = [](const std::string& html) {
        return [html](ui::View& root) {
            auto web = std::make_shared<ui::WebView>(gfx::Rect{0, 300, 300, 100});
            web->loadHTMLString(html, "");
            root.addSubview(web);
        };
    };
    // The legend is reported as "total cardio", in lower case and without its letters in brackets.
    // The number cases break the German forms: a point where a comma belongs, or a zero in front.
    const FaultCase faults[] = {
        {"a legend set in code", Rule::Unlisted, "total cardio", text("Total (T) Cardio (C)")},
        {"a day and month in the English order", Rule::Form, "\"5/4\"", text("5/4")},
        {"a day of 23 before its month, with a slash", Rule::Form, "\"23/11\"", text("23/11")},
        {"a value with a leading zero", Rule::Form, "leading zero", text("00")},
        {"tenths after a point", Rule::Form, "'.', not ','", text("Zeit: 12:00.0")},
        {"a fraction after a point", Rule::Form, "fraction", text("Gesamt: 2.50")},
        {"a grey too faint on white", Rule::Contrast, "by 2.8:1",
         text("Sätze", gfx::Color::grey(0.6))},
        {"a page's dates", Rule::Form, "\"17/12\"",
         page("<html><body style='color:#000'>17/12</body></html>")},
        {"a page with no colour of its text", Rule::Contrast, "does not declare",
         page("<html><body style='background:#111'>Sätze</body></html>")},
    };
    for (const auto& c : faults) {
        SCOPED_TRACE(c.name);
        for (const auto& sub : std::vector(screen->view().subviews())) sub->removeFromSuperview();
        c.build(screen->view());
        const auto found = findings();
        ASSERT_EQ(found.size(), 1u) << ui::testing::describe(found);
        EXPECT_EQ(found[0].rule, c.rule) << ui::testing::describe(found);
        EXPECT_NE(found[0].detail.find(c.detail), std::string::npos) << found[0].detail;
    }

    // The table's words, a name of the person's, the calendar's, the German forms of dates,
    // times and figures, large grey, and the faint texts of what is switched off (a button, a
    // label, one segment of several) pass.
    for (const auto& sub : std::vector(screen->view().subviews())) sub->removeFromSuperview();
    // A slash alone is no fault: "05/26" passes, while "5/4" and "23/11" are reported above.
    const char* passing[] = {"Gesamt (G): 3 Sätze",
                             "Kniebeuge mit Langhantel",
                             "Dienstag, 17. Dezember",
                             "17.12.2026",
                             "05/26",
                             "Zeit: 12:00,0",
                             "1.234,5 kg",
                             "1:05:00"};
    double y = 0;
    // y grows before each use, so the eight labels stand at 25 to 200, the large one at 225 and
    // the disabled button at 260. The web page takes 300 to 400, which is why the views after it
    // have fixed positions from 405 on.
    for (const char* t : passing) screen->view().addSubview(label({10, y += 25, 300, 21}, t));
    auto big = label({10, y += 25, 300, 30}, "Sätze");
    big->setFont(gfx::Font::system(20));
    big->setTextColor(gfx::Color::grey(0.45));
    screen->view().addSubview(big);
    auto off = button({10, y += 35, 100, 30}, "Sätze");
    // The faint colour is set for the disabled state, so it shows only because the button is
    // switched off below.
    off->setTitleColor(gfx::Color::grey(0.8), ui::StateDisabled);
    off->setEnabled(false);
    screen->view().addSubview(off);
    auto offLabel = label({10, 405, 100, 21}, "Sätze");
    offLabel->setTextColor(gfx::Color::grey(0.6));
    offLabel->setEnabled(false);
    screen->view().addSubview(offLabel);
    auto segments = std::make_shared<ui::SegmentedControl>(gfx::Rect{10, 430, 200, 30});
    segments->insertSegment("Sätze", 0);
    segments->insertSegment("Gesamt", 1);
    segments->setTintColor(gfx::Color::grey(0.2));
    // Only the second segment is switched off; the first stays subject to the contrast rule and is
    // dark enough through the tint.
    segments->setEnabled(false, 1);
    screen->view().addSubview(segments);
    // page() returns a builder, which is called at once on the root view. This page declares both
    // its background and its text colour, unlike the faulty one above.
    page(
        "<html><head><style>body{background:#111;color:#eee}</style></head><body>17.12.</body>"
        "</html>")(screen->view());
    EXPECT_EQ(ui::testing::describe(findings()), "");
}

}  // namespace

// French and Russian group thousands with a space (a narrow or a no-break one): the group after
// it keeps its zeros, while a number standing alone does not.
TEST(LocaleFormsTest, AGroupAfterASpaceIsPartOfItsNumber) {
    for (const char* locale : {"fr_FR", "ru_RU"}) {
        SCOPED_TRACE(locale);
        const ui::testing::LocaleForms forms(locale);
        // The digits after the space continue the number before it: "1 042" is 1042. In "Total :
        // 042" a colon stands before the space, so the zero leads a number of its own.
        for (const char* grouped : {"1 042 kg", "1\u00a0042 kg", "1\u202f042 kg", "12\u202f005"})
            EXPECT_EQ(forms.misformed(grouped), "") << grouped;
        EXPECT_NE(forms.misformed("Total : 042"), "");
    }
}

// A date of words keeps the locale's own pattern: the order of month, day, year and weekday and
// the marks between them, with nothing left after its last field.
TEST(LocaleFormsTest, ADateOfWordsIsInTheLocalesOwnPattern) {
    // Signs that also occur in dates do not make a text a date: "1日に4セッション" and "週6〜7日" are counts
    // and pass. "12月 2026" is reported because in Japanese the year comes first, and "18 Dec 2026"
    // because en_US puts the month before the day.
    const struct {
        const char* locale;
        const char* text;
        const char* fault;  // what the finding quotes; empty for none
    } cases[] = {
        {"ja_JP", "2026年12月", ""},
        {"ja_JP", "12月 2026", "\"12月 2026\" is no date"},
        {"ja_JP", "2026年12月18日(金)", ""},
        {"ja_JP", "金, 2026/12/18", "\"金, 2026/12/18\" is no date"},
        {"ja_JP", "2026/12/18(金)", ""},
        {"ja_JP", "1日, ジム, 初級", ""},
        {"ja_JP", "今日の日をタップ", ""},
        {"ja_JP", "1か月", ""},
        {"ru_RU", "3\nСр", ""},
        {"ja_JP", "1日に4セッション", ""},
        {"ja_JP", "週6〜7日", ""},
        {"ru_RU", "16 дек.", ""},
        {"ru_RU", "16 дек.\u202f", "\"16 дек.\" ends in a space"},
        {"ru_RU", "Декабрь 2026 г.", ""},
        {"ru_RU", "пт, 18 дек. 2026 г.", ""},
        {"en_US", "Fri, Dec 18, 2026", ""},
        {"en_US", "Fri,\nDec 18", ""},
        {"en_US", "Dec 16 - Dec 20", ""},
        {"en_US", "18 Dec 2026", "\"18 Dec 2026\" is no date"},
        {"en_US", "Sets on Friday: 3", ""},
        {"de_DE", "Fr., 18. Dez. 2026", ""},
        {"de_DE", "Dezember 2026", ""},
        {"de_DE", "Dez. 18, 2026", "\"Dez. 18, 2026\" is no date"},
        {"es_ES", "diciembre de 2026", ""},
    };
    // Holds one set of rules per locale: try_emplace builds it from the locale's name the first
    // time and returns the existing one afterwards.
    std::map<std::string, ui::testing::LocaleForms> forms;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        const std::string found =
            forms.try_emplace(c.locale, c.locale).first->second.misformed(c.text);
        // A first character of zero marks the empty string, which means that the text must pass.
        if (*c.fault)
            EXPECT_NE(found.find(c.fault), std::string::npos) << found;
        else
            EXPECT_EQ(found, "");
    }
}

// A number written as it is held where it is no measure (NaN, infinite, past any scale) is no
// figure of any locale; the largest a chart's axis draws and a grouped figure are.
TEST(LocaleFormsTest, AFigureNoLocaleWritesIsMisformed) {
    // 16 digits still pass, as in "1000976562500000", while the 17 of "-92233720368547758" are too
    // many. "nan" and "inf" count as whole words only, so "nano" and "Information" pass, and the
    // "1e" of the French "1er" is no exponent because no digits follow it.
    const struct {
        const char* locale;
        const char* text;
        const char* fault;  // what the finding quotes; empty for none
    } cases[] = {
        {"en_US", "nan kg", "\"nan\" is a number that no figure shows"},
        {"en_US", "Weight: -inf", "\"inf\""},
        {"de_DE", "Infinity", "\"Infinity\""},
        {"en_US", "1.79769e+308 lb", "\"1.79769e+308\" is a figure in exponent form"},
        {"en_US", "2E-5", "\"2E-5\""},
        {"en_US", "9223372036854776000 lb", "\"9223372036854776000\" has more figures"},
        {"en_US", "-92233720368547758", "has more figures"},
        {"en_US", "0.1000000000000000055", "has more figures"},
        {"en_US", "1000976562500000", ""},
        {"en_US", "1000976562500000.0", ""},
        {"en_US", "1,000,000,000,000,000", ""},
        {"de_DE", "12.345,678 kg", ""},
        {"en_US", "Information, nano, Inferior", ""},
        {"fr_FR", "1er", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string found = ui::testing::LocaleForms(c.locale).misformed(c.text);
        if (*c.fault == 0)
            EXPECT_EQ(found, "");
        else
            EXPECT_NE(found.find(c.fault), std::string::npos) << found;
    }
}
