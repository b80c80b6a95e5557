/*
 * Sends each kind of request body to a loopback peer and compares what arrives with what was put
 * in: form fields, a multipart upload with a file, and raw text with its own type. A test fills
 * the request, runs it to its end and then reads the peer's record of it. The count that run
 * returns is 1 for a failed request too, so success or failure has to be read from the request
 * itself.
 */
#include <fstream>

#include "tests/net/NetTest.h"
#include "tests/support/TempDir.h"

namespace kvtest {
namespace {

using net::HttpMethod;

class HttpBody : public NetTest {};

TEST_F(HttpBody, FormFieldsArriveDecodedAndInOrder) {
    // These values break under a careless encoding: & and = separate fields, + stands for a space,
    // and the last two take several bytes in UTF-8. A vector of pairs keeps the order, which is
    // compared as well.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"a&b", "x=y"}, {"plus", "1+1"}, {"blank", "two words"}, {"accent", "é"}, {"emoji", "💪"}};
    peer.route("POST", "/form", {PeerReply{}});
    auto post = request(HttpMethod::Post, "/form");
    for (const auto& [name, value] : fields) post->addFormField(name, value);
    ASSERT_EQ(run(post), 1);
    ASSERT_EQ(post->response()->status, 200);
    const auto received = peer.requests().at(0);
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.form, fields);
    EXPECT_EQ(received.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
}

TEST_F(HttpBody, MultipartCarriesFieldsAndAFileReadFromDisk) {
    TempDir dir;
    std::string bytes(5 * 1024 * 1024, '\0');
    // The pattern makes lost or shifted blocks show up, and it includes zero bytes. The cast keeps
    // the low eight bits: i = 1 gives 7919 >> 3 = 989, stored as 221.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the upload reads the file.
    std::ofstream(dir / "backup.db", std::ios::binary) << bytes;

    auto post = request(HttpMethod::Post, "/upload");
    post->addFormField("o", R"({"lgn":"me"})");
    post->addFormField("note", "two words");
    post->addFilePart({"file", dir / "backup.db", "", "application/octet-stream"});
    ASSERT_EQ(run(post), 1);
    ASSERT_TRUE(post->response());

    const auto received = peer.requests().at(0);
    ASSERT_NE(received.part("o"), nullptr);
    EXPECT_EQ(received.part("o")->bytes, R"({"lgn":"me"})");
    ASSERT_NE(received.part("note"), nullptr);
    EXPECT_EQ(received.part("note")->bytes, "two words");
    const auto* file = received.part("file");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->fileName, "backup.db");
    // Compared as a plain bool, so a mismatch doesn't print two 5 MiB strings.
    EXPECT_TRUE(file->bytes == bytes);
}

TEST_F(HttpBody, RawBodyGoesWithItsType) {
    auto post = request(HttpMethod::Post, "/raw");
    post->setHeader("Content-Type", "text/plain");
    // The type given with the body wins over the Content-Type header set just before it.
    post->setBody(R"({"a":[1,2]})", "application/vnd.com.runkeeper.NewFitnessActivity+json");
    ASSERT_EQ(run(post), 1);
    const auto received = peer.requests().at(0);
    EXPECT_EQ(received.body, R"({"a":[1,2]})");
    EXPECT_EQ(received.header("Content-Type"),
              "application/vnd.com.runkeeper.NewFitnessActivity+json");
}

TEST_F(HttpBody, MissingFilePartFailsWithoutTraffic) {
    TempDir dir;
    auto post = request(HttpMethod::Post, "/upload");
    post->addFilePart({"file", dir / "gone.db"});
    // The request still ends once, as a failure, although nothing was sent.
    ASSERT_EQ(run(post), 1);
    ASSERT_TRUE(post->failure());
    EXPECT_EQ(peer.requestCount(), 0u);
}

}  // namespace
}  // namespace kvtest
