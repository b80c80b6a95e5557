#include "Classes/exlog/ExLogNoteEditing.h"

#include <gtest/gtest.h>

#include <memory>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "tests/support/StoredRows.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// A log open today on the first move of a one-day routine of the user's, whose planned move
// carries the reminder "Old".
class ExLogNoteEditingTest : public ::testing::Test {
  protected:
    ExLogNoteEditingTest() : ctx(KV_BUNDLE_DIR) {
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
        for (int idn = 1; idn < 400 && !weights; ++idn)
            if (auto ex = ctx.model().exercises().exByIdn(idn, true); ex && ex->getExType() == 2)
                weights = ex;
    }
    ~ExLogNoteEditingTest() override { screen.reset(); }

    void openRoutineLog() {
        ASSERT_TRUE(weights);
        wk = std::make_shared<Workout>();
        wk->idn = -7;
        wk->name = "Mine";
        auto day = std::make_shared<CDay>(wk.get());
        day->moves.emplace();
        auto planned = std::make_shared<WMove>(0, 1, weights);
        planned->descr = "Old";
        day->moves->push_back(planned);
        wk->days.push_back(day);
        ASSERT_TRUE(ctx.model().routines().wkSave(*wk));
        ctx.routinesState.workout = wk;
        ctx.exlibState.exerciseWkDayInd = 0;
        const double today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
        screen = std::make_shared<ExLogMoveController>(
            ctx.context(), today, 1, true, ExlogScreenOpeners::followedNow(ctx.context()), "");
        ctx.show(screen);
        ASSERT_TRUE(screen->session().inWorkout() && screen->session().wmove());
    }
    std::string stored(const std::string& sql) {
        return kvtest::storedText(ctx.model().fileInfo()->pathDb(), sql);
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> weights;
    std::shared_ptr<Workout> wk;
    std::shared_ptr<ExLogMoveController> screen;
};

TEST_F(ExLogNoteEditingTest, TheEditedTextBecomesTheReminderTheMovesNoteOrTheWorkoutsNote) {
    openRoutineLog();
    auto& s = screen->session();
    screen->performing().performWith(nullptr);
    ASSERT_NE(s.wmove()->num, 0);
    ExLogNoteEditing notes(ctx.context(), s);

    // The reminder is the routine's, written into the routine.
    EXPECT_EQ(notes.editorText(true).value_or("-"), "Old");
    notes.store("Keep the back straight", true);
    EXPECT_EQ(stored("SELECT rem FROM wmove WHERE wk = -7 AND num = 1"), "Keep the back straight");
    // The move's note goes to the log.
    notes.store("Felt easy", false);
    EXPECT_EQ(stored("SELECT descr FROM exlog WHERE movenum = 1"), "Felt easy");
    EXPECT_EQ(notes.editorText(false).value_or("-"), "Felt easy");

    // On the end page: the workout's note, and the routine day's reminder.
    screen->navBar().nextAction();
    ASSERT_TRUE(s.atEndPosition());
    notes.store("A good day", false);
    EXPECT_EQ(stored("SELECT rem FROM wklog"), "A good day");
    notes.store("Warm up first", true);
    EXPECT_EQ(stored("SELECT rem FROM wday WHERE wk = -7"), "Warm up first");
    EXPECT_EQ(notes.editorText(true).value_or("-"), "Warm up first");
}

// An edit of an exercise in the library's editor, opened over the log, can empty the routine's
// days; the routines read it again as a new routine, and the log goes on with that one.
TEST_F(ExLogNoteEditingTest, ALogOpenAcrossARereadOfItsRoutineFollowsTheRoutineReadAgain) {
    openRoutineLog();
    auto& s = screen->session();
    wk->days.clear();
    screen->moveDialogs().exEditorClosed();
    ASSERT_TRUE(ctx.routinesState.workout);
    ASSERT_NE(ctx.routinesState.workout, wk);
    ASSERT_EQ(ctx.routinesState.workout->days.size(), 1u);
    EXPECT_EQ(s.position().cdRoutine().get(), ctx.routinesState.workout->days[0].get());

    // The day's reminder typed on the end page is written into the routine read again.
    screen->navBar().nextAction();
    ASSERT_TRUE(s.atEndPosition());
    ExLogNoteEditing(ctx.context(), s).store("Warm up first", true);
    EXPECT_EQ(stored("SELECT rem FROM wday WHERE wk = -7"), "Warm up first");
}

}  // namespace
