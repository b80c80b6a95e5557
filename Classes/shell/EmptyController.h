#pragma once

#include "Platform/ui/InterfaceOrientation.h"
#include "Platform/ui/ViewController.h"

// Stands in the window, transparent, while the user database is brought up to date.
class EmptyController : public ui::ViewController {
  public:
    void loadView() override;
    unsigned supportedInterfaceOrientations() const override;
};
