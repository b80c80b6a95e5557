#pragma once

#include <cstddef>
#include <memory>

#include "Classes/context/KVPrefs.h"

// The user slots as screens read them: each profile may be looked at, none changed. The slots
// belong to the application's user files; the user files' screens change them through
// `shellUserSlots` (Classes/shell/ShellUserSlots.h), other screens through `KVAppData`'s named
// calls. Refers to the slots, so it lives no longer than their holder.
class KVUserSlotsView {
  public:
    KVUserSlotsView(const KVPrefs::UserSlots& slots) : slots_(&slots) {}

    // Null for an empty slot.
    std::shared_ptr<const KVUserInfo> operator[](std::size_t slot) const { return (*slots_)[slot]; }
    static constexpr std::size_t size() { return KVPrefs::kUserSlots; }

  private:
    const KVPrefs::UserSlots* slots_;
};
