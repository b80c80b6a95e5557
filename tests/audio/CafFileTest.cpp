/*
 * Checks the reader of CAF files and the player that uses such sounds. The first tests read the
 * timer sounds of the bundle and some broken byte strings. The player tests run on a manual clock
 * and loop, so playback time passes only when a test advances the loop and no real waiting is
 * needed.
 */
#include "Platform/audio/CafFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/audio/AudioPlayer.h"
#include "Platform/audio/AudioPlayerDelegate.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/RunLoop.h"
#include "tests/support/TempDir.h"

namespace {

// Group 1, number 2, level 3 gives tm1_2_3.caf in the bundle folder.
std::filesystem::path bundleSound(int group, int number, int level) {
    return std::filesystem::path(KV_BUNDLE_DIR) /
           ("tm" + std::to_string(group) + "_" + std::to_string(number) + "_" +
            std::to_string(level) + ".caf");
}

}  // namespace

// Walks 3 levels × 5 groups × 5 numbers = 75 files. An unreadable file ends the test at once,
// because the checks after it dereference the result.
TEST(TimerSounds, EveryBundleSoundIsMonoPcmCaf) {
    int count = 0;
    for (int level = 1; level <= 3; ++level) {
        for (int group = 0; group <= 4; ++group) {
            for (int number = 1; number <= 5; ++number) {
                const auto file = bundleSound(group, number, level);
                SCOPED_TRACE(file.filename().string());
                const auto caf = audio::CafFile::read(file);
                ASSERT_TRUE(caf);
                EXPECT_TRUE(caf->isLinearPcm());
                EXPECT_EQ(caf->channelsPerFrame, 1u);
                EXPECT_GT(caf->dataBytes, 0u);
                EXPECT_GT(caf->duration(), 0.05);
                EXPECT_LT(caf->duration(), 2.0);
                ++count;
            }
        }
    }
    EXPECT_EQ(count, 75);
}

TEST(CafFile, RefusesWhatIsNoCaf) {
    kvtest::TempDir dir;
    const auto file = dir.path() / "x.caf";
    // The lengths are passed because the texts contain zero bytes, at which a plain conversion
    // would stop. The cases are a RIFF tag, a CAF header with no chunk after it, and a data chunk
    // that announces 255 bytes, brings none and has no description before it.
    for (const std::string& bytes : {std::string("RIFF....WAVE"), std::string("caff\0\1\0\0", 8),
                                     std::string("caff\0\1\0\0data\0\0\0\0\0\0\0\xff", 20)}) {
        std::filesystem::remove(file);
        { std::ofstream(file, std::ios::binary) << bytes; }
        // The braces have closed the stream by now, so the bytes are flushed before the file is
        // read.
        EXPECT_FALSE(audio::CafFile::read(file));
    }
    EXPECT_FALSE(audio::CafFile::read(dir.path() / "missing.caf"));
}

namespace {

// Counts successful ends only: an end reported with ok = false adds 0.
struct Finish : audio::AudioPlayerDelegate {
    int finished = 0;
    void audioPlayerDidFinishPlaying(audio::AudioPlayer&, bool ok) override { finished += ok; }
};

}  // namespace

TEST(AudioPlayer, FinishesAfterTheFilesLength) {
    fnd::ManualClock clock(1000);
    fnd::ManualRunLoop loop(clock);
    fnd::setMainLoop(&loop);
    // The list of played files is static and outlives a test, so it is emptied before being
    // compared.
    audio::AudioPlayer::resetPlayed();
    const auto file = bundleSound(1, 1, 2);
    auto player = audio::AudioPlayer::withContentsOf(file);
    ASSERT_TRUE(player);
    Finish delegate;
    player->setDelegate(&delegate);
    player->play();
    EXPECT_EQ(audio::AudioPlayer::playedFiles(), std::vector<std::filesystem::path>{file});
    // Stops 0.01 s short of the end; the next step of 0.02 s passes it by 0.01 s.
    loop.advance(player->duration() - 0.01);
    EXPECT_TRUE(player->isPlaying());
    loop.advance(0.02);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(delegate.finished, 1);
    // A stopped playback never finishes.
    player->play();
    player->stop();
    // Far longer than a bundle sound, which stays under 2 s, so a finish still pending after
    // stop() would show.
    loop.advance(5);
    EXPECT_EQ(delegate.finished, 1);
    // The loop is a local object, so the global pointer to it is cleared before it goes.
    fnd::setMainLoop(nullptr);
}

TEST(AudioPlayer, APauseKeepsThePlaceAndAnInterruptionPauses) {
    fnd::ManualClock clock(1000);
    fnd::ManualRunLoop loop(clock);
    fnd::setMainLoop(&loop);
    audio::AudioPlayer::resetPlayed();
    auto player = audio::AudioPlayer::withContentsOf(bundleSound(1, 1, 2));
    ASSERT_TRUE(player);
    Finish delegate;
    player->setDelegate(&delegate);
    player->play();
    const double length = player->duration();
    loop.advance(length / 2);
    player->beginInterruption();
    EXPECT_FALSE(player->isPlaying());
    // If the interruption did not hold the playback, three more lengths would end it and raise the
    // count.
    loop.advance(length * 3);
    EXPECT_EQ(delegate.finished, 0);
    // Played on: only the other half is left, and the file counts as played once.
    player->play();
    // For a 1 s sound this is 0.51 s. A player that had started over would need the full second
    // and still report 0 here.
    loop.advance(length / 2 + 0.01);
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_EQ(audio::AudioPlayer::playedFiles().size(), 1u);
    fnd::setMainLoop(nullptr);
}
