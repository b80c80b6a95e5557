/*
 * Tests the home screen's weekly schedule: its rows, the footer with its buttons, and the choice
 * of a routine to edit. show() builds a fresh context and controller from a device profile, a list
 * of sessions per day and a file id, and may be called again within a test to start over. Tests
 * then tap through the driver, or call the controller, and read the result from the views, the
 * preferences, the model and the calls the context recorded. Work that the screen delays runs only
 * when the test advances the context's loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/Schedule.h"
#include "Classes/shell/RootMenuController.h"
#include "Classes/shell/RootMenuLogic.h"
#include "Classes/shell/SchTableCells.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// The factor of 16 is the routine's id: a day with 16 * 1 opens routine 1, and 16 * 2 belongs to
// routine 2, as the tests on opening and editing confirm.
constexpr std::int32_t kFullBodyDay = 0x4B580000 + 16 * 1 + 1;
constexpr std::int32_t kPushDay = 0x4B580000 + 16 * 2 + 1;

class RootMenuSchedulePanelTest : public ::testing::Test {
  protected:
    ~RootMenuSchedulePanelTest() override {
        hide();
        ui::Device::setProfile(ui::DeviceProfile::phone320x480());
    }

    // The controller is released before the context it was built on. show() starts with this too,
    // so a second call does not replace the context under a living controller.
    void hide() {
        home.reset();
        ctx.reset();
    }

    // The home screen over a weekly schedule of the given sessions, Sunday first.
    void show(const ui::DeviceProfile& profile, const std::vector<std::vector<std::int32_t>>& days,
              int fileId = 0) {
        hide();
        ui::Device::setProfile(profile);
        ctx = std::make_unique<kvtest::TestScreenContext>(
            KV_BUNDLE_DIR, kvtest::TestScreenContext::Options{.fileId = fileId});
        ctx->model().routines().loadWkHeaders();
        // An empty list means that no schedule is saved at all, which is not the same as seven
        // days without sessions.
        if (!days.empty()) {
            auto sch = std::make_shared<Schedule>();
            sch->wkIds = {1, 2};
            for (const auto& sessions : days) {
                auto day = std::make_shared<SchDay>();
                // A session's place in the list becomes its slot in the day; a day with an empty
                // list keeps its slots as SchDay made them.
                for (std::size_t s = 0; s < sessions.size(); ++s) day->wdUids()[s] = sessions[s];
                sch->orderedDays.push_back(day);
            }
            ASSERT_TRUE(ctx->model().routines().schSave(*sch));
            ctx->scheduleStale = true;
        }
        // The tablet is tested first, as its width of 768 would otherwise end in the last branch.
        // For phones, 320 points gives RootMenu, 375 gives RootMenu6, and 414 or more gives
        // RootMenu6P.
        const std::string layout = profile.isTablet                   ? "RootMenu-iPad"
                                   : profile.portraitSize.width < 375 ? "RootMenu"
                                   : profile.portraitSize.width < 414 ? "RootMenu6"
                                                                      : "RootMenu6P";
        home = std::make_shared<RootMenuController>(layout, ctx->context());
        ctx->show(home);
        ctx->loop().advance(0.5);
    }

    // Leaves the home screen and comes back, which rebuilds the panels.
    void reappear() {
        // Calls the appearance methods by hand, in the order a real change of screens would. The
        // controller stays the same object, but its panels are rebuilt, so fetch the footer and
        // cells again afterwards.
        home->viewWillDisappear(false);
        home->viewDidDisappear(false);
        home->viewWillAppear(false);
        home->view().layoutIfNeeded();
    }

    ui::TableViewCell* cell(int row) { return ctx->driver().cellAt(*home->tblSch(), {0, row}); }
    // Finds a view in a row by its tag. The result is null if the row has no cell, the tag is
    // absent or the view is of another type, so a single null check in the test covers all three.
    template <class T>
    T* part(int row, int tag) {
        ui::TableViewCell* c = cell(row);
        return c ? dynamic_cast<T*>(c->contentView().viewWithTag(tag)) : nullptr;
    }

    std::unique_ptr<kvtest::TestScreenContext> ctx;
    std::shared_ptr<RootMenuController> home;
};

// Lists the titles of the footer's direct child buttons in subview order. A button without a title
// still adds an entry, so the size of the result is the number of buttons.
std::vector<std::string> titles(ui::View& footer) {
    std::vector<std::string> out;
    for (const auto& v : footer.subviews())
        if (auto* b = dynamic_cast<ui::Button*>(v.get()))
            out.push_back(b->title(ui::StateNormal).value_or(""));
    return out;
}

TEST_F(RootMenuSchedulePanelTest, WithoutScheduleTheIntroductionShowsAndNoFooter) {
    show(ui::DeviceProfile::phone375x667(), {});
    ASSERT_NE(home->tblSch(), nullptr);
    EXPECT_EQ(home->schFooter(), nullptr);
    EXPECT_EQ(home->tblSch()->numberOfRows(0), 4);
    EXPECT_EQ(ctx->driver().find<ui::SegmentedControl>("sgmTip")->title(0), "?");
}

TEST_F(RootMenuSchedulePanelTest, FooterOfFourButtonsUntilTheReplaceHintWasShown) {
    show(ui::DeviceProfile::phone375x667(), {{kPushDay}, {}, {}, {}, {}, {}, {}});
    ui::View* footer = home->schFooter();
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->frame().height, 100);
    EXPECT_EQ(titles(*footer), (std::vector<std::string>{"Adjust schedule", "Edit routine",
                                                         "E-mail", "Replace routine"}));
    // Pinned under the table on a screen 667 points high.
    EXPECT_TRUE(home->schFooterPinned());
    EXPECT_EQ(footer->superview(), &home->view());
    EXPECT_EQ(footer->frame().y, home->tblSch()->frame().maxY() + 5);

    // Index 3 is the fourth button, "Replace routine". Tapping it brings up the hint, and
    // dismissing that counts as having seen it.
    ASSERT_TRUE(ctx->driver().tap(*dynamic_cast<ui::Button*>(footer->subviews()[3].get())));
    ASSERT_TRUE(ctx->driver().answerAlert("Dismiss"));
    EXPECT_EQ(home->schFooter()->frame().height, 100);  // this appearance keeps its footer
    reappear();
    ASSERT_NE(home->schFooter(), nullptr);
    // With the replace button gone three buttons remain, and the footer shrinks from 100 to 60
    // points.
    EXPECT_EQ(home->schFooter()->frame().height, 60);
    EXPECT_EQ(titles(*home->schFooter()).size(), 3u);
}

TEST_F(RootMenuSchedulePanelTest, PinnedFooterHidesWithTheNotesAndTheTip) {
    show(ui::DeviceProfile::phone375x667(), {{kPushDay}, {}, {}, {}, {}, {}, {}});
    auto& segments = *ctx->driver().find<ui::SegmentedControl>("sgmTip");
    ASSERT_TRUE(ctx->driver().tapSegment(segments, 1));
    EXPECT_TRUE(home->schFooter()->isHidden());
    // The chosen segment is stored as its index, so that a later appearance can start with the
    // same panel.
    EXPECT_EQ(ctx->prefs.tipLastType, 1);
    ASSERT_TRUE(ctx->driver().tapSegment(segments, 2));
    // The tip takes the place of the table as well, while the notes hid only the footer because on
    // a phone they use that same table.
    EXPECT_TRUE(home->schFooter()->isHidden());
    EXPECT_TRUE(home->tblSch()->isHidden());
    EXPECT_FALSE(home->webView()->isHidden());
    ASSERT_TRUE(ctx->driver().tapSegment(segments, 0));
    EXPECT_FALSE(home->schFooter()->isHidden());
    EXPECT_FALSE(home->tblSch()->isHidden());

    // A smaller phone keeps the footer as the table's own.
    show(ui::DeviceProfile::phone320x568(), {{kPushDay}, {}, {}, {}, {}, {}, {}});
    EXPECT_FALSE(home->schFooterPinned());
    EXPECT_EQ(home->tblSch()->tableFooterView().get(), home->schFooter());
}

TEST_F(RootMenuSchedulePanelTest, TheFriendsFileShowsRowsThatCannotBeOpened) {
    show(ui::DeviceProfile::phone375x667(), {{kPushDay}, {}, {}, {}, {}, {}, {}},
         RootMenuLogic::kFriendFileId);
    EXPECT_EQ(home->schFooter(), nullptr);
    // The row must exist, or the missing accessory below would prove nothing.
    ASSERT_NE(cell(0), nullptr);
    EXPECT_EQ(cell(0)->accessoryView(), nullptr);
    EXPECT_FALSE(ctx->driver().selectRow(*home->tblSch(), {0, 0}));
    EXPECT_FALSE(ctx->called("showExLogOptionsForSchDay"));
}

TEST_F(RootMenuSchedulePanelTest, RowsShowTodaysMarkAndOpenTheLogOptions) {
    // The manual clock's day is a Wednesday in the test zone; every day has a session.
    show(ui::DeviceProfile::phone320x480(), {{kPushDay},
                                             {kFullBodyDay},
                                             {kPushDay},
                                             {kFullBodyDay},
                                             {kPushDay},
                                             {kFullBodyDay},
                                             {kPushDay}});
    // Taken from the panel instead of being fixed here, and used below as a row number. The check
    // for a negative index comes before that use.
    const auto today = home->schPanel().sdTodayInd();
    ASSERT_GE(today, 0);
    auto* mark = part<ui::ImageView>(static_cast<int>(today), SchTableCells::TagMark);
    ASSERT_NE(mark, nullptr);
    EXPECT_NE(mark->image(), nullptr);
    EXPECT_EQ(part<ui::Label>(1, SchTableCells::TagName)->text(), "Full body basics");
    EXPECT_NE(cell(1)->accessoryView(), nullptr);

    ASSERT_TRUE(ctx->driver().selectRow(*home->tblSch(), {0, 1}));
    const auto calls = ctx->callsNamed("showExLogOptionsForSchDay");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[2], "1");
    // The routine of the tapped day is in the shared state: row 1 holds kFullBodyDay, whose factor
    // is 1.
    EXPECT_EQ(ctx->routinesState.workout->idn, 1);
}

TEST_F(RootMenuSchedulePanelTest, EditingTheRoutineOfTheSchedule) {
    // wkIds lists both routines, but only routine 1 has a session in the week, so its editor opens
    // without a question.
    show(ui::DeviceProfile::phone375x667(), {{kFullBodyDay}, {}, {}, {}, {}, {}, {}});
    home->editWkAction();
    // Opening is delayed: nothing has been called right after the action, and the call comes once
    // the loop has advanced.
    EXPECT_FALSE(ctx->called("showWorkoutDetailsForIdn"));
    ctx->loop().advance(0.1);
    EXPECT_TRUE(ctx->model().routines().wkTmpExists(1));
    EXPECT_EQ(ctx->callsNamed("showWorkoutDetailsForIdn").size(), 1u);

    // Two routines: a sheet to choose from, with Cancel on a phone.
    show(ui::DeviceProfile::phone375x667(), {{kFullBodyDay}, {kPushDay}, {}, {}, {}, {}, {}});
    home->editWkAction();
    ASSERT_NE(ctx->driver().alert(), nullptr);
    ASSERT_TRUE(ctx->driver().answerAlert("Push, pull, legs"));
    ctx->loop().advance(0.1);
    // Index 0 is the call from this second half, because show() made a new context with an empty
    // record. Its first argument is the id of the routine picked in the sheet.
    EXPECT_EQ(ctx->callsNamed("showWorkoutDetailsForIdn")[0].args[0], "2");
}

TEST_F(RootMenuSchedulePanelTest, TabletShowsThreePanels) {
    show(ui::DeviceProfile::tablet768x1024(), {{kPushDay}, {}, {}, {}, {}, {}, {}});
    ASSERT_NE(home->tblNotes(), nullptr);
    EXPECT_FALSE(home->tblSch()->isHidden());
    EXPECT_FALSE(home->tblNotes()->isHidden());
    EXPECT_FALSE(home->webView()->isHidden());
    // One row for each day of the week, including the six without a session.
    EXPECT_EQ(home->tblSch()->numberOfRows(0), 7);
}

}  // namespace
