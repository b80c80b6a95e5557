#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace gfx {
class Image;
}
namespace ui {
class ActivityIndicatorView;
class ImageView;
class Label;
class View;
}  // namespace ui

// The one spinner of the application, shown in front of every screen around long work, with
// an optional wait text and backdrop (option bits of KVActIndLayout). Main thread only.
class KVActivityIndicator {
  public:
    // `box` is the picture behind the spinner (the theme's semi-grey box); `waitText` the text
    // shown under it with option 1.
    KVActivityIndicator(ui::View& window, std::shared_ptr<gfx::Image> box,
                        const std::string& waitText);
    ~KVActivityIndicator();
    KVActivityIndicator(const KVActivityIndicator&) = delete;
    KVActivityIndicator& operator=(const KVActivityIndicator&) = delete;

    // The box's picture after a theme change.
    void setBox(std::shared_ptr<gfx::Image> box) { box_ = std::move(box); }

    void showActIndWithOptions(std::uint64_t options);
    void hideActIndMsg();

    ui::ActivityIndicatorView& actInd() { return *actInd_; }
    ui::Label& lblWait() { return *lblWait_; }
    // Its tag is 1 while it shows a picture drawn for this showing only.
    ui::ImageView& imvBgndWait() { return *imvBgndWait_; }

  private:
    ui::View& window_;
    std::shared_ptr<gfx::Image> box_;
    std::shared_ptr<ui::ActivityIndicatorView> actInd_;
    std::shared_ptr<ui::Label> lblWait_;
    std::shared_ptr<ui::ImageView> imvBgndWait_;
};
