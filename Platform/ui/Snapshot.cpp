#include "Platform/ui/Snapshot.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <string_view>
#include <system_error>

#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/KeyboardPanel.h"
#include "Platform/ui/View.h"
#include "Platform/ui/Window.h"

// Inlined, as the display's picture hashes its squares.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace ui {

namespace {

void layOut(View& view) {
    if (Window* w = view.window()) {
        w->layoutIfNeeded();
    } else {
        view.layoutIfNeeded();
    }
}

// A snapshot file carries a stamp after its header (a text chunk, which readers of PNG pass
// over): the hash of the pixels it shows, their size and the file's length. A start that draws
// the same picture as the last finds it whole in place by the stamp alone and leaves it so.
constexpr std::string_view kStampKeyword = "kvtrainer pixels";
// The signature and the header chunk, which every PNG starts with.
constexpr size_t kHeaderBytes = 8 + 12 + 13;
constexpr size_t kLengthDigits = 10;

// The stamp's text without the file's length, which ends it.
std::string pixelsNamed(const gfx::Canvas& canvas) {
    const auto pixels = canvas.pixels();
    const XXH128_hash_t hash = XXH3_128bits(pixels.data(), pixels.size());
    char text[80];
    std::snprintf(text, sizeof text, "xxh3-128 %016llx%016llx %dx%d ",
                  static_cast<unsigned long long>(hash.high64),
                  static_cast<unsigned long long>(hash.low64), canvas.pixelWidth(),
                  canvas.pixelHeight());
    return text;
}

std::string chunk(std::string_view type, const std::string& data) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(data.size() >> (24 - 8 * i)));
    out.append(type);
    out += data;
    auto crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + 4), data.size() + 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(crc >> (24 - 8 * i)));
    return out;
}

// Whether the file at `path` is the stamped snapshot of these pixels, as long as its stamp says.
bool holds(const std::filesystem::path& path, const std::string& named) {
    std::ifstream in(path, std::ios::binary);
    const std::string stamp =
        chunk("tEXt", std::string(kStampKeyword) + '\0' + named + std::string(kLengthDigits, '0'));
    std::string read(kHeaderBytes + stamp.size(), '\0');
    if (!in.read(read.data(), static_cast<std::streamsize>(read.size()))) return false;
    const std::string_view found = std::string_view(read).substr(kHeaderBytes);
    const size_t lengthAt = stamp.size() - 4 - kLengthDigits;
    if (found.substr(0, lengthAt) != std::string_view(stamp).substr(0, lengthAt)) return false;
    const std::string length(found.substr(lengthAt, kLengthDigits));
    std::error_code failed;
    const auto size = std::filesystem::file_size(path, failed);
    return !failed && length.find_first_not_of("0123456789") == std::string::npos &&
           std::stoull(length) == size;
}

// The canvas's PNG, encoded as the display's pictures are (for speed rather than size) and
// stamped, put in place under its name whole: a reader never finds half a file. A file that
// already holds the same pixels whole is left as it is.
bool writePng(const gfx::Canvas& canvas, const std::filesystem::path& path) {
    const std::string named = pixelsNamed(canvas);
    if (holds(path, named)) return true;
    auto png = canvas.quickPngData();
    if (!png || png->size() < kHeaderBytes || png->compare(12, 4, "IHDR") != 0) return false;
    const size_t stampBytes = 12 + kStampKeyword.size() + 1 + named.size() + kLengthDigits;
    char length[kLengthDigits + 1];
    std::snprintf(length, sizeof length, "%010zu", png->size() + stampBytes);
    png->insert(kHeaderBytes, chunk("tEXt", std::string(kStampKeyword) + '\0' + named + length));
    return fnd::FileSystem::writeFileAtomically(path, *png, fnd::kSharedFileMode);
}

}  // namespace

std::shared_ptr<gfx::Image> snapshot(View& view, double scale) {
    // Laid out first: the picture takes the view's size after layout.
    layOut(view);
    auto canvas = std::make_unique<gfx::Canvas>(view.frame().size(), scale);
    drawSnapshot(view, *canvas);
    // The picture keeps the canvas's bitmap: a copy would clear and fill a second one.
    return gfx::Canvas::takeImage(std::move(canvas));
}

void drawSnapshot(View& view, gfx::Canvas& canvas) {
    layOut(view);
    // A view draws itself at its frame's origin; the picture starts at that origin.
    canvas.translate(-view.frame().x, -view.frame().y);
    bool hidden = view.isHidden();
    view.setHidden(false);
    view.drawHierarchy(canvas);
    view.setHidden(hidden);
    if (auto* window = dynamic_cast<Window*>(&view)) KeyboardPanel::draw(canvas, *window);
}

bool writeSnapshotPng(View& view, const std::string& path, double scale) {
    layOut(view);
    gfx::Canvas canvas(view.frame().size(), scale);
    drawSnapshot(view, canvas);
    return writePng(canvas, path);
}

std::future<bool> writeSnapshotPngAsync(View& view, const std::filesystem::path& path, double scale,
                                        std::function<void()> written) {
    layOut(view);
    auto canvas = std::make_unique<gfx::Canvas>(view.frame().size(), scale);
    drawSnapshot(view, *canvas);
    return std::async(std::launch::async,
                      [canvas = std::move(canvas), path, written = std::move(written)] {
                          if (!writePng(*canvas, path)) return false;
                          if (written) written();
                          return true;
                      });
}

}  // namespace ui
