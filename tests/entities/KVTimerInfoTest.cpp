/*
 * Checks when timers create and dispose their sounds, using a recording sound system in place of
 * the real one. An id is made on first request and then kept, and each object disposes its own
 * when destroyed.
 */
#include "Classes/entities/KVTimerInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class KVTimerInfoSounds : public testing::Test {
  protected:
    void SetUp() override {
        KVTimerInfo::setSoundSystem(
            [this](const std::string& name, const std::string& type) {
                made.push_back(name + "." + type);
                // Ids start at 1, because 0 means no sound.
                return static_cast<uint32_t>(made.size());
            },
            [this](uint32_t id) { disposed.push_back(id); });
    }
    // The handlers capture this fixture, so they must not outlive it.
    void TearDown() override { KVTimerInfo::setSoundSystem(nullptr, nullptr); }

    std::vector<std::string> made;
    std::vector<uint32_t> disposed;
};

}  // namespace

TEST_F(KVTimerInfoSounds, LevelsAndResourceNames) {
    KVTimerInfo t;
    t.volume = 0.25;
    EXPECT_EQ(t.soundLevel(), 0);
    EXPECT_EQ(t.soundId(), 0u);
    EXPECT_TRUE(made.empty());
    t.volume = 1;
    t.soundGrp = 1;
    t.soundNum = 2;
    EXPECT_EQ(t.soundLevel(), 3);
    const uint32_t id = t.soundId();
    EXPECT_EQ(t.soundId(), id);
    t.volume = 0.66;
    EXPECT_EQ(t.beep4Id(), 2u);
    // Group 1, number 2 at level 3 give tm2_3_3; volume 0.66 gives level 2, the last digit of the
    // beep's name.
    EXPECT_EQ(made, (std::vector<std::string>{"tm2_3_3.caf", "tm0_4_2.caf"}));
}

TEST_F(KVTimerInfoSounds, CopiesMakeTheirOwnAndTeardownDisposes) {
    {
        KVTimerInfo t;
        t.volume = 1;
        t.seconds = 30;
        t.soundId();
        auto c = t.copy();
        auto& kc = static_cast<KVTimerInfo&>(*c);
        EXPECT_EQ(kc.seconds, 30);
        EXPECT_EQ(kc.soundId(), 2u);
        c.reset();
        EXPECT_EQ(disposed, std::vector<uint32_t>{2});
    }
    EXPECT_EQ(disposed, (std::vector<uint32_t>{2, 1}));
}
