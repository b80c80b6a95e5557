#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVUserSlotsView.h"

class KVUserInfo;

// The user files as titles and menus show them: their names and numbers, which are enabled,
// the first free slot, whether the friend's data exists, the buttons of the file menu and the
// copy-to menu and which file a button stands for. Reads the slots and the documents folder;
// changes nothing and knows no view.
class KVUserFiles {
  public:
    static constexpr int kUserFiles = 50;
    static constexpr int kFileMenuWithFriend = 3;
    static constexpr int kFileMenu = 4;
    static constexpr int kCopyToMenu = 5;

    // `openFileId`: the file whose data is open.
    KVUserFiles(KVUserSlotsView slots, std::string documents, int openFileId);

    // "✓" for the open file when asked, the number ("FileN" with the file word) and the
    // display name, or "(noname)" when the name is empty.
    std::string fileTabName(int fileId, bool checkCurrent, bool hideDisabled, bool fileWord,
                            int maxChars) const;
    // The open file's title; nothing while one user file is enabled and no friend's data exists.
    std::optional<std::string> currentFileTabName(int maxChars) const;
    // The badge's text: "+" for the friend's data or the import area, empty while fewer than
    // two user files are enabled, else the open file's number.
    std::string currentFileTabChar() const;
    // The enabled user files 0 to 49 in id order, without `fileId` (-1: none left out).
    std::vector<std::shared_ptr<const KVUserInfo>> enabledUserInfosExcept(int fileId) const;
    // The first user slot that is empty or not enabled; -1 when all are in use.
    int unusedFile() const;
    bool friendDataExists() const;

    // An action sheet's buttons without the phone's cancel button.
    struct Menu {
        std::optional<std::string> destructive;
        std::vector<std::string> others;
        int tag = 0;
    };
    Menu fileMenu() const;
    Menu copyToMenu(int destination) const;

    // The file a file-menu button opens (the destructive button of tag 3 excluded): the friend's
    // data, the enabled file at that place, file 0 past the list with the friend's data;
    // nothing past the list without it.
    std::optional<int> fileMenuChoice(int tag, std::int64_t buttonIndex) const;
    // The slot a copy-to button copies from; nothing for "NewFile" or past the list.
    std::optional<int> copySource(int destination, std::int64_t buttonIndex) const;

  private:
    std::string fileName(int fileId, int maxChars) const;

    KVUserSlotsView slots_;
    std::string documents_;
    int openFileId_;
};
