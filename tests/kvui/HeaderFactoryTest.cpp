/*
 * Checks the headers built above lists and charts: where their parts lie, what they show for a
 * filter and how their segmented controls are set up. A test makes a factory for a screen width,
 * lets an init method fill an empty view, then finds the parts by tag; for filters a show method
 * follows and updates the parts already there. Theme, controls and factory share one picture
 * source, so pictures can be compared by pointer. The text measurer is global and belongs to the
 * fixture, which installs it before each test and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <map>

#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVExFilter.h"
#include "Classes/entities/KVWkFilter.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/Muscles.h"
#include "Classes/ui/ChartLegendView.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVFilterTexts.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/FixedTextMeasurer.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

namespace gfx {
// Frames print as x, y, width, height.
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
}  // namespace gfx

namespace {

using Frames = std::map<int, gfx::Rect>;

// Every named picture is its own bitmap, remembered by name.
struct HdrPictures {
    // The first request for a name makes a blank bitmap and later ones return the same pointer.
    // Passed by std::ref, because a copy would fill a map of its own and the pointer comparisons
    // would fail.
    std::shared_ptr<gfx::Image> operator()(const std::string& name) {
        auto& slot = made[name];
        if (!slot) slot = gfx::Image::blank(10, 10);
        return slot;
    }
    std::map<std::string, std::shared_ptr<gfx::Image>> made;
};

class HeaderFactoryTest : public ::testing::Test {
  protected:
    // The factory's texts are measured and looked up through globals, so both must be set before a
    // test builds a header. The muscle's number 3 is the one the stretching filter below refers
    // to.
    void SetUp() override {
        gfx::setTextMeasurer(&measurer);
        fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
        auto chest = std::make_shared<Muscle>();
        chest->idn = 3;
        chest->nic = "Chest";
        muscles.list().push_back(chest);
    }
    // The measurer is a member of the fixture, so the global pointer must not outlive it.
    void TearDown() override { gfx::setTextMeasurer(nullptr); }

    // A factory for a main screen of that width.
    KVHeaderFactory factory(double screenWidth, int scheme = 0) {
        // The theme comes first because the controls are built from it. Both are kept in the
        // fixture since the returned factory is given references to them; calling this again
        // replaces them, so a test should go on with the newest factory.
        theme = std::make_unique<KVTheme>(scheme, std::ref(pictures));
        controls = std::make_unique<KVControlFactory>(*theme, std::ref(pictures), screenWidth);
        return KVHeaderFactory(*theme, *controls, std::ref(pictures), 0, screenWidth);
    }
    static std::shared_ptr<ui::View> header(double width) {
        return std::make_shared<ui::View>(gfx::Rect{0, 0, width, 170});
    }
    // The frames of the header's tagged subviews.
    static Frames frames(const ui::View& view) {
        // Keyed by tag, so the order of the subviews doesn't matter. Hidden parts are included,
        // while untagged ones such as the exercise title are left out.
        Frames f;
        for (const auto& sub : view.subviews())
            if (sub->tag() != 0) f[sub->tag()] = sub->frame();
        return f;
    }
    template <class T>
    static T& part(ui::View& view, int tag) {
        // The cast of a null pointer is null too, so a missing tag and a part of another type both
        // end in the exception, which fails the test with the tag's number instead of crashing it.
        auto* found = dynamic_cast<T*>(view.viewWithTag(tag));
        if (found == nullptr) throw std::runtime_error("no part " + std::to_string(tag));
        return *found;
    }

    gfx::FixedTextMeasurer measurer;
    HdrPictures pictures;
    // Held by pointer because factory() makes a new pair on each call. The controls are declared
    // after the theme and so are destroyed before it.
    std::unique_ptr<KVTheme> theme;
    std::unique_ptr<KVControlFactory> controls;
    Muscles muscles;
};

// A weights filter that leaves nothing out: the header shows it as "Filter", not "Filtered". Tests
// narrow it by switching flags off.
KVExFilter openWeights() {
    KVExFilter f;
    f.exWgt = true;
    f.eqZ = f.eqW = f.eqM = f.eqP = true;
    f.isoIso = f.isoCmp = true;
    f.maxDif = 3;
    return f;
}

// -1 means nothing chosen, and a header shows it as no selected segment. The fields not named keep
// their defaults.
const KVWkFilter kClearedWk{.split = -1, .equip = -1, .dif = -1};

}  // namespace

TEST_F(HeaderFactoryTest, ExerciseFilterHeaderFramesNarrowAndWide) {
    struct Case {
        double width;
        // With grp, one group button, tag 1, takes the place of the name field, picture control
        // and caption, tags 2 to 4.
        bool grp, nameSearch;
        Frames expected;
    };
    // The full-width row is the screen less 8 on both sides, 304 of 320, with its text 5 further
    // in. The two boxes below share the width less 24: (320 - 24) / 2 is 148. At 375 the half is
    // 175.5 and is cut to 175, so the right box starts at 8 + 175 + 8 = 191 and ends at 366, one
    // short of the row above.
    const Case cases[] = {
        {320,
         false,
         true,
         {{2, {8, 10, 120, 30}},
          {3, {133, 10, 60, 30}},
          {4, {8, 40, 185, 20}},
          {5, {233, 10, 67, 30}},
          {7, {233, 5, 79, 40}},
          {6, {198, 5, 40, 40}},
          {8, {8, 66, 304, 45}},
          {9, {13, 66, 294, 45}},
          {10, {8, 116, 148, 45}},
          {11, {13, 116, 138, 45}},
          {12, {164, 116, 148, 45}},
          {13, {169, 116, 138, 45}}}},
        {414,
         false,
         true,
         {{2, {8, 10, 169, 30}},
          {3, {187, 10, 100, 30}},
          {4, {8, 40, 279, 20}},
          {5, {327, 10, 67, 30}},
          {7, {327, 5, 79, 40}},
          {6, {292, 5, 40, 40}},
          {8, {8, 66, 398, 45}},
          {9, {13, 66, 388, 45}},
          {10, {8, 116, 195, 45}},
          {11, {13, 116, 185, 45}},
          {12, {211, 116, 195, 45}},
          {13, {216, 116, 185, 45}}}},
        {375,
         true,
         false,
         {{1, {8, 5, 240, 40}},
          {5, {288, 10, 67, 30}},
          {7, {288, 5, 79, 40}},
          {6, {253, 5, 40, 40}},
          {8, {8, 66, 359, 45}},
          {9, {13, 66, 349, 45}},
          {10, {8, 116, 175, 45}},
          {11, {13, 116, 165, 45}},
          {12, {191, 116, 175, 45}},
          {13, {196, 116, 165, 45}}}},
    };
    for (const auto& c : cases) {
        auto view = header(c.width);
        // The factory gets the same width as the view, so a case describes a header that fills its
        // screen.
        factory(c.width).initExFilterHdrView(*view, c.grp, c.nameSearch);
        EXPECT_EQ(frames(*view), c.expected) << c.width;
    }
}

TEST_F(HeaderFactoryTest, ExerciseFilterShownInTheHeader) {
    struct Case {
        const char* name;
        KVExFilter filter;
        // The first flag expects the red "Filtered" and a clear button; the second expects the
        // parts that belong to weights, which cardio and stretching hide.
        bool narrowed, weights;
        const char* groupTitle;
    };
    KVExFilter noIso = openWeights();
    // Both flags off leave no kind of movement allowed, which the header words as "None" and
    // counts as narrowed.
    noIso.isoIso = noIso.isoCmp = false;
    KVExFilter lowImpact;
    lowImpact.exCar = true;
    lowImpact.impactType = 2;
    KVExFilter stretching;
    stretching.exStr = true;
    // Found by number in the fixture's list, which turns it into the "Chest" of the title.
    stretching.msIdn = 3;
    const Case cases[] = {
        {"OpenWeights", openWeights(), false, true, ""},
        {"NoIsolation", noIso, true, true, ""},
        {"CardioLowImpact", lowImpact, false, false, "Cardio > Low impact"},
        {"StretchingOnChest", stretching, false, false, "Stretching > Chest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = header(320);
        auto f = factory(320);
        f.initExFilterHdrView(*view, true, false);
        // Needs the parts that the init call has just made; it changes their texts, colours and
        // visibility.
        f.showExFilterInHdrView(*view, c.filter, muscles, "");
        auto& caption = part<ui::Label>(*view, 5);
        auto& clear = part<ui::Button>(*view, 6);
        auto& group = part<ui::Button>(*view, 1);
        EXPECT_EQ(caption.text(), c.narrowed ? "Filtered" : "Filter");
        // Unnarrowed, the caption is in the header's ink of the scheme, engraved.
        EXPECT_EQ(caption.textColor(), c.narrowed ? theme->clrRedText : theme->clrHdrText);
        if (!c.narrowed) {
            EXPECT_EQ(caption.shadowColor(), theme->clrHdrShadow);
            EXPECT_EQ(caption.shadowOffset(), theme->ofstHdrShadow);
        }
        // Clearing makes sense for a narrowed filter alone, so the button hides otherwise, and for
        // cardio and stretching as well.
        EXPECT_EQ(clear.isHidden(), !c.narrowed);
        EXPECT_EQ(caption.isHidden(), !c.weights);
        EXPECT_EQ(view->viewWithTag(7)->isHidden(), !c.weights);
        // The group button reaches the clear button (weights) or the caption's end.
        const double end =
            c.weights ? clear.frame().x - 5 : caption.frame().x + caption.frame().width;
        EXPECT_EQ(group.frame().x + group.frame().width, end);
        // A button without a title counts as an empty one, as open weights expect.
        EXPECT_EQ(group.title(ui::StateNormal).value_or(""), c.groupTitle);
        if (c.weights) {
            // No case narrows what tag 9 shows, so its colour stays the plain one; the isolation
            // flags affect tag 11.
            EXPECT_EQ(part<ui::Label>(*view, 9).textColor(), KVFilterTexts::narrowedColor(false));
            EXPECT_EQ(part<ui::Label>(*view, 11).textColor(),
                      KVFilterTexts::narrowedColor(c.narrowed));
            EXPECT_EQ(part<ui::Label>(*view, 11).text(),
                      c.narrowed ? "None" : "Isolation and compound");
        }
    }
}

TEST_F(HeaderFactoryTest, NameSearchHeaderTakesTheKindPictureAndSearchedName) {
    auto view = header(320);
    auto f = factory(320);
    f.initExFilterHdrView(*view, false, true);
    KVExFilter cardio;
    cardio.exCar = true;
    f.showExFilterInHdrView(*view, cardio, muscles, "press");
    EXPECT_EQ(part<ui::TextField>(*view, 2).text(), "press");
    // Compares pointers: the picture source returns one bitmap per name, so equality proves which
    // file name was asked for.
    EXPECT_EQ(part<ui::SegmentedControl>(*view, 3).image(0), pictures.made["SPicCardio.png"]);
    EXPECT_EQ(part<ui::Label>(*view, 4).text(), "Cardio");
    // No kind: the picture stays, the caption empties.
    f.showExFilterInHdrView(*view, KVExFilter{}, muscles, "");
    EXPECT_EQ(part<ui::SegmentedControl>(*view, 3).image(0), pictures.made["SPicCardio.png"]);
    EXPECT_EQ(part<ui::Label>(*view, 4).text(), "");
    // The empty name passed in the second call doesn't wipe what the field already holds.
    EXPECT_EQ(part<ui::TextField>(*view, 2).text(), "press");
}

TEST_F(HeaderFactoryTest, RoutineFilterHeaderSelectsAndDisables) {
    struct Case {
        const char* name;
        KVWkFilter filter;
        // Expected segment indexes, with -1 for none selected.
        int kind, split, equip, dif;
        bool equipEnabled;
        const char* kindText;
    };
    auto cardio = kClearedWk;
    // Type 4 selects segment 1, cardio, and type 2 in the last case selects segment 0, weights.
    cardio.extype = 4;
    // Set on purpose although cardio has no use for it: the control must be disabled and show no
    // selection, not segment 1.
    cardio.equip = 1;
    auto splitZero = kClearedWk;
    // The split counts from 1, so 0 has no segment just like -1, while a split of 3 selects
    // segment 2.
    splitZero.split = 0;
    splitZero.dif = 2;
    auto weights = kClearedWk;
    weights.extype = 2;
    weights.split = 3;
    weights.equip = 2;
    // Beyond the difficulty segments, so none is selected. A value in range is used as the index
    // itself: 2 selects segment 2.
    weights.dif = 7;
    const Case cases[] = {
        {"Cleared", kClearedWk, -1, -1, -1, -1, true, ""},
        {"CardioDisablesEquipment", cardio, 1, -1, -1, -1, false, "Cardio"},
        {"SplitZeroSelectsNone", splitZero, -1, -1, -1, 2, true, ""},
        {"Weights", weights, 0, 2, 2, -1, true, "Weights"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = header(320);
        auto f = factory(320);
        f.initWkFilterHdrView(*view);
        f.showWkFilterInHdrView(*view, c.filter);
        EXPECT_EQ(part<ui::SegmentedControl>(*view, 5).selectedSegmentIndex(), c.kind);
        EXPECT_EQ(part<ui::Label>(*view, 6).text(), c.kindText);
        EXPECT_EQ(part<ui::SegmentedControl>(*view, 7).selectedSegmentIndex(), c.split);
        auto& equip = part<ui::SegmentedControl>(*view, 8);
        EXPECT_EQ(equip.selectedSegmentIndex(), c.equip);
        EXPECT_EQ(equip.isEnabled(), c.equipEnabled);
        // Disabled equipment is dimmed too; the alpha has to return to 1 for the other kinds.
        EXPECT_EQ(equip.alpha(), c.equipEnabled ? 1 : 0.3);
        EXPECT_EQ(part<ui::SegmentedControl>(*view, 9).selectedSegmentIndex(), c.dif);
    }
}

// A routine kind's name and an exercise's name a little wider than their labels shrink to fit
// rather than lose their ends.
TEST_F(HeaderFactoryTest, LongKindAndExerciseNamesShrinkToTheirLabels) {
    auto f = factory(320);
    Exercise ex;
    ex.exType = 2;
    // Long enough to overflow the title label, yet short enough that shrinking the font can still
    // make it fit.
    ex.name = std::string(44, 'E');
    auto history = header(320);
    f.initExDatesHdrView(*history, &ex);
    auto filter = header(320);
    f.initWkFilterHdrView(*filter);
    auto& kind = part<ui::Label>(*filter, 6);
    kind.setText(std::string(18, 'K'));
    // The title has no tag, so it is found as the first subview; adding another view before it
    // would break this.
    const auto* title = dynamic_cast<const ui::Label*>(history->subviews().front().get());
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->text(), ex.name);
    // Both labels are checked the same way. The first expectation proves that the text is too wide
    // in its normal font, without which the second would hold even for a label that never shrinks.
    for (const ui::Label* l : {static_cast<const ui::Label*>(&kind), title}) {
        SCOPED_TRACE(l->text());
        EXPECT_GT(measurer.width(l->text(), l->font()), l->frame().width);
        EXPECT_LE(measurer.width(l->text(), l->fittedFont()), l->frame().width);
    }
}

TEST_F(HeaderFactoryTest, RoutineFilterCaptionFitsItsTextOnce) {
    auto view = header(320);
    auto f = factory(320, 1);
    f.initWkFilterHdrView(*view);
    EXPECT_EQ(part<ui::SegmentedControl>(*view, 7).title(0), "1 d");
    auto narrowed = kClearedWk;
    narrowed.split = 2;
    // "Filtered" in bold 16 measures 64 against the label's 78: everything moves 14 right.
    for (int call = 0; call < 2; ++call) {
        // The second round must not move anything again: the shift has to follow from the label's
        // present width, not be added on each call.
        f.showWkFilterInHdrView(*view, narrowed);
        // The right edge stays at 290: 226 + 64 here and 242 + 48 below.
        EXPECT_EQ(part<ui::Label>(*view, 2).frame(), (gfx::Rect{226, 10, 64, 30}));
        EXPECT_EQ(part<ui::Button>(*view, 4).frame(), (gfx::Rect{226, 5, 86, 40}));
        EXPECT_EQ(part<ui::Button>(*view, 3).frame(), (gfx::Rect{181, 5, 40, 40}));
        EXPECT_FALSE(part<ui::Button>(*view, 3).isHidden());
        // The factory was made with scheme 1, where the narrowed caption is blue; the exercise
        // header above, in scheme 0, expects red.
        EXPECT_EQ(part<ui::Label>(*view, 2).textColor(), theme->clrBlueText);
    }
    // "Filter" is 48: 16 more to the right, and the clear button hides.
    f.showWkFilterInHdrView(*view, kClearedWk);
    EXPECT_EQ(part<ui::Label>(*view, 2).frame(), (gfx::Rect{242, 10, 48, 30}));
    EXPECT_EQ(part<ui::Button>(*view, 3).frame().x, 197);
    EXPECT_TRUE(part<ui::Button>(*view, 3).isHidden());
}

TEST_F(HeaderFactoryTest, SegmentSetUpsKeepTheirCountsWhenRepeated) {
    auto f = factory(375);
    // Starts with seven segments, more than any set-up wants, so the first one has to remove some.
    // Later ones have to add again, such as the six after the two.
    ui::SegmentedControl control({0, 0, 200, 30}, {"a", "b", "c", "d", "e", "f", "g"});
    const std::pair<int, std::function<void()>> setUps[] = {
        {3, [&] { f.initSgmYear(control, 2024); }},
        {4, [&] { f.initSgmPeriods(control, 2, true); }},
        {2, [&] { f.initSgmUnits(control, 0); }},
        {6, [&] { f.initSgmFat(control); }},
        {2, [&] { f.initSegmentTableChart(control, 1, this, nullptr, false); }},
        {3, [&] { f.initSegmentTableChart(control, 1, this, nullptr, true); }},
    };
    // Runs each set-up twice on the same control: a set-up that just inserted its segments would
    // double them the second time.
    for (const auto& [count, setUp] : setUps) {
        setUp();
        setUp();
        EXPECT_EQ(control.numberOfSegments(), count);
    }
    // The control last held the table and chart switch, so the year set-up has to replace both
    // titles and pictures. Its arrows act like buttons, hence momentary with nothing selected.
    f.initSgmYear(control, 2024);
    EXPECT_EQ(control.title(1), "2024");
    EXPECT_EQ(control.image(0), pictures.made["CArLeft15White.png"]);
    EXPECT_TRUE(control.isMomentary());
    EXPECT_EQ(control.selectedSegmentIndex(), ui::SegmentedControl::NoSegment);
    f.initSgmPeriods(control, 2, false);
    EXPECT_EQ(control.title(0), "All");
    EXPECT_EQ(control.selectedSegmentIndex(), 2);
    // The year set-up had made the control momentary, and the periods have to undo that or no
    // choice would stay selected.
    EXPECT_FALSE(control.isMomentary());
}

TEST_F(HeaderFactoryTest, UnitTitlesByMeasurementType) {
    auto f = factory(375);
    // Created without segments, so the units set-up has to insert both. The same control then goes
    // through the other types, which replace its titles.
    ui::SegmentedControl control({0, 0, 100, 30});
    for (const auto& [type, first, second] :
         {std::tuple{0, "lb", "kg"}, std::tuple{5, "Imperial", "Metric"},
          std::tuple{2, "Imperial", "Metric"}}) {
        f.initSgmUnits(control, type);
        EXPECT_EQ(control.title(0), first) << type;
        EXPECT_EQ(control.title(1), second) << type;
        EXPECT_EQ(control.tintColor(), theme->clrSegmentTint);
    }
    // Here the two segments exist already, with empty titles for the set-up to fill.
    ui::SegmentedControl gender({0, 0, 100, 30}, {"", ""});
    f.initSgmGender(gender);
    EXPECT_EQ(gender.title(1), "Female");
}

TEST_F(HeaderFactoryTest, TableChartSwitchReplacesTheTargetsAction) {
    auto f = factory(375);
    ui::SegmentedControl control({0, 0, 100, 30});
    int first = 0, second = 0;
    // The fixture serves as the target in both calls. The second call must replace the action
    // registered for that target; if it were added, one change would run both.
    f.initSegmentTableChart(
        control, 0, this, [&](ui::Control&) { ++first; }, true);
    f.initSegmentTableChart(
        control, 1, this, [&](ui::Control&) { ++second; }, false);
    EXPECT_EQ(control.title(0), "123");
    EXPECT_EQ(control.image(1), pictures.made["BPicGraph.png"]);
    EXPECT_EQ(control.selectedSegmentIndex(), 1);
    // Fires the event by hand, as no finger does it here. Exactly one action may answer, the later
    // one.
    control.sendActions(ui::ValueChanged);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(HeaderFactoryTest, ExerciseHistoryAndComparisonFrames) {
    Exercise weights, stretching;
    weights.exType = 2;
    weights.name = "Bench press";
    stretching.exType = 3;
    // The goal box and its three lines, which start 5 further in: 213 + 5 is 218, and 100 - 10
    // leaves 90. The weights and stretching headers share them, in history and comparison alike.
    const Frames goal = {{10, {213, 63, 100, 56}},
                         {11, {218, 66, 90, 16}},
                         {12, {218, 83, 90, 16}},
                         {13, {218, 103, 90, 14}}};
    // Joins two sets of frames. An insert keeps an entry whose tag is already present, so the sets
    // joined here must not share tags.
    const auto with = [](Frames a, const Frames& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const Frames lower = {{7, {7, 73, 196, 30}},
                          {9, {7, 103, 196, 16}},
                          {15, {213, 73, 100, 30}},
                          {16, {213, 103, 100, 16}},
                          {2, {213, 25, 100, 30}}};
    struct Case {
        const char* name;
        const Exercise* exercise;
        bool comparison;
        double height;
        Frames expected;
        bool unitsHidden;
    };
    // Without an exercise the header is the whole log's: lower, and with neither units nor goal.
    // Stretching has no units to choose, so its top control grows from 196 to 306 and covers their
    // place, ending at 313 like the column on the right. The hidden units control still has a
    // frame and stays in the list.
    const Case cases[] = {
        {"WholeLog",
         nullptr,
         false,
         95,
         {{8, {7, 12, 140, 30}}, {14, {7, 60, 140, 30}}, {1, {157, 12, 156, 30}}},
         false},
        {"Weights", &weights, false, 123, with(with(lower, goal), {{1, {7, 25, 196, 30}}}), false},
        {"Stretching", &stretching, false, 123, with(with(lower, goal), {{1, {7, 25, 306, 30}}}),
         true},
        {"WeightsComparison", &weights, true, 123,
         with(goal, {{21, {7, 25, 196, 30}},
                     {22, {7, 55, 196, 16}},
                     {2, {213, 25, 100, 30}},
                     {7, {7, 73, 196, 30}},
                     {9, {7, 103, 196, 16}}}),
         false},
        {"StretchingComparison", &stretching, true, 123,
         with(goal, {{21, {7, 25, 306, 30}},
                     {22, {7, 55, 196, 16}},
                     {2, {213, 25, 100, 30}},
                     {7, {7, 73, 196, 30}},
                     {9, {7, 103, 196, 16}}}),
         true},
    };
    // These headers keep a width of 320 on wider screens too, so the same frames are expected for
    // each width.
    for (double width : {320.0, 375.0, 414.0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(width));
            // The height of 10 is a wrong one on purpose: the init method has to set the size
            // while keeping the origin, here 64 down.
            auto view = std::make_shared<ui::View>(gfx::Rect{0, 64, width, 10});
            auto f = factory(width);
            if (c.comparison)
                f.initExCmpHdrView(*view, c.exercise);
            else
                f.initExDatesHdrView(*view, c.exercise);
            EXPECT_EQ(view->frame(), (gfx::Rect{0, 64, 320, c.height}));
            EXPECT_EQ(frames(*view), c.expected);
            // The whole log has no parts with tags 2 and 11, so looking them up would fail.
            if (c.exercise) {
                EXPECT_EQ(view->viewWithTag(2)->isHidden(), c.unitsHidden);
                EXPECT_EQ(part<ui::Label>(*view, 11).text(), "Goal");
            }
        }
    }
}

TEST_F(HeaderFactoryTest, MeasurementAndWorkoutTotalsFramesFollowTheWindow) {
    for (double w : {320.0, 375.0, 414.0}) {
        SCOPED_TRACE(w);
        auto f = factory(w);
        const Frames title = {{21, {7, 3, w - 14, 18}}};
        // The goal box keeps 7 from the right edge, since w - 107 + 100 is w - 7. It sits at 25,
        // or at 63 when the units take the place above it.
        const auto goalAt = [w](double y) {
            return Frames{{4, {w - 107, y, 100, 56}},
                          {5, {w - 102, y + 3, 90, 16}},
                          {6, {w - 102, y + 20, 90, 16}},
                          {7, {w - 102, y + 40, 90, 14}}};
        };
        const auto with = [](Frames a, const Frames& b) {
            a.insert(b.begin(), b.end());
            return a;
        };
        struct Case {
            // The comparison headers have no goal flag to pass and show the goal in every case, so
            // goal stays false in their rows.
            bool comparison, sides, units, goal;
            double height;
            Frames expected;
        };
        // Ends at w - 117, which leaves 10 before the right column at w - 107. At 320 that is a
        // width of 196 from 7 to 203, with the column at 213.
        const Frames year = {{1, {7, 25, w - 124, 30}}};
        const Frames group = {{22, {7, 25, w - 124, 30}}, {23, {7, 55, w - 124, 16}}};
        const Frames units = {{2, {w - 107, 25, 100, 30}}};
        const Frames sides = {{3, {7, 78, w - 124, 30}}};
        // Sides or units need a second row, which raises the height from 90 to 123.
        const Case cases[] = {
            {false, false, false, false, 90, with(title, year)},
            {false, false, false, true, 90, with(with(title, year), goalAt(25))},
            {false, true, true, true, 123,
             with(with(with(with(title, year), units), sides), goalAt(63))},
            {false, true, false, false, 123, with(with(title, year), sides)},
            {true, false, false, false, 90, with(with(title, group), goalAt(25))},
            {true, false, true, false, 123, with(with(with(title, group), units), goalAt(63))},
        };
        for (const auto& c : cases) {
            auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, 10, 10});
            if (c.comparison)
                f.initMsrCmpHdrView(*view, w, c.sides, c.units);
            else
                f.initMsrDatesHdrView(*view, w, c.sides, c.units, c.goal);
            EXPECT_EQ(view->frame(), (gfx::Rect{0, 0, w, c.height}));
            EXPECT_EQ(frames(*view), c.expected) << c.comparison << c.sides << c.units << c.goal;
            if (c.comparison) {
                // A mask of 0 keeps the parts where they are when the view is resized, so the
                // turning check below doesn't apply to comparisons.
                for (const auto& sub : view->subviews()) EXPECT_EQ(sub->autoresizingMask(), 0u);
                continue;
            }
            // Turned to a wider window, the units and the goal keep to the right edge and the
            // rest stretches.
            view->setFrame({0, 0, w + 256, c.height});
            for (const auto& [tag, before] : c.expected) {
                const gfx::Rect after = view->viewWithTag(tag)->frame();
                // The goal's inner lines start at w - 102, so they count as right as well, while
                // the other parts start at 7. At 320 a right part moves from 213 to 469 and keeps
                // its width, and the title grows from 306 to 562.
                const bool right = before.x >= w - 107;
                EXPECT_EQ(after.x, right ? before.x + 256 : before.x) << tag;
                EXPECT_EQ(after.width, right ? before.width : before.width + 256) << tag;
            }
        }

        // Starts too small as well, so the size checked next can only come from the init method.
        auto totals = std::make_shared<ui::View>(gfx::Rect{0, 0, 10, 10});
        f.initWkTimeDatesHdrView(*totals, w);
        EXPECT_EQ(totals->frame(), (gfx::Rect{0, 0, w, 100}));
        EXPECT_EQ(frames(*totals), (Frames{{17, {7, 5, w - 14, 30}},
                                           {1, {7, 45, w - 14, 30}},
                                           {18, {7, 80, w - 14, 20}}}));
        auto& legend = part<ChartLegendView>(*totals, 18);
        // Drawn against the right edge, below the chart's own controls.
        EXPECT_EQ(legend.contentMode(), ui::ContentMode::Right);
        EXPECT_EQ(legend.names, (std::vector<std::string>{"Total (T)", "Cardio (C)", "T-C"}));
        // The legend takes the grey as the theme adapts it to the background, not the raw colour.
        EXPECT_EQ(legend.nameColor, theme->clrOnBgnd(theme->clrGreyText));
        EXPECT_EQ(legend.shadowColor, theme->clrColoredTxtShadow);
        EXPECT_EQ(part<ui::SegmentedControl>(*totals, 17).title(2), "Weight");
    }
}
