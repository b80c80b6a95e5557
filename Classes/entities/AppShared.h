#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

class CDay;
class Workout;
class KVUserInfo;

// Small operations the application object shares with many screens. They hold no state of
// their own beyond the interface language and the current user file's folder, which the
// application object sets (at launch and at each switch of user file).
class AppShared {
  public:
    AppShared() = delete;

    // Interface language index: 0 English, 1 Russian, 2 Spanish, 3 Japanese, 4 French, 5 German.
    static int lang();
    static void setLang(int lang);
    // The folder of the user file that is open; user text files live there.
    static std::filesystem::path userFolder();
    static void setUserFolder(const std::filesystem::path& folder);

    // The localised "clc<calc>n<part>".
    static std::string getCalcDescr(int calc, int part);
    // The address with the object's JSON text as the query parameter "o" when there is one.
    static std::string urlWithString(std::string_view address, const nlohmann::json* object);

    // The localised "ExStatsType<type>", with "s" appended for the short form.
    static std::string exStatName(int type, bool shrt);
    // The n-th (0 to 4) statistic of the comparison screens; the empty text for another n.
    static std::string cmpWgtExStatName(int n, bool shrt);
    static std::string cmpCarExStatName(int n, bool shrt);

    static std::string capitalizeFirstLetter(std::string_view text);
    // A name's capitals as the interface language writes them: in English every word with its
    // first letter upper case and the others lower case, by the current locale's rules; in the
    // other languages the first letter upper case, the rest as it stands.
    static std::string capitalizedString(std::string_view text);
    // The UTF-8 text of the resource "<name>.txt"; nullopt when missing or not UTF-8.
    static std::optional<std::string> trStrFromTxtRes(const std::string& name);
    // The help page of a topic number; nullopt for none.
    static std::optional<std::string> getHelpStrId(int topic);

    // Keyboard types of decimal input fields.
    static constexpr int kNumberPad = 4;
    static constexpr int kDecimalPad = 8;

    // "<name>.txt" in the user folder; nullopt when missing, unreadable or not UTF-8.
    static std::optional<std::string> strFromUsrTxtFile(const std::string& name);
    // Writes "<name>.txt" in the user folder through a temporary file, so that a failed write
    // leaves the old file whole. False for a name that is not a plain file name.
    static bool strToUsrTxtFile(std::string_view text, const std::string& name);

    // "<split>, <equipment>, <difficulty>" of a routine, the first two in their short forms when
    // asked.
    static std::string getWkPropsDescription(const Workout& wk, bool shortForm);

    // The day's title, or when it is blank "Day <letter>  (noname)" localised.
    static std::string getCDayNameOrDef(const CDay& day);

    // First and last name (last name first in Japanese), each cut with "..." until the two
    // together stay below `maxChars` (no limit below 1).
    static std::string getUsrName(const KVUserInfo& user, int maxChars);
};
