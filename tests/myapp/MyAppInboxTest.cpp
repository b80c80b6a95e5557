/*
 * Checks how files handed to the application are copied into the Inbox folder under a documents
 * folder, named, listed and refused. Each test writes its source files to a folder beside the
 * inbox, hands them over, and compares the answer with what is on the disk. Two views of the inbox
 * are used: waiting() gives the files ready to be opened, entries() whatever lies in the folder,
 * so that leftovers of a failed copy show too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MyApp/MyApp.h"
#include "MyApp/MyAppInbox.h"
#include "Platform/foundation/DiskRoom.h"
#include "Platform/foundation/FileSystem.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class MyAppInboxTest : public ::testing::Test {
  protected:
    MyAppInboxTest() { fs::create_directories(outside); }

    // The stream is a temporary that closes at the end of its statement, so the read that follows
    // sees all the bytes. The name may hold a folder, which must exist already.
    fs::path sent(const std::string& name, const std::string& bytes) const {
        const auto path = outside / name;
        std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_EQ(fnd::FileSystem::readFile(path), bytes);
        return path;
    }
    // Everything in the inbox, hidden files too.
    std::vector<fs::path> entries() const {
        std::vector<fs::path> out;
        for (const auto& name : fnd::FileSystem::contents(docs / "Inbox"))
            out.push_back(docs / "Inbox" / name);
        return out;
    }

    // The order of these members matters: both the outside path and the inbox are built from docs,
    // which must come first.
    kvtest::TempDir docs;
    fs::path outside = docs / "outside";
    MyAppInbox inbox{docs.path()};
};

TEST_F(MyAppInboxTest, AFileHandedOverIsCopiedInUnderANameOfItsOwn) {
    const auto file = sent("shared plan.kvr", "zip");
    fs::create_directories(outside / "other");
    const auto other = sent("other/shared plan.kvr", "other zip");
    const auto first = inbox.keep(file);
    const auto again = inbox.keep(file);
    const auto second = inbox.keep(other);
    ASSERT_TRUE(first.kept() && again.kept() && second.kept());
    // The same file gets the same copy back, while another file of the same name gets its own;
    // shownName gives both the name they were sent under.
    EXPECT_EQ(again.file, first.file);
    EXPECT_NE(second.file, first.file);
    EXPECT_EQ(MyAppInbox::shownName(first.file), "shared plan.kvr");
    EXPECT_EQ(MyAppInbox::shownName(second.file), "shared plan.kvr");
    EXPECT_EQ(inbox.waiting(), (std::vector<fs::path>{first.file, second.file}));
    // A file already in the inbox is answered as it is, not copied again.
    EXPECT_EQ(inbox.keep(first.file).file, first.file);
    EXPECT_TRUE(fs::exists(file));
    const std::string url = MyApp::fileUrlForPath(first.file);
    EXPECT_NE(url.find("shared%20plan.kvr"), std::string::npos);
    EXPECT_EQ(MyApp::pathOfFileUrl(url), first.file);
    EXPECT_EQ(MyApp::pathOfFileUrl("file://otherhost/x"), std::nullopt);
    EXPECT_EQ(inbox.keep(outside / "missing").refusal, MyAppInbox::Refusal::Gone);
    // Removing takes away only the inbox's files; one that lies outside is left alone.
    inbox.remove(file);
    EXPECT_TRUE(fs::exists(file));
}

// Whatever name a file is sent under, its name in the inbox is short, readable and no hidden
// file's.
TEST_F(MyAppInboxTest, ANameSentIsMadeSafe) {
    // Control characters and bytes that are no UTF-8 are dropped, leading dots go, and the
    // extension turns to lower case. A name with nothing left becomes "received", and an overlong
    // extension is left out. The stem is cut to 48 bytes without splitting a character: after 47
    // x's the two-byte é would end at byte 49, so it goes whole and 47 remain.
    const struct {
        std::string sent;
        std::string shown;
    } cases[] = {
        {"\x01line\nbreak.kvf", "linebreak.kvf"},
        {".hidden.KVR", "hidden.kvr"},
        {"..kvf", "received.kvf"},
        {"plan.averyveryverylongextension", "plan"},
        {"bad\xff\xfeutf8.zip", "badutf8.zip"},
        {std::string(60, 'x') + "\xc3\xa9.kvf", std::string(48, 'x') + ".kvf"},
        {std::string(47, 'x') + "\xc3\xa9\xc3\xa9.kvf", std::string(47, 'x') + ".kvf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The name serves as the content too, so no two cases hand over the same bytes.
        const auto kept = inbox.keep(sent(c.sent, c.sent));
        ASSERT_TRUE(kept.kept()) << kept.error;
        EXPECT_EQ(MyAppInbox::shownName(kept.file), c.shown);
        EXPECT_NE(kept.file.filename().string().front(), '.');
    }
}

TEST_F(MyAppInboxTest, AFileHandedTwiceIsKeptOnceUnderAShortNameOfItsOwn) {
    // With its extension the name is 255 bytes long, the most that common file systems take, so
    // adding anything to it would make it too long.
    const auto file = sent(std::string(251, 'n') + ".kvf", "zip bytes");
    const auto first = inbox.keep(file);
    const auto second = inbox.keep(file);
    ASSERT_TRUE(first.kept()) << first.error;
    ASSERT_TRUE(second.kept()) << second.error;
    EXPECT_EQ(second.file, first.file);
    EXPECT_LT(first.file.filename().string().size(), 80u);
    EXPECT_EQ(first.file.extension(), ".kvf");
    EXPECT_EQ(inbox.waiting(), std::vector<fs::path>{first.file});
    EXPECT_EQ(entries(), std::vector<fs::path>{first.file});
}

TEST_F(MyAppInboxTest, HandingSeveralKeepsAllOrNone) {
    const auto a = sent("a.kvf", "a");
    const auto b = sent("b.kvf", "b");
    const auto missing = outside / "missing.kvf";
    // The missing file comes last, after two that could be copied; the refusal names it, and not
    // even the inbox folder is left behind.
    const auto refused = inbox.keepAll({a, b, missing});
    EXPECT_EQ(refused.refusal, MyAppInbox::Refusal::Gone);
    EXPECT_EQ(refused.file, missing);
    EXPECT_FALSE(fs::exists(docs / "Inbox"));

    const auto kept = inbox.keepAll({a, b});
    ASSERT_TRUE(kept.kept()) << kept.error;
    const auto waiting = inbox.waiting();
    ASSERT_EQ(waiting.size(), 2u);
    // For several files the answer carries the first one waiting.
    EXPECT_EQ(kept.file, waiting.front());
    // A failed start with the same files and one more takes back only what it copied.
    EXPECT_FALSE(inbox.keepAll({a, sent("c.kvf", "c"), missing}).kept());
    EXPECT_EQ(inbox.waiting(), waiting);
    EXPECT_EQ(entries(), waiting);
}

// A copy is made under a hidden name and takes the inbox's name once whole: one cut off by the
// disk's room leaves nothing, and none is ever waiting half-copied.
TEST_F(MyAppInboxTest, ACopyTheDiskHasNoRoomForIsRefusedForRoomAndLeavesNothing) {
    const auto file = sent("big.kvf", std::string(200000, 'x'));
    bool waitingHalfCopied = false;
    // With no room the copy fails at once; with 100000 of the 200000 bytes it breaks off halfway,
    // which is the case that could leave a partial file.
    for (const std::uint64_t room : {std::uint64_t{0}, std::uint64_t{100000}}) {
        SCOPED_TRACE(room);
        std::uint64_t left = room;
        // Each request for room gets what is left at most, and is also the moment, in mid-copy, to
        // look whether a file is already listed as waiting.
        fnd::DiskRoom::setStandIn([&](std::size_t bytes) {
            waitingHalfCopied = waitingHalfCopied || !inbox.waiting().empty();
            const auto granted = std::min<std::uint64_t>(bytes, left);
            left -= granted;
            return static_cast<std::size_t>(granted);
        });
        const auto kept = inbox.keep(file);
        // The function refers to this turn's left, so it is taken out before the turn ends.
        fnd::DiskRoom::setStandIn(nullptr);
        EXPECT_EQ(kept.refusal, MyAppInbox::Refusal::NoRoom) << kept.error;
        EXPECT_EQ(kept.file, file);
        EXPECT_TRUE(entries().empty());
    }
    EXPECT_FALSE(waitingHalfCopied);
    // With the limit gone the same file is kept, so the earlier refusals left nothing in its way.
    EXPECT_TRUE(inbox.keep(file).kept());
}

}  // namespace
