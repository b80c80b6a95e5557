#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVWebServices.h"
#include "Platform/foundation/Time.h"

namespace fnd {
class Calendar;
}

// The rules of the settings screen, without views: which rows there are, what a tap on a row
// changes, the pickers of the repetition limit and of the three timers' sounds with OK and
// Cancel, the texts of the two fitness-service rows and the periods of their transfers. Every
// change is written into the preferences and saved at once, except a picked sound, which
// waits for OK.
class SettingsModel {
  public:
    enum class Row {
        AutoPerform,
        HRMonitor,
        GPS,
        OrmReps,
        TimerBeep,
        TimerEx,
        TimerRest,
        TimerCirc,
        SyncHK,
        SyncRK,
        SyncUA,
        ScrLock,
        ScrUpDwn,
        ScrRecentFirst,
    };
    // The fields that open the shared picker.
    enum class Field { None, OrmReps, SoundEx, SoundRest, SoundCirc };
    using Service = KVWebServices::Service;
    static constexpr Service kRunKeeper = KVWebServices::kRunKeeper;
    static constexpr Service kUnderArmour = KVWebServices::kUnderArmour;

    // What a fitness service's row shows.
    struct ServiceRow {
        bool connected = false;
        std::string title;
        // Hidden when not connected, except Under Armour's, which then names its site.
        std::string name;
        bool nameShown = false;
        std::string exportTitle, exportDate;
        std::string importTitle, importDate;
        // A button with a date beside it is left-aligned, else centred.
        bool exportLeft = false, importLeft = false;
    };

    explicit SettingsModel(const KVScreenContext& context);

    // ---- Rows
    // The four sections: the log (auto-perform, heart-rate monitor when Bluetooth LE is not
    // known to be unsupported, GPS when the device has it, the repetition limit), the timers,
    // the links to other services and the screen.
    const std::vector<std::vector<Row>>& sections() const { return sections_; }
    static const std::array<const char*, 4> kSectionTitles;
    // The label key of a row; empty for the service rows, whose title is their own.
    static std::string labelKey(Row row);
    // Whether a check row is marked; false for the other rows.
    bool checked(Row row) const;
    // Inverts the preference of a check row and saves; false for a row that is no check row.
    bool tapRow(Row row);
    // Chosen in the beep control.
    void setTimerBeeps(int index);

    // ---- Pickers
    static Field fieldOfSlot(int slot);
    // The timer slot of a sound field (0 exercise, 1 rest, 2 circuit); -1 for the others.
    static int slotOfField(Field field);
    std::vector<std::string> pickerRows(Field field) const;
    int selectedRow(Field field) const;
    // Remembers the repetition limit and the three sounds as they are when a picker opens.
    void beginPicking(Field field);
    Field picked() const { return picked_; }
    // A turn of the picker: the limit is saved at once; a sound waits for OK, and the slot's
    // cached sounds go so that it plays the new one.
    void pick(int row);
    // Saves and remembers the values again; true when the stored estimates must follow a new
    // repetition limit.
    bool ok();
    // Puts back what the picker opened with, saves, and lets the three timers' sounds load
    // again.
    void cancel();
    // "tmSound<group + 1>" localised, a space and the number + 1.
    std::string soundName(int slot) const;
    // The file "tm<group + 1>_<number + 1>_3.caf" of the slot's sound.
    std::string soundFile(int slot) const;

    // ---- The fitness services
    bool connected(Service service) const;
    // `dateFormat` writes a transfer's date.
    ServiceRow serviceRow(Service service,
                          const std::function<std::string(fnd::AbsTime)>& dateFormat) const;
    // Forgets the stored tokens and saves.
    void disconnect(Service service);
    // The row's height while not connected, from its layout's geometry: RunKeeper shows only
    // its connect and info buttons, Under Armour also its site's name.
    static std::int32_t disconnectedHeight(Service service, double infoY, double infoHeight,
                                           double nameY, double nameHeight);

  private:
    struct Sound {
        std::int32_t grp = 0, num = 0;
    };
    void remember();
    Sound sound(int slot) const;
    void setSound(int slot, Sound sound);

    KVScreenContext ctx_;
    std::vector<std::vector<Row>> sections_;
    Field picked_ = Field::None;
    std::int32_t oldOrmReps_ = 10;
    std::array<Sound, 3> oldSounds_;
};
