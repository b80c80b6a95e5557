#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace gfx {
class Canvas;
class Image;
}  // namespace gfx

namespace ui {

class View;

// Draws the view and everything above it, laid out first, into a picture of its size; a
// window's picture shows the keyboard's panel while a view is edited.
std::shared_ptr<gfx::Image> snapshot(View& view, double scale = 1);
// The same into a transparent canvas of the view's size (a kept one, for pictures drawn again
// and again).
void drawSnapshot(View& view, gfx::Canvas& canvas);
// Writes the picture as a PNG file, put in place under its name whole (a reader never finds half
// a file); false when it could not be written. A file that holds the same picture whole, as one
// written so does, is left as it is.
bool writeSnapshotPng(View& view, const std::string& path, double scale = 1);
// Draws the picture now and writes it so on a thread of its own, which calls `written` once the
// file holds it: whether it does, once the thread is done. The returned future waits for the thread
// when it goes.
std::future<bool> writeSnapshotPngAsync(View& view, const std::filesystem::path& path,
                                        double scale = 1, std::function<void()> written = {});

}  // namespace ui
