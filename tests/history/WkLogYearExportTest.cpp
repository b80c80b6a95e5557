/*
 * Checks the export of one year's workouts on its two routes. With fromMe unset the request gets
 * the plain tab report; with fromMe set it gets a zip of that report and an HTML page, plus a mail
 * body that names both. The fixture stores sessions in two years, then each test calls write() for
 * 2024 and looks at the request, the calls recorded by the screen context and the files left in
 * the temporary directory. The placeholder replacement of the mail body is tested by itself,
 * without a user file.
 */
#include "Classes/history/WkLogYearExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/KVZip.h"
#include "Platform/foundation/FileSystem.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::WkLogTestLog;
namespace fs = std::filesystem;

// A user file with two sessions in 2024 and one in 2025.
class WkLogYearExportTest : public ::testing::Test {
  protected:
    WkLogYearExportTest() : ctx(KV_BUNDLE_DIR), log(ctx.model()) {
        first = log.log(WkLogTestLog::midnight(2024, 3, 5), 1, WkLogTestLog::kWeights, "Legs");
        second = log.log(WkLogTestLog::midnight(2024, 9, 1), 1, WkLogTestLog::kBoth, "Run");
        log.log(WkLogTestLog::midnight(2025, 1, 2), 1);
    }
    fs::path tmp() { return ctx.model().fileInfo()->pathTmp(); }

    // Declared before log, because members are built in this order and log takes its model from
    // ctx.
    kvtest::TestScreenContext ctx;
    WkLogTestLog log;
    double first = 0, second = 0;
};

TEST_F(WkLogYearExportTest, ThroughTheServerTheYearReportGoesAlone) {
    KVExportRequest request;
    ASSERT_TRUE(WkLogYearExport(ctx.context()).write(request, 2024));
    EXPECT_EQ(request.fileName, "workouts_log_(2024).tab");
    EXPECT_EQ(request.fileDescr, "2024");
    EXPECT_EQ(fs::path(request.filePath), tmp() / "workouts_log.tab");
    EXPECT_TRUE(request.fromMeMsgBody.empty());
    const auto report = fnd::FileSystem::readFile(request.filePath);
    ASSERT_TRUE(report);
    // The expected text comes from the log store's own report, so this test checks that the file
    // carries the report unchanged, not how the report is laid out.
    std::ostringstream expected;
    ctx.model().log().exlogReportForYear(2024, expected);
    EXPECT_EQ(*report, expected.str());
    // The page belongs to the zip, so this route must not spend time building it.
    EXPECT_FALSE(ctx.called("makeWkDayLogHtml"));
}

TEST_F(WkLogYearExportTest, FromTheDeviceTheReportAndThePageAreZippedAndRemoved) {
    KVExportRequest request;
    request.fromMe = true;
    ASSERT_TRUE(WkLogYearExport(ctx.context()).write(request, 2024));
    EXPECT_EQ(request.fileName, "workouts_log_(2024).zip");
    EXPECT_EQ(request.fileDescr, "workouts_log_(2024)");
    EXPECT_EQ(fs::path(request.filePath), tmp() / "workouts_log_(2024).zip");
    EXPECT_NE(request.fromMeMsgBody.find("workouts_log_(2024).tab"), std::string::npos);
    EXPECT_NE(request.fromMeMsgBody.find("workouts_log_(2024).html"), std::string::npos);
    // A placeholder still in the body would mean that a file name was not filled in.
    EXPECT_EQ(request.fromMeMsgBody.find("[DATAFILE]"), std::string::npos);
    EXPECT_EQ(request.fromMeMsgBody.find("[HTMLFILE]"), std::string::npos);

    // Every session of the year, given by its date alone so that it is read again.
    const auto page = ctx.callsNamed("makeWkDayLogHtml");
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].args, (std::vector<std::string>{"0", "0", "2", "1", "2", "2", "1", "0"}));

    kvtest::TempDir out;
    const auto unpacked = KVZip::extract(request.filePath, out.path().string());
    ASSERT_TRUE(unpacked.ok);
    // Names are compared in order, html before tab, and a third entry in the archive would fail
    // too.
    EXPECT_EQ(fnd::FileSystem::contents(out.path()),
              (std::vector<std::string>{"workouts_log_(2024).html", "workouts_log_(2024).tab"}));
    std::ostringstream expected;
    ctx.model().log().exlogReportForYear(2024, expected);
    // readFile answers an optional, and an empty one equals no string, so a missing entry fails
    // here without a check of its own.
    EXPECT_EQ(fnd::FileSystem::readFile(out.path() / "workouts_log_(2024).tab"), expected.str());
    const auto html = fnd::FileSystem::readFile(out.path() / "workouts_log_(2024).html");
    ASSERT_TRUE(html);
    EXPECT_NE(html->find("<!--day "), std::string::npos);
    // The report is written as workouts_log.tab and gets its name with the year in the archive, so
    // the name to look for here is the one without the year.
    EXPECT_FALSE(fs::exists(tmp() / "workouts_log.tab"));
    EXPECT_FALSE(fs::exists(tmp() / "workouts_log_(2024).html"));
}

// Whatever file cannot be written, the mail gets no attachment and nothing is left behind.
TEST_F(WkLogYearExportTest, AFileThatCannotBeWrittenAnswersNo) {
    struct Case {
        const char* blocked;
        bool fromMe;
    };
    for (const Case c : {Case{"workouts_log.tab", false}, Case{"workouts_log_(2024).html", true},
                         Case{"workouts_log_(2024).zip", true}}) {
        SCOPED_TRACE(c.blocked);
        // A directory under the target name makes opening the file fail, and the one inside it
        // keeps a plain remove from clearing the way.
        fs::create_directories(tmp() / c.blocked / "inside");
        KVExportRequest request;
        request.fromMe = c.fromMe;
        EXPECT_FALSE(WkLogYearExport(ctx.context()).write(request, 2024));
        EXPECT_TRUE(request.fromMeMsgBody.empty());
        for (const char* name :
             {"workouts_log.tab", "workouts_log_(2024).html", "workouts_log_(2024).zip"})
            if (std::string(name) != c.blocked) EXPECT_FALSE(fs::exists(tmp() / name)) << name;
        // The cases share one temporary directory. A leftover here would be found by the next
        // case, which expects this name to be absent.
        fs::remove_all(tmp() / c.blocked);
    }
}

}  // namespace

namespace {

TEST(WkLogYearExportBody, PlaceholdersAreReplacedAsTheyStand) {
    struct Case {
        const char* text;
        const char* body;
    };
    // Covers both names in one text, a name used twice, and text that must stay as it is: the
    // match is case-sensitive, so [datafile] is kept, and an empty text gives an empty body.
    for (const Case c :
         {Case{"[DATAFILE] and [HTMLFILE]", "a.tab and a.html"},
          Case{"[DATAFILE], [DATAFILE]", "a.tab, a.tab"},
          Case{"No names here, [datafile].", "No names here, [datafile]."}, Case{"", ""}})
        EXPECT_EQ(WkLogYearExport::messageBody(c.text, "a.tab", "a.html"), c.body) << c.text;
}

}  // namespace
