#pragma once

#include <string>

#include "Classes/context/KVViewControllerProtocol.h"
#include "Platform/ui/ViewController.h"

// A screen of a subsystem that is not built yet: it carries the page id and reopening text
// the real screen would, so navigation and restore behave the same. It shows what it stands
// for and a Close button that leaves it as its bar's back or a dismissal would.
class KVPlaceholderController : public ui::ViewController, public KVViewControllerProtocol {
  public:
    KVPlaceholderController(std::string name, int viewId, std::string navData)
        : name_(std::move(name)), viewId_(viewId), navData_(std::move(navData)) {}

    const std::string& name() const { return name_; }
    int viewId() const override { return viewId_; }
    std::string navData() const override { return navData_; }
    void loadView() override;

  private:
    std::string name_;
    int viewId_;
    std::string navData_;
};
