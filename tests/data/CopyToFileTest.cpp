/*
 * Checks copying routines and exercises from the open user file into a second one. SetUp makes
 * that target from the bundle's template, saves a custom exercise in the source and puts it into
 * both days of a saved routine; the tests then call copyWk or copyEx and look at the target's
 * tables through inTarget. Both calls return the id the record has in the target, or 0 when
 * nothing was copied, and the source file has to stay the current one. Targets that cannot be
 * reached or that refuse a row are covered too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/entities/ExMvi.h"
#include "Classes/entities/ExPic.h"

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ExerciseHdr.h"
#include "tests/data/RoutineFixture.h"

namespace fs = std::filesystem;

namespace {

class CopyToFile : public RoutineFixture {
  protected:
    void SetUp() override {
        // Same folder as the source file, told apart by the number 1: copy_file below throws if
        // the destination exists, so the two must give different pathDb values.
        target = std::make_shared<KVFileInfo>(1, (dir / "docs").string());
        ASSERT_TRUE(target->checkOrMakePaths());
        fs::copy_file(fs::path(KV_BUNDLE_DIR) / "kv.db3", target->pathDb());

        auto ex = std::make_shared<Exercise>();
        ex->name = "Sled push";
        ex->exType = 2;
        ex->resetLogType();
        ex->decodeConf(std::nullopt);
        ASSERT_TRUE(kv->exercises().exSave(*ex));
        custom = ex->idn;
        customUid = ex->uid;

        // Day one has two moves of 1 and 2 sets, day two a single move of 1 set: 4 set rows in
        // all. The custom exercise takes the first move of both days, so it is used twice but must
        // be copied once.
        routine = makeRoutine(-1, {{1, 2}, {1}});
        (*(routine->days)[0]->moves)[0]->ex = ex;
        (*(routine->days)[1]->moves)[0]->ex = ex;
        ASSERT_TRUE(kv->routines().wkSave(*routine));
    }

    // A query on the target file through a model of its own.
    int inTarget(const std::string& sql) {
        KVModel other(0, target, "", "");
        EXPECT_TRUE(other.switchToDb(target->pathDb()));
        // -99 comes back when the query yields no value, which keeps a failed query apart from a
        // count of 0.
        return other.sqlInt(sql, -99);
    }

    void expectSourceCurrent() {
        EXPECT_EQ(kv->fileInfo(), file);
        EXPECT_EQ(count("workout", "id=-1"), 1);
    }

    std::shared_ptr<KVFileInfo> target;
    std::shared_ptr<Workout> routine;
    int custom = 0;
    int customUid = 0;
};

TEST_F(CopyToFile, RoutineArrivesWithItsCustomExerciseCopiedOnce) {
    int copied = kv->copyWk(routine, target);
    EXPECT_EQ(copied, -1);
    expectSourceCurrent();
    EXPECT_EQ(inTarget("SELECT COUNT(*) FROM exercise WHERE uid=" + std::to_string(customUid)), 1);
    int dstEx = inTarget("SELECT id FROM exercise WHERE uid=" + std::to_string(customUid));
    EXPECT_LT(dstEx, 0);
    EXPECT_EQ(inTarget("SELECT COUNT(*) FROM wmove WHERE wk=-1 AND ex=" + std::to_string(dstEx)),
              2);
    EXPECT_EQ(inTarget("SELECT COUNT(*) FROM wset WHERE wk=-1"), 4);
    EXPECT_EQ(inTarget("SELECT uid FROM workout WHERE id=-1"), routine->uid);
    // The caller's record is left as it was.
    EXPECT_EQ((*(routine->days)[0]->moves)[0]->ex->getIdn(), custom);

    // Copying again replaces the routine and reuses the exercise.
    (routine->days)[1]->title = "Changed";
    EXPECT_EQ(kv->copyWk(routine, target), -1);
    expectSourceCurrent();
    EXPECT_EQ(inTarget("SELECT COUNT(*) FROM exercise WHERE id<0"), 1);
    EXPECT_EQ(inTarget("SELECT COUNT(*) FROM workout WHERE id<0"), 1);
    EXPECT_EQ(inTarget("SELECT COUNT(*) FROM wday WHERE wk=-1 AND descr='Changed'"), 1);
}

TEST_F(CopyToFile, ExerciseArrivesWithPicturesAndVideosAndIsUpdatedOnTheSecondCopy) {
    std::vector<std::shared_ptr<ExPic>> pics;
    for (int n : {2, 3}) {
        auto pic = std::make_shared<ExPic>();
        pic->pic = n;
        pic->md5 = "d" + std::to_string(n);
        pics.push_back(pic);
    }
    ASSERT_TRUE(kv->exercises().exSavePics(custom, pics));
    auto mvi = std::make_shared<ExMvi>();
    mvi->mvi = 1;
    mvi->clipId = "clip";
    ASSERT_TRUE(kv->exercises().exSaveMvis(custom, {mvi}));
    const fs::path from(file->pathPics());
    const fs::path to(target->pathPics());
    // Small pictures go to slots 1 to 3 although the saved list names 2 and 3. The checks below
    // expect small slot 1 to be copied all the same, while the large picture of slot 1 stays
    // behind.
    for (int n : {1, 2, 3}) {
        std::ofstream(from /
                      ExerciseStore::picFileName(ExerciseStore::PicFile::SmallJpg, custom, n))
            << n;
    }
    std::ofstream(from / ExerciseStore::picFileName(ExerciseStore::PicFile::Jpg, custom, 2))
        << "big";
    std::ofstream(from / ExerciseStore::picFileName(ExerciseStore::PicFile::Jpg, custom, 1))
        << "not listed";

    auto ex = kv->exercises().exByIdn(custom, true);
    ASSERT_TRUE(ex);
    int dstIdn = kv->copyEx(*ex, target, {});
    EXPECT_LT(dstIdn, 0);
    EXPECT_EQ(ex->idn, custom);
    EXPECT_EQ(kv->fileInfo(), file);
    using Kind = ExerciseStore::PicFile;
    for (auto [kind, n] : {std::pair{Kind::SmallJpg, 1}, std::pair{Kind::SmallJpg, 2},
                           std::pair{Kind::SmallJpg, 3}, std::pair{Kind::Jpg, 2}}) {
        EXPECT_TRUE(fs::exists(to / ExerciseStore::picFileName(kind, dstIdn, n))) << n;
    }
    EXPECT_FALSE(fs::exists(to / ExerciseStore::picFileName(Kind::Jpg, dstIdn, 1)));
    std::string dst = std::to_string(dstIdn);
    EXPECT_EQ(inTarget("SELECT COUNT(*) FROM expic WHERE ex=" + dst), 2);
    EXPECT_EQ(inTarget("SELECT COUNT(*) FROM exmvi WHERE ex=" + dst), 1);

    // The target's headers name the copy by its uid: the second copy updates that row.
    auto hdr = std::make_shared<ExerciseHdr>(dstIdn, customUid, "", 2, 0, 0, 1);
    ex->name = "Heavy sled push";
    EXPECT_EQ(kv->copyEx(*ex, target, {hdr}), dstIdn);
    EXPECT_EQ(inTarget("SELECT COUNT(*) FROM exercise WHERE id<0"), 1);
    EXPECT_EQ(inTarget("SELECT COUNT(*) FROM exercise WHERE name='Heavy sled push'"), 1);
    EXPECT_EQ(kv->fileInfo(), file);
}

TEST_F(CopyToFile, AnUnreachableTargetCopiesNothing) {
    // A plain file in place of a parent folder makes it impossible to create the target's folders.
    std::ofstream(dir / "plain") << "a file where the target's folder would be";
    auto unreachable = std::make_shared<KVFileInfo>(2, (dir / "plain" / "docs").string());
    auto ex = kv->exercises().exByIdn(custom, false);
    ASSERT_TRUE(ex);
    EXPECT_EQ(kv->copyEx(*ex, unreachable, {}), 0);
    EXPECT_EQ(ex->idn, custom);
    EXPECT_EQ(kv->copyWk(routine, unreachable), 0);
    expectSourceCurrent();
}

TEST_F(CopyToFile, AFailedSaveKeepsTheTargetsRoutine) {
    ASSERT_EQ(kv->copyWk(routine, target), -1);
    {
        // The trigger is stored in the target's schema, so it also fires for the connection copyWk
        // uses. The first copy had to come before it, since it refuses set rows.
        KVModel other(0, target, "", "");
        ASSERT_TRUE(other.switchToDb(target->pathDb()));
        ASSERT_TRUE(other.sqlExecStatement(
            "CREATE TRIGGER full BEFORE INSERT ON wset BEGIN SELECT RAISE(ABORT, 'full'); END"));
    }
    EXPECT_EQ(kv->copyWk(routine, target), 0);
    expectSourceCurrent();
    // The 2 days are those of the first copy: replacing a routine must be undone as a whole when a
    // set row fails, or the old days would be lost.
    EXPECT_EQ(inTarget("SELECT COUNT(*) FROM wday WHERE wk=-1"), 2);
    EXPECT_EQ(inTarget("SELECT COUNT(*) FROM workout WHERE id=-1"), 1);
}

TEST_F(CopyToFile, WithoutRoutineTheFirstOneIsCopiedAndAnEmptyFileCopiesNothing) {
    EXPECT_EQ(kv->copyWk(nullptr, target), -1);
    EXPECT_EQ(inTarget("SELECT COUNT(*) FROM workout WHERE uid=" +
                       std::to_string(kv->sqlInt("SELECT uid FROM workout", 0))),
              1);
    // With the routines gone there is no first one to fall back on, so the result is 0.
    exec("DELETE FROM workout");
    EXPECT_EQ(kv->copyWk(nullptr, target), 0);
    EXPECT_EQ(kv->fileInfo(), file);
}

}  // namespace
