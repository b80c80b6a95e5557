/*
 * Builds display names, addresses and user text files, mostly by composing a localisation key or
 * passing a text through ICU. The interface language and the user folder sit in one record behind
 * a mutex, and the getters hand out copies, so callers hold no lock. Both have to be set before
 * the methods that read them: the user text file methods build their path from userFolder(), and
 * getUsrName() orders the names by lang(). The two capitalising methods follow the bundle's
 * language and the current locale instead.
 */
#include "Classes/entities/AppShared.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "Classes/entities/CDay.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/Utf16Text.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsTexts.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/Log.h"

namespace {

struct SharedState {
    std::mutex mutex;
    int lang = 0;
    std::filesystem::path userFolder;
};

// Built on the first call, so it is ready even for code that runs during static initialisation;
// the language makes that first construction happen once, however many threads arrive together.
SharedState& state() {
    static SharedState s;
    return s;
}

// Keeps a name from leading out of the user folder: "notes" passes, "../notes" does not. The NUL
// test matters because a system call would read the path only up to it.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

int AppShared::lang() {
    std::lock_guard lock(state().mutex);
    return state().lang;
}

void AppShared::setLang(int lang) {
    std::lock_guard lock(state().mutex);
    state().lang = lang;
}

std::filesystem::path AppShared::userFolder() {
    std::lock_guard lock(state().mutex);
    return state().userFolder;
}

void AppShared::setUserFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(state().mutex);
    state().userFolder = folder;
}

std::string AppShared::getCalcDescr(int calc, int part) {
    return fnd::localized("clc" + std::to_string(calc) + "n" + std::to_string(part));
}

// The address must have no query of its own, because "?o=" is appended as it is. Without an object
// the address comes back unchanged.
std::string AppShared::urlWithString(std::string_view address, const nlohmann::json* object) {
    std::string url(address);
    if (object != nullptr) {
        // Invalid UTF-8 inside the object's texts is replaced rather than thrown.
        const std::string text =
            object->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        url += "?o=" + KVUtils::stringByAddingPercentEscapesForUrl(text);
    }
    return url;
}

std::string AppShared::exStatName(int type, bool shrt) {
    return fnd::localized("ExStatsType" + std::to_string(type) + (shrt ? "s" : ""));
}

// `n` is a position in the list, not a type: n = 2 picks type 6, whose short key is
// "ExStatsType6s".
std::string AppShared::cmpWgtExStatName(int n, bool shrt) {
    static constexpr int kTypes[] = {0, 4, 6, 12, 14};
    return n >= 0 && n < 5 ? exStatName(kTypes[n], shrt) : std::string();
}

std::string AppShared::cmpCarExStatName(int n, bool shrt) {
    static constexpr int kTypes[] = {16, 20, 24, 25, 26};
    return n >= 0 && n < 5 ? exStatName(kTypes[n], shrt) : std::string();
}

std::string AppShared::capitalizeFirstLetter(std::string_view text) {
    if (text.empty()) return std::string(text);
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Steps one code point, not one UTF-16 unit, so a letter stored as a surrogate pair is raised
    // whole. The raised piece may grow: "ß" becomes "SS".
    const int32_t firstEnd = u.moveIndex32(0, 1);
    icu::UnicodeString first = u.tempSubString(0, firstEnd);
    first.toUpper(icu::Locale(fnd::Locale::current().c_str()));
    std::string out;
    first.append(u.tempSubString(firstEnd)).toUTF8String(out);
    return out;
}

std::string AppShared::capitalizedString(std::string_view text) {
    // Title case is English; the other languages write a name as a sentence ("Вес тела").
    if (fnd::Bundle::main().language() != "en") return capitalizeFirstLetter(text);
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // No break iterator given: ICU takes the locale's word breaks.
    u.toTitle(nullptr, icu::Locale(fnd::Locale::current().c_str()));
    std::string out;
    u.toUTF8String(out);
    return out;
}

std::optional<std::string> AppShared::trStrFromTxtRes(const std::string& name) {
    auto text = fnd::Bundle::main().text(name, "txt");
    if (!text || !isValidUtf8(*text)) return std::nullopt;
    return text;
}

std::optional<std::string> AppShared::getHelpStrId(int topic) {
    static const std::map<int, const char*> kPages = {
        {1, "Root"},          {2, "Tools"},        {3, "Backup"},       {4, "Restore"},
        {5, "srvAccount"},    {10, "WkFilter"},    {11, "WkList"},      {12, "WkDetails"},
        {13, "WkFavorites"},  {14, "WkHdrEdit"},   {15, "WkHistory"},   {16, "WkLogDay"},
        {17, "WSetLabel"},    {25, "BodyMap"},     {26, "ExByName"},    {27, "Exercises"},
        {28, "ExEdit"},       {29, "ExDetails"},   {30, "ExLogDates"},  {31, "ExLogMoveEx"},
        {32, "ExLogMoveWk"},  {33, "ExFavSelect"}, {34, "ExFavGroups"}, {35, "ExFavorites"},
        {36, "ExLogOptions"}, {50, "Calculators"}, {51, "ORMCalc"},     {52, "FatCalc"},
        {53, "BMICalc"},      {54, "BMRCalc"},     {55, "MsrLogDates"}, {80, "HKSync"},
        {81, "RKSync"},       {82, "HRMonitor"},   {83, "UASync"},      {84, "GPS"},
    };
    auto it = kPages.find(topic);
    if (it == kPages.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> AppShared::strFromUsrTxtFile(const std::string& name) {
    if (!isPlainFileName(name)) return std::nullopt;
    auto text = fnd::FileSystem::readFile(userFolder() / (name + ".txt"));
    if (!text || !isValidUtf8(*text)) return std::nullopt;
    return text;
}

// The name is tested before the path is built, so a refused name writes nothing; a failed write
// gives false as well.
bool AppShared::strToUsrTxtFile(std::string_view text, const std::string& name) {
    if (!isPlainFileName(name)) {
        fnd::logMessage("User text file name refused: " + name);
        return false;
    }
    return fnd::FileSystem::writeFileAtomically(userFolder() / (name + ".txt"), text);
}

std::string AppShared::getWkPropsDescription(const Workout& wk, bool shortForm) {
    return formatText("%@, %@, %@", {WsTexts::getWkSplitName(wk.split, shortForm ? 1 : 0),
                                     WsTexts::getWkEquipName(wk.equip, shortForm),
                                     WsTexts::getKVExDifTypeName(wk.dif, false)});
}

// One character that is not white space is enough for the title to count, and it is then returned
// exactly as stored, outer blanks included.
std::string AppShared::getCDayNameOrDef(const CDay& day) {
    const icu::UnicodeString title = icu::UnicodeString::fromUTF8(day.title);
    for (int32_t i = 0; i < title.length(); i = title.moveIndex32(i, 1))
        if (!u_isUWhiteSpace(title.char32At(i))) return day.title;
    // getDayInd() counts from 0, so the first day asks for letter 1; a day absent from its
    // parent's list asks for 0.
    const char letter = day.parent ? day.parent->getLetterOfDay(day.getDayInd() + 1) : 0;
    // A day outside any routine has no letter to show.
    const std::string letterText = letter != 0 ? std::string(1, letter) : std::string();
    return fnd::localized("Day") + " " + letterText + "  (" + fnd::localized("noname") + ")";
}

// With one name empty the other is returned whole, whatever `maxChars` says. The limit counts the
// UTF-16 units of the two names alone: the joining space and the dots come on top.
std::string AppShared::getUsrName(const KVUserInfo& user, int maxChars) {
    if (user.fname.empty()) return user.lname;
    if (user.lname.empty()) return user.fname;
    std::string first = user.fname, second = user.lname;
    if (lang() == 3) std::swap(first, second);
    std::int32_t a = utf16Length(first), b = utf16Length(second);
    if (maxChars >= 1 && a + b >= maxChars) {
        const std::int32_t fullA = a, fullB = b;
        // Shortens the longer name unit by unit, the second one on a tie. With maxChars 10 and
        // lengths 8 and 6 it passes 7+6, 6+6, 6+5 and 5+5 and stops at 5+4. The sum is at least 1
        // inside the loop, so neither length falls below 0.
        while (a + b >= maxChars) {
            if (a > b)
                --a;
            else
                --b;
        }
        if (fullA > a) first = utf16Prefix(first, a) + "...";
        if (fullB > b) second = utf16Prefix(second, b) + "...";
    }
    return first + " " + second;
}
