#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <variant>

#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVPrefsTexts.h"
#include "Classes/entities/KVUserInfo.h"

namespace fnd {
class SecretStore;
}

// The preferences record, its thirteen texts and the 202 user slots, read from and written to
// "prefs.plist". Passwords and service tokens live only in the secret store.
class KVPrefs : public KVPrefsTexts {
  public:
    static constexpr int kUserSlots = 202;
    static constexpr int kFriendSlot = 200;
    static constexpr int kImportSlot = 201;
    using UserSlots = std::array<std::shared_ptr<KVUserInfo>, kUserSlots>;

    // What the defaults depend on: the device's GPS and the phones that start dark.
    struct DeviceFacts {
        bool devGPS = false;
        bool devX = false;
    };

    // One stored number, yes/no or time of the record: its key in the file and its member, whose
    // part names the subsystem that owns it and whose initialiser is the value a missing or empty
    // key reads as. Reading and saving both walk the list of them (`numbers()`).
    struct Number {
        const char* key;
        std::variant<bool KVPrefsStruct::*, std::int32_t KVPrefsStruct::*, double KVPrefsStruct::*>
            member;
        // False for a value written for older versions only, which every start takes at its
        // initialiser.
        bool readBack = true;
    };
    // The record's stored numbers; the user slots, the set details' tabs, the timers and the
    // texts are stored each in a form of their own.
    static std::span<const Number> numbers();

    KVPrefsStruct prefs;
    UserSlots userInfos;

    // Reads the file at `path` (or takes the defaults when it is missing or unreadable) and
    // remembers the path for `save`. A secret still found in the file moves to `secrets`.
    void read(const std::filesystem::path& path, DeviceFacts facts, fnd::SecretStore& secrets);
    // Rewrites the whole file atomically and the secrets. A failed write leaves the previous
    // file. Screens save on every
    // appearance, mostly with nothing changed: a file that holds what this object last wrote
    // is left as it is.
    bool save(fnd::SecretStore& secrets) const;
    // The five timer slots, each followed by "|".
    std::string timersToStr() const;

    const std::filesystem::path& path() const { return path_; }

    // Background pictures offered by each colour scheme.
    static int backgroundCount(int scheme);
    // A scheme within 0..3 and a background the scheme offers (0 otherwise).
    static int clampScheme(int scheme);
    static int clampBackground(int scheme, int bgnd);

  private:
    std::filesystem::path path_;
    // What the last successful save wrote to path_.
    mutable std::map<std::string, std::string> written_;
};
