/*
 * Supplies a timer's sound ids through two callbacks shared by the whole process, one that makes
 * an id and one that releases it. Ids are made on first request and kept in slots, where 0 means
 * empty, until disposeSounds or the destructor releases them.
 */
#include "Classes/entities/KVTimerInfo.h"

#include <cmath>

namespace {

KVTimerInfo::SoundMaker& maker() {
    static KVTimerInfo::SoundMaker m;
    return m;
}

KVTimerInfo::SoundDisposer& disposer() {
    static KVTimerInfo::SoundDisposer d;
    return d;
}

}  // namespace

void KVTimerInfo::setSoundSystem(SoundMaker make, SoundDisposer dispose) {
    maker() = std::move(make);
    disposer() = std::move(dispose);
}

KVTimerInfo::~KVTimerInfo() {
    disposeSounds();
}

std::shared_ptr<WsTimerInfo> KVTimerInfo::copy() const {
    auto c = std::make_shared<KVTimerInfo>();
    c->assignTimer(*this);
    return c;
}

int32_t KVTimerInfo::soundLevel() const {
    // Full volume gives 3.99, so level 3; 0.5 gives level 1, and 0.25 gives 0.9975, so level 0,
    // which is silent.
    const double level = std::trunc(volume * 3.99);
    return level < 1 ? 0 : level > 3 ? 3 : static_cast<int32_t>(level);
}

uint32_t KVTimerInfo::soundIdForGrp(int32_t grp, int32_t num) const {
    const int32_t level = soundLevel();
    if (level < 1 || !maker()) return 0;
    const std::string name =
        "tm" + std::to_string(grp) + "_" + std::to_string(num) + "_" + std::to_string(level);
    return maker()(name, "caf");
}

uint32_t KVTimerInfo::cached(size_t slot, int32_t grp, int32_t num) {
    // A result of 0 is not kept, so the next call tries again. A kept id ignores later volume
    // changes until disposeSounds.
    if (ids_[slot] == 0) ids_[slot] = soundIdForGrp(grp, num);
    return ids_[slot];
}

uint32_t KVTimerInfo::soundId() {
    return cached(0, soundGrp + 1, soundNum + 1);
}

uint32_t KVTimerInfo::beepId(int n) {
    // The number is also the slot, and slot 0 belongs to soundId, so beeps count from 1.
    return cached(static_cast<size_t>(n), 0, n);
}

void KVTimerInfo::disposeSounds() {
    for (uint32_t& id : ids_) {
        if (id != 0 && disposer()) disposer()(id);
        // Clearing the slot prevents a second release and lets the next request make a new id.
        id = 0;
    }
}
