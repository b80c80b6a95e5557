#pragma once

#include <string>

// What every screen tells the application object: its page id, how to reopen it and whether it
// lets the user leave.
class KVViewControllerProtocol {
  public:
    virtual ~KVViewControllerProtocol() = default;
    // 1 home, 63 routine details, 80 exercise log, 82 dates lists, 84 day editor, 200 tools,
    // 201 backup, 203 settings, 0 any other screen.
    virtual int viewId() const = 0;
    // A text from which the screen can be reopened; empty when it cannot.
    virtual std::string navData() const = 0;
    virtual void schemeDidChange() {}
    virtual bool navBeforeBack() { return true; }
    virtual bool navBeforeHome() { return true; }
};
