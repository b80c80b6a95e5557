#include "Platform/ui/display/WindowPicture.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

#include "Platform/graphics/Image.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"

namespace ui {
namespace {

std::string digestOf(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace

double WindowPicture::scale() const {
    if (scale_ > 0) return scale_;
    // A browser shows two pixels a point at most; three would only cost encoding time.
    return std::min(Device::screenScale(), 2.0);
}

WindowPicture::Png WindowPicture::draw(Window& window) {
    std::shared_ptr<gfx::Image> image;
    {
        WebView::PagesShownOver pages;
        image = snapshot(window, scale());
    }
    cairo_surface_t* s = image->surface();
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const size_t size =
        static_cast<size_t>(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s);
    const std::string_view pixels(reinterpret_cast<const char*>(data), data ? size : 0);
    // Sizes count too: two windows of other sizes can hold the same bytes.
    const size_t digest = std::hash<std::string_view>{}(pixels) ^
                          (static_cast<size_t>(image->pixelWidth()) << 20) ^
                          static_cast<size_t>(image->pixelHeight());
    if (last_.bytes && digest == pixelsDigest_) return last_;
    auto png = image->pngData();
    if (!png) return last_;
    pixelsDigest_ = digest;
    last_.key = digestOf(*png);
    last_.bytes = std::make_shared<const std::string>(std::move(*png));
    return last_;
}

}  // namespace ui
