/*
 * Tests opening a user file from start to finish: the language of its names, the upgrade from an
 * older version, an upgrade that fails part way, and the filling of empty picture digests. The
 * interface language belongs to the shared Bundle object, so it is set before a model is built
 * with that language's string database, and TearDown sets it back to English.
 */
#include <filesystem>
#include <fstream>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/UpgradeStore.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Muscle.h"
#include "Platform/foundation/Bundle.h"
#include "tests/data/UpgradeTestDb.h"

namespace {

namespace fs = std::filesystem;

class OpenPipeline : public kvtest::UpgradeTestDb {
  protected:
    void TearDown() override { fnd::Bundle::main().setLanguage("en"); }
    // Reads the expected text straight from a language's own database through a separate model, so
    // that it doesn't come from the user file under test.
    std::string strings(const std::string& lang, const std::string& sql) {
        KVModel reader(0, nullptr, "", "");
        reader.switchToDb((fs::path(KV_BUNDLE_DIR) / lang / "kvstr.db3").string());
        SqlStatement statement(reader.db(), sql);
        return statement.step() ? statement.columnText(0) : "<none>";
    }
};

// The application's start: a new user file from the template, the check, the full open, and the
// names following the interface language wherever it is switched to.
TEST_F(OpenPipeline, NewUserFileOpensAndFollowsEachLanguage) {
    for (const char* lang : fnd::Bundle::kLanguages) {
        SCOPED_TRACE(lang);
        fnd::Bundle::main().setLanguage(lang);
        kv = std::make_unique<KVModel>(7, file, fnd::Bundle::main().path("kvstr", "db3")->string(),
                                       KV_BUNDLE_DIR);
        // After the first pass the same file still carries the previous language until openUDb
        // runs.
        EXPECT_TRUE(kv->upgrade().needUpdateDb_Lang_OrmReps());
        kv->openUDb();
        ASSERT_NE(kv->db(), nullptr);
        EXPECT_FALSE(kv->upgrade().needUpdateDb_Lang_OrmReps());
        EXPECT_EQ(kv->dbPropRead("lang"), lang);
        EXPECT_EQ(text("SELECT name FROM exercise WHERE id = 1"),
                  strings(lang, "SELECT name FROM exercise WHERE id = 1"));
        EXPECT_EQ(kv->muscles().list().front()->name,
                  strings(lang, "SELECT name FROM muscle WHERE id = " +
                                    std::to_string(kv->muscles().list().front()->idn)));
        // The row is still there on the next pass, hence OR REPLACE.
        exec("INSERT OR REPLACE INTO exercise (id, name) VALUES (-1, 'Mine')");
        EXPECT_EQ(text("SELECT name FROM exercise WHERE id = -1"), "Mine");
    }
}

TEST_F(OpenPipeline, UpgradeOnOpenClearsTheScratchFolder) {
    setVersion(70);
    kv->openUDbWithOptions(KVModel::OpenUpgrade);
    EXPECT_EQ(version(), "79");
    EXPECT_TRUE(fs::is_empty(file->pathTmp()));
}

TEST_F(OpenPipeline, WorkAfterAFailedReplacementSurvivesTheNextOpen) {
    setVersion(70);
    // Returning true makes a stage fail, here only the replacement. The row written next goes to
    // the file still in use, so the second upgrade must start from that file and not from a copy
    // left by the first try.
    kv->upgrade().setUpgradeFaultForTesting([](UpgradeStore::UpgradeStage stage) {
        return stage == UpgradeStore::UpgradeStage::ReplaceUserFile;
    });
    kv->openUDbWithOptions(KVModel::OpenUpgrade);
    exec("INSERT INTO dbprops (name, value) VALUES ('written', 'meanwhile')");
    // The next start upgrades again, this time with success.
    kv->upgrade().setUpgradeFaultForTesting(nullptr);
    kv->openUDbWithOptions(KVModel::OpenUpgrade);
    EXPECT_EQ(version(), "79");
    EXPECT_EQ(text("SELECT value FROM dbprops WHERE name = 'written'"), "meanwhile");
}

TEST_F(OpenPipeline, PictureDigestsOfBothSidesAndMissingFiles) {
    // An ofstream doesn't create folders; without this the files would silently be absent.
    fs::create_directories(file->pathPics());
    std::ofstream(kv->exercises().exCustPicJpg(-1, 1)) << "big";
    std::ofstream((fs::path(file->pathPics()) / "mex-1_1s.jpg").string()) << "small";
    std::ofstream(kv->measurements().msrPicFile(5)) << "big";
    exec("INSERT INTO expic (ex, pic, md5) VALUES (-1, 1, ''), (-1, 2, ''), (-1, 3, 'kept')");
    exec("INSERT INTO msrpic (id, msr, md5) VALUES (5, 1, '')");
    kv->upgrade().calcPicsMD5();
    auto md5 = [](const std::string& s) {
        return KVUtils::md5ForData(
            std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
    };
    // A digest is the small picture's, an underscore and the big one's. A missing file leaves its
    // side empty, so pic 2 has only the underscore; a digest already set is kept.
    EXPECT_EQ(text("SELECT md5 FROM expic WHERE pic = 1"), md5("small") + "_" + md5("big"));
    EXPECT_EQ(text("SELECT md5 FROM expic WHERE pic = 2"), "_");
    EXPECT_EQ(text("SELECT md5 FROM expic WHERE pic = 3"), "kept");
    EXPECT_EQ(text("SELECT md5 FROM msrpic WHERE id = 5"), "_" + md5("big"));
}

}  // namespace
