/*
 * Tests the shared pickers and their button bar directly, without a session: showing and hiding
 * with slides, the order of the views, the bar over a picker or the keyboard, the type choice, and
 * which screen receives the actions. Each test calls make with a window size first, since the
 * pickers do not exist before that. An animated change gives a view its final frame at once, while
 * the hiding at the end of a slide waits for the manual loop, so tests read frames immediately and
 * advance the loop to see a view hidden.
 */
#include <gtest/gtest.h>

#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Window.h"

namespace {

std::shared_ptr<gfx::Image> picture(const std::string&) {
    return gfx::Image::blank(20, 30);
}

class PickersTest : public ::testing::Test {
  protected:
    PickersTest() : loop(clock) { fnd::setMainLoop(&loop); }
    // The pickers go first, then the loop runs what they left queued while it is still the main
    // loop.
    ~PickersTest() override {
        pickers.reset();
        loop.runUntilIdle();
        fnd::setMainLoop(nullptr);
    }

    void make(gfx::Size window) {
        // The old pickers were built on the old window, so they are destroyed before the window is
        // replaced.
        pickers.reset();
        this->window = std::make_shared<ui::Window>(gfx::Rect{0, 0, window.width, window.height});
        // The keyboard is read through a function each time it is asked for, so a test can change
        // the member after make and the pickers see the new value.
        pickers = std::make_unique<KVPickers>(
            *this->window, [this]() -> const KVControlFactory& { return controls; },
            [this] { return keyboard; });
    }

    // Cancel, Now and OK in one row of a 320-point design, the type control under them.
    static KVPickers::Popup row(int inputType) {
        // These are the same frames the layout tests use, so the places expected there hold here
        // too: OK at 311 in a 568-high window.
        KVPickers::Popup p;
        p.inputType = inputType;
        p.frmCancel = {10, 230, 90, 30};
        p.titleCancel = "tbCancel";
        p.frmOK = {220, 230, 90, 30};
        p.titleOK = "OK";
        p.frmNow = {115, 230, 90, 30};
        p.titleNow = "Now";
        p.frmType = {10, 268, 300, 30};
        return p;
    }

    // Subviews are ordered from back to front, so the greater index is the view in front. A view
    // that is not a direct child of the window gives -1.
    int indexIn(const ui::View& view) {
        const auto& subs = window->subviews();
        for (size_t i = 0; i < subs.size(); ++i)
            if (subs[i].get() == &view) return static_cast<int>(i);
        return -1;
    }

    fnd::ManualClock clock;
    fnd::ManualRunLoop loop;
    KVTheme theme{1, picture};
    KVControlFactory controls{theme, picture, 320};
    KVPickers::Keyboard keyboard;
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<KVPickers> pickers;
};

}  // namespace

TEST_F(PickersTest, ShowingOnePickerHidesTheOther) {
    make({320, 568});
    auto& dtp = pickers->dtp();
    auto& pcr = pickers->pcr();
    // The picker is 216 high and rests on the lower edge: 568 - 216 = 352.
    const gfx::Rect resting{0, 352, 320, 216};
    pickers->showPcrAnimated(true);
    pickers->showDtpAnimated(true);
    EXPECT_FALSE(dtp.isHidden());
    EXPECT_TRUE(pcr.isHidden());
    EXPECT_EQ(dtp.frame(), resting);
    // Both pickers rest in the same place, so the one shown last also has to be in front.
    EXPECT_GT(indexIn(dtp), indexIn(pcr));
    // Shown already: no slide, still in front.
    pickers->showDtpAnimated(true);
    EXPECT_EQ(dtp.frame(), resting);
}

TEST_F(PickersTest, AnimatedHideSlidesOutThenRestsHidden) {
    make({320, 568});
    auto& pcr = pickers->pcr();
    pickers->hidePcrAnimated(true);  // hidden already: nothing happens
    loop.advance(1);
    EXPECT_EQ(pcr.frame().y, 352);

    pickers->showPcrAnimated(false);
    pickers->hidePcrAnimated(true);
    EXPECT_FALSE(pcr.isHidden());
    // The frame is already at the window's lower edge, but the view stays unhidden until the slide
    // is over, or the slide could not be seen.
    EXPECT_EQ(pcr.frame().y, 568);
    // The slide takes about 0.3 seconds: at 0.29 the picker is still unhidden, at 0.31 it is
    // hidden and back at 352, ready for the next showing.
    loop.advance(0.29);
    EXPECT_FALSE(pcr.isHidden());
    loop.advance(0.02);
    EXPECT_TRUE(pcr.isHidden());
    EXPECT_EQ(pcr.frame().y, 352);
}

TEST_F(PickersTest, ShowingAgainWhileSlidingOutKeepsItShown) {
    make({320, 568});
    auto& pcr = pickers->pcr();
    // The hide begun here would end at about 0.3 seconds, after the picker is shown again at 0.1.
    // Its ending must not hide the picker then, whether the second showing slides or not; the
    // advance of one second goes past that moment.
    for (bool animated : {true, false}) {
        pickers->showPcrAnimated(false);
        pickers->hidePcrAnimated(true);
        loop.advance(0.1);
        pickers->showPcrAnimated(animated);
        loop.advance(1);
        EXPECT_FALSE(pcr.isHidden()) << animated;
        EXPECT_EQ(pcr.frame().y, 352) << animated;
    }

    // The bar has its own hide, so the same interruption is tried on it; 311 is OK's resting place
    // above the picker.
    pickers->popupButtonsAnimated(false, row(2));
    pickers->hidePcrButtonsAnimated(true);
    loop.advance(0.1);
    pickers->popupButtonsAnimated(false, row(2));
    loop.advance(1);
    EXPECT_FALSE(pickers->btnPickerOK().isHidden());
    EXPECT_EQ(pickers->btnPickerOK().frame().y, 311);
}

TEST_F(PickersTest, BarSitsAbovePickerAndStoresRestingPlaces) {
    make({320, 568});
    pickers->popupButtonsAnimated(true, row(2));
    EXPECT_FALSE(pickers->hasPendingRequest());
    auto& ok = pickers->btnPickerOK();
    EXPECT_EQ(ok.frame().maxY(), 568 - 216 - 11);
    // The tag holds OK's resting y, which stays known while the button is moved out of the window.
    EXPECT_EQ(ok.tag(), 311);
    EXPECT_EQ(pickers->bgndPcrBtn().frame(), (gfx::Rect{0, 301, 320, 267}));
    EXPECT_FALSE(pickers->bgndPcrBtn().isHidden());
    EXPECT_EQ(*ok.title(ui::StateNormal), "OK");
    // Buttons above the pickers, pickers above the backing.
    EXPECT_GT(indexIn(ok), indexIn(pickers->pcr()));
    EXPECT_GT(indexIn(pickers->dtp()), indexIn(pickers->bgndPcrBtn()));

    pickers->hidePcrButtonsAnimated(true);
    EXPECT_EQ(pickers->bgndPcrBtn().frame().y, 568);
    // The buttons slide by the backing's height of 267 and so keep their places on it; after the
    // slide they are hidden and back at 311.
    EXPECT_EQ(ok.frame().y, 311 + 267);
    loop.advance(0.31);
    EXPECT_TRUE(ok.isHidden());
    EXPECT_EQ(ok.frame().y, 311);
}

TEST_F(PickersTest, TypedValueWaitsForTheKeyboard) {
    make({375, 667});
    // Input type 1 is typed on the keyboard, whose height is not known yet. The request is
    // therefore kept as pending and the bar stays out of sight, where input type 2 shows it at
    // once.
    pickers->popupButtonsAnimated(true, row(1));
    EXPECT_TRUE(pickers->hasPendingRequest());
    EXPECT_GE(pickers->bgndPcrBtn().frame().y, 667);  // waiting below the window

    // The keyboard arrives: the application lays the bar out over it.
    keyboard = {260, true};
    // The bar is first laid out for the 260-point keyboard while hidden, then brought up. Only
    // this second step is checked to have used up the pending request.
    pickers->kbdButtonsLayoutAndHide(true);
    pickers->doPopupKbdButtonsAnimated(false);
    EXPECT_FALSE(pickers->hasPendingRequest());
    const gfx::Rect ok = pickers->btnPickerOK().frame();
    EXPECT_EQ(ok.maxY(), 667 - 260 - 11);
    EXPECT_DOUBLE_EQ(pickers->btnPickerCancel().frame().width, 90 * 375.0 / 320);
}

TEST_F(PickersTest, TypeChoiceFromTitlesAndPictures) {
    make({320, 480});
    auto p0 = gfx::Image::blank(5, 5), p1 = gfx::Image::blank(5, 5);
    auto popup = row(2);
    popup.titlesType = {"kg", ""};
    popup.imsType = {p0, p1};
    // This value gives OK the default title colour and leaves Cancel and Now with the regular one,
    // as checked below.
    popup.defButtons = 2;
    pickers->popupButtonsAnimated(false, popup);
    auto& segments = pickers->sgmPickerType();
    // Two choices make two segments and hide the single button. The button is filled all the same,
    // with the title and the picture of the first choice.
    ASSERT_EQ(segments.numberOfSegments(), 2);
    EXPECT_EQ(segments.title(0), "kg");
    EXPECT_EQ(segments.image(1), p1);
    EXPECT_EQ(*pickers->btnPickerType().title(ui::StateNormal), "kg");
    EXPECT_EQ(pickers->btnPickerType().image(ui::StateNormal), p0);
    EXPECT_FALSE(segments.isHidden());
    EXPECT_TRUE(pickers->btnPickerType().isHidden());
    // Only OK takes the default look.
    EXPECT_EQ(pickers->btnPickerOK().titleColor(ui::StateNormal), theme.clrBtnDefTtl);
    EXPECT_EQ(pickers->btnPickerCancel().titleColor(ui::StateNormal), theme.clrBtnRegTtl);
    EXPECT_EQ(pickers->btnPickerNow().titleColor(ui::StateNormal), theme.clrBtnRegTtl);

    // A single choice leaves nothing to select between, so the button takes the place of the
    // segments.
    popup.titlesType = {"kg"};
    popup.imsType.clear();
    pickers->popupButtonsAnimated(false, popup);
    EXPECT_TRUE(segments.isHidden());
    EXPECT_FALSE(pickers->btnPickerType().isHidden());
}

TEST_F(PickersTest, LastScreenToTieWins) {
    make({320, 480});
    std::vector<std::string> heard;
    auto screen = [&heard](const std::string& name) {
        // The name is copied into the actions because they are called after the function that made
        // them has returned; the log is shared by reference.
        auto say = [&heard, name](const char* what) {
            return [&heard, name, what](ui::Control&) { heard.push_back(name + " " + what); };
        };
        return KVPickers::PcrButtonActions{say("cancel"), say("ok"), say("now"), say("type")};
    };
    // Only the addresses of these two serve, as the identities of the owners; their values are not
    // read.
    int a = 0, b = 0;
    pickers->tiePcrButtonsTo(&a, screen("a"));
    // Tying b replaces a's actions instead of adding to them, so each control is heard once, and
    // no "a ok" appears.
    pickers->tiePcrButtonsTo(&b, screen("b"));
    pickers->btnPickerOK().sendActions(ui::TouchUpInside);
    pickers->sgmPickerType().sendActions(ui::ValueChanged);
    EXPECT_EQ(heard, (std::vector<std::string>{"b ok", "b type"}));
    pickers->untiePcrButtonsFrom(&b);
    pickers->btnPickerCancel().sendActions(ui::TouchUpInside);
    // The count stays at two: after b unties, Cancel reaches neither b nor the earlier a.
    EXPECT_EQ(heard.size(), 2u);

    int changes = 0;
    pickers->tieDtpTo(
        &a, [&changes](ui::Control&) { ++changes; }, "de_DE");
    EXPECT_EQ(pickers->dtp().locale(), "de_DE");
    pickers->dtp().sendActions(ui::ValueChanged);
    pickers->untieDtpFrom(&a);
    pickers->dtp().sendActions(ui::ValueChanged);
    // Of the two changes sent, only the one before the untying is counted.
    EXPECT_EQ(changes, 1);

    struct Source : ui::PickerViewDataSource {
        // The comma counts the question and then answers with one component, so asked shows
        // whether the picker consulted its source.
        int numberOfComponents(ui::PickerView&) override { return ++asked, 1; }
        int numberOfRows(ui::PickerView&, int) override { return 3; }
        int asked = 0;
    } source;
    pickers->tiePcrTo(&source, nullptr);
    EXPECT_GT(source.asked, 0);
    // Unlike the buttons and the date picker, this one is untied without naming an owner. It
    // happens before the local source goes out of scope, as the pickers live on in the fixture.
    pickers->untiePcr();
    EXPECT_EQ(pickers->pcr().dataSource(), nullptr);
}
