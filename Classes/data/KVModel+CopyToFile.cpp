/*
 * Copies a custom exercise or a whole routine from the open user file into another one. The model
 * works on one open file at a time, so the code reads from the source, switches to the target to
 * look up or write, then switches back. Custom exercises are matched between files by uid, because
 * their ids are local to a file. The routine copy first settles the target id of each custom
 * exercise, copying those without a match, and only then writes the routine.
 */
#include <map>
#include <string>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ExMvi.h"
#include "Classes/entities/ExPic.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"

// Returns the exercise's id in the target, or 0 when it was not saved. The caller's ex carries the
// data across: its idn becomes the target's id, or 0 for a new row, and is put back at the end.
// dstExHeaders must come from dst, or the save would go to an unrelated row.
int KVModel::copyEx(Exercise& ex, const std::shared_ptr<const KVFileInfo>& dst,
                    const ExerciseHdrList& dstExHeaders) {
    std::shared_ptr<const KVFileInfo> source = fileInfo();
    if (!source || !dst) return 0;
    // Read before the switch, since afterwards exercises() works on the target file.
    auto pics = exercises().exListPics(ex.idn);
    auto mvis = exercises().exListMvis(ex.idn);
    int sourceIdn = ex.idn;
    ex.idn = 0;
    for (const auto& hdr : dstExHeaders) {
        if (hdr->uid == ex.uid) ex.idn = hdr->idn;
    }
    int dstIdn = 0;
    if (switchToFile(dst)) {
        if (exercises().exSave(ex)) {
            dstIdn = ex.idn;
            exercises().exDeletePicFiles(dstIdn);
            exercises().exSavePics(dstIdn, pics);
            std::vector<int> picNums;
            for (const auto& pic : pics) picNums.push_back(pic->pic);
            // Number 1 goes in once more for its small JPEG alone. With pictures 2 and 3 the list
            // is 2, 3, 1; at i == 2, which equals pics.size(), the inner loop skips the other
            // three kinds.
            if (!pics.empty()) picNums.push_back(1);
            for (size_t i = 0; i < picNums.size(); ++i) {
                bool mainSmall = i == pics.size();
                for (ExerciseStore::PicFile kind :
                     {ExerciseStore::PicFile::Jpg, ExerciseStore::PicFile::Gif,
                      ExerciseStore::PicFile::SmallJpg, ExerciseStore::PicFile::SmallPng}) {
                    if (mainSmall && kind != ExerciseStore::PicFile::SmallJpg) continue;
                    exercises().copyCustPic(picNums[i], kind, sourceIdn, source->pathPics(), dstIdn,
                                            dst->pathPics());
                }
            }
            exercises().exSaveMvis(dstIdn, mvis);
        }
    }
    ex.idn = sourceIdn;
    switchToFile(source);
    return dstIdn;
}

// A null wk stands for the first routine the source query returns. The answer is the routine's id
// in the target, or 0 on failure.
int KVModel::copyWk(const std::shared_ptr<Workout>& wk,
                    const std::shared_ptr<const KVFileInfo>& dst, bool* lacksExercise) {
    if (lacksExercise) *lacksExercise = false;
    std::shared_ptr<const KVFileInfo> source = fileInfo();
    if (!source || !dst) return 0;
    std::shared_ptr<Workout> copy;
    if (wk) {
        copy = wk->copy();
    } else {
        int firstIdn = sqlInt("SELECT id FROM workout", 0);
        std::shared_ptr<Workout> first = firstIdn == 0 ? nullptr : routines().wkByIdn(firstIdn);
        if (!first) return 0;
        copy = first;
    }

    std::vector<WMove*> customMoves;
    std::vector<int32_t> uids;
    for (const auto& day : copy->days) {
        if (!day->moves) continue;
        for (const auto& move : *day->moves) {
            // Negative ids belong to custom exercises and must be translated for the target. Moves
            // with other ids keep them unchanged.
            if (!move->ex || move->ex->getIdn() >= 0) continue;
            customMoves.push_back(move.get());
        }
    }
    // Uids of the custom exercises, read where the source knows them.
    std::map<int, int32_t> uidOfEx;
    for (WMove* move : customMoves) {
        int idn = move->ex->getIdn();
        if (uidOfEx.count(idn)) continue;
        uidOfEx[idn] = userDb_.queryInt("SELECT uid FROM exercise WHERE id=?", 0, idn);
        uids.push_back(uidOfEx[idn]);
    }

    if (!switchToFile(dst)) {
        switchToFile(source);
        return 0;
    }
    std::shared_ptr<Workout> same = routines().wkHdrByUid(copy->uid);
    int dstWkIdn = same ? same->idn : 0;
    ExerciseHdrList dstExs = uids.empty() ? ExerciseHdrList() : exercises().exHdrListByUids(uids);
    if (!switchToFile(source)) return 0;

    // Each custom exercise is copied once, however many moves use it.
    std::map<int, int> dstIdnOfEx;
    for (WMove* move : customMoves) {
        int sourceIdn = move->ex->getIdn();
        auto known = dstIdnOfEx.find(sourceIdn);
        int dstIdn = known == dstIdnOfEx.end() ? 0 : known->second;
        // A uid of 0 identifies nothing, so such an exercise is not matched by header here.
        if (dstIdn == 0 && uidOfEx[sourceIdn] != 0) {
            for (const auto& hdr : dstExs) {
                if (hdr->uid == uidOfEx[sourceIdn]) dstIdn = hdr->idn;
            }
        }
        if (dstIdn == 0) {
            std::shared_ptr<Exercise> ex = exercises().exByIdn(sourceIdn, false);
            if (!ex && lacksExercise) *lacksExercise = true;
            if (ex) dstIdn = copyEx(*ex, dst, dstExs);
            // Without its exercise the routine is not copied, and the target keeps its own.
            if (dstIdn == 0) return 0;
        }
        dstIdnOfEx[sourceIdn] = dstIdn;
        auto target = std::make_shared<Exercise>();
        target->idn = dstIdn;
        target->uid = uidOfEx[sourceIdn];
        move->ex = target;
    }

    if (!switchToFile(dst)) {
        switchToFile(source);
        return 0;
    }
    // The inner block ends the transaction while the target is still open, before the switch back.
    // It covers the routine's rows only: exercises copied above stay in the target even if this
    // part fails.
    int answer = 0;
    {
        // The target keeps its own routine unless the copy is saved whole.
        SqlTransaction transaction(db());
        bool saved = true;
        if (same) {
            // The source's header cache must not lose a routine of the same id.
            saved = routines().wkDeleteRows(*same);
            // The replaced routine's id is used again, so references to it in the target stay
            // valid.
            copy->idn = dstWkIdn;
        } else {
            copy->idn = routines().wkNewCustIdn();
        }
        if (saved && routines().wkSave(*copy, false) && transaction.commit()) answer = copy->idn;
    }
    switchToFile(source);
    return answer;
}
