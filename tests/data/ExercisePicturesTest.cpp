/*
 * Checks the picture and video records of exercises and the image files that go with them. Files
 * are named after the exercise id and a slot number, so mex-3_2.jpg is slot 2 of exercise -3, with
 * an s before the extension for the small form. The tests write short texts in place of images,
 * which lets them tell by content which file was copied.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/data/ExerciseStore.h"
#include "Classes/entities/ExMvi.h"
#include "Classes/entities/ExPic.h"
#include "Classes/entities/IdNameTag.h"
#include "tests/data/DataFixture.h"

namespace fs = std::filesystem;

namespace {

class ExercisePictures : public DataFixture {
  protected:
    std::string pic(const std::string& name) { return file->pathPics() + "/" + name; }
    void write(const std::string& path, const std::string& content = "image") {
        std::ofstream(path) << content;
    }
    std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ExercisePictures, FileNamesFallBackToTheOtherForm) {
    // Neither form exists yet: the answer is then the gif, or the png for the small picture. Once
    // a jpg is there, it wins.
    EXPECT_EQ(kv->exercises().exCustPicFile(-3, 2), pic("mex-3_2.gif"));
    EXPECT_EQ(kv->exercises().exCustPicFileSml(-3, 2), pic("mex-3_2s.png"));
    write(pic("mex-3_2.jpg"));
    write(pic("mex-3_2s.jpg"));
    EXPECT_EQ(kv->exercises().exCustPicFile(-3, 2), pic("mex-3_2.jpg"));
    EXPECT_EQ(kv->exercises().exCustPicFileSml(-3, 2), pic("mex-3_2s.jpg"));
    // Asks for the gif itself, so the jpg written above makes no difference.
    EXPECT_EQ(kv->exercises().exCustPicGif(-3, 2), pic("mex-3_2.gif"));
}

TEST_F(ExercisePictures, ListsKeepTheSavedOrder) {
    std::vector<std::shared_ptr<ExPic>> pics;
    for (int n : {3, 1, 2}) {
        pics.push_back(std::make_shared<ExPic>());
        pics.back()->pic = n;
        // The apostrophe would end an SQL string literal if the text were put in unescaped.
        pics.back()->md5 = n == 1 ? "it's" : "d" + std::to_string(n);
    }
    ASSERT_TRUE(kv->exercises().exSavePics(-1, pics));
    // ord is the position in the saved list counted from 1: slots 3, 1, 2 get 1, 2, 3.
    EXPECT_EQ(count("expic", "ex=-1 AND pic=3 AND ord=1"), 1);
    EXPECT_EQ(count("expic", "ex=-1 AND pic=2 AND ord=3"), 1);
    auto listed = kv->exercises().exListPics(-1);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0]->pic, 3);
    EXPECT_EQ(listed[1]->md5, "it's");
    auto all = kv->exercises().exListAllPics();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->idn, -1);

    // Saving replaces the exercise's whole list, so an empty one clears it.
    ASSERT_TRUE(kv->exercises().exSavePics(-1, {}));
    EXPECT_TRUE(kv->exercises().exListPics(-1).empty());

    auto mvi = std::make_shared<ExMvi>();
    mvi->mvi = 4;
    mvi->kind = 2;
    mvi->clipId = "a'b";
    ASSERT_TRUE(kv->exercises().exSaveMvis(-1, {mvi}));
    auto mvis = kv->exercises().exListMvis(-1);
    ASSERT_EQ(mvis.size(), 1u);
    EXPECT_EQ(mvis[0]->mvi, 4);
    EXPECT_EQ(mvis[0]->kind, 2);
    EXPECT_EQ(mvis[0]->clipId, "a'b");
    ASSERT_TRUE(kv->exercises().deleteExMviRecs(-1));
    EXPECT_TRUE(kv->exercises().exListMvis(-1).empty());
}

TEST_F(ExercisePictures, DeletingFilesAlwaysTakesTheMainPicture) {
    // No picture records are saved here, so slot 1 has to be removed without being listed.
    for (const char* name : {"mex-1_1.jpg", "mex-1_1s.jpg", "mex-1_1s.png", "mex-2_1.jpg"}) {
        write(pic(name));
    }
    kv->exercises().exDeletePicFiles(-1);
    EXPECT_FALSE(fs::exists(pic("mex-1_1.jpg")));
    EXPECT_FALSE(fs::exists(pic("mex-1_1s.jpg")));
    EXPECT_FALSE(fs::exists(pic("mex-1_1s.png")));
    EXPECT_TRUE(fs::exists(pic("mex-2_1.jpg")));
}

TEST_F(ExercisePictures, CopyingNeverOverwritesAnotherFilesPicture) {
    kvtest::TempDir other;
    write(pic("mex-1_2.jpg"), "source");
    // The slot number stays while the exercise id changes, so mex-1_2.jpg arrives as mex-9_2.jpg.
    EXPECT_TRUE(kv->exercises().copyCustPic(2, ExerciseStore::PicFile::Jpg, -1, file->pathPics(),
                                            -9, other.path().string()));
    EXPECT_EQ(read((other / "mex-9_2.jpg").string()), "source");
    write((other / "mex-9_3.jpg").string(), "target");
    write(pic("mex-1_3.jpg"), "source");
    EXPECT_FALSE(kv->exercises().copyCustPic(3, ExerciseStore::PicFile::Jpg, -1, file->pathPics(),
                                             -9, other.path().string()));
    EXPECT_EQ(read((other / "mex-9_3.jpg").string()), "target");
    // Slot 4 was not written; a missing source also gives false.
    EXPECT_FALSE(kv->exercises().copyCustPic(4, ExerciseStore::PicFile::Gif, -1, file->pathPics(),
                                             -9, other.path().string()));
}

TEST_F(ExercisePictures, SmallPictureCopiesReplaceTheSlot) {
    // Copies to slot 2 of exercise -4. With false as second argument the source is the resource
    // folder's ex12s.jpg, which does not exist yet.
    EXPECT_FALSE(kv->exercises().copySmallPicFile(1, false, 12, -4, 2));
    write(kv->pathRes() + "/ex12s.jpg", "built-in");
    write(pic("mex-4_2s.jpg"), "old");
    // An existing file is overwritten here, unlike with copyCustPic.
    EXPECT_TRUE(kv->exercises().copySmallPicFile(1, false, 12, -4, 2));
    EXPECT_EQ(read(pic("mex-4_2s.jpg")), "built-in");

    write(pic("mex-1_5s.png"), "png");
    // With true the source is slot 5 of custom exercise -1, and the copy keeps the png extension.
    EXPECT_TRUE(kv->exercises().copySmallPicFile(5, true, -1, -4, 3));
    EXPECT_EQ(read(pic("mex-4_3s.png")), "png");
    EXPECT_FALSE(kv->exercises().copySmallPicFile(6, true, -1, -4, 3));
}

}  // namespace
