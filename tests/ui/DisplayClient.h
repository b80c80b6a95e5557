#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/display/Display.h"

// Speaks to a display as its page does: reads the published tree and posts input.
class DisplayClient {
  public:
    explicit DisplayClient(const ui::Display& display)
        : http_("127.0.0.1", display.port()), prefix_("/" + display.token() + "/") {
        http_.set_read_timeout(30, 0);
    }

    // The tree newer than `since` (the current one when it is 0).
    nlohmann::json tree(std::uint64_t since = 0) {
        auto res = http_.Get((prefix_ + "tree?since=" + std::to_string(since)).c_str());
        if (!res || res->status != 200) return nullptr;
        return nlohmann::json::parse(res->body, nullptr, false);
    }
    int post(const nlohmann::json& event) { return postBody(event.dump()); }
    int postBody(const std::string& body) {
        auto res = http_.Post((prefix_ + "input").c_str(), body, "application/json");
        return res ? res->status : 0;
    }
    // The status of a GET of a path under the token (or of `raw` as given).
    int status(const std::string& path, bool raw = false) {
        auto res = http_.Get((raw ? path : prefix_ + path).c_str());
        return res ? res->status : 0;
    }
    std::string body(const std::string& path) {
        auto res = http_.Get((prefix_ + path).c_str());
        return res && res->status == 200 ? res->body : std::string();
    }

    // The first node of the tree (depth first) that passes the test, or nullptr.
    static const nlohmann::json* find(const nlohmann::json& node,
                                      const std::function<bool(const nlohmann::json&)>& test) {
        if (test(node)) return &node;
        if (node.contains("children")) {
            for (const auto& child : node["children"]) {
                if (auto* found = find(child, test)) return found;
            }
        }
        return nullptr;
    }
    static const nlohmann::json* named(const nlohmann::json& tree, const std::string& name) {
        if (!tree.is_object() || !tree.contains("root")) return nullptr;
        return find(tree["root"], [&](const nlohmann::json& n) {
            return n.value("name", std::string()) == name;
        });
    }

    // The program's picture of the window that the tree names, as the page shows it.
    std::shared_ptr<gfx::Image> picture(const nlohmann::json& tree) {
        if (!tree.is_object() || !tree.contains("picture")) return nullptr;
        const auto& p = tree["picture"];
        return gfx::Image::fromData(body("img/" + p["src"].get<std::string>() + ".png"),
                                    p["scale"].get<double>());
    }
    // What the person sees where the node is: its part of the window's picture.
    std::shared_ptr<gfx::Image> pictureOf(const nlohmann::json& tree, const nlohmann::json& node) {
        auto whole = picture(tree);
        auto frame = windowFrame(tree, node);
        if (!whole || !frame || frame->isEmpty()) return nullptr;
        gfx::Canvas part(frame->size(), whole->scale());
        part.drawImage(*whole, {-frame->x, -frame->y, whole->size().width, whole->size().height});
        return part.makeImage();
    }
    // Whether every pixel of the picture has one colour (nothing is drawn on it).
    static bool isPlain(const gfx::Image& image) {
        for (int y = 0; y < image.pixelHeight(); ++y) {
            for (int x = 0; x < image.pixelWidth(); ++x) {
                if (image.pixel(x, y) != image.pixel(0, 0)) return false;
            }
        }
        return true;
    }
    // The node's frame in window points (a node's frame is in its parent's content).
    static std::optional<gfx::Rect> windowFrame(const nlohmann::json& tree,
                                                const nlohmann::json& node) {
        if (!tree.is_object() || !tree.contains("root")) return std::nullopt;
        const auto& root = tree["root"];
        return frameBelow(root, node, {-root["frame"][0].get<double>(),
                                       -root["frame"][1].get<double>()});
    }

  private:
    static std::optional<gfx::Rect> frameBelow(const nlohmann::json& at,
                                               const nlohmann::json& wanted, gfx::Point offset) {
        const auto& f = at["frame"];
        const gfx::Rect here{offset.x + f[0].get<double>(), offset.y + f[1].get<double>(),
                             f[2].get<double>(), f[3].get<double>()};
        if (at["id"] == wanted["id"]) return here;
        if (!at.contains("children")) return std::nullopt;
        gfx::Point inner{here.x, here.y};
        if (at.contains("origin")) {
            inner.x -= at["origin"][0].get<double>();
            inner.y -= at["origin"][1].get<double>();
        }
        for (const auto& child : at["children"]) {
            if (auto r = frameBelow(child, wanted, inner)) return r;
        }
        return std::nullopt;
    }

    httplib::Client http_;
    std::string prefix_;
};
