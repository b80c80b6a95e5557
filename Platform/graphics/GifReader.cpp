#include "Platform/graphics/GifReader.h"

#include <cairo.h>
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "Platform/graphics/Image.h"

namespace gfx {

namespace {

struct GifSource {
    const std::string* bytes;
    size_t offset = 0;
};

int readGifBytes(GifFileType* gif, GifByteType* out, int length) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    const size_t left = source->bytes->size() - source->offset;
    const size_t n = std::min(left, static_cast<size_t>(std::max(length, 0)));
    std::memcpy(out, source->bytes->data() + source->offset, n);
    source->offset += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

cairo_surface_t* firstFrameSurface(GifFileType* gif) {
    const SavedImage& frame = gif->SavedImages[0];
    const GifImageDesc& desc = frame.ImageDesc;
    const ColorMapObject* colors = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    const int width = std::max(1, gif->SWidth), height = std::max(1, gif->SHeight);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, 0, &control);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::memset(data, 0, static_cast<size_t>(stride) * static_cast<size_t>(height));
    for (int y = 0; y < desc.Height; ++y) {
        const int py = desc.Top + y;
        if (py < 0 || py >= height) continue;
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(py) * stride);
        for (int x = 0; x < desc.Width; ++x) {
            const int px = desc.Left + x;
            if (px < 0 || px >= width) continue;
            const int index = frame.RasterBits[static_cast<size_t>(y) * desc.Width + x];
            if (index == control.TransparentColor || !colors || index >= colors->ColorCount)
                continue;
            const GifColorType& c = colors->Colors[index];
            row[px] = 0xFF000000u | (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) |
                      std::uint32_t(c.Blue);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

bool GifReader::isGif(const std::string& bytes) {
    return bytes.size() > 6 && bytes.compare(0, 4, "GIF8") == 0;
}

std::optional<GifReader::Info> GifReader::read(const std::string& bytes, double scale) {
    if (!isGif(bytes)) return std::nullopt;
    GifSource source{&bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, readGifBytes, &error));
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1) return std::nullopt;
    if (!gif->SavedImages[0].RasterBits) return std::nullopt;
    cairo_surface_t* surface = firstFrameSurface(gif.get());
    if (!surface) return std::nullopt;
    Info info;
    info.frames = gif->ImageCount;
    info.firstFrame = std::make_shared<Image>(surface, scale);
    return info;
}

}  // namespace gfx
