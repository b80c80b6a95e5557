#pragma once

#include <filesystem>
#include <string>

namespace gfx {
class Canvas;
struct Color;
}  // namespace gfx

// The folder the pictures are written into, and whether any write failed (the tool then ends
// with an error, after writing what it could).
namespace picgen {

void setOutputFolder(const std::filesystem::path& folder);
std::filesystem::path outputPath(const std::string& name);
void markFailed();
bool anyFailed();
void reportUnwritten(const std::filesystem::path& name);

void save(const gfx::Canvas& canvas, const std::string& name);
void saveJpeg(const gfx::Canvas& canvas, const std::string& name);
// A GIF of one colour (pages ask for these few small pictures by name).
void saveSolidGif(const gfx::Color& color, int width, int height, const std::string& name);

}  // namespace picgen
