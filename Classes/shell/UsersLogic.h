#pragma once

#include <string>
#include <vector>

#include "Classes/context/KVUserSlotsView.h"

class KVUserInfo;

// The rules of the user files list: which files are listed, in which order, the sort
// segments' titles and the names a row shows. No views.
class UsersLogic {
  public:
    enum Sort { ByNumber = 0, ByFirstShown = 1, BySecondShown = 2, ByLabel = 3 };
    static constexpr int kJapanese = 3;

    // The enabled user files 0 to 49 in the order of `usrSort`; equal files keep id order.
    static std::vector<int> sortedUsers(KVUserSlotsView slots, int usrSort, int lang);
    // Negative when `a` goes first, positive when `b` does, 0 when they compare equal.
    static int compare(const KVUserInfo& a, const KVUserInfo& b, int usrSort, int lang);
    // The four segment titles, the current order's followed by " ▼".
    static std::vector<std::string> segmentTitles(int usrSort, int lang);

    // The names a row shows in order: first and last name, last name first in Japanese. On a
    // phone a first shown name of 13 or more characters is cut to 12 and "...".
    struct RowNames {
        std::string first;
        std::string second;
    };
    static RowNames rowNames(const KVUserInfo& user, int lang, bool pad);
};
