#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Classes/entities/WsTimerInfo.h"

// A timer with a cache of the system sounds it plays: the timer sound and beeps 1 to 5 (1 and 2
// before a lap ends, 4 and 5 below and above the heart-rate zone). Each sound is created on
// first request and kept until disposeSounds; a copy creates its own.
class KVTimerInfo : public WsTimerInfo {
  public:
    // The platform's system sounds: make one of a bundle resource (0 when refused), release one.
    using SoundMaker = std::function<uint32_t(const std::string& name, const std::string& type)>;
    using SoundDisposer = std::function<void(uint32_t soundId)>;
    static void setSoundSystem(SoundMaker make, SoundDisposer dispose);

    KVTimerInfo() = default;
    KVTimerInfo(const KVTimerInfo&) = delete;
    KVTimerInfo& operator=(const KVTimerInfo&) = delete;
    ~KVTimerInfo() override;

    std::shared_ptr<WsTimerInfo> copy() const override;

    // 0 silent, 1 to 3.
    int32_t soundLevel() const;
    uint32_t soundId();
    uint32_t beep1Id() { return beepId(1); }
    uint32_t beep2Id() { return beepId(2); }
    uint32_t beep3Id() { return beepId(3); }
    uint32_t beep4Id() { return beepId(4); }
    uint32_t beep5Id() { return beepId(5); }
    // A new sound of resource "tm<grp>_<num>_<level>.caf"; 0 when silent or refused.
    uint32_t soundIdForGrp(int32_t grp, int32_t num) const;
    void disposeSounds();

  private:
    uint32_t beepId(int n);
    uint32_t cached(size_t slot, int32_t grp, int32_t num);

    std::array<uint32_t, 6> ids_{};  // the timer sound, then beeps 1 to 5
};
