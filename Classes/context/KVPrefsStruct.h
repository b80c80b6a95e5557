#pragma once

#include <array>
#include <cstdint>
#include <experimental/propagate_const>
#include <memory>
#include <string>

#include "Classes/entities/KVTimerInfo.h"

// The five interval timers: exercise, rest, circuit and two more. Through a const view of the
// preferences each timer is const too, so that only the timers change them.
using KVTimerSlots =
    std::array<std::experimental::propagate_const<std::shared_ptr<KVTimerInfo>>, 5>;

// The preferences of the installation, kept by the application object and saved as
// "prefs.plist". Times are seconds since the reference date. Grouped by the subsystem that
// writes them (`KVAppData` says how); the others read them only.
struct KVPrefsStruct {
    // The application's: the installation, the open user file, and what the file gives and no
    // screen changes.
    std::int32_t deviceUid = 0;
    std::int32_t fileId = 0;
    bool animCache = false;
    double reviewDate = 0;
    std::int32_t kvLang = -1;
    std::int32_t _scheme = 1;
    std::int32_t _bgnd = 0;

    // The shell's: the settings, the users' order, and home's tips and hints.
    bool logCardioTimes = true;
    bool autoPerform = false;
    bool hrMonitorOn = true;
    bool gpsOn = false;
    bool idleTimerDisabled = false;
    bool scrUpDwn = false;
    bool scrRecentFirst = false;
    bool syncHK = true;
    bool syncHKOft = false;
    std::int32_t ormMaxReps = 10;
    std::int32_t usrSort = 0;
    std::int32_t tipLastM = 0;
    double tipLastMDate = 0;
    std::int32_t tipLastF = 0;
    double tipLastFDate = 0;
    std::int32_t tipLastType = 0;
    std::int32_t favHintDone = 0;
    bool needTipAddExsToWk = true;  // not stored: due again at every start

    // The sensors': the GPS's accuracy; whether GPS records now, and whether it recorded when
    // the preferences were read (a workout that comes back after a restart records again).
    std::int32_t gpsAcH = 10;
    std::int32_t gpsAcV = 25;
    bool gpsRecording = false;
    bool gpsLeftRecording = false;  // not stored

    // The timers'.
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

    // The histories': the day pages' detail and muscles, the logs by dates, the comparison with
    // the server's statistics.
    bool wkHistDayMore = false;
    bool wkShowMss = false;
    bool logForMs = false;
    std::int32_t srvStatsOn = -1;
    std::int32_t srvStatsMore = 1;

    // The server's screens'.
    std::int32_t backupDoneCount = 0;
    std::int32_t emailDoneCount = 0;
    bool srvAutoLogin = false;

    // The measurements': the calculators' results are logged.
    bool saveCalc = true;

    // The exercise log's: the set details' tab of each kind of set.
    std::array<std::int32_t, 12> wkSetTab{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    // The web services'.
    double lastRKExp = 0;
    double lastRKImp = 0;
    double lastUAExp = 0;
    double lastUAImp = 0;
    double uaRefreshTime = 0;
};
