#pragma once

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
bool writeSnapshotPng(View& view, const std::string& path, double scale = 1);

}  // namespace ui
