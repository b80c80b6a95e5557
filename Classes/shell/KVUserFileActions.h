#pragma once

// What the application does with its user files when a screen asks: the file menus, the copy
// into a free slot, the switch to another file and the delete of one.
class KVUserFileActions {
  public:
    virtual ~KVUserFileActions() = default;
    virtual void showFileMenu() = 0;
    virtual void userConfirmCopyTo(int fileId) = 0;
    virtual void reloadFile(int fileId, bool replaceProps) = 0;
    virtual void userDelete(int fileId) = 0;
};
