/*
 * Keeps a day's four session slots as two parallel arrays, where uid 0 marks a free slot, and
 * turns them to and from JSON. Deleting a session clears both halves of its slot and then closes
 * the gap, while reading from JSON takes the slots over just as they were stored, gaps included.
 */
#include "Classes/entities/SchDay.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/entities/WsDic.h"

namespace {

const char* const kSlotKeys[4] = {"w0", "w1", "w2", "w3"};
const char* const kDateKeys[4] = {"d0", "d1", "d2", "d3"};

}  // namespace

std::shared_ptr<SchDay> SchDay::withProps(const nlohmann::json& dic) {
    auto d = std::make_shared<SchDay>();
    d->propsFromDic(dic);
    return d;
}

bool SchDay::isEmpty() const {
    return std::all_of(wdUids_.begin(), wdUids_.end(), [](int32_t u) { return u == 0; });
}

// Uids 0, 7, 0, 9 become 7, 9, 0, 0. `to` never runs ahead of `i`, so no slot is overwritten
// before it has been read.
void SchDay::removeEmptySessions() {
    size_t to = 0;
    for (size_t i = 0; i < 4; ++i) {
        if (wdUids_[i] == 0) continue;
        wdUids_[to] = wdUids_[i];
        lastDts_[to] = lastDts_[i];
        ++to;
    }
    for (; to < 4; ++to) {
        wdUids_[to] = 0;
        lastDts_[to] = 0;
    }
}

// Asked for uid 0, this tells whether a slot is free.
bool SchDay::hasWdUid(int32_t wdUid) const {
    return std::find(wdUids_.begin(), wdUids_.end(), wdUid) != wdUids_.end();
}

int32_t SchDay::countActiveSessions() const {
    return static_cast<int32_t>(
        std::count_if(wdUids_.begin(), wdUids_.end(), [](int32_t u) { return u != 0; }));
}

void SchDay::deleteSessionInd(int32_t slot) {
    if (slot < 0 || slot > 3) return;
    wdUids_[slot] = 0;
    lastDts_[slot] = 0;
    removeEmptySessions();
}

nlohmann::json SchDay::propsToDic() const {
    nlohmann::json dic = {{"i", uid}, {"d", WsDic::rounded(lastDt, 0)}};
    for (size_t i = 0; i < 4; ++i) {
        dic[kSlotKeys[i]] = wdUids_[i];
        dic[kDateKeys[i]] = WsDic::rounded(lastDts_[i], 0);
    }
    return dic;
}

void SchDay::propsFromDic(const nlohmann::json& dic) {
    uid = WsDic::intOf(dic, "i");
    lastDt = WsDic::doubleOf(dic, "d");
    for (size_t i = 0; i < 4; ++i) {
        wdUids_[i] = WsDic::intOf(dic, kSlotKeys[i]);
        lastDts_[i] = WsDic::doubleOf(dic, kDateKeys[i]);
    }
}

std::string SchDay::toString() const {
    return WsDic::dump(propsToDic());
}
