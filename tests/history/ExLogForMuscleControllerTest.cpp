/*
 * Runs the list of exercises logged for a muscle, or for cardio, as a real screen on three device
 * sizes. The fixture logs four sessions in June 2025, open() shows the controller for a muscle id
 * and that month, and the tests read its model, its cells and the calls the context recorded. The
 * expected counts follow from the sessions in the constructor, so a change there has to be carried
 * into the tests. A picture of each list is written for every device.
 */
#include "Classes/history/ExLogForMuscleController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/ExMs.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/support/screens/LogInvariants.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::WkLogTestLog;

// A device the tests run on. Its name ends up in the test's name, where gtest takes only letters,
// digits and underscores, and in the snapshot's file name.
struct MsDevice {
    const char* name;
    ui::DeviceProfile (*profile)();
};

// June 2025 of a user file: a weights exercise logged twice in one session and once more in a
// second session of another day's two; a built-in and a custom cardio exercise.
class ExLogForMuscleControllerTest : public ::testing::TestWithParam<MsDevice> {
  protected:
    // The comma expression runs setUpDevice before ctx is constructed, so the context comes up
    // with the device's profile set and the layouts registered. The custom exercise is saved ahead
    // of the sessions because the last one loads it by its idn.
    ExLogForMuscleControllerTest()
        : ctx((setUpDevice(GetParam()), KV_BUNDLE_DIR)), log(ctx.model()) {
        ctx.clock().set(WkLogTestLog::midnight(2025, 6, 30) + 12 * 3600);
        from = WkLogTestLog::midnight(2025, 6, 1);
        to = WkLogTestLog::midnight(2025, 7, 1);
        custom.name = "My rower";
        custom.exType = 4;
        EXPECT_TRUE(ctx.model().exercises().exSave(custom));
        // The four weights moves fall into three sessions; the built-in cardio exercise appears in
        // two and the custom one in one.
        session(WkLogTestLog::midnight(2025, 6, 3), 1, {log.weights(), log.weights()});
        session(WkLogTestLog::midnight(2025, 6, 4), 1, {log.weights(), log.cardio()});
        session(WkLogTestLog::midnight(2025, 6, 4), 2, {log.weights()});
        session(WkLogTestLog::midnight(2025, 6, 5), 1,
                {log.cardio(), ctx.model().exercises().exByIdn(custom.idn, true)});
    }
    ~ExLogForMuscleControllerTest() override {
        // Lets go of the controller here and then in the window, while the context it was given is
        // still alive.
        screen.reset();
        ctx.window().setRootViewController(nullptr);
    }
    static void setUpDevice(const MsDevice& device) {
        ui::Device::setProfile(device.profile());
        KVLayoutTypes::registerAll();
    }
    void session(double midnight, int number, const std::vector<std::shared_ptr<Exercise>>& exs) {
        ELDay day;
        day.setDateTimeForDate(midnight, number);
        day.moves.emplace();
        int num = 0;
        for (const auto& ex : exs) {
            ASSERT_TRUE(ex);
            // Moves are numbered from 1 in the order given, so an exercise passed twice becomes
            // two separate moves of one session.
            auto move = std::make_shared<WMove>(day.date, ++num, ex);
            move->sets.emplace();
            auto set = std::make_shared<WSet>();
            set->weight = 40;
            set->reps = 10;
            set->tm = 600;
            move->sets->push_back(set);
            // Comes after the set is added, as the logged values are gathered from the sets;
            // sumSets below likewise needs the finished moves and has to run before the day is
            // stored.
            move->collectActLogVals();
            move->ttltm = 600;
            day.moves->push_back(move);
        }
        kvtest::LogInvariants::sumSets(day);
        ASSERT_TRUE(ctx.model().log().exlogELDayReplace(day));
    }
    // The weights exercise's first primary muscle.
    int primaryMuscle() {
        auto ex = ctx.model().exercises().exByIdn(log.weights()->idn, true);
        // Fills in the muscles of the exercise behind the shared pointer, which the loop then
        // reads. Level 0 marks a primary muscle; the result is 0 when none is found, and the test
        // stops on that.
        ctx.model().exercises().exsLoadMss(std::vector<std::shared_ptr<Exercise>>{ex});
        for (const auto& link : ex->muscles)
            if (link->lvl == 0 && link->ms) return link->ms->idn;
        return 0;
    }
    void open(int msIdn) {
        // An id that belongs to no muscle, such as -1, makes the screen list the cardio exercises.
        screen = std::make_shared<ExLogForMuscleController>(ctx.context(), from, to, msIdn, true);
        ctx.show(screen);
    }
    ui::TableViewCell* cell(int section, int row) {
        return ctx.driver().cellAt(*screen->table(), {section, row});
    }
    ui::Label* label(ui::TableViewCell* c, int tag) {
        return dynamic_cast<ui::Label*>(c->contentView().viewWithTag(tag));
    }
    std::string headerText(int section) {
        // The title is the strip's first subview. A missing or empty header gives an empty text,
        // which then fails the caller's comparison.
        auto* header = screen->table()->headerView(section);
        if (!header || header->subviews().empty()) return {};
        auto* l = dynamic_cast<ui::Label*>(header->subviews()[0].get());
        return l ? l->text() : std::string();
    }
    void snapshot(const std::string& state) {
        // Device and state are both part of the file name, so the runs on different devices do not
        // overwrite one another's pictures.
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            ctx.window(),
            (out / ("ExLogForMuscle-" + std::string(GetParam().name) + "-" + state + ".png"))
                .string()));
    }

    kvtest::TestScreenContext ctx;
    WkLogTestLog log;
    Exercise custom;
    double from = 0, to = 0;
    std::shared_ptr<ExLogForMuscleController> screen;
};

}  // namespace

TEST_P(ExLogForMuscleControllerTest, CardioRowListsTheCardioExercisesInTheirColours) {
    open(-1);
    EXPECT_EQ(ctx.callsNamed("navigationItem").at(0).args.at(0), fnd::localized("exCardioExs"));
    ASSERT_EQ(screen->model().sectionCount(), 1);
    ASSERT_EQ(screen->model().rows(0).size(), 2u);
    EXPECT_EQ(headerText(0), fnd::localized("exCar"));
    const auto& theme = ctx.theme();
    for (int row = 0; row < 2; ++row) {
        auto* c = cell(0, row);
        ASSERT_NE(c, nullptr);
        auto* name = label(c, KVCellFactory::TagExName);
        // The rows are told apart by name, so their order does not matter. The built-in exercise
        // counts 2 for its sessions on 4 and 5 June, the custom one 1.
        const bool isCustom = name->text() == "My rower";
        EXPECT_EQ(name->textColor(), isCustom ? theme.clrCarCust : theme.clrCarSys);
        EXPECT_EQ(label(c, 20)->text(), isCustom ? "1" : "2");
    }
    snapshot("cardio");

    // A row opens the exercise's history table; the info button its details over the list.
    ASSERT_TRUE(ctx.driver().selectRow(*screen->table(), {0, 0})) << ctx.driver().lastError();
    EXPECT_EQ(ctx.callsNamed("exLoadIdn").back().args.at(1), "0");
    EXPECT_EQ(ctx.callsNamed("showExLogDates").back().args.at(0), "0");
    auto* info = dynamic_cast<ui::Button*>(
        cell(0, 1)->contentView().viewWithTag(KVCellFactory::TagExButton));
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(ctx.driver().tap(*info)) << ctx.driver().lastError();
    EXPECT_TRUE(ctx.called("showExDetailsPopedUpOver"));
}

TEST_P(ExLogForMuscleControllerTest, AMuscleSplitsItsExercisesByIsolationAndCountsSessions) {
    const int ms = primaryMuscle();
    ASSERT_NE(ms, 0);
    open(ms);
    const auto& model = screen->model();
    ASSERT_NE(model.muscle(), nullptr);
    EXPECT_EQ(ctx.callsNamed("navigationItem").at(0).args.at(0),
              formatText(fnd::localized("exMsExs"), {model.muscle()->nicOrName()}));
    ASSERT_EQ(model.sectionCount(), 2);
    // Twice in one session counts one, two sessions of a day two: three in all.
    const int section = model.rows(0).empty() ? 1 : 0;
    // Both sections exist even when one is empty. Section 1 takes the exercises whose isoType is
    // 0, so the test looks up where this one landed instead of relying on the bundled exercise
    // data.
    ASSERT_EQ(model.rows(section).size(), 1u);
    // The row's tag carries the number of sessions: 1 on 3 June plus 2 on 4 June.
    EXPECT_EQ(model.rows(section)[0]->tag, 3);
    EXPECT_EQ(model.rows(section)[0]->isoType == 0, section == 1);
    EXPECT_EQ(headerText(section), WsTexts::getKVExIsoTypeName(section == 0 ? 1 : 0, true));
    // The section's title and the count column's title share the strip side by side.
    auto* strip = screen->table()->headerView(section);
    ASSERT_EQ(strip->subviews().size(), 2u);
    EXPECT_LE(strip->subviews()[0]->frame().maxX(), strip->subviews()[1]->frame().x);
    EXPECT_LE(strip->subviews()[1]->frame().maxX(), strip->frame().width);
    snapshot("muscle");

    // An id of no muscle lists the cardio exercises.
    ExLogForMuscleModel unknown(ctx.context(), from, to, 999999, true);
    EXPECT_EQ(unknown.muscle(), nullptr);
    EXPECT_EQ(unknown.title(), fnd::localized("exCardioExs"));
}

// Runs each test once per profile; the lambda supplies the suffix of the test name, such as
// phone320.
INSTANTIATE_TEST_SUITE_P(Devices, ExLogForMuscleControllerTest,
                         ::testing::Values(MsDevice{"phone320", &ui::DeviceProfile::phone320x480},
                                           MsDevice{"phone", &ui::DeviceProfile::phone375x667},
                                           MsDevice{"tablet", &ui::DeviceProfile::tablet768x1024}),
                         [](const auto& info) { return std::string(info.param.name); });
