/*
 * Keeps the custom pictures and the clips of exercises. Rows in expic and exmvi hold the lists,
 * while the picture files lie in one folder under names built by picFileName from exercise and
 * picture number. Saving a list replaces the exercise's rows inside a transaction and numbers them
 * afresh, and listing reads them back in that order. The row methods leave the files alone and the
 * file methods leave the rows alone, so a caller that wants both changed has to call both.
 */
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/SqlBulkInsert.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/ExMvi.h"
#include "Classes/entities/ExPic.h"
#include "Classes/entities/IdNameTag.h"
#include "Classes/entities/KVUtils.h"
#include "Platform/foundation/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// The error_code form does not throw on a file system error; a path that cannot be checked counts
// as missing.
bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Also refuses when the target cannot be checked: fs::exists then returns false but sets ec,
// whereas a file that is simply missing leaves ec clear.
bool copyNew(const std::string& from, const std::string& to) {
    std::error_code ec;
    // Only a missing file is made, and as every copy, its owner's alone.
    return !fs::exists(to, ec) && !ec && fnd::FileSystem::copyFile(from, to);
}

}  // namespace

// Picture 3 of exercise 12 is mex12_3.jpg or mex12_3.gif, and its small form mex12_3s.jpg or
// mex12_3s.png. Files already on disk are found by these names, so changing the pattern would
// orphan them.
std::string ExerciseStore::picFileName(PicFile kind, int exIdn, int pic) {
    std::string stem = "mex" + std::to_string(exIdn) + "_" + std::to_string(pic);
    switch (kind) {
        case PicFile::Jpg:
            return stem + ".jpg";
        case PicFile::Gif:
            return stem + ".gif";
        case PicFile::SmallJpg:
            return stem + "s.jpg";
        case PicFile::SmallPng:
            return stem + "s.png";
    }
    return stem;
}

// Without file info the path is empty, and a name joined to it stays a bare relative name.
std::filesystem::path ExerciseStore::picsFolder() const {
    return userDb_.fileInfo() ? fs::path(userDb_.fileInfo()->pathPics()) : fs::path();
}

std::string ExerciseStore::exCustPicJpg(int exIdn, int pic) const {
    return (picsFolder() / picFileName(PicFile::Jpg, exIdn, pic)).string();
}

std::string ExerciseStore::exCustPicGif(int exIdn, int pic) const {
    return (picsFolder() / picFileName(PicFile::Gif, exIdn, pic)).string();
}

// The JPG wins if it exists. Otherwise the GIF path is returned unchecked, so a result does not
// prove that there is a file.
std::string ExerciseStore::exCustPicFile(int exIdn, int pic) const {
    std::string jpg = exCustPicJpg(exIdn, pic);
    return exists(jpg) ? jpg : exCustPicGif(exIdn, pic);
}

// Prefers JPG and falls back to the PNG path, whether or not that file exists. fileInfo() has to
// be set before this is called.
std::string ExerciseStore::exCustPicFileSml(int exIdn, int pic) const {
    fs::path folder(userDb_.fileInfo()->pathPics());
    std::string jpg = (folder / picFileName(PicFile::SmallJpg, exIdn, pic)).string();
    return exists(jpg) ? jpg : (folder / picFileName(PicFile::SmallPng, exIdn, pic)).string();
}

// Lists one full-size path and both small ones. The full-size choice depends on what is on disk at
// the time of the call.
std::vector<std::string> ExerciseStore::picFilesOf(int exIdn, int pic) const {
    fs::path folder(userDb_.fileInfo()->pathPics());
    return {exCustPicFile(exIdn, pic),
            (folder / picFileName(PicFile::SmallJpg, exIdn, pic)).string(),
            (folder / picFileName(PicFile::SmallPng, exIdn, pic)).string()};
}

// A missing file is no error for fs::remove, and other failures are ignored too.
void ExerciseStore::exDeletePicFile(int exIdn, int pic) {
    std::error_code ec;
    for (const std::string& path : picFilesOf(exIdn, pic)) fs::remove(path, ec);
}

// Picture 1 is added when no row lists it, so that its files are covered as well: rows 2 and 3
// give 2, 3, 1.
std::vector<int> ExerciseStore::picNumbersWithMain(int exIdn) {
    std::vector<int> pics;
    for (const auto& pic : exListPics(exIdn)) pics.push_back(pic->pic);
    if (std::find(pics.begin(), pics.end(), 1) == pics.end()) pics.push_back(1);
    return pics;
}

// The numbers come from expic, so this has to run before deleteExPicRecs; afterwards only the
// files of picture 1 would be found.
void ExerciseStore::exDeletePicFiles(int exIdn) {
    for (int pic : picNumbersWithMain(exIdn)) exDeletePicFile(exIdn, pic);
}

std::vector<std::shared_ptr<ExPic>> ExerciseStore::exListPics(int exIdn) {
    std::vector<std::shared_ptr<ExPic>> pics;
    SqlStatement statement(db_.get(), "SELECT pic, md5 FROM expic WHERE ex=? ORDER BY ord");
    statement.bindInt(1, exIdn);
    while (statement.step()) {
        auto pic = std::make_shared<ExPic>();
        pic->pic = statement.columnInt(0);
        pic->md5 = statement.columnText(1);
        pics.push_back(std::move(pic));
    }
    return pics;
}

// Replaces the whole list, so pictures left out of pics lose their rows. Each early return leaves
// the transaction uncommitted.
bool ExerciseStore::exSavePics(int exIdn, const std::vector<std::shared_ptr<ExPic>>& pics) {
    SqlTransaction transaction(db_.get());
    if (!deleteExPicRecs(exIdn)) return false;
    SqlBulkInsert rows(db_, "INSERT INTO expic (ex, pic, ord, md5)", 4);
    std::int64_t ord = 0;
    for (const auto& pic : pics) {
        // The position in the list becomes ord, starting at 1, which exListPics sorts by.
        if (!rows.add({std::int64_t{exIdn}, std::int64_t{pic->pic}, ++ord, pic->md5})) return false;
    }
    // The bulk insert is finished before the commit, so that its failure can still stop the save.
    if (!rows.finish()) return false;
    return transaction.commit();
}

bool ExerciseStore::deleteExPicRecs(int exIdn) {
    return userDb_.exec("DELETE FROM expic WHERE ex=?", exIdn);
}

// Reuses IdNameTag as a carrier: the id is the exercise, the name is the md5 and the tag is the
// picture number. The rows come in no set order.
std::vector<std::shared_ptr<IdNameTag>> ExerciseStore::exListAllPics() {
    std::vector<std::shared_ptr<IdNameTag>> pics;
    SqlStatement statement(db_.get(), "SELECT ex, pic, md5 FROM expic");
    while (statement.step()) {
        auto pic = std::make_shared<IdNameTag>(statement.columnInt(0), statement.columnText(2));
        pic->tag = statement.columnInt(1);
        pics.push_back(std::move(pic));
    }
    return pics;
}

std::vector<std::shared_ptr<ExMvi>> ExerciseStore::exListMvis(int exIdn) {
    std::vector<std::shared_ptr<ExMvi>> mvis;
    SqlStatement statement(db_.get(), "SELECT mvi, kind, url FROM exmvi WHERE ex=? ORDER BY ord");
    statement.bindInt(1, exIdn);
    while (statement.step()) {
        auto mvi = std::make_shared<ExMvi>();
        mvi->mvi = statement.columnInt(0);
        mvi->kind = statement.columnInt(1);
        // The clip id is stored in the url column, and exSaveMvis writes it back there.
        mvi->clipId = statement.columnText(2);
        mvis.push_back(std::move(mvi));
    }
    return mvis;
}

// Works like exSavePics: old rows go, new ones are numbered from 1, and nothing is committed
// unless each step succeeds.
bool ExerciseStore::exSaveMvis(int exIdn, const std::vector<std::shared_ptr<ExMvi>>& mvis) {
    SqlTransaction transaction(db_.get());
    if (!deleteExMviRecs(exIdn)) return false;
    SqlBulkInsert rows(db_, "INSERT INTO exmvi (ex, mvi, ord, kind, url)", 5);
    std::int64_t ord = 0;
    for (const auto& mvi : mvis) {
        if (!rows.add({std::int64_t{exIdn}, std::int64_t{mvi->mvi}, ++ord, std::int64_t{mvi->kind},
                       mvi->clipId})) {
            return false;
        }
    }
    if (!rows.finish()) return false;
    return transaction.commit();
}

bool ExerciseStore::deleteExMviRecs(int exIdn) {
    return userDb_.exec("DELETE FROM exmvi WHERE ex=?", exIdn);
}

// Copies one picture form to another exercise under its new name and the same picture number. True
// means that a file was made; a missing source or an existing target gives false.
bool ExerciseStore::copyCustPic(int pic, PicFile kind, int fromExIdn, const std::string& fromDir,
                                int toExIdn, const std::string& toDir) {
    std::string from = (fs::path(fromDir) / picFileName(kind, fromExIdn, pic)).string();
    std::string to = (fs::path(toDir) / picFileName(kind, toExIdn, pic)).string();
    if (!exists(from) || exists(to)) return false;
    return copyNew(from, to);
}

// Unlike copyCustPic this replaces an existing small picture, and the target may have another
// picture number.
bool ExerciseStore::copySmallPicFile(int pic, bool custom, int fromExIdn, int toExIdn,
                                     int toPicNum) {
    fs::path folder(userDb_.fileInfo()->pathPics());
    auto replaceWith = [&](const std::string& from, PicFile kind) {
        std::string to = (folder / picFileName(kind, toExIdn, toPicNum)).string();
        std::error_code ec;
        // copyNew refuses an existing target, so the old file has to go first; if it cannot be
        // removed, nothing is copied.
        if (exists(to) && !fs::remove(to, ec)) return false;
        return copyNew(from, to);
    };
    // For a built-in exercise the source is a resource file such as ex12s.jpg, and pic plays no
    // part. The PNG fallback below applies to custom pictures only.
    std::string jpg =
        custom
            ? (folder / picFileName(PicFile::SmallJpg, fromExIdn, pic)).string()
            : (fs::path(userDb_.pathRes()) / ("ex" + std::to_string(fromExIdn) + "s.jpg")).string();
    if (exists(jpg)) return replaceWith(jpg, PicFile::SmallJpg);
    std::string png = (folder / picFileName(PicFile::SmallPng, fromExIdn, pic)).string();
    if (custom && exists(png)) return replaceWith(png, PicFile::SmallPng);
    return false;
}
