#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace ui {

class DisplayFiles;
class View;
class WebView;
class Window;

// Describes a window's view tree as JSON for the display page. The page shows the program's own
// picture of the window (WindowPicture); the tree says where each view is and what it holds, so
// the page can place its input elements (fields being typed in, web pages), offer the texts to
// assistive technology and send input back by id: each view's own (`View::id()`), which no view
// made later takes. Main thread only.
class ViewTreeWriter {
  public:
    nlohmann::json write(Window& window);
    // The folders whose files web views' pages may show (not owned; nullptr: none).
    void setFiles(const DisplayFiles* files) { files_ = files; }
    // The view that had the id in the last tree, if it is still in the window.
    View* viewWithId(Window& window, long long id) const;

  private:
    nlohmann::json node(View& view);
    void describeKind(View& view, nlohmann::json& n) const;
    void describeWeb(WebView& web, nlohmann::json& n) const;
    static nlohmann::json openedAddresses();
    // Where views drawn over web pages cover them (see WebPageCovers).
    static nlohmann::json coversOfPages(Window& window);
    // The last sounds played: file name and time (seconds since the reference date).
    static nlohmann::json playedSounds();

    // The ids of the views in the last tree.
    std::unordered_set<std::uint64_t> written_;
    const DisplayFiles* files_ = nullptr;
};

}  // namespace ui
