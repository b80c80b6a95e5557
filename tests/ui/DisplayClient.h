#pragma once

#include <httplib.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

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

  private:
    httplib::Client http_;
    std::string prefix_;
};
