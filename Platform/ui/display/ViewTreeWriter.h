#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "Platform/ui/display/DisplayPublication.h"

namespace gfx {
class Image;
struct Color;
}  // namespace gfx

namespace ui {

class DisplayFiles;
class View;
class WebView;
class Window;

// Describes a window's view tree as JSON for the display page: every view with its frame,
// colours, state and what it shows, and the pictures (as PNG) that the page loads by key.
// Views keep their id while they live, so the page can update its elements in place and send
// input back by id. Main thread only.
class ViewTreeWriter {
  public:
    struct Result {
        nlohmann::json tree;
        DisplayPublication::Images images;
    };

    Result write(Window& window);
    // The folders whose files web views' pages may show (not owned; nullptr: none).
    void setFiles(const DisplayFiles* files) { files_ = files; }
    // The view that had the id in the last tree, if it is still in the window.
    View* viewWithId(Window& window, long long id) const;

  private:
    struct Picture {
        std::weak_ptr<const gfx::Image> image;
        std::string key;
        std::shared_ptr<const std::string> png;
    };
    struct Drawing {
        // What the painting was made from: the view's display requests, bounds and state.
        std::string basis;
        long long madeAt = 0;  // the write that made it
        size_t pixelsDigest = 0;
        std::string key;  // empty when the view paints nothing
        std::shared_ptr<const std::string> png;
    };

    nlohmann::json node(View& view, Result& out);
    void describeKind(View& view, nlohmann::json& n, Result& out);
    void describeWeb(WebView& web, nlohmann::json& n) const;
    nlohmann::json picture(const std::shared_ptr<gfx::Image>& image, Result& out);
    nlohmann::json color(const gfx::Color& color, Result& out);
    // The key of the PNG of the view's own drawing, or empty when it draws nothing.
    std::string ownDrawing(View& view, Result& out);
    long long idOf(const View& view);
    static nlohmann::json openedAddresses();
    // The last sounds played: file name and time (seconds since the reference date).
    static nlohmann::json playedSounds();

    std::unordered_map<const View*, long long> ids_;
    std::unordered_map<long long, const View*> views_;
    long long nextId_ = 1;
    long long writes_ = 0;
    std::map<const gfx::Image*, Picture> pictures_;
    std::unordered_map<const View*, Drawing> drawings_;
    const DisplayFiles* files_ = nullptr;
};

}  // namespace ui
