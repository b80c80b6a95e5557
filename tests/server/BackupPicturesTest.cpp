/*
 * Checks which local pictures still have to be uploaded for a backup. One test gives match a local
 * list and the server's names and digests, and compares what is already there with what is left.
 * The other fills picture tables and writes files, then checks which of them candidates returns
 * and in what order.
 */
#include "Classes/server/BackupPictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "tests/server/ServerFrameTest.h"

namespace kvtest {
namespace {

using Picture = BackupPictures::Picture;

std::vector<std::string> names(const std::vector<Picture>& pictures) {
    std::vector<std::string> out;
    for (const auto& p : pictures) out.push_back(p.fileName + "=" + p.md5);
    return out;
}

TEST(BackupPictures, EachServerEntryStandsForOneLocalPictureOnly) {
    // The two c.jpg entries share name and digest and differ only in folder, so one server entry
    // for c.jpg may use up just one of them; the other is still uploaded.
    const std::vector<Picture> local = {{"/p/a.jpg", "a.jpg", "A1"},
                                        {"/p/b.jpg", "b.jpg", "B1"},
                                        {"/p/c.jpg", "c.jpg", "C1"},
                                        {"/q/c.jpg", "c.jpg", "C1"}};
    struct Case {
        const char* what;
        std::vector<std::string> serverNames, serverMd5s;
        std::vector<std::string> pics, md5s, nmd5s, upload;
    };
    const Case cases[] = {
        {"name and digest match",
         {"a.jpg"},
         {"A1"},
         {"a.jpg"},
         {"A1"},
         {"B1", "C1", "C1"},
         {"b.jpg=B1", "c.jpg=C1", "c.jpg=C1"}},
        {"same name, other digest",
         {"b.jpg"},
         {"B0"},
         {},
         {},
         {"A1", "B1", "C1", "C1"},
         {"a.jpg=A1", "b.jpg=B1", "c.jpg=C1", "c.jpg=C1"}},
        {"one entry, two identical candidates",
         {"c.jpg"},
         {"C1"},
         {"c.jpg"},
         {"C1"},
         {"A1", "B1", "C1"},
         {"a.jpg=A1", "b.jpg=B1", "c.jpg=C1"}},
        {"empty lists",
         {},
         {},
         {},
         {},
         {"A1", "B1", "C1", "C1"},
         {"a.jpg=A1", "b.jpg=B1", "c.jpg=C1", "c.jpg=C1"}},
        {"a name without its digest",
         {"a.jpg", "b.jpg"},
         {"A1"},
         {"a.jpg"},
         {"A1"},
         {"B1", "C1", "C1"},
         {"b.jpg=B1", "c.jpg=C1", "c.jpg=C1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An entry counts only if the name and the digest at the same index both fit. In the last
        // case b.jpg has no digest at index 1, so only a.jpg matches and B1 stays in nmd5s and
        // upload.
        const auto match = BackupPictures::match(local, c.serverNames, c.serverMd5s);
        EXPECT_EQ(match.pics, c.pics);
        EXPECT_EQ(match.md5s, c.md5s);
        EXPECT_EQ(match.nmd5s, c.nmd5s);
        EXPECT_EQ(names(match.upload), c.upload);
    }
}

class BackupPicturesFiles : public ServerFrameTest {
  protected:
    // The text written is no real picture and its hash is never compared: the digests expected
    // below, such as es0 and ml7, come from the md5 column.
    void file(const std::filesystem::path& path) {
        std::ofstream(path, std::ios::binary) << "jpeg " << path.string();
    }
};

TEST_F(BackupPicturesFiles, CandidatesComeLastRecordFirstSmallBeforeLargeAndOnlyWhenTheyExist) {
    KVModel& kv = ctx->model();
    // The md5 column joins the digests of the small and the large file with an underscore: es0_el0
    // gives es0 for mex-1_0s.jpg and el0 for mex-1_0.jpg.
    ASSERT_TRUE(kv.sqlExecStatement(
        "INSERT INTO expic (ex, pic, md5) VALUES (-1, 0, 'es0_el0'), (-2, 1, 'es1_el1')"));
    ASSERT_TRUE(
        kv.sqlExecStatement("INSERT INTO msrpic (id, msr, dt, md5) VALUES (7, 0, 0, 'ms7_ml7')"));
    const std::filesystem::path folder = kv.fileInfo()->pathPics();
    file(folder / ExerciseStore::picFileName(ExerciseStore::PicFile::SmallJpg, -1, 0));
    file(kv.exercises().exCustPicJpg(-1, 0));
    // The large file of the second exercise picture is missing.
    file(folder / ExerciseStore::picFileName(ExerciseStore::PicFile::SmallJpg, -2, 1));
    file(kv.measurements().msrPicFileSml(7));
    file(kv.measurements().msrPicFile(7));
    const auto candidates = BackupPictures::candidates(kv);
    EXPECT_EQ(names(candidates),
              (std::vector<std::string>{"mex-2_1s.jpg=es1", "mex-1_0s.jpg=es0", "mex-1_0.jpg=el0",
                                        "msr7s.jpg=ms7", "msr7.jpg=ml7"}));
    for (const auto& c : candidates) EXPECT_TRUE(std::filesystem::exists(c.path)) << c.path;
}

}  // namespace
}  // namespace kvtest
