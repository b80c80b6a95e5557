/*
 * Checks the step between reading workouts from another service and storing them, where the user
 * picks an exercise for imported moves that still want one. The tests build a day of moves, hand
 * it to a preview, choose a row with replaceExForRow and fill it with addExIdn. save writes the
 * picks to the service's map in the preferences, while the sessions are handed over later, once
 * the loop has moved on. The first tests drive the preview object directly, the screen tests go
 * through taps on each device, and both read the outcome from recorded calls and preference texts.
 */
#include "Classes/services/KVImportPreview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/services/KVUsrExMaps.h"
#include "Classes/services/RKExImportController.h"
#include "Classes/services/UAExImportController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/support/ServiceLogFixture.h"

namespace kvtest {
namespace {

// The first three are exercise ids, the last two are activity types as they stand in a move's
// plan. The maps hold both as text, so Running picked for type 100 is stored as 100 to 31.
constexpr int kPvRunning = 31;
constexpr int kPvSkating = 33;
constexpr int kPvBench = 1;
constexpr int kPvRunType = 100;
constexpr int kPvWeightType = 230;

// The import previews over a real user file, with the sessions built here.
class ImportPreview : public ServiceLogFixture {
  protected:
    ImportPreview() { KVLayoutTypes::registerAll(); }

    // A move as an import hands it over: the imported description in its plan.
    std::shared_ptr<WMove> move(int exIdn, const std::string& descr, int type = 0) {
        // Id 0 gives a fresh exercise that does not come from the user file, and the previews list
        // such a move as still wanting one.
        std::shared_ptr<Exercise> ex = exIdn ? exercise(exIdn) : std::make_shared<Exercise>();
        if (!exIdn) {
            ex->name = descr;
            ex->exType = Exercise::kTypeCardio;
        }
        auto m = std::make_shared<WMove>(0, -1, ex);
        // The plan carries what the service sent, its activity type and its text, while ex holds
        // the exercise matched so far.
        m->mvPlan = std::make_shared<WMove>(0, type, nullptr);
        m->mvPlan->descr = descr;
        return m;
    }
    static std::vector<std::shared_ptr<ELDay>> days(std::vector<std::shared_ptr<WMove>> moves) {
        auto d = std::make_shared<ELDay>();
        d->date = CalendarScope::local(2026, 12, 3);
        // The std:: is needed: inside this class a plain move would find the fixture's own member
        // of that name.
        d->moves = std::move(moves);
        return {d};
    }
    // Keeps the order of the rows, so a comparison with the result also checks the sorting.
    static std::vector<std::string> descrs(const KVImportPreview& p) {
        std::vector<std::string> out;
        for (const auto& m : p.rows()) out.push_back(KVImportPreview::descr(*m));
        return out;
    }
    static std::map<std::string, std::string> map(const std::string& text) {
        return KVUsrExMaps::decodeUsrExMaps(text);
    }
    // Runs the delayed save.
    void settle() { ctx.loop().advance(0.2); }

    // The day built by days(), 3 December 2026, lies inside these bounds.
    KVTimeBounds period{CalendarScope::local(2026, 12, 1), CalendarScope::local(2026, 12, 31)};
};

TEST_F(ImportPreview, RowsListTheMovesThatWantAnExerciseOrAll) {
    // Running and Bench come with exercises from the user file, so only Kayak is new. The moves
    // are handed over out of alphabetical order to show that the preview sorts them.
    KVImportPreview rk(
        ctx.context(), KVImportPreview::kRunKeeper,
        days({move(kPvRunning, "Running"), move(0, "Kayak"), move(kPvBench, "Bench")}), period);
    EXPECT_EQ(descrs(rk), std::vector<std::string>{"Kayak"});
    rk.setShowsAll(true);
    EXPECT_EQ(descrs(rk), (std::vector<std::string>{"Bench", "Kayak", "Running"}));

    // Under Armour: a row per activity type; "other activity" counts as not chosen.
    std::vector<std::shared_ptr<WMove>> workouts;
    // Five workouts of type 100 fold into one row, which is listed as new although its moves do
    // carry exercise 417.
    for (int i = 0; i < 5; ++i) workouts.push_back(move(417, "Run", kPvRunType));
    workouts.push_back(move(kPvBench, "Weight training", kPvWeightType));
    KVImportPreview ua(ctx.context(), KVImportPreview::kUnderArmour, days(workouts), period);
    EXPECT_EQ(descrs(ua), std::vector<std::string>{"Run"});
    ua.setShowsAll(true);
    EXPECT_EQ(descrs(ua), (std::vector<std::string>{"Run", "Weight training"}));

    // Every move mapped: "new" is empty, and OK still hands every session over.
    KVImportPreview mapped(ctx.context(), KVImportPreview::kRunKeeper,
                           days({move(kPvRunning, "Running")}), period);
    EXPECT_TRUE(mapped.rows().empty());
    bool left = false;
    // The callback runs when the save is through, so it is looked at only after the loop has moved
    // on. Without a pick the map stays empty.
    mapped.save([&] { left = true; });
    settle();
    EXPECT_TRUE(left);
    EXPECT_EQ(ctx.callsNamed("rkSaveImportedELDays").size(), 1u);
    EXPECT_TRUE(ctx.prefsTexts().rkExMap.empty());
}

TEST_F(ImportPreview, RunKeeperPicksAreRecordedByDescriptionAndTheLastWins) {
    // An entry from an earlier import, which has to survive the save below.
    ctx.prefsTexts().rkExMap = KVUsrExMaps::encodeUsrExMaps({{"Swim", "40"}});
    auto a = move(0, "Paddle"), b = move(0, "Paddle");
    // Unlike Under Armour's workouts of one type, two RunKeeper moves with the same description
    // keep a row each.
    KVImportPreview p(ctx.context(), KVImportPreview::kRunKeeper, days({a, b}), period);
    ASSERT_EQ(p.rows().size(), 2u);
    p.replaceExForRow(0, nullptr);
    EXPECT_EQ(ctx.callsNamed("addExToController").back().args,
              (std::vector<std::string>{"0", "2"}));
    // Goes to the row named by the replaceExForRow before it. The filled row then leaves the list
    // of new ones, so row 0 means the other move in the next round.
    p.addExIdn(kPvRunning);
    ASSERT_EQ(p.rows().size(), 1u);
    EXPECT_EQ(p.choices(), (std::map<std::string, std::string>{{"Paddle", "31"}}));
    p.replaceExForRow(0, nullptr);
    p.addExIdn(kPvSkating);
    EXPECT_TRUE(p.rows().empty());
    // Adding the ids, 31 + 33 = 64, avoids relying on which of the two equal descriptions was
    // sorted first.
    EXPECT_EQ(a->ex->getIdn() + b->ex->getIdn(), kPvRunning + kPvSkating);
    // A row whose move has an exercise offers replacements for it.
    p.setShowsAll(true);
    // The same call as before now leads to replaceEx instead of addExToController, because the
    // row's move already has an exercise.
    p.replaceExForRow(0, nullptr);
    EXPECT_EQ(ctx.callsNamed("replaceEx").size(), 1u);
    EXPECT_FALSE(ctx.callsNamed("exLoadIdn").empty());

    // Two saves before the loop runs must give a single hand-over. The map is already written at
    // this point: Paddle holds 33, the later pick, and no longer 31.
    p.save({});
    p.save({});
    EXPECT_EQ(map(ctx.prefsTexts().rkExMap),
              (std::map<std::string, std::string>{{"Paddle", "33"}, {"Swim", "40"}}));
    EXPECT_TRUE(ctx.callsNamed("rkSaveImportedELDays").empty());
    settle();
    EXPECT_EQ(ctx.callsNamed("rkSaveImportedELDays").size(), 1u);
}

// One pick reaches all five moves behind the row. The map entry is keyed by the activity type,
// 100, and not by the text Run.
TEST_F(ImportPreview, UnderArmourPickGoesToEveryWorkoutOfTheType) {
    std::vector<std::shared_ptr<WMove>> runs;
    for (int i = 0; i < 5; ++i) runs.push_back(move(417, "Run", kPvRunType));
    KVImportPreview p(ctx.context(), KVImportPreview::kUnderArmour, days(runs), period);
    ASSERT_EQ(p.rows().size(), 1u);
    p.replaceExForRow(0, nullptr);
    p.addExIdn(kPvRunning);
    for (const auto& run : runs) EXPECT_EQ(run->ex->getIdn(), kPvRunning);
    EXPECT_TRUE(p.rows().empty());
    p.save({});
    settle();
    EXPECT_EQ(map(ctx.prefsTexts().uaExMap), (std::map<std::string, std::string>{{"100", "31"}}));
    EXPECT_EQ(ctx.callsNamed("uaSaveImportedELDays").size(), 1u);
}

// The device, chosen before the context makes its window: the phone or the tablet.
class PreviewDevice : public ::testing::WithParamInterface<bool> {
  protected:
    // GetParam can be used here because the test framework sets the parameter before it constructs
    // the test object. True stands for the tablet.
    PreviewDevice() {
        ui::Device::setProfile(GetParam() ? ui::DeviceProfile::tablet768x1024()
                                          : ui::DeviceProfile::phone375x667());
    }
};

// The screen on the phone and the tablet.
class ImportPreviewScreen : public PreviewDevice, public ImportPreview {
  protected:
    // PreviewDevice is the first base class, so its constructor has set the profile before
    // ImportPreview's base builds ctx. The plain controller shown here lies under the preview and
    // gives it something to go back to.
    ImportPreviewScreen() { ctx.show(std::make_shared<ui::ViewController>()); }
    void push(std::shared_ptr<KVImportPreviewController> preview) {
        // Holding the preview keeps it alive after it has left the navigation stack, so the tests
        // can still compare its address with the top controller.
        screen = preview;
        ctx.navController()->pushViewController(preview, false);
        ctx.driver().settle();
    }
    ui::TableViewCell* cell(int row) { return ctx.driver().cellAt(*screen->table(), {0, row}); }
    // Gives null when the row has no cell or when the view tagged 24 is not a button.
    ui::Button* replaceButton(int row) {
        auto* c = cell(row);
        return c ? dynamic_cast<ui::Button*>(c->contentView().viewWithTag(24)) : nullptr;
    }
    void checkAndSnap(const std::string& name) {
        ui::testing::LayoutCheck check;
        check.forbidStringKeys(std::string(KV_BUNDLE_DIR) + "/strings", "en");
        const auto findings = check.run(ctx.window());
        // A non-fatal check, so the snapshot is still written when the layout has findings.
        EXPECT_TRUE(findings.empty()) << ui::testing::describe(findings);
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        // The device is part of the file name, otherwise the phone and tablet runs would overwrite
        // each other's picture.
        EXPECT_TRUE(ui::writeSnapshotPng(
            ctx.window(), (out / (name + (GetParam() ? "-tablet" : "-phone") + ".png")).string()));
    }

    std::shared_ptr<KVImportPreviewController> screen;
};

TEST_P(ImportPreviewScreen, RunKeeperRowsShowTheImportedTextsAndOKSavesAndLeaves) {
    // Markup and quotes must reach the label as plain text and survive the encoding of the map as
    // a key.
    const std::string odd = "<b>Paddle</b> \"fast\"";
    push(std::make_shared<RKExImportController>(
        ctx.context(), days({move(0, odd), move(kPvRunning, "Running"), move(0, "Kayak")}),
        period));
    ASSERT_EQ(screen->table()->numberOfRows(0), 2);
    // Sorted by description: "<" comes before the letters.
    auto* descr = dynamic_cast<ui::Label*>(cell(0)->contentView().viewWithTag(21));
    ASSERT_NE(descr, nullptr);
    EXPECT_EQ(descr->text(), odd);
    checkAndSnap("RKExImport-new");

    ASSERT_TRUE(ctx.driver().tap(*replaceButton(0))) << ctx.driver().lastError();
    EXPECT_EQ(ctx.callsNamed("addExToController").size(), 1u);
    // The tap only has to ask for the exercise list; the pick itself is handed in here directly.
    screen->addExIdn(kPvSkating);
    EXPECT_EQ(screen->table()->numberOfRows(0), 1);

    // Segment 1 shows all moves, including the one just filled: 1 new row becomes 3.
    ASSERT_TRUE(ctx.driver().tapSegment(*screen->segments(), 1)) << ctx.driver().lastError();
    EXPECT_EQ(screen->table()->numberOfRows(0), 3);
    checkAndSnap("RKExImport-all");

    ASSERT_TRUE(ctx.driver().tap(*ctx.driver().find<ui::Button>("btnOK")));
    // Runs the delayed save first; the driver then settles the screen before the top controller is
    // read.
    settle();
    ctx.driver().settle();
    EXPECT_EQ(ctx.callsNamed("rkSaveImportedELDays").size(), 1u);
    EXPECT_NE(ctx.navController()->topViewController(), screen.get());
    EXPECT_EQ(map(ctx.prefsTexts().rkExMap), (std::map<std::string, std::string>{{odd, "33"}}));
}

TEST_P(ImportPreviewScreen, UnderArmourCancelAfterAPickKeepsTheMapAndSavesNothing) {
    // Type 100 is already mapped to 41, yet Run is still listed, since the moves come with 417.
    // Saving the pick below would turn the entry into 1.
    ctx.prefsTexts().uaExMap = KVUsrExMaps::encodeUsrExMaps({{"100", "41"}});
    std::vector<std::shared_ptr<WMove>> runs;
    for (int i = 0; i < 5; ++i) runs.push_back(move(417, "Run", kPvRunType));
    runs.push_back(move(418, "Weight training", kPvWeightType));
    push(std::make_shared<UAExImportController>(ctx.context(), days(runs), period));
    ASSERT_EQ(screen->table()->numberOfRows(0), 2);
    checkAndSnap("UAExImport-new");
    ASSERT_TRUE(ctx.driver().tap(*replaceButton(0))) << ctx.driver().lastError();
    screen->addExIdn(kPvBench);

    ASSERT_TRUE(ctx.driver().tap(*ctx.driver().find<ui::Button>("btnNavBack")));
    ctx.driver().settle();
    // Moves the loop past the save delay, so a save still pending after leaving would show up in
    // the checks.
    settle();
    EXPECT_NE(ctx.navController()->topViewController(), screen.get());
    EXPECT_EQ(map(ctx.prefsTexts().uaExMap), (std::map<std::string, std::string>{{"100", "41"}}));
    EXPECT_TRUE(ctx.callsNamed("uaSaveImportedELDays").empty());
}

// Bool() runs each screen test twice, with false for the phone and true for the tablet; the
// function turns the value into the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Devices, ImportPreviewScreen, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

}  // namespace
}  // namespace kvtest
