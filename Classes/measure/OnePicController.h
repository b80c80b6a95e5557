#pragma once

#include <memory>
#include <string>

#include "Platform/ui/ViewController.h"

namespace ui {
class ImageView;
}

// One page of the picture viewer: the picture file fitted on black.
class OnePicController : public ui::ViewController {
  public:
    explicit OnePicController(std::string picturePath);
    void loadView() override;
    ui::ImageView* imageView() const { return imv_.get(); }

  private:
    std::string path_;
    std::shared_ptr<ui::ImageView> imv_;
};
