#pragma once

#include <optional>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSubsystem.h"
#include "Classes/context/ShellOpeners.h"

class KVOpenerHost;
class KVUserFileActions;

// Opens the application shell's screens for the other screens: settings, tools, the user
// files, help, the glossary and articles, and the vendor's web pages. What is done with the
// user files themselves is the application's (`KVUserFileActions`).
class ShellScreenOpeners final : public ShellOpeners, public KVSubsystem {
  public:
    // The context is the application's, kept by reference: it hands out this object too.
    ShellScreenOpeners(const KVScreenContext& context, KVOpenerHost& host,
                       KVUserFileActions& files);

    const ShellState& state() const override { return state_; }

    void showGlossary() override;
    void showSettings() override;
    void showFiles() override;
    void showFileProps(int fileId, bool canOpenDelete) override;
    void showSrvPage(const std::string& page, const std::string& title, bool inApp) override;
    void showTools() override;
    void showArticle(const std::string& page, const std::string& title) override;
    void showProtein() override;
    void showFileMenu() override;
    void userConfirmCopyTo(int fileId) override;
    void reloadFile(int fileId, bool replaceProps) override;
    void userDelete(int fileId) override;
    void showHelpTopic(int topic) override;

    // The vendor page's address, or nullopt (logged) without the site's address setting.
    std::optional<std::string> srvPageUrl(const std::string& page, bool inApp) const;

  private:
    ShellState& writableState() override { return state_; }
    KVShellPrefs& writablePrefs() override;
    const KVScreenContext& ctx_;
    KVOpenerHost& host_;
    KVUserFileActions& files_;
    ShellState state_;
};
