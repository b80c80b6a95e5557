/*
 * Decides which option rows exist, what a tap changes, how picker rows map to a rep limit or a
 * timer sound, and what a fitness service row shows. The settings themselves live in the
 * preferences reached through the context; the model keeps the section list, the field being
 * edited and a snapshot of the rep limit and three sounds. An edit starts with beginPicking(),
 * which takes the snapshot; pick() then applies each choice at once, and ok() keeps the result or
 * cancel() puts the snapshot back.
 */
#include "Classes/shell/SettingsModel.h"

#include <cstdio>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/shell/ShellPrefs.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Application.h"

namespace {

constexpr int kMinOrmReps = 6;
constexpr int kMaxOrmReps = 20;
constexpr int kSoundGroups = 4;
constexpr int kSoundsPerGroup = 5;
constexpr int kBtleUnsupported = 1;
constexpr double kHkWorkoutsDelay = 1.5;

// "<text> <n>".
std::string numbered(const std::string& text, int n) {
    return text + " " + std::to_string(n);
}

}  // namespace

// In the same order as sections_ in the constructor, so a new or moved section has to change in
// both places.
const std::array<const char*, 4> SettingsModel::kSectionTitles{"optGrpWkLog", "Timers", "optSync",
                                                               "optScr"};

SettingsModel::SettingsModel(const KVScreenContext& context) : ctx_(context) {
    // The rows are settled once, here: the heart-rate row is left out only for the unsupported
    // state and the GPS row only without GPS. Row positions in this section therefore differ
    // between devices, so identify a row by its Row value and not by its index.
    std::vector<Row> log{Row::AutoPerform};
    if (ctx_.sensors.btleSupportState() != kBtleUnsupported) log.push_back(Row::HRMonitor);
    if (ctx_.sensors.devGPS()) log.push_back(Row::GPS);
    log.push_back(Row::OrmReps);
    sections_ = {log,
                 {Row::TimerBeep, Row::TimerEx, Row::TimerRest, Row::TimerCirc},
                 {Row::SyncHK, Row::SyncRK, Row::SyncUA},
                 {Row::ScrLock, Row::ScrUpDwn, Row::ScrRecentFirst}};
    // Fills the snapshot at once, since selectedRow() reads the sounds from it even before a first
    // beginPicking().
    remember();
}

std::string SettingsModel::labelKey(Row row) {
    switch (row) {
        case Row::AutoPerform:
            return "optWkPerformed";
        case Row::HRMonitor:
            return "optHRMonitor";
        case Row::GPS:
            return "optGPS";
        case Row::OrmReps:
            return "opt1RMReps";
        case Row::TimerBeep:
            return "optTmBeep";
        case Row::TimerEx:
            return "optExTimer";
        case Row::TimerRest:
            return "optRestTimer";
        case Row::TimerCirc:
            return "optCircTimer";
        case Row::SyncHK:
            return "optSyncHK";
        case Row::ScrLock:
            return "optScrLock";
        case Row::ScrUpDwn:
            return "optScrUpDwn";
        case Row::ScrRecentFirst:
            return "optScrRecentFirst";
        // The service rows have no fixed label and get an empty key; their title depends on the
        // connection and comes from serviceRow().
        case Row::SyncRK:
        case Row::SyncUA:
            break;
    }
    return {};
}

// Rows without an on/off value, such as OrmReps or the service rows, count as unchecked.
bool SettingsModel::checked(Row row) const {
    const auto& p = ctx_.data.prefsRef();
    switch (row) {
        case Row::AutoPerform:
            return p.autoPerform;
        case Row::HRMonitor:
            return p.hrMonitorOn;
        case Row::GPS:
            return p.gpsOn;
        case Row::SyncHK:
            return p.syncHK;
        case Row::ScrLock:
            // The mark says that the device may lock.
            return !p.idleTimerDisabled;
        case Row::ScrUpDwn:
            return p.scrUpDwn;
        case Row::ScrRecentFirst:
            return p.scrRecentFirst;
        default:
            return false;
    }
}

// Flips the row's setting, runs its side effects and saves. Returns true only when the row has
// such a switch; for other rows it leaves before the save with nothing changed.
bool SettingsModel::tapRow(Row row) {
    auto& p = shellPrefs(ctx_.data);
    switch (row) {
        case Row::AutoPerform:
            p.autoPerform = !p.autoPerform;
            break;
        case Row::ScrUpDwn:
            p.scrUpDwn = !p.scrUpDwn;
            break;
        case Row::ScrRecentFirst:
            p.scrRecentFirst = !p.scrRecentFirst;
            break;
        case Row::HRMonitor:
            p.hrMonitorOn = !p.hrMonitorOn;
            // The top menu shows the monitor's switch; it is built anew when next shown.
            ctx_.nav.dropTopMenu();
            // Switched off: a connected monitor lets go and does not come back by itself.
            if (!p.hrMonitorOn) ctx_.sensors.hrDisconnectByUser();
            break;
        case Row::GPS:
            p.gpsOn = !p.gpsOn;
            ctx_.nav.dropTopMenu();
            break;
        case Row::ScrLock:
            p.idleTimerDisabled = !p.idleTimerDisabled;
            // The stored flag alone does not reach the system, so it is also passed to the
            // application for the change to work right away.
            ui::Application::shared().setIdleTimerDisabled(p.idleTimerDisabled);
            break;
        case Row::SyncHK:
            p.syncHK = !p.syncHK;
            if (p.syncHK) {
                // Permissions are requested before the first sync call. Switching the option off
                // starts nothing.
                ctx_.web.hkRequestPermissions();
                ctx_.web.hkSyncMeasurements();
                // The delayed call captures the web service and not this model, so it does not
                // depend on the screen still being open; the service itself must still exist by
                // then.
                auto& web = ctx_.web;
                fnd::mainLoop().performAfter(kHkWorkoutsDelay, [&web] { web.hkSyncWorkouts(); });
            }
            break;
        default:
            return false;
    }
    ctx_.data.prefsSave();
    return true;
}

void SettingsModel::setTimerBeeps(int index) {
    ctx_.timers.setTimerBeeps(index);
    ctx_.data.prefsSave();
}

SettingsModel::Field SettingsModel::fieldOfSlot(int slot) {
    switch (slot) {
        case 0:
            return Field::SoundEx;
        case 1:
            return Field::SoundRest;
        case 2:
            return Field::SoundCirc;
        default:
            return Field::None;
    }
}

// The inverse of fieldOfSlot(). The -1 lets callers tell the sound fields, slots 0 to 2, from
// OrmReps and None.
int SettingsModel::slotOfField(Field field) {
    switch (field) {
        case Field::SoundEx:
            return 0;
        case Field::SoundRest:
            return 1;
        case Field::SoundCirc:
            return 2;
        default:
            return -1;
    }
}

// Gives 15 rows for the rep limit, "6" to "20", and 20 rows for a sound, group by group. pick()
// and selectedRow() compute with this order, so the three must change together. Field::None gives
// an empty list.
std::vector<std::string> SettingsModel::pickerRows(Field field) const {
    std::vector<std::string> rows;
    if (field == Field::OrmReps) {
        for (int reps = kMinOrmReps; reps <= kMaxOrmReps; ++reps)
            rows.push_back(std::to_string(reps));
    } else if (slotOfField(field) >= 0) {
        for (int g = 1; g <= kSoundGroups; ++g) {
            const std::string group = fnd::localized("tmSound" + std::to_string(g));
            for (int n = 1; n <= kSoundsPerGroup; ++n) rows.push_back(numbered(group, n));
        }
    }
    return rows;
}

// Turns the stored value into a picker row: 10 reps give row 4, and group 2 with sound 3 gives 5 *
// 2 + 3 = 13. Sounds come from the snapshot, so their row stays the one from before the edit while
// pick() changes the live sound. Without a field the result is -1.
int SettingsModel::selectedRow(Field field) const {
    if (field == Field::OrmReps) return ctx_.data.prefsRef().ormMaxReps - kMinOrmReps;
    const int slot = slotOfField(field);
    if (slot < 0) return -1;
    return kSoundsPerGroup * oldSounds_[slot].grp + oldSounds_[slot].num;
}

// Must come before pick(), which ignores rows while no field is set, and before any change, so
// that cancel() has the old values.
void SettingsModel::beginPicking(Field field) {
    picked_ = field;
    remember();
}

// Applies a row to the field being edited and ignores rows outside its list. For reps, row 4
// stores 10 and is saved here; for a sound, row 13 becomes group 13 / 5 = 2 and sound 13 % 5 = 3,
// and the save is left to ok() or cancel().
void SettingsModel::pick(int row) {
    if (row < 0) return;
    if (picked_ == Field::OrmReps) {
        if (row > kMaxOrmReps - kMinOrmReps) return;
        shellPrefs(ctx_.data).ormMaxReps = row + kMinOrmReps;
        ctx_.data.prefsSave();
        return;
    }
    const int slot = slotOfField(picked_);
    if (slot < 0 || row >= kSoundGroups * kSoundsPerGroup) return;
    setSound(slot, {row / kSoundsPerGroup, row % kSoundsPerGroup});
}

// Keeps the picked values and makes them the new snapshot, so a later cancel() returns to them.
// The result is true only after editing the rep limit, with a data model present whose maximums
// report that they need an update.
bool SettingsModel::ok() {
    ctx_.data.prefsSave();
    // Read before picked_ is cleared, as the result depends on it.
    const bool reps = picked_ == Field::OrmReps;
    picked_ = Field::None;
    remember();
    KVModel* kv = ctx_.data.kv();
    return reps && kv != nullptr && kv->maximums().needUpdateOrmReps();
}

// Puts back the rep limit and all three sounds, whichever field was edited; the untouched ones
// simply get their value from beginPicking() again.
void SettingsModel::cancel() {
    picked_ = Field::None;
    shellPrefs(ctx_.data).ormMaxReps = oldOrmReps_;
    for (int slot = 0; slot < 3; ++slot) {
        // A timer that played the picked sound meanwhile loads the restored one again.
        setSound(slot, oldSounds_[slot]);
    }
    ctx_.data.prefsSave();
}

// Stored groups and sounds count from 0 and the texts from 1: group 1, sound 2 reads as the text
// of "tmSound2" followed by " 3".
std::string SettingsModel::soundName(int slot) const {
    const Sound s = sound(slot);
    return numbered(fnd::localized("tmSound" + std::to_string(s.grp + 1)), s.num + 1);
}

// Uses the same shift from 0 to 1 as soundName(): group 1, sound 2 gives "tm2_3_3.caf". The last
// number is 3 for each sound.
std::string SettingsModel::soundFile(int slot) const {
    const Sound s = sound(slot);
    char name[32];
    std::snprintf(name, sizeof name, "tm%d_%d_%d.caf", s.grp + 1, s.num + 1, 3);
    return name;
}

void SettingsModel::remember() {
    oldOrmReps_ = ctx_.data.prefsRef().ormMaxReps;
    for (int slot = 0; slot < 3; ++slot) oldSounds_[slot] = sound(slot);
}

SettingsModel::Sound SettingsModel::sound(int slot) const {
    const auto& timer = ctx_.data.prefsRef().timerInfo[slot];
    // A slot without timer info yields a default Sound instead of reading through a null pointer.
    return timer ? Sound{timer->soundGrp, timer->soundNum} : Sound{};
}

void SettingsModel::setSound(int slot, Sound s) {
    ctx_.timers.setTimerSound(slot, s.grp, s.num);
}

bool SettingsModel::connected(Service service) const {
    return ctx_.web.serviceConnected(service);
}

// Collects what the row shows without touching any control. The caller supplies dateFormat, which
// is called only for a transfer that has a date.
SettingsModel::ServiceRow SettingsModel::serviceRow(
    Service service, const std::function<std::string(fnd::AbsTime)>& dateFormat) const {
    const bool rk = service == kRunKeeper;
    const auto& texts = ctx_.data.prefsTexts();
    const auto& p = ctx_.data.prefsRef();
    ServiceRow row;
    row.connected = connected(service);
    // Without a connection only the title and the name are filled in; the export and import parts
    // keep their defaults.
    if (!row.connected) {
        row.title = fnd::localized(rk ? "optSyncRK" : "optSyncUA");
        row.nameShown = !rk;
        if (!rk) row.name = "mapmyfitness";
        return row;
    }
    row.title = rk ? "RunKeeper" : "MapMyFitness";
    const std::string& user = rk ? texts.rkName : texts.uaName;
    // With no stored user name the text stays empty, without the account prefix, though nameShown
    // is still true.
    row.name = user.empty() ? user : fnd::localized("svcAccount") + ": " + user;
    row.nameShown = true;
    const std::string prefix = rk ? "rk" : "ua";
    const fnd::AbsTime exported = rk ? p.lastRKExp : p.lastUAExp;
    const fnd::AbsTime imported = rk ? p.lastRKImp : p.lastUAImp;
    // A time of 0 means that no export is recorded. Any other value selects the "S" variant of the
    // title and adds the date; the import below follows the same rule.
    row.exportLeft = exported != 0;
    row.exportTitle = fnd::localized(prefix + (row.exportLeft ? "SendToS" : "SendTo"));
    if (row.exportLeft) row.exportDate = dateFormat(exported);
    row.importLeft = imported != 0;
    row.importTitle = fnd::localized(prefix + (row.importLeft ? "GetFromS" : "GetFrom"));
    if (row.importLeft) row.importDate = dateFormat(imported);
    return row;
}

// The tokens are still stored while serviceDisconnect() runs and are cleared after it. The user
// name and the transfer dates are not cleared here.
void SettingsModel::disconnect(Service service) {
    auto& texts = ctx_.data.prefsTexts();
    ctx_.web.serviceDisconnect(service);
    if (service == kRunKeeper) {
        texts.rkAccessToken.clear();
    } else {
        texts.uaAccessToken.clear();
        texts.uaRefreshToken.clear();
    }
    ctx_.data.prefsSave();
}

// Computes the height of a row without a connection from the layout's positions, repeating the
// info button's top margin at the bottom. With infoY 10 and infoHeight 24, RunKeeper gets 2 * 10 +
// 24 = 44; the other row also shows a name, so nameY 40 and nameHeight 20 give 40 + 20 + 10 = 70.
std::int32_t SettingsModel::disconnectedHeight(Service service, double infoY, double infoHeight,
                                               double nameY, double nameHeight) {
    const double height =
        service == kRunKeeper ? 2 * infoY + infoHeight : nameY + nameHeight + infoY;
    // The cast drops the fraction and does not round: 44.8 becomes 44.
    return static_cast<std::int32_t>(height);
}
