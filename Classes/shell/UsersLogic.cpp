/*
 * Works out which user files the list shows, in what order and under which names, without touching
 * a view. sortedUsers collects the enabled slots and orders them through compare. compare and
 * rowNames both take the name order from shownNames, so sorting by the first or second name
 * follows what the row displays. Nothing is stored between calls.
 */
#include "Classes/shell/UsersLogic.h"

#include <algorithm>

#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Utf16Text.h"
#include "Platform/foundation/Bundle.h"

namespace {

constexpr int kUserFiles = 50;
constexpr int kPhoneNameChars = 12;

// The name shown first and the one shown second.
std::pair<const std::string&, const std::string&> shownNames(const KVUserInfo& user, int lang) {
    // The pair holds references into `user`, so it must not outlive it.
    if (lang == UsersLogic::kJapanese) return {user.lname, user.fname};
    return {user.fname, user.lname};
}

}  // namespace

// A `usrSort` outside the enumerators is treated as sorting by the second shown name. Numbers 7
// and 12 give -5, so 7 goes first.
int UsersLogic::compare(const KVUserInfo& a, const KVUserInfo& b, int usrSort, int lang) {
    if (usrSort == ByNumber) return a.idn - b.idn;
    if (usrSort == ByLabel)
        return a.color != b.color ? (a.color < b.color ? -1 : 1) : a.idn - b.idn;
    const auto [a1, a2] = shownNames(a, lang);
    const auto [b1, b2] = shownNames(b, lang);
    if (usrSort == ByFirstShown) {
        const int first = compareUtf16(a1, b1);
        return first != 0 ? first : compareUtf16(a2, b2);
    }
    const int second = compareUtf16(a2, b2);
    return second != 0 ? second : compareUtf16(a1, b1);
}

std::vector<int> UsersLogic::sortedUsers(KVUserSlotsView slots, int usrSort, int lang) {
    std::vector<int> users;
    users.reserve(kUserFiles);
    // Empty and disabled slots drop out here, so the sort below can dereference each id it gets.
    for (int id = 0; id < kUserFiles; ++id)
        if (slots[id] && slots[id]->enabled) users.push_back(id);
    // Ids were gathered in ascending order, so a stable sort leaves equal files in that order.
    std::stable_sort(users.begin(), users.end(), [&](int a, int b) {
        return compare(*slots[a], *slots[b], usrSort, lang) < 0;
    });
    return users;
}

std::vector<std::string> UsersLogic::segmentTitles(int usrSort, int lang) {
    auto& bundle = fnd::Bundle::main();
    const bool japanese = lang == kJapanese;
    std::vector<std::string> titles{bundle.localizedString("CNum"),
                                    bundle.localizedString(japanese ? "LName" : "FName"),
                                    bundle.localizedString(japanese ? "FName" : "LName"), "■"};
    // Titles stand in the order of the Sort values, so the value is the index; one out of range
    // marks no title.
    if (usrSort >= 0 && usrSort < static_cast<int>(titles.size())) titles[usrSort] += " ▼";
    return titles;
}

UsersLogic::RowNames UsersLogic::rowNames(const KVUserInfo& user, int lang, bool pad) {
    const auto [first, second] = shownNames(user, lang);
    RowNames names{first, second};
    // Lengths count UTF-16 units: 12 stay whole, 13 become 12 plus the dots. The second name is
    // left uncut.
    if (!pad && utf16Length(names.first) > kPhoneNameChars)
        names.first = utf16Prefix(names.first, kPhoneNameChars) + "...";
    return names;
}
