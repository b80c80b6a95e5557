#pragma once

#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Platform/ui/ViewController.h"

// The base of every screen and dialog: it keeps the context the screen was made with, turns with
// the device as the application allows, and does the steps of the screen life-cycle for the
// screens that take part in it (each calls them from its own override).
class KVScreen : public ui::ViewController {
  public:
    explicit KVScreen(const KVScreenContext& context);
    KVScreen(std::string layoutName, const KVScreenContext& context);

    unsigned supportedInterfaceOrientations() const override;

  protected:
    const KVScreenContext& context() const { return ctx_; }
    // Once the screen has appeared: the open file's badge (unless the screen shows none), the end
    // of a restore of the navigation stack, and the stack and the preferences saved.
    void screenDidAppear(bool showFileNum = true);
    // The steps of screenDidAppear one by one, for a screen that takes part only in some or does
    // its own work between them.
    // The open file's badge shown, or hidden on a screen that shows none.
    void showFileBadge(bool shown = true);
    // A restore of the navigation stack ends with the first screen that appears.
    void endRestore();
    // The navigation stack and the preferences saved.
    void saveScreenState();
    // Before the screen goes: the file badge hidden.
    void screenWillDisappear();
    // On each layout: the navigation bar's items sized for the device.
    void fixNavItemSize();

    KVScreenContext ctx_;
};
