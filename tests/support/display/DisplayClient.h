#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Platform/graphics/Image.h"
#include "Platform/graphics/Rect.h"
#include "tests/support/display/WholePictureCheck.h"

namespace httplib {
class Client;
}  // namespace httplib
namespace ui {
class Display;
}  // namespace ui

// Speaks to a display as its page does: reads the published tree and posts input. While it
// lives, every picture a display draws is checked against the window drawn whole
// (WholePictureCheck). The HTTP client stays in the source: its header costs every test source
// that includes this one.
class DisplayClient {
  public:
    explicit DisplayClient(const ui::Display& display);
    ~DisplayClient();
    DisplayClient(const DisplayClient&) = delete;
    DisplayClient& operator=(const DisplayClient&) = delete;

    // The tree newer than `since` (the current one when it is 0).
    nlohmann::json tree(std::uint64_t since = 0);
    int post(const nlohmann::json& event) { return postBody(event.dump()); }
    int postBody(const std::string& body);
    // The status of a GET of a path under the token (or of `raw` as given).
    int status(const std::string& path, bool raw = false);
    std::string body(const std::string& path);
    // Off for a test that counts what is painted: the check paints every view once more.
    void checkPictures(bool on) { check_.setOn(on); }

    // The first node of the tree (depth first) that passes the test, or nullptr.
    static const nlohmann::json* find(const nlohmann::json& node,
                                      const std::function<bool(const nlohmann::json&)>& test);
    static const nlohmann::json* named(const nlohmann::json& tree, const std::string& name);

    // The program's picture of the window that the tree names, as the page shows it.
    std::shared_ptr<gfx::Image> picture(const nlohmann::json& tree);
    // What the person sees where the node is: its part of the window's picture.
    std::shared_ptr<gfx::Image> pictureOf(const nlohmann::json& tree, const nlohmann::json& node);
    // Whether every pixel of the picture has one colour (nothing is drawn on it).
    static bool isPlain(const gfx::Image& image);
    // The node's frame in window points (a node's frame is in its parent's content).
    static std::optional<gfx::Rect> windowFrame(const nlohmann::json& tree,
                                                const nlohmann::json& node);

  private:
    static std::optional<gfx::Rect> frameBelow(const nlohmann::json& at,
                                               const nlohmann::json& wanted, gfx::Point offset);

    std::unique_ptr<httplib::Client> http_;
    std::string prefix_;
    WholePictureCheck check_;
};
