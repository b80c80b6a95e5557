/*
 * Decodes the first frame of a GIF held in memory into a cairo surface and counts its frames. The
 * giflib handle pulls bytes through a callback from a cursor over the caller's string, while the
 * reader walks the records up to the terminator. A graphics control block met before the first
 * frame sets the transparent index; the frame's rows are then read as palette indices, and these
 * become pixels. Later frames are only skipped over. A failed read at any point gives no result,
 * even when the first frame was already decoded.
 */
#include "Platform/graphics/GifReader.h"

#include <cairo.h>
#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/graphics/Image.h"

namespace gfx {

namespace {

// Borrows the string, which must outlive the giflib handle that reads through it; `offset` only
// moves forward.
struct GifSource {
    const std::string* bytes;
    size_t offset = 0;
};

// Near the end it hands over fewer bytes than asked, which giflib takes as a failed read: with 3
// left and 10 wanted, it copies 3 and returns 3, then 0 from there on.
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

// The first frame on the whole screen; its colours are the frame's own or the screen's.
cairo_surface_t* firstFrameSurface(const GifFileType& gif, const std::vector<GifByteType>& raster,
                                   const GraphicsControlBlock& control) {
    const GifImageDesc& desc = gif.Image;
    const ColorMapObject* colors = desc.ColorMap ? desc.ColorMap : gif.SColorMap;
    const int width = std::max(1, gif.SWidth), height = std::max(1, gif.SHeight);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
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
            const int index = raster[static_cast<size_t>(y) * desc.Width + x];
            // Skipped pixels keep the zero written above, which is fully transparent. An index
            // past the palette's end is skipped too, so that a damaged frame does not read beyond
            // the colour table.
            if (index == control.TransparentColor || !colors || index >= colors->ColorCount)
                continue;
            const GifColorType& c = colors->Colors[index];
            // ARGB32 holds premultiplied colour, but at full alpha the components go in unchanged.
            row[px] = 0xFF000000u | (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) |
                      std::uint32_t(c.Blue);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// The rows of the frame just described, in their order on screen.
bool readFrameRows(GifFileType* gif, std::vector<GifByteType>& raster) {
    const GifImageDesc& desc = gif->Image;
    raster.assign(static_cast<size_t>(desc.Width) * static_cast<size_t>(desc.Height), 0);
    auto row = [&](int y) {
        return DGifGetLine(gif, &raster[static_cast<size_t>(y) * desc.Width], desc.Width) == GIF_OK;
    };
    if (!desc.Interlace) {
        for (int y = 0; y < desc.Height; ++y)
            if (!row(y)) return false;
        return true;
    }
    // Interlaced rows arrive in four passes: for 10 rows, 0 and 8, then 4, then 2 and 6, then 1,
    // 3, 5, 7 and 9.
    constexpr int kFirst[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kFirst[pass]; y < desc.Height; y += kStep[pass])
            if (!row(y)) return false;
    return true;
}

// Steps over the frame's compressed blocks until giflib gives a null one, leaving the stream at
// the next record without decoding any pixels.
bool skipFrameRows(GifFileType* gif) {
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) != GIF_OK) return false;
    while (block)
        if (DGifGetCodeNext(gif, &block) != GIF_OK) return false;
    return true;
}

}  // namespace

bool GifReader::isGif(const std::string& bytes) {
    // Four characters match both GIF87a and GIF89a.
    return bytes.size() > 6 && bytes.compare(0, 4, "GIF8") == 0;
}

// Record by record rather than whole: only the first frame is decoded, so that frames a few
// bytes each cannot each take the screen's size.
std::optional<GifReader::Info> GifReader::read(const std::string& bytes, double scale) {
    if (!isGif(bytes)) return std::nullopt;
    GifSource source{&bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, readGifBytes, &error));
    if (!gif || std::int64_t{gif->SWidth} * gif->SHeight > Image::kMaxWholePixels)
        return std::nullopt;
    GraphicsControlBlock control{};
    // Equals no index, as those run from 0 to 255, so without a control block no colour is
    // transparent.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    std::vector<GifByteType> raster;
    Info info;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK) return std::nullopt;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.get()) != GIF_OK) return std::nullopt;
            const GifImageDesc& desc = gif->Image;
            if (info.frames == 0) {
                // The frame's size is checked apart from the screen's, since a frame may declare
                // itself larger than the screen, and before its raster is allocated.
                if (desc.Width <= 0 || desc.Height <= 0 ||
                    std::int64_t{desc.Width} * desc.Height > Image::kMaxWholePixels ||
                    !readFrameRows(gif.get(), raster))
                    return std::nullopt;
                cairo_surface_t* surface = firstFrameSurface(*gif, raster, control);
                if (!surface) return std::nullopt;
                info.firstFrame = std::make_shared<Image>(surface, scale);
            } else if (!skipFrameRows(gif.get())) {
                return std::nullopt;
            }
            ++info.frames;
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            // `block[0]` is the count of data bytes, which start at `block + 1`.
            if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return std::nullopt;
            // The control block before the first frame says which colour is transparent.
            if (code == GRAPHICS_EXT_FUNC_CODE && info.frames == 0 && block && block[0] >= 4)
                DGifExtensionToGCB(block[0], block + 1, &control);
            while (block)
                if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return std::nullopt;
        }
    } while (type != TERMINATE_RECORD_TYPE);
    if (info.frames < 1) return std::nullopt;
    return info;
}

}  // namespace gfx
