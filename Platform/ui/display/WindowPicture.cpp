#include "Platform/ui/display/WindowPicture.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string_view>

#include "Platform/graphics/Canvas.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"

namespace ui {
namespace {

std::string digestOf(const std::string& bytes) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx",
                  static_cast<unsigned long long>(std::hash<std::string_view>{}(bytes)));
    return buf;
}

}  // namespace

WindowPicture::WindowPicture() = default;
WindowPicture::~WindowPicture() = default;

double WindowPicture::scale() const {
    if (scale_ > 0) return scale_;
    // A browser shows two pixels a point at most; three would only cost encoding time.
    return std::min(Device::screenScale(), 2.0);
}

WindowPicture::Png WindowPicture::draw(Window& window) {
    window.layoutIfNeeded();
    const gfx::Size size = window.frame().size();
    const double pixelsPerPoint = scale();
    // The bitmap is kept from picture to picture: a new one each time costs the kernel fresh
    // pages, a large share of a program that draws on every turn.
    if (!canvas_ || canvas_->size() != size || canvas_->scale() != pixelsPerPoint) {
        canvas_ = std::make_unique<gfx::Canvas>(size, pixelsPerPoint);
    } else {
        canvas_->reset();
    }
    {
        WebView::PagesShownOver pages;
        drawSnapshot(window, *canvas_);
    }
    // Sizes count too: two windows of other sizes can hold the same bytes.
    const size_t digest = std::hash<std::string_view>{}(canvas_->pixels()) ^
                          (static_cast<size_t>(size.width * pixelsPerPoint) << 20) ^
                          static_cast<size_t>(size.height * pixelsPerPoint);
    if (last_.bytes && digest == pixelsDigest_) return last_;
    auto png = canvas_->quickPngData();
    if (!png) return last_;
    pixelsDigest_ = digest;
    last_.key = digestOf(*png);
    last_.bytes = std::make_shared<const std::string>(std::move(*png));
    return last_;
}

}  // namespace ui
