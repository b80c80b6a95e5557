#include "Classes/context/KVPrefs.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "Classes/entities/KVUtils.h"
#include "Classes/entities/OrmLimit.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/PropertyList.h"
#include "Platform/foundation/SecretStore.h"

namespace {

constexpr int kTimerSlots = 5;

std::string format(const char* fmt, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}

std::string wholeSeconds(double value) {
    return format("%.0f", value);
}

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

bool ranWhenSaved(const std::string& text) {
    KVTimerInfo timer;
    timer.fromString(text);
    return timer.tmStart != 0;
}

std::string replaceBars(std::string text) {
    std::replace(text.begin(), text.end(), '|', ' ');
    return text;
}

struct SecretKey {
    const char* key;
    std::string KVPrefs::*text;
};

constexpr SecretKey kSecrets[] = {
    {"gstwp", &KVPrefs::gstWkPsw},      {"gstmp", &KVPrefs::gstMsPsw},
    {"rkat", &KVPrefs::rkAccessToken},  {"uaat", &KVPrefs::uaAccessToken},
    {"uart", &KVPrefs::uaRefreshToken},
};

struct PlainKey {
    const char* key;
    std::string KVPrefs::*text;
};

constexpr PlainKey kPlainTexts[] = {
    {"vrsn", &KVPrefs::version},     {"gstlg", &KVPrefs::gstLogin},
    {"shreml", &KVPrefs::srvShrEml}, {"rknm", &KVPrefs::rkName},
    {"rkexmap", &KVPrefs::rkExMap},  {"uanm", &KVPrefs::uaName},
    {"uaexmap", &KVPrefs::uaExMap},  {"hrdevs", &KVPrefs::hrDevices},
};

class Reader {
  public:
    explicit Reader(const fnd::PropertyList::Dictionary& dic) : dic_(dic) {}

    const std::string* find(const char* key) const {
        auto it = dic_.find(key);
        return it == dic_.end() ? nullptr : &it->second;
    }
    // Missing or empty gives the default; anything else its leading integer.
    std::int32_t intOr(const char* key, std::int32_t def) const {
        const auto* text = find(key);
        return text == nullptr || text->empty() ? def : WsUtils::strToInt(*text, 0);
    }
    bool boolOr(const char* key, bool def) const { return intOr(key, def ? 1 : 0) != 0; }
    // Missing reads as 0.
    std::int32_t number(const char* key) const {
        const auto* text = find(key);
        return text == nullptr ? 0 : WsUtils::strToInt(*text, 0);
    }
    double dbl(const char* key) const {
        const auto* text = find(key);
        return text == nullptr ? 0 : WsUtils::strToDoubleLocalized(*text);
    }
    std::string text(const char* key) const {
        const auto* text = find(key);
        return text == nullptr ? std::string() : *text;
    }

  private:
    const fnd::PropertyList::Dictionary& dic_;
};

}  // namespace

int KVPrefs::backgroundCount(int scheme) {
    static constexpr int kCounts[] = {6, 8, 4, 8};
    return kCounts[clampScheme(scheme)];
}

int KVPrefs::clampScheme(int scheme) {
    return std::clamp(scheme, 0, 3);
}

int KVPrefs::clampBackground(int scheme, int bgnd) {
    return bgnd >= 0 && bgnd < backgroundCount(scheme) ? bgnd : 0;
}

void KVPrefs::read(const std::filesystem::path& path, DeviceFacts facts,
                   fnd::SecretStore& secrets) {
    path_ = path;
    written_.clear();
    prefs = KVPrefsStruct{};
    userInfos = UserSlots{};
    for (auto* text :
         {&version, &gstLogin, &gstWkPsw, &gstMsPsw, &srvShrEml, &rkAccessToken, &rkName, &rkExMap,
          &uaAccessToken, &uaRefreshToken, &uaName, &uaExMap, &hrDevices})
        text->clear();
    auto& p = prefs;
    p.gpsOn = facts.devGPS;
    p._scheme = facts.devX ? 3 : 1;

    const auto dic = fnd::PropertyList::read(path);
    if (!dic) {
        for (int i = 0; i < kTimerSlots; ++i) p.timerInfo[i] = defaultTimer(i);
        p.deviceUid = KVUtils::uidForDevice(0, "deviceUid");
        for (const auto& secret : kSecrets)
            this->*secret.text = secrets.get(secret.key).value_or("");
    } else {
        const Reader r(*dic);
        p.fileId = r.intOr("usr", 0);
        // The scheme and background index tables of the theme: out-of-range values must not
        // reach them.
        p._scheme = clampScheme(r.intOr("thm", 1));
        p._bgnd = clampBackground(p._scheme, r.number("bgnd"));

        if (const auto* usrs = r.find("usrs")) {
            const auto items = KVUtils::split(*usrs, '|');
            for (size_t i = 0; i < items.size(); ++i) {
                if (i > 50 && i != kFriendSlot) continue;
                auto info = std::make_shared<KVUserInfo>(static_cast<std::int32_t>(i), items[i],
                                                         p._scheme, p._bgnd);
                if (!info->enabled) continue;
                info->scheme = clampScheme(info->scheme);
                info->bgnd = clampBackground(info->scheme, info->bgnd);
                userInfos[i] = std::move(info);
            }
        }

        p.animCache = r.number("animcache") != 0;
        p.logCardioTimes = true;
        p.autoPerform = r.boolOr("autoperform", false);
        p.hrMonitorOn = r.boolOr("hrmon", true);
        p.gpsOn = r.boolOr("gps", facts.devGPS);
        p.gpsAcH = r.intOr("gpsah", 10);
        p.gpsAcV = r.intOr("gpsav", 25);
        p.gpsRecording = r.boolOr("gpsrec", false);
        p.gpsLeftRecording = p.gpsRecording;
        p.notifPermsAsked = r.intOr("ntfprmasked", 0);
        p.wkHistDayMore = r.boolOr("whdmore", false);
        p.wkShowMss = r.boolOr("wmss", false);
        p.favHintDone = r.intOr("favhint", 0);
        p.idleTimerDisabled = r.boolOr("idled", false);
        p.scrUpDwn = r.boolOr("scrUD", false);
        p.scrRecentFirst = r.boolOr("scrRF", false);
        p.syncHK = r.boolOr("synchk", true);
        p.syncHKOft = r.boolOr("synchkoft", false);
        p.usrSort = r.intOr("usrsrt", 0);
        p.srvStatsOn = r.intOr("sston", -1);
        p.srvStatsMore = r.intOr("sstmore", 1);
        p.ormMaxReps = r.intOr("1rmrep", 10);

        if (const auto* wstab = r.find("wstab")) {
            const auto items = KVUtils::split(*wstab, ',');
            for (size_t i = 0; i < items.size() && i < p.wkSetTab.size(); ++i)
                p.wkSetTab[i] = WsUtils::strToInt(items[i], 0);
        }

        const std::string tms = r.text("tms");
        const auto timers = KVUtils::split(tms, '|');
        for (int i = 0; i < kTimerSlots; ++i) {
            const bool stored = static_cast<size_t>(i) < timers.size() && !timers[i].empty();
            p.timerInfo[i] = stored ? storedTimer(std::string(timers[i])) : defaultTimer(i);
            p.timersLeftRunning[i].clear();
            if (stored && ranWhenSaved(std::string(timers[i])))
                p.timersLeftRunning[i] = std::string(timers[i]);
        }

        p.backupDoneCount = r.number("bckdncnt");
        p.emailDoneCount = r.number("emldncnt");
        p.reviewDate = r.dbl("revdone");
        p.timerCountdown = r.intOr("tctdwn", 0);
        p.timerBeeps = r.intOr("tmbps", 0);
        // Files of older versions kept the exercise and rest timers the other way round.
        if (r.intOr("tmordd", 0) == 0) {
            std::swap(p.timerInfo[0], p.timerInfo[1]);
            std::swap(p.timersLeftRunning[0], p.timersLeftRunning[1]);
        }
        p.timersOrdered = true;
        p.timerExpand = r.boolOr("tmexpnd", false);
        p.kvLang = r.intOr("lang", -1);
        p.logForMs = r.boolOr("logForMs", false);
        p.saveCalc = r.boolOr("saveCalc", true);
        p.srvAutoLogin = r.boolOr("srvain", false);
        const auto* uid = r.find("dvcuid");
        p.deviceUid = uid == nullptr || uid->empty() ? KVUtils::uidForDevice(0, "deviceUid")
                                                     : WsUtils::strToInt(*uid, 0);

        for (const auto& text : kPlainTexts) this->*text.text = r.text(text.key);
        for (const auto& secret : kSecrets) {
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

        p.tipLastM = r.intOr("tiplstm", 0);
        p.tipLastMDate = r.dbl("tiplstmdate");
        p.tipLastF = r.intOr("tiplstf", 0);
        p.tipLastFDate = r.dbl("tiplstfdate");
        p.tipLastType = r.intOr("tiplstt", 0);
        p.lastRKExp = r.dbl("lstrkexp");
        p.lastRKImp = r.dbl("lstrkimp");
        p.lastUAExp = r.dbl("lstuaexp");
        p.lastUAImp = r.dbl("lstuaimp");
        p.uaRefreshTime = r.dbl("uartm");
    }
    if (p.ormMaxReps <= 6) p.ormMaxReps = 10;
    kvOrmMaxReps = p.ormMaxReps;
    p.needTipAddExsToWk = true;
}

std::string KVPrefs::timersToStr() const {
    std::string text;
    text.reserve(100);
    for (const auto& timer : prefs.timerInfo) text += timer->toString() + "|";
    return text;
}

bool KVPrefs::save(fnd::SecretStore& secrets) const {
    const auto& p = prefs;
    auto num = [](std::int64_t value) { return std::to_string(value); };
    fnd::PropertyList::Dictionary d;
    d["usr"] = num(p.fileId);
    std::string usrs;
    for (int i = 0; i <= kFriendSlot; ++i) {
        if (userInfos[i]) usrs += replaceBars(userInfos[i]->toString());
        usrs += "|";
    }
    d["usrs"] = usrs;
    d["thm"] = num(p._scheme);
    d["bgnd"] = num(p._bgnd);
    d["animcache"] = num(p.animCache);
    d["logcartm"] = num(p.logCardioTimes);
    d["autoperform"] = num(p.autoPerform);
    d["hrmon"] = num(p.hrMonitorOn);
    d["gps"] = num(p.gpsOn);
    d["gpsah"] = num(p.gpsAcH);
    d["gpsav"] = num(p.gpsAcV);
    d["gpsrec"] = num(p.gpsRecording);
    d["ntfprmasked"] = num(p.notifPermsAsked);
    d["whdmore"] = num(p.wkHistDayMore);
    d["wmss"] = num(p.wkShowMss);
    d["favhint"] = num(p.favHintDone);
    d["idled"] = num(p.idleTimerDisabled);
    d["scrUD"] = num(p.scrUpDwn);
    d["scrRF"] = num(p.scrRecentFirst);
    d["synchk"] = num(p.syncHK);
    d["synchkoft"] = num(p.syncHKOft);
    d["usrsrt"] = num(p.usrSort);
    d["sston"] = num(p.srvStatsOn);
    d["sstmore"] = num(p.srvStatsMore);
    d["1rmrep"] = num(p.ormMaxReps);
    d["lstrkexp"] = wholeSeconds(p.lastRKExp);
    d["lstrkimp"] = wholeSeconds(p.lastRKImp);
    d["lstuaexp"] = wholeSeconds(p.lastUAExp);
    d["lstuaimp"] = wholeSeconds(p.lastUAImp);
    d["uartm"] = wholeSeconds(p.uaRefreshTime);
    std::string wstab;
    for (size_t i = 0; i < p.wkSetTab.size(); ++i) {
        if (i > 0) wstab += ',';
        wstab += num(p.wkSetTab[i]);
    }
    d["wstab"] = wstab;
    d["tms"] = timersToStr();
    d["bckdncnt"] = num(p.backupDoneCount);
    d["emldncnt"] = num(p.emailDoneCount);
    d["revdone"] = wholeSeconds(p.reviewDate);
    d["tctdwn"] = num(p.timerCountdown);
    d["tmbps"] = num(p.timerBeeps);
    d["tmordd"] = num(1);  // timers are stored in slot order since this key exists
    d["tmexpnd"] = num(p.timerExpand);
    d["lang"] = num(p.kvLang);
    d["logForMs"] = num(p.logForMs);
    d["saveCalc"] = num(p.saveCalc);
    d["srvain"] = num(p.srvAutoLogin);
    d["dvcuid"] = num(p.deviceUid);
    for (const auto& text : kPlainTexts) d[text.key] = this->*text.text;
    d["tiplstm"] = num(p.tipLastM);
    d["tiplstmdate"] = wholeSeconds(p.tipLastMDate);
    d["tiplstf"] = num(p.tipLastF);
    d["tiplstfdate"] = wholeSeconds(p.tipLastFDate);
    d["tiplstt"] = num(p.tipLastType);

    for (const auto& secret : kSecrets) {
        const auto& value = this->*secret.text;
        if (value.empty())
            secrets.remove(secret.key);
        else
            secrets.set(secret.key, value);
    }
    kvOrmMaxReps = p.ormMaxReps;
    std::error_code missing;
    if (d == written_ && std::filesystem::exists(path_, missing)) return true;
    const bool written = fnd::PropertyList::write(path_, d);
    if (written) written_ = std::move(d);
    return written;
}
