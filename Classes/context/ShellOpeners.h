#pragma once

#include <string>

#include "Classes/context/ShellState.h"

struct KVShellPrefs;

// The screens of the application shell that other screens open.
class ShellOpeners {
  public:
    virtual ~ShellOpeners() = default;
    // What the home screen is to tell when it next shows. Other subsystems read it here and change
    // it only through the named call below; the shell's own screens write it through
    // `shellSelection` (Classes/shell/ShellSelection.h).
    virtual const ShellState& state() const = 0;
    // The home screen tells about the user files when it next shows: another user's data
    // arrived in the friend's file.
    void hintFilesNext();
    // The home screen's tips start again from their first kind. The shell's part of the
    // preferences, as other subsystems change it; its own screens write it through `shellPrefs`
    // (Classes/shell/ShellPrefs.h).
    void showTipsFromFirstKind();
    virtual void showGlossary() = 0;
    virtual void showSettings() = 0;
    virtual void showFiles() = 0;
    virtual void showFileProps(int fileId, bool canOpenDelete) = 0;
    // A page of the vendor's web site, in the application or the browser.
    virtual void showSrvPage(const std::string& page, const std::string& title, bool inApp) = 0;

    virtual void showTools() = 0;
    // An article page of the bundle ("abcMs"), titled, pushed on the stack.
    virtual void showArticle(const std::string& page, const std::string& title) = 0;
    // The protein articles.
    virtual void showProtein() = 0;
    // The action sheet of the user files.
    virtual void showFileMenu() = 0;
    // Offers a new file or a copy of an enabled one in the free slot.
    virtual void userConfirmCopyTo(int fileId) = 0;
    // Returns at once; 0.1 s later the user file opens with its screens. `replaceProps`: the
    // slot takes the profile stored in the file's database.
    virtual void reloadFile(int fileId, bool replaceProps) = 0;
    // Removes the user file's slot and folder.
    virtual void userDelete(int fileId) = 0;
    // Presents the help page of the topic.
    virtual void showHelpTopic(int topic) = 0;

  private:
    virtual ShellState& writableState() = 0;
    virtual KVShellPrefs& writablePrefs() = 0;
    friend ShellState& shellSelection(ShellOpeners& openers);
};
