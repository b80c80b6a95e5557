/*
 * Checks the text format of recorded heart-rate straps: a heading with name and identifier, then
 * lines of an offset and hex bytes. parse() returns a variant holding either the recording or a
 * Fault with its line, so each test first asserts which one it got. Kept fixtures, loose spellings
 * and malformed texts are covered in turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "Platform/bluetooth/RecordedStrap.h"
#include "tests/support/FixtureText.h"

namespace {

using bt::RecordedStrap;

TEST(RecordedStrap, TheKeptFixturesLoad) {
    struct Case {
        const char* file;
        const char* name;
        size_t values;
        double lastOffset;
    } cases[] = {
        {"intervals-20min.strap", "Polar H10 7A1C2E90", 1200, 1199},
        {"dropout.strap", "TICKR 3F21", 80, 99},
    };
    // The first fixture has 1200 values up to offset 1199, the second only 80 up to 99, so its
    // values cannot sit at each whole offset from 0.
    for (const auto& c : cases) {
        auto parsed = RecordedStrap::parse(kvtest::fixtureText(std::string("sensors/") + c.file));
        // The streamed message is evaluated only when the assertion fails, and just then the
        // variant does hold a Fault, so this std::get cannot throw on a good file.
        ASSERT_TRUE(std::holds_alternative<RecordedStrap>(parsed))
            << c.file << ": " << std::get<RecordedStrap::Fault>(parsed).describe();
        const auto& strap = std::get<RecordedStrap>(parsed);
        EXPECT_EQ(strap.name, c.name);
        // 32 hex digits and 4 hyphens.
        EXPECT_EQ(strap.identifier.size(), 36u);
        EXPECT_EQ(strap.values.size(), c.values) << c.file;
        EXPECT_EQ(strap.values.back().offset, c.lastOffset) << c.file;
        // What text() writes reads back the same.
        auto again = RecordedStrap::parse(strap.text());
        ASSERT_TRUE(std::holds_alternative<RecordedStrap>(again));
        EXPECT_EQ(std::get<RecordedStrap>(again).values.back().bytes, strap.values.back().bytes);
    }
}

TEST(RecordedStrap, ValuesTakeHexApartOrTogetherAndIdentifiersBecomeUpperCase) {
    // Comments and blank lines are skipped, and trailing spaces do no harm. Two values share the
    // offset 0.5: equal offsets are allowed, only a smaller one is refused.
    auto parsed = RecordedStrap::parse(
        "# a comment\n\nname: Strap A\nidentifier: 0e9a6a43-6e5b-4c41-9b0e-6b1f2b0c3d41\n"
        "signal: -50\n0 00 48\n0.5 012c01\n0.5   10 4a 20 03  \n");
    ASSERT_TRUE(std::holds_alternative<RecordedStrap>(parsed));
    const auto& s = std::get<RecordedStrap>(parsed);
    EXPECT_EQ(s.identifier, "0E9A6A43-6E5B-4C41-9B0E-6B1F2B0C3D41");
    EXPECT_EQ(s.signal, -50);
    ASSERT_EQ(s.values.size(), 3u);
    EXPECT_EQ(s.values[1].bytes, (std::vector<std::uint8_t>{0x01, 0x2C, 0x01}));
    EXPECT_EQ(s.values[2].bytes, (std::vector<std::uint8_t>{0x10, 0x4A, 0x20, 0x03}));
}

TEST(RecordedStrap, MalformedFilesAreRefusedWithTheirLine) {
    const std::string head = "name: Strap A\nidentifier: 0E9A6A43-6E5B-4C41-9B0E-6B1F2B0C3D41\n";
    struct Case {
        const char* what;
        std::string text;
        int line;
    } cases[] = {
        {"bad hex", head + "0 00 48\n1 00 4G\n", 4},
        {"odd hex", head + "0 00 4\n", 3},
        {"missing offset", head + "0 00 48\n0048\n", 4},
        {"offset no number", head + "0 00 48\nabc 00 48\n", 4},
        {"offset going back", head + "5 00 48\n4.5 00 49\n", 4},
        {"nothing in it", "", 1},
        {"only comments", "# nothing\n\n", 2},
        {"no values", head, 2},
        {"no name", "identifier: 0E9A6A43-6E5B-4C41-9B0E-6B1F2B0C3D41\n0 00 48\n", 2},
        {"bad identifier", "name: A\nidentifier: 1234\n0 00 48\n", 2},
        {"heading after values", head + "0 00 48\nname: B\n", 4},
        {"too long", head + "0 " + std::string(42, '1') + "\n", 3},
    };
    // In the "too long" case 42 digits make 21 whole bytes, so the length is at fault and not an
    // odd digit.
    for (const auto& c : cases) {
        auto parsed = RecordedStrap::parse(c.text);
        ASSERT_TRUE(std::holds_alternative<RecordedStrap::Fault>(parsed)) << c.what;
        EXPECT_EQ(std::get<RecordedStrap::Fault>(parsed).line, c.line)
            << c.what << ": " << std::get<RecordedStrap::Fault>(parsed).describe();
    }
}

}  // namespace
