/*
 * Turns the user slots into titles, a badge text and action-sheet entries, and turns a pressed
 * button's index back into a slot id. The file menu and the copy-to menu hold only texts, so
 * fileMenuChoice and copySource build the list from enabledUserInfosExcept again and pick by
 * position. The slots must therefore not be enabled, disabled or replaced between showing a menu
 * and reading its answer, or the positions shift. Lookups go by a profile's idn, which has to
 * equal its slot index.
 */
#include "Classes/context/KVUserFiles.h"

#include "Classes/data/KVFileInfo.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/TextFormat.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileSystem.h"

namespace {

constexpr int kMenuNameChars = 20;

}  // namespace

KVUserFiles::KVUserFiles(KVUserSlotsView slots, std::string documents, int openFileId)
    : slots_(slots), documents_(std::move(documents)), openFileId_(openFileId) {}

std::string KVUserFiles::fileName(int fileId, int maxChars) const {
    if (fileId < 0 || fileId >= KVPrefs::kUserSlots || !slots_[fileId]) return {};
    return AppShared::getUsrName(*slots_[fileId], maxChars);
}

std::string KVUserFiles::fileTabName(int fileId, bool checkCurrent, bool hideDisabled,
                                     bool fileWord, int maxChars) const {
    const std::string mark = checkCurrent && fileId == openFileId_ ? "✓" : "";
    const std::string number = std::to_string(fileId + 1);
    const std::string numberText =
        fileWord ? formatText(fnd::localized("FileN"), {number}) : number;
    std::string name;
    // Checked here as well as in fileName because the slot itself is read for its enabled flag. An
    // empty slot, or a disabled one when hideDisabled is set, leaves the name empty and yields the
    // number alone; "(noname)" is kept for slots that are shown. File 2, open and named Ann, gives
    // "✓3: Ann" without the file word.
    const auto slot = fileId >= 0 && fileId < KVPrefs::kUserSlots ? slots_[fileId] : nullptr;
    if (slot != nullptr && (slot->enabled || !hideDisabled)) {
        name = fileName(fileId, maxChars);
        if (name.empty()) name = "(" + fnd::localized("noname") + ")";
    }
    return name.empty() ? mark + numberText : mark + numberText + ": " + name;
}

std::optional<std::string> KVUserFiles::currentFileTabName(int maxChars) const {
    const auto enabled = enabledUserInfosExcept(-1).size();
    if (enabled < 2 && !friendDataExists()) return std::nullopt;
    if (openFileId_ == KVPrefs::kFriendSlot || openFileId_ == KVPrefs::kImportSlot)
        return fileName(openFileId_, maxChars);
    // Reached only when the friend's data exists, since the first test has already returned for a
    // single file without it.
    if (enabled == 1) return fnd::localized("srvMyData");
    const std::string name = fileName(openFileId_, maxChars);
    const std::string number = std::to_string(openFileId_ + 1);
    return name.empty() ? number : number + ": " + name;
}

std::string KVUserFiles::currentFileTabChar() const {
    if (openFileId_ == KVPrefs::kFriendSlot || openFileId_ == KVPrefs::kImportSlot) return "+";
    if (enabledUserInfosExcept(-1).size() < 2) return {};
    return std::to_string(openFileId_ + 1);
}

std::vector<std::shared_ptr<const KVUserInfo>> KVUserFiles::enabledUserInfosExcept(
    int fileId) const {
    std::vector<std::shared_ptr<const KVUserInfo>> enabled;
    for (int i = 0; i < kUserFiles; ++i)
        if (i != fileId && slots_[i] && slots_[i]->enabled) enabled.push_back(slots_[i]);
    return enabled;
}

int KVUserFiles::unusedFile() const {
    for (int i = 0; i < kUserFiles; ++i)
        if (!slots_[i] || !slots_[i]->enabled) return i;
    return -1;
}

bool KVUserFiles::friendDataExists() const {
    // Asks the disk on each call and not the slot, so the database can exist while the friend slot
    // is still empty; fileMenu then shows "***" as the name.
    return fnd::FileSystem::exists(KVFileInfo(KVPrefs::kFriendSlot, documents_).pathDb());
}

KVUserFiles::Menu KVUserFiles::fileMenu() const {
    Menu menu;
    const auto enabled = enabledUserInfosExcept(-1);
    if (friendDataExists()) {
        const std::string name = slots_[KVPrefs::kFriendSlot]
                                     ? fileName(KVPrefs::kFriendSlot, kMenuNameChars)
                                     : std::string("***");
        const std::string mark = openFileId_ == KVPrefs::kFriendSlot ? "✓" : "";
        menu.tag = kFileMenuWithFriend;
        menu.destructive = formatText(fnd::localized("srvDelFriendDb"), {name});
        menu.others.push_back(mark + formatText(fnd::localized("srvOpenFriendDb"), {name}));
        // A single user file gets a general label without number or check mark, yet keeps the
        // place after the friend's entry, so fileMenuChoice still resolves it to the first enabled
        // file.
        if (enabled.size() == 1) {
            menu.others.push_back(fnd::localized("srvOpenMyDb"));
            return menu;
        }
    } else {
        menu.tag = kFileMenu;
    }
    for (const auto& slot : enabled)
        menu.others.push_back(fileTabName(slot->idn, true, true, false, kMenuNameChars));
    return menu;
}

KVUserFiles::Menu KVUserFiles::copyToMenu(int destination) const {
    Menu menu;
    menu.tag = kCopyToMenu;
    menu.destructive = fnd::localized("NewFile");
    for (const auto& slot : enabledUserInfosExcept(destination))
        menu.others.push_back(fnd::localized("tbCopy") + ": " +
                              fileTabName(slot->idn, true, true, false, kMenuNameChars));
    return menu;
}

std::optional<int> KVUserFiles::fileMenuChoice(int tag, std::int64_t buttonIndex) const {
    const auto enabled = enabledUserInfosExcept(-1);
    std::int64_t entry = buttonIndex;
    if (tag == kFileMenuWithFriend) {
        if (buttonIndex < 1) return std::nullopt;
        if (buttonIndex == 1) return KVPrefs::kFriendSlot;
        // Button 0 deletes the friend's data and button 1 opens it, so user files start at 2. With
        // files 0 and 4 enabled, button 3 becomes entry 1, which is file 4.
        entry = buttonIndex - 2;
    } else if (tag != kFileMenu) {
        return std::nullopt;
    }
    if (entry >= 0 && static_cast<size_t>(entry) < enabled.size()) return enabled[entry]->idn;
    if (tag == kFileMenuWithFriend) return 0;
    return std::nullopt;
}

std::optional<int> KVUserFiles::copySource(int destination, std::int64_t buttonIndex) const {
    // Must leave out the same destination as copyToMenu did. With files 0, 2 and 5 enabled and
    // destination 2, button 2 becomes entry 1, which is file 5.
    const auto sources = enabledUserInfosExcept(destination);
    const std::int64_t entry = buttonIndex - 1;
    if (entry < 0 || static_cast<size_t>(entry) >= sources.size()) return std::nullopt;
    return sources[entry]->idn;
}
