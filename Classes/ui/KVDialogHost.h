#pragma once

#include <functional>

namespace ui {
class ViewController;
}

// What dialogs need of the application object: closing a presented screen (from its presenter,
// or from the tablet popover it sits in), the current user file's message switches and the
// orientations every screen follows.
class KVDialogHost {
  public:
    virtual ~KVDialogHost() = default;
    // Runs `completion` once the dialog has gone.
    virtual void dismissPresentedViewController(ui::ViewController& controller, bool animated,
                                                std::function<void()> completion) = 0;
    // Turns the message of that id on or off for the current user file.
    virtual void setMsg(int msgIdn, bool on) = 0;
    virtual unsigned supportedInterfaceOrientations() const = 0;

    // The running application's object, or nullptr when none is installed.
    static KVDialogHost* current();
};
