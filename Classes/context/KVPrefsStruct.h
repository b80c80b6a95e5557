#pragma once

#include <array>
#include <cstdint>
#include <experimental/propagate_const>
#include <memory>
#include <string>

#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/OrmLimit.h"

// The five interval timers: exercise, rest, circuit and two more. Through a const view of the
// preferences each timer is const too, so that only the timers change them.
using KVTimerSlots =
    std::array<std::experimental::propagate_const<std::shared_ptr<KVTimerInfo>>, 5>;

// The preferences of the installation, kept by the application object and saved as
// "prefs.plist". Times are seconds since the reference date. One part per subsystem that writes
// them: its writer (`<Subsystem>Prefs.h`) hands out that part only; the others read the whole
// record through `KVAppData::prefsRef()`. Each initialiser is the value a missing key reads as;
// `KVPrefs.cpp` lists the key of each stored field.

// The application's: the installation, the open user file, and what the file gives and no
// screen changes.
struct KVAppPrefs {
    std::int32_t deviceUid = 0;
    std::int32_t fileId = 0;
    bool animCache = false;
    double reviewDate = 0;
    std::int32_t kvLang = -1;
    std::int32_t _scheme = 1;
    std::int32_t _bgnd = 0;
};

// The shell's: the settings, the users' order, and home's tips and hints.
struct KVShellPrefs {
    bool logCardioTimes = true;  // written for older versions, never read: no screen turns it off
    bool autoPerform = false;
    bool hrMonitorOn = true;
    bool gpsOn = false;  // a missing key reads as whether the device has GPS
    bool idleTimerDisabled = false;
    bool scrUpDwn = false;
    bool scrRecentFirst = false;
    bool syncHK = true;
    bool syncHKOft = false;
    std::int32_t ormMaxReps = kOrmMaxRepsDefault;
    std::int32_t usrSort = 0;
    std::int32_t tipLastM = 0;
    double tipLastMDate = 0;
    std::int32_t tipLastF = 0;
    double tipLastFDate = 0;
    std::int32_t tipLastType = 0;
    std::int32_t favHintDone = 0;
    bool needTipAddExsToWk = true;  // not stored: due again at every start
};

// The sensors': the GPS's accuracy; whether GPS records now, and whether it recorded when the
// preferences were read (a workout that comes back after a restart records again).
struct KVSensorsPrefs {
    std::int32_t gpsAcH = 10;
    std::int32_t gpsAcV = 25;
    bool gpsRecording = false;
    bool gpsLeftRecording = false;  // not stored
};

// The timers'.
struct KVTimersPrefs {
    // Loaded stopped.
    KVTimerSlots timerInfo;
    // The text of each timer that ran when the preferences were last saved (else empty): a
    // workout that comes back after a restart takes its own timers up again from it.
    std::array<std::string, 5> timersLeftRunning;
    std::int32_t timerCountdown = 0;
    std::int32_t timerBeeps = 0;
    bool timerExpand = false;
    bool timersOrdered = false;
    std::int32_t notifPermsAsked = 0;
};

// The histories': the day pages' detail and muscles, the logs by dates, the comparison with the
// server's statistics.
struct KVHistoryPrefs {
    bool wkHistDayMore = false;
    bool wkShowMss = false;
    bool logForMs = false;
    std::int32_t srvStatsOn = -1;
    std::int32_t srvStatsMore = 1;
};

// The server's screens'.
struct KVServerPrefs {
    std::int32_t backupDoneCount = 0;
    std::int32_t emailDoneCount = 0;
    bool srvAutoLogin = false;
};

// The measurements': the calculators' results are logged.
struct KVMeasurePrefs {
    bool saveCalc = true;
};

// The exercise log's: the set details' tab of each kind of set.
struct KVExlogPrefs {
    std::array<std::int32_t, 12> wkSetTab{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The web services'.
struct KVServicesPrefs {
    double lastRKExp = 0;
    double lastRKImp = 0;
    double lastUAExp = 0;
    double lastUAImp = 0;
    double uaRefreshTime = 0;
};

struct KVPrefsStruct : KVAppPrefs,
                       KVShellPrefs,
                       KVSensorsPrefs,
                       KVTimersPrefs,
                       KVHistoryPrefs,
                       KVServerPrefs,
                       KVMeasurePrefs,
                       KVExlogPrefs,
                       KVServicesPrefs {};
