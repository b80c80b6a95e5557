#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Platform/graphics/Color.h"
#include "Platform/graphics/Size.h"

class KVUserInfo;
namespace ui {
class ImageView;
class View;
}  // namespace ui

// The picture behind every screen of a user file: a built-in picture of the file's scheme or
// the user's own photo, fitted to the window, shown in a full-window picture view and turned
// into the pattern colours of ordinary screens and of popups.
class KVWindowBackground {
  public:
    // bundleDir holds the built-in "g<scheme+1>_Bgnd<n>[-iPad].jpg" pictures, ownDir the users'
    // "usr<file>_bgnd0.jpg" photos.
    KVWindowBackground(std::filesystem::path bundleDir, std::filesystem::path ownDir, bool pad);

    // Built-in pictures of a scheme; a scheme outside 0..3 counts as the dark one.
    static std::int32_t bgndCount(std::int32_t scheme);
    // The resource name, without the "jpg" extension.
    static std::string builtinName(std::int32_t scheme, std::int32_t bgnd, bool pad);
    static std::string ownPictureName(std::int32_t fileId);
    // Portrait (orientation 1, 2) is the narrower shape of the window, landscape the wider.
    static gfx::Size targetSize(gfx::Size window, std::int32_t orientation);
    // The next built-in picture, wrapping to the first (the own picture, -1, steps to 0).
    static void nextBgnd(KVUserInfo& info);

    // Builds the background of the file for the orientation; may correct info.bgnd to 0 when
    // it names no picture. The window's own background colour is left to the caller.
    void initClrBgnd(KVUserInfo& info, ui::View& window, std::int32_t orientation);

    const gfx::Color& clrBgnd() const { return clrBgnd_; }
    // Made when first asked for: most runs open no popup, and paling a window-sized picture is
    // a large part of a start.
    const gfx::Color& clrBgndPopup() const;
    bool isBgndPortrait() const { return portrait_; }
    // Made on the first picture that is not a tile.
    ui::ImageView* imvBgnd() const { return imvBgnd_.get(); }
    // The file the last build read.
    const std::filesystem::path& lastPicturePath() const { return lastPath_; }

  private:
    std::filesystem::path bundleDir_;
    std::filesystem::path ownDir_;
    bool pad_;
    gfx::Color clrBgnd_ = gfx::Color::clear();
    std::shared_ptr<gfx::Image> picture_;
    mutable std::optional<gfx::Color> clrBgndPopup_;
    bool portrait_ = true;
    std::shared_ptr<ui::ImageView> imvBgnd_;
    std::filesystem::path lastPath_;
};
