/*
 * Checks how a log file is prepared for mailing through the server: the scrambled data field, the
 * choice between the file itself and a gzipped copy, and the form post that carries both. The
 * fixture puts a server address and a scramble word into the process-wide settings, on which the
 * data and the request depend, and clears them afterwards. Originals and copies live in two
 * separate temporary folders, so a path tells a test which of them would be sent.
 */
#include "Classes/server/EmailTheLogUpload.h"

#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <string>

#include "Classes/entities/GzipData.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Settings.h"
#include "Platform/net/HttpRequest.h"
#include "tests/support/TempDir.h"
#include "tests/support/web/Unmix.h"

namespace kvtest {
namespace {

class EmailTheLogUploadTest : public ::testing::Test {
  protected:
    EmailTheLogUploadTest() {
        fnd::Settings::shared().replace({{"vendorServerUrl", "https://mail.example"},
                                         {"vendorScrambleWord", "qwerty"}});
    }
    ~EmailTheLogUploadTest() override { fnd::Settings::shared().replace({}); }
    // The temporary stream is closed at the end of its statement, so the bytes are on disk before
    // the path is returned.
    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        std::ofstream(files / name, std::ios::binary) << bytes;
        return files / name;
    }
    // Failures come back as marker texts, so a comparison with the expected page fails with the
    // reason in its message.
    static std::string unzipped(const std::filesystem::path& file) {
        const auto gz = fnd::FileSystem::readFile(file);
        if (!gz) return "(unreadable)";
        const auto bytes = dataWithGzippedData(
            std::span(reinterpret_cast<const std::uint8_t*>(gz->data()), gz->size()));
        return bytes ? std::string(bytes->begin(), bytes->end()) : "(no gzip)";
    }

    TempDir files;
    TempDir userFolder;
};

TEST_F(EmailTheLogUploadTest, TheRecipientsLengthLeadsAndTheServerReadsThePayloadBack) {
    const struct Case {
        std::string address;
        std::string length;
        std::string descr;
    } cases[] = {
        {"a@b.cd.ef", "09", "Leg day"},
        {std::string(94, 'x') + "@ex.de", "100", "Legs"},
        // "ü" is one UTF-16 unit, two bytes.
        {"jürgen@ex.de", "12", "Muscle 💪 day <b>1</b>"},
        {"a@b.c", "05", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const std::string data = EmailTheLogUpload::data(c.address, 4711, "log.html.gz", c.descr);
        ASSERT_EQ(data.rfind(c.length, 0), 0u);
        EXPECT_EQ(unmix(data.substr(c.length.size()), c.length + "qwerty"),
                  c.address + "4711|log.html.gz|" + c.descr);
    }
}

// The contents are the same page in each case, so the ending of the name decides. It is compared
// with case: a.zip goes as it is, A.ZIP is packed again into A.ZIP.gz.
TEST_F(EmailTheLogUploadTest, OnlyAFileNotPackedAlreadyGoesGzippedUnderItsNameWithGz) {
    const std::string page = "<html><body>" + std::string(500, 'a') + "</body></html>";
    const struct Case {
        const char* name;
        bool packed;
    } cases[] = {{"log.html", false}, {"r.kvr", true},  {"a.zip", true}, {"b.gz", true},
                 {"f.kvf", true},     {"A.ZIP", false}, {"year.txt", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = write(c.name, page);
        const auto sent = EmailTheLogUpload::sentFile(path, c.name, userFolder.path());
        if (c.packed) {
            EXPECT_EQ(sent.path, path);
            EXPECT_EQ(sent.name, c.name);
            continue;
        }
        EXPECT_EQ(sent.name, std::string(c.name) + ".gz");
        EXPECT_EQ(sent.path, userFolder / (std::string(c.name) + ".gz"));
        EXPECT_EQ(unzipped(sent.path), page);
    }
}

TEST_F(EmailTheLogUploadTest, AFileThatCannotBeReadGoesUnderItsNameAsItIs) {
    const auto missing = files / "gone.html";
    const auto sent = EmailTheLogUpload::sentFile(missing, "gone.html", userFolder.path());
    EXPECT_EQ(sent.path, missing);
    EXPECT_EQ(sent.name, "gone.html");
    EXPECT_TRUE(fnd::FileSystem::contents(userFolder.path()).empty());
}

// Just the last part of the name is kept, so the dots in front of it do not lead the copy out of
// the user folder.
TEST_F(EmailTheLogUploadTest, TheCopyStaysInTheUserFolderWhateverTheNameHolds) {
    const auto path = write("day.html", "page");
    const auto sent = EmailTheLogUpload::sentFile(path, "../../day.html", userFolder.path());
    EXPECT_EQ(sent.path, userFolder / "day.html.gz");
    EXPECT_EQ(sent.name, "day.html.gz");
}

TEST_F(EmailTheLogUploadTest, TheRequestPostsDataAndFileToTheForwardingAddress) {
    const auto path = write("day.html", "page");
    const auto request = EmailTheLogUpload::request("09abc", {path, "day.html.gz"});
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url(), "https://mail.example/zmailfrwd");
    EXPECT_EQ(request->method(), net::HttpMethod::Post);
    EXPECT_EQ(request->timeout, 30);
    EXPECT_EQ(request->formFields(),
              (net::HttpRequest::Fields{{"data", "09abc"}}));
    ASSERT_EQ(request->fileParts().size(), 1u);
    EXPECT_EQ(request->fileParts()[0].field, "file");
    EXPECT_EQ(request->fileParts()[0].file, path);
    EXPECT_EQ(request->fileParts()[0].fileName, "day.html.gz");

    // The new settings take the place of the old ones, so the server address is gone while the
    // scramble word remains. Without an address there is no request.
    fnd::Settings::shared().replace({{"vendorScrambleWord", "qwerty"}});
    EXPECT_FALSE(EmailTheLogUpload::request("09abc", {path, "day.html.gz"}));
}

}  // namespace
}  // namespace kvtest
