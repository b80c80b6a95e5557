#pragma once

#include <nlohmann/json.hpp>
#include <unordered_map>

namespace ui {

class DisplayFiles;
class View;
class WebView;
class Window;

// Describes a window's view tree as JSON for the display page. The page shows the program's own
// picture of the window (WindowPicture); the tree says where each view is and what it holds, so
// the page can place its input elements (fields being typed in, web pages), offer the texts to
// assistive technology and send input back by id. Views keep their id while they live. Main
// thread only.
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
    long long idOf(const View& view);
    static nlohmann::json openedAddresses();
    // Where views drawn over web pages cover them (see WebPageCovers).
    static nlohmann::json coversOfPages(Window& window);
    // The last sounds played: file name and time (seconds since the reference date).
    static nlohmann::json playedSounds();

    std::unordered_map<const View*, long long> ids_;
    std::unordered_map<long long, const View*> views_;
    long long nextId_ = 1;
    const DisplayFiles* files_ = nullptr;
};

}  // namespace ui
