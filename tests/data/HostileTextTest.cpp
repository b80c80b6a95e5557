/*
 * Sends difficult strings through the text fields of exercises, routines, logged sessions,
 * measurement pictures and notes, and compares what the stores return. Helpers build an exercise
 * or a routine with the same text in several fields, and one checker reads a routine back through
 * whichever model it is given. That way the same comparison serves a direct save and a copy into
 * another database. Each test ends with an integrity check of the file that took the writes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/MsrPic.h"
#include "Classes/entities/NotePic.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Clock.h"
#include "tests/data/RoutineFixture.h"
#include "tests/support/HostileTexts.h"
#include "tests/support/StoredRows.h"

namespace {

// Each main write stores a hostile text and reads it back byte for byte, and the file stays
// whole.
class HostileText : public RoutineFixture {
  protected:
    std::shared_ptr<Exercise> customExercise(const std::string& text) {
        auto ex = std::make_shared<Exercise>();
        ex->name = text;
        ex->descr = text;
        ex->exType = 2;
        ex->resetLogType();
        ex->decodeConf(std::nullopt);
        EXPECT_TRUE(kv->exercises().exSave(*ex));
        return ex;
    }

    // The text goes in at each level, from the routine through its day and move down to the set,
    // so a loss in one table cannot hide behind the others.
    std::shared_ptr<Workout> routine(const std::string& text, int idn) {
        auto wk = makeRoutine(idn, {{2}});
        wk->name = text;
        CDay& day = *wk->days.front();
        day.title = text;
        day.descr = text;
        WMove& move = *day.moves->front();
        move.descr = text;
        move.sets->front()->note = text;
        return wk;
    }

    // A failed ASSERT leaves only this helper, not the calling test, which goes on with its next
    // statement.
    void expectRoutine(KVModel& model, int idn, const std::string& text) {
        std::shared_ptr<Workout> wk = model.routines().wkByIdn(idn);
        ASSERT_TRUE(wk);
        EXPECT_EQ(wk->name, text);
        ASSERT_EQ(wk->days.size(), 1u);
        const CDay& day = *wk->days.front();
        EXPECT_EQ(day.title, text);
        EXPECT_EQ(day.descr, text);
        ASSERT_TRUE(day.moves && !day.moves->empty());
        EXPECT_EQ(day.moves->front()->descr, text);
        EXPECT_EQ(day.moves->front()->sets->front()->note, text);
    }

    static void expectWhole(const std::string& path) {
        EXPECT_EQ(kvtest::storedText(path, "PRAGMA integrity_check"), "ok");
    }
};

TEST_F(HostileText, MainWritesStoreTheTextByteForByte) {
    const fnd::AbsTime today = fnd::Calendar::current().startOfDay(fnd::clock().now());
    int n = 0;
    for (const std::string& text : kvtest::hostileTexts()) {
        SCOPED_TRACE(text.substr(0, 40));
        ++n;
        std::shared_ptr<Exercise> ex = customExercise(text);
        std::shared_ptr<Exercise> readEx = kv->exercises().exByIdn(ex->idn, true);
        ASSERT_TRUE(readEx);
        EXPECT_EQ(readEx->name, text);
        EXPECT_EQ(readEx->descr, text);

        // Each text gets a routine id of its own, -1, -2 and so on, so the routines of earlier
        // rounds stay in the file while later texts are written.
        ASSERT_TRUE(kv->routines().wkSave(*routine(text, -n)));
        expectRoutine(*kv, -n, text);

        ELDay session;
        // The date moves back by 86400 seconds per text, so no session replaces an earlier one.
        // The picture takes the same date, and its query below spans one second from there, which
        // is why it must find exactly one.
        session.date = ELDay::dateTimeForDate(today - n * 86400.0, 1);
        session.title = text;
        session.subtitle = text;
        session.descr = text;
        session.moves.emplace();
        auto move = std::make_shared<WMove>(session.date, 1, ex);
        move->descr = text;
        move->sets.emplace();
        move->sets->push_back(std::make_shared<WSet>());
        move->sets->front()->note = text;
        session.moves->push_back(move);
        ASSERT_TRUE(kv->log().exlogELDayReplace(session));
        std::shared_ptr<ELDay> logged = kv->log().exlogELDay(session.date, nullptr);
        // The pointer, the list and its size are tested together because front() is used on the
        // list right after.
        ASSERT_TRUE(logged && logged->moves && logged->moves->size() == 1u);
        EXPECT_EQ(logged->title, text);
        EXPECT_EQ(logged->subtitle, text);
        EXPECT_EQ(logged->descr, text);
        EXPECT_EQ(logged->moves->front()->descr, text);
        EXPECT_EQ(logged->moves->front()->sets->front()->note, text);

        MsrPic pic;
        pic.idn = kv->measurements().msrPicNextId();
        pic.msrIdn = 1;
        pic.dt = session.date;
        pic.note = text;
        pic.md5 = text;
        kv->measurements().msrPicInsert(pic);
        auto pics = kv->measurements().msrPicsFromDate(1, session.date, session.date + 1);
        ASSERT_EQ(pics.size(), 1u);
        EXPECT_EQ(pics.front()->note, text);
        EXPECT_EQ(pics.front()->md5, text);

        NotePic note;
        note.text = text;
        ASSERT_TRUE(kv->noteSave(note));
        EXPECT_EQ(kv->noteForId(note.idn), text);
    }
    expectWhole(file->pathDb());
}

// A received routine file is the current file while its routine is copied into a user file.
TEST_F(HostileText, ReceivedRoutineArrivesByteForByte) {
    auto target = std::make_shared<KVFileInfo>(1, (dir / "docs").string());
    // The folder must exist before the copy, because copy_file does not create missing parent
    // folders.
    ASSERT_TRUE(target->checkOrMakePaths());
    std::filesystem::copy_file(std::filesystem::path(KV_BUNDLE_DIR) / "kv.db3", target->pathDb());
    // This second model is opened on the very file that copyWk writes to, so what it reads is what
    // reached the target.
    KVModel received(0, target, "", "");
    ASSERT_TRUE(received.switchToDb(target->pathDb()));
    for (const std::string& text : kvtest::hostileTexts()) {
        SCOPED_TRACE(text.substr(0, 40));
        // The source routine has the id -1 in each round, so the one from the round before is
        // deleted first.
        ASSERT_TRUE(kv->routines().wkDelete(-1, false));
        std::shared_ptr<Workout> wk = routine(text, -1);
        // The move is given a custom exercise with the same text as its name, so the copy has to
        // carry an exercise along with the routine.
        wk->days.front()->moves->front()->ex = customExercise(text);
        ASSERT_TRUE(kv->routines().wkSave(*wk));
        // The target is not cleared between rounds, yet the copy must come out as -1 again and
        // hold the new text.
        ASSERT_EQ(kv->copyWk(nullptr, target), -1);
        expectRoutine(received, -1, text);
        std::shared_ptr<Workout> copied = received.routines().wkByIdn(-1);
        ASSERT_TRUE(copied);
        EXPECT_EQ(copied->days.front()->moves->front()->ex->getName(), text);
    }
    expectWhole(target->pathDb());
}

}  // namespace
