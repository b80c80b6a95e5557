/*
 * Checks two readers of text sent by the watch: heart-rate samples and the list of pictures it
 * holds. Malformed, too low or badly timed samples are dropped, and a picture is chosen for
 * sending unless the watch has it at the same size. The times and the picture lookup are
 * arguments, so no watch is involved.
 */
#include "Classes/sensors/KVWatchHr.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Classes/sensors/KVWatchThumbs.h"
#include "tests/support/TempDir.h"

TEST(KVWatchHr, SamplesFromTheWatchsText) {
    const std::string encoded = HrValue::encodeHrVals({{1000, 72}, {1001, 74}, {1002, 75}});
    const struct {
        const char* what;
        std::string text;
        double lastTime;
        size_t samples;  // 0: dropped
    } cases[] = {
        {"one sample", "1000\t72", 0, 1},
        {"too low", "1000\t30", 0, 0},
        {"one field", "1000", 0, 0},
        {"not a time", "soon\t72", 0, 0},
        {"with the following seconds", "1000\t72\t" + encoded, 0, 3},
        {"not newer than the last", "1000\t72", 1000, 0},
        {"two minutes ahead", "1200\t72", 0, 0},
        {"within a minute ahead", "1050\t72", 0, 1},
    };
    for (const auto& c : cases) {
        // The present time is 1000, so a sample at 1050 is accepted while one at 1200 is too far
        // ahead.
        const auto got = KVWatchHr::samples(c.text, 1000, c.lastTime);
        EXPECT_EQ(got ? got->size() : 0, c.samples) << c.what;
    }
    const auto one = KVWatchHr::samples("1000\t72", 1000, 0);
    ASSERT_TRUE(one);
    EXPECT_EQ((*one)[0], HrValue(1000, 72));
}

TEST(KVWatchThumbs, APictureTheWatchHoldsAtItsSizeIsNotSentAgain) {
    kvtest::TempDir dir;
    const auto picture = (dir.path() / "12s.jpg").string();
    // The temporary stream closes at the end of this statement, so all 2048 bytes are written
    // before sizes are compared.
    std::ofstream(picture) << std::string(2048, 'x');
    const auto pictureOf = [&](int id) { return id == 12 ? picture : std::string(); };
    // A missing or unreadable size, as in "12" or "12,2k", counts as a mismatch and sends the
    // picture; 13 has no path and is skipped.
    const struct {
        const char* list;
        size_t sent;
    } cases[] = {{"12,2048", 0}, {"12,100", 1}, {"12", 1}, {"13;12,2048", 0}, {"x;12,2k", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(KVWatchThumbs::filesToSend(c.list, pictureOf).size(), c.sent) << c.list;
}
