/*
 * Loads the preferences record, its texts and the user slots from a property list, and writes them
 * back. Key tables pair each stored name with a pointer to member, so read and save walk the same
 * lists and cannot disagree about a key. Users, timers and set tabs are packed into single
 * strings, where position gives the slot. Secrets go to the secret store and stay out of the
 * written dictionary. A read has to come before a save, since it sets the path that save writes
 * to.
 */
#include "Classes/context/KVPrefs.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/PropertyList.h"
#include "Platform/foundation/SecretStore.h"

namespace {

// Must match the length of timerInfo and timersLeftRunning, which the loops below index with it.
constexpr int kTimerSlots = 5;

// A new timer as the first start makes it: slot i runs 60 x (i + 1) s with sound i of group 0.
std::shared_ptr<KVTimerInfo> defaultTimer(int slot) {
    auto timer = std::make_shared<KVTimerInfo>();
    timer->seconds = 60 * (slot + 1);
    timer->volume = 0.66;
    timer->tmStart = 0;
    timer->disposeSounds();
    timer->soundGrp = 0;
    timer->soundNum = slot;
    return timer;
}

// A stored timer loads stopped, with every setting it was saved with.
std::shared_ptr<KVTimerInfo> storedTimer(const std::string& text) {
    auto timer = std::make_shared<KVTimerInfo>();
    timer->fromString(text);
    timer->stopAtSnapTime();
    return timer;
}

// Parses the text afresh because storedTimer hands back a timer already stopped, from which a
// running one can no longer be told. A start time other than 0 means it was running.
bool ranWhenSaved(const std::string& text) {
    KVTimerInfo timer;
    timer.fromString(text);
    return timer.tmStart != 0;
}

// The bar separates users in the stored list, so one inside a user's text would move every later
// user up a slot: "A|B" is stored as "A B".
std::string replaceBars(std::string text) {
    std::replace(text.begin(), text.end(), '|', ' ');
    return text;
}

struct SecretKey {
    const char* key;
    std::string KVPrefs::*text;
};

// Loading, moving out of the file and saving all walk this list. A secret text left out of it
// would be neither loaded nor stored.
constexpr SecretKey kSecrets[] = {
    {"gstwp", &KVPrefs::gstWkPsw},      {"gstmp", &KVPrefs::gstMsPsw},
    {"rkat", &KVPrefs::rkAccessToken},  {"uaat", &KVPrefs::uaAccessToken},
    {"uart", &KVPrefs::uaRefreshToken},
};

struct PlainKey {
    const char* key;
    std::string KVPrefs::*text;
};

// The texts kept readable in the file. With the five secrets above they make up the thirteen of
// KVPrefsTexts.
constexpr PlainKey kPlainTexts[] = {
    {"vrsn", &KVPrefs::version},     {"gstlg", &KVPrefs::gstLogin},
    {"shreml", &KVPrefs::srvShrEml}, {"rknm", &KVPrefs::rkName},
    {"rkexmap", &KVPrefs::rkExMap},  {"uanm", &KVPrefs::uaName},
    {"uaexmap", &KVPrefs::uaExMap},  {"hrdevs", &KVPrefs::hrDevices},
};

// Each stored number once: the part of its member names its owner.
constexpr KVPrefs::Number kNumbers[] = {
    {"usr", &KVAppPrefs::fileId},
    {"dvcuid", &KVAppPrefs::deviceUid},  // a missing one takes a new device uid
    {"animcache", &KVAppPrefs::animCache},
    {"revdone", &KVAppPrefs::reviewDate},
    {"lang", &KVAppPrefs::kvLang},
    {"thm", &KVAppPrefs::_scheme},
    {"bgnd", &KVAppPrefs::_bgnd},

    {"logcartm", &KVShellPrefs::logCardioTimes, false},
    {"autoperform", &KVShellPrefs::autoPerform},
    {"hrmon", &KVShellPrefs::hrMonitorOn},
    {"gps", &KVShellPrefs::gpsOn},
    {"idled", &KVShellPrefs::idleTimerDisabled},
    {"scrUD", &KVShellPrefs::scrUpDwn},
    {"scrRF", &KVShellPrefs::scrRecentFirst},
    {"synchk", &KVShellPrefs::syncHK},
    {"synchkoft", &KVShellPrefs::syncHKOft},
    {"1rmrep", &KVShellPrefs::ormMaxReps},
    {"usrsrt", &KVShellPrefs::usrSort},
    {"tiplstm", &KVShellPrefs::tipLastM},
    {"tiplstmdate", &KVShellPrefs::tipLastMDate},
    {"tiplstf", &KVShellPrefs::tipLastF},
    {"tiplstfdate", &KVShellPrefs::tipLastFDate},
    {"tiplstt", &KVShellPrefs::tipLastType},
    {"favhint", &KVShellPrefs::favHintDone},

    {"gpsah", &KVSensorsPrefs::gpsAcH},
    {"gpsav", &KVSensorsPrefs::gpsAcV},
    {"gpsrec", &KVSensorsPrefs::gpsRecording},

    {"tctdwn", &KVTimersPrefs::timerCountdown},
    {"tmbps", &KVTimersPrefs::timerBeeps},
    {"tmexpnd", &KVTimersPrefs::timerExpand},
    {"ntfprmasked", &KVTimersPrefs::notifPermsAsked},

    {"whdmore", &KVHistoryPrefs::wkHistDayMore},
    {"wmss", &KVHistoryPrefs::wkShowMss},
    {"logForMs", &KVHistoryPrefs::logForMs},
    {"sston", &KVHistoryPrefs::srvStatsOn},
    {"sstmore", &KVHistoryPrefs::srvStatsMore},

    {"bckdncnt", &KVServerPrefs::backupDoneCount},
    {"emldncnt", &KVServerPrefs::emailDoneCount},
    {"srvain", &KVServerPrefs::srvAutoLogin},

    {"saveCalc", &KVMeasurePrefs::saveCalc},

    {"lstrkexp", &KVServicesPrefs::lastRKExp},
    {"lstrkimp", &KVServicesPrefs::lastRKImp},
    {"lstuaexp", &KVServicesPrefs::lastUAExp},
    {"lstuaimp", &KVServicesPrefs::lastUAImp},
    {"uartm", &KVServicesPrefs::uaRefreshTime},
};

// Typed access to the loaded dictionary. It holds only a reference, so the dictionary must outlive
// the reader and the pointers that find returns.
class Reader {
  public:
    explicit Reader(const fnd::PropertyList::Dictionary& dic) : dic_(dic) {}

    const std::string* find(const char* key) const {
        auto it = dic_.find(key);
        return it == dic_.end() ? nullptr : &it->second;
    }
    // Missing or empty gives the default; anything else its leading number (not 0: yes).
    std::int32_t valueOr(const char* key, std::int32_t def) const {
        const auto* text = find(key);
        return text == nullptr || text->empty() ? def : WsUtils::strToInt(*text, 0);
    }
    // Goes through the integer form, so "2" reads as true, "0" as false, and an empty text keeps
    // the default.
    bool valueOr(const char* key, bool def) const { return valueOr(key, def ? 1 : 0) != 0; }
    double valueOr(const char* key, double def) const {
        const auto* text = find(key);
        return text == nullptr || text->empty() ? def : WsUtils::strToDoubleLocalized(*text);
    }
    std::string text(const char* key) const {
        const auto* text = find(key);
        return text == nullptr ? std::string() : *text;
    }

  private:
    const fnd::PropertyList::Dictionary& dic_;
};

// The overloads are picked by the member's type when save visits the number table; a new type in
// that variant needs one here and a valueOr in Reader.
std::string textOf(bool value) {
    return value ? "1" : "0";
}
std::string textOf(std::int32_t value) {
    return std::to_string(value);
}
// Times are kept in whole seconds.
std::string textOf(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
}

}  // namespace

// The scheme is clamped before it indexes the table, so a scheme of 9 gives the count of scheme 3,
// which is 8.
int KVPrefs::backgroundCount(int scheme) {
    static constexpr int kCounts[] = {6, 8, 4, 8};
    return kCounts[clampScheme(scheme)];
}

int KVPrefs::clampScheme(int scheme) {
    return std::clamp(scheme, 0, 3);
}

// Falls back to 0 rather than to the nearest index: scheme 2 offers 4 backgrounds, so 3 stays 3
// and 4 becomes 0.
int KVPrefs::clampBackground(int scheme, int bgnd) {
    return bgnd >= 0 && bgnd < backgroundCount(scheme) ? bgnd : 0;
}

std::span<const KVPrefs::Number> KVPrefs::numbers() {
    return kNumbers;
}

// Everything is reset first, so nothing of an earlier read survives in keys the new file lacks.
// The defaults set before the file is opened are what missing keys fall back to.
void KVPrefs::read(const std::filesystem::path& path, DeviceFacts facts,
                   fnd::SecretStore& secrets) {
    path_ = path;
    // With nothing remembered as written, the first save after a read writes the file even when no
    // setting changed. That also drops any secret the old file still held.
    written_.clear();
    prefs = KVPrefsStruct{};
    userInfos = UserSlots{};
    // Assigns the base part only, which empties the texts and leaves the path and the other
    // members alone.
    static_cast<KVPrefsTexts&>(*this) = KVPrefsTexts{};
    auto& p = prefs;
    // Set before the number loop, which passes each member's present value as its default; a file
    // without "gps" thus takes the device's answer.
    p.gpsOn = facts.devGPS;

    const auto dic = fnd::PropertyList::read(path);
    if (!dic) {
        p._scheme = facts.devX ? 3 : 1;
        for (int i = 0; i < kTimerSlots; ++i) p.timerInfo[i] = defaultTimer(i);
        p.deviceUid = KVUtils::uidForDevice(0, "deviceUid");
        for (const auto& secret : kSecrets)
            this->*secret.text = secrets.get(secret.key).value_or("");
    } else {
        const Reader r(*dic);
        for (const auto& number : kNumbers) {
            if (!number.readBack) continue;
            // The generic lambda is instantiated for each member type, and the type of p.*member
            // selects the matching valueOr.
            std::visit([&](auto member) { p.*member = r.valueOr(number.key, p.*member); },
                       number.member);
        }
        if (const auto* uid = r.find("dvcuid"); uid == nullptr || uid->empty())
            p.deviceUid = KVUtils::uidForDevice(0, "deviceUid");
        // The scheme and background index tables of the theme: out-of-range values must not
        // reach them.
        p._scheme = clampScheme(p._scheme);
        // Needs the scheme already clamped, because the number of backgrounds depends on it.
        p._bgnd = clampBackground(p._scheme, p._bgnd);
        // Keeps what the file said at the start, as gpsRecording itself can change during the run.
        p.gpsLeftRecording = p.gpsRecording;

        if (const auto* usrs = r.find("usrs")) {
            const auto items = KVUtils::split(*usrs, '|');
            for (size_t i = 0; i < items.size(); ++i) {
                // Slots 0 to 50 and the friend's slot 200 are taken. The test also bounds the
                // index: a piece numbered 201 or above never reaches the array.
                if (i > 50 && i != kFriendSlot) continue;
                auto info = std::make_shared<KVUserInfo>(static_cast<std::int32_t>(i), items[i],
                                                         p._scheme, p._bgnd);
                // A slot whose text does not give an enabled user stays null, so code reading
                // userInfos has to check for that.
                if (!info->enabled) continue;
                info->scheme = clampScheme(info->scheme);
                info->bgnd = clampBackground(info->scheme, info->bgnd);
                userInfos[i] = std::move(info);
            }
        }

        if (const auto* wstab = r.find("wstab")) {
            const auto items = KVUtils::split(*wstab, ',');
            // Bounded by both lengths: a shorter list leaves the remaining tabs at -1, and surplus
            // entries are ignored.
            for (size_t i = 0; i < items.size() && i < p.wkSetTab.size(); ++i)
                p.wkSetTab[i] = WsUtils::strToInt(items[i], 0);
        }

        // Held in a named local so that the text outlives the pieces split from it, which are used
        // through the whole loop below.
        const std::string tms = r.text("tms");
        const auto timers = KVUtils::split(tms, '|');
        for (int i = 0; i < kTimerSlots; ++i) {
            // An absent or empty piece gets the slot's default timer, so no slot is left null.
            const bool stored = static_cast<size_t>(i) < timers.size() && !timers[i].empty();
            p.timerInfo[i] = stored ? storedTimer(std::string(timers[i])) : defaultTimer(i);
            if (stored && ranWhenSaved(std::string(timers[i])))
                p.timersLeftRunning[i] = std::string(timers[i]);
        }
        // Files of older versions kept the exercise and rest timers the other way round.
        if (r.valueOr("tmordd", 0) == 0) {
            // The timers and the texts of those left running are swapped together, since both are
            // indexed by slot. Save writes "tmordd" as 1, so the swap is not repeated on a file it
            // has written.
            std::swap(p.timerInfo[0], p.timerInfo[1]);
            std::swap(p.timersLeftRunning[0], p.timersLeftRunning[1]);
        }
        p.timersOrdered = true;

        for (const auto& text : kPlainTexts) this->*text.text = r.text(text.key);
        for (const auto& secret : kSecrets) {
            // A secret found in the file wins over the stored one and is copied to the store; an
            // empty one removes the stored entry. Without the key, the store's own value is used.
            if (const auto* old = r.find(secret.key)) {
                this->*secret.text = *old;
                if (old->empty())
                    secrets.remove(secret.key);
                else
                    secrets.set(secret.key, *old);
            } else {
                this->*secret.text = secrets.get(secret.key).value_or("");
            }
        }
    }
    // Applies to the defaults and to a loaded file alike: 6 or less is replaced by the default,
    // while 7 and above is kept.
    if (p.ormMaxReps <= 6) p.ormMaxReps = kOrmMaxRepsDefault;
}

// Relies on each slot holding a timer, which read ensures. The closing bar adds no sixth timer on
// reading, as that loop stops at five slots.
std::string KVPrefs::timersToStr() const {
    std::string text;
    text.reserve(100);
    for (const auto& timer : prefs.timerInfo) text += timer->toString() + "|";
    return text;
}

bool KVPrefs::save(fnd::SecretStore& secrets) const {
    const auto& p = prefs;
    fnd::PropertyList::Dictionary d;
    for (const auto& number : kNumbers)
        std::visit([&](auto member) { d[number.key] = textOf(p.*member); }, number.member);
    std::string usrs;
    // An empty slot still adds its bar, so the position in the text remains the slot number: users
    // in slots 0 and 2 give "a||c|" and so on. The import slot 201 lies past the end and is not
    // stored.
    for (int i = 0; i <= kFriendSlot; ++i) {
        if (userInfos[i]) usrs += replaceBars(userInfos[i]->toString());
        usrs += "|";
    }
    d["usrs"] = usrs;
    std::string wstab;
    for (size_t i = 0; i < p.wkSetTab.size(); ++i) {
        if (i > 0) wstab += ',';
        wstab += std::to_string(p.wkSetTab[i]);
    }
    d["wstab"] = wstab;
    d["tms"] = timersToStr();
    d["tmordd"] = "1";  // timers are stored in slot order since this key exists
    for (const auto& text : kPlainTexts) d[text.key] = this->*text.text;

    // Done before the comparison below, so a changed secret reaches the store even when the file
    // needs no rewriting.
    for (const auto& secret : kSecrets) {
        const auto& value = this->*secret.text;
        if (value.empty())
            secrets.remove(secret.key);
        else
            secrets.set(secret.key, value);
    }
    std::error_code missing;
    // An unchanged dictionary alone is not enough, as the file may have been deleted meanwhile.
    // The error code keeps exists from throwing; a failed check counts as absent and leads to a
    // write.
    if (d == written_ && std::filesystem::exists(path_, missing)) return true;
    const bool written = fnd::PropertyList::write(path_, d);
    // Remembered only after success, so a failed write is tried again by the next save.
    if (written) written_ = std::move(d);
    return written;
}
