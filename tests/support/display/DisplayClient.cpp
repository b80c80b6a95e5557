/*
 * Talks HTTP to a display on the local machine, under paths that begin with its token, and reads
 * the JSON tree and the PNG pictures it serves. The tree comes first: its picture entry names the
 * image to fetch, and the frames of its nodes, added up from the root down, tell which part of
 * that image a node covers. A request that fails comes back as a null, 0 or an empty string, for
 * the test to judge.
 */
#include "tests/support/display/DisplayClient.h"

#include <httplib.h>

#include "Platform/graphics/Canvas.h"
#include "Platform/ui/display/Display.h"

DisplayClient::DisplayClient(const ui::Display& display)
    : http_(std::make_unique<httplib::Client>("127.0.0.1", display.port())),
      prefix_("/" + display.token() + "/") {
    http_->set_read_timeout(30, 0);
}

DisplayClient::~DisplayClient() = default;

nlohmann::json DisplayClient::tree(std::uint64_t since) {
    auto res = http_->Get((prefix_ + "tree?since=" + std::to_string(since)).c_str());
    if (!res || res->status != 200) return nullptr;
    // With exceptions off, a malformed body parses to a discarded value; it is no object, so
    // named(), picture() and windowFrame() find nothing in it.
    return nlohmann::json::parse(res->body, nullptr, false);
}

int DisplayClient::postBody(const std::string& body) {
    auto res = http_->Post((prefix_ + "input").c_str(), body, "application/json");
    return res ? res->status : 0;
}

int DisplayClient::status(const std::string& path, bool raw) {
    auto res = http_->Get((raw ? path : prefix_ + path).c_str());
    // 0 means that no reply came at all, which no HTTP status can be mistaken for.
    return res ? res->status : 0;
}

std::string DisplayClient::body(const std::string& path) {
    auto res = http_->Get((prefix_ + path).c_str());
    return res && res->status == 200 ? res->body : std::string();
}

// The result points into `node` itself, so the tree must outlive it and must not be a temporary.
const nlohmann::json* DisplayClient::find(const nlohmann::json& node,
                                          const std::function<bool(const nlohmann::json&)>& test) {
    if (test(node)) return &node;
    if (node.contains("children")) {
        for (const auto& child : node["children"]) {
            if (auto* found = find(child, test)) return found;
        }
    }
    return nullptr;
}

const nlohmann::json* DisplayClient::named(const nlohmann::json& tree, const std::string& name) {
    if (!tree.is_object() || !tree.contains("root")) return nullptr;
    return find(tree["root"],
                [&](const nlohmann::json& n) { return n.value("name", std::string()) == name; });
}

std::shared_ptr<gfx::Image> DisplayClient::picture(const nlohmann::json& tree) {
    if (!tree.is_object() || !tree.contains("picture")) return nullptr;
    const auto& p = tree["picture"];
    return gfx::Image::fromData(body("img/" + p["src"].get<std::string>() + ".png"),
                                p["scale"].get<double>());
}

std::shared_ptr<gfx::Image> DisplayClient::pictureOf(const nlohmann::json& tree,
                                                     const nlohmann::json& node) {
    auto whole = picture(tree);
    auto frame = windowFrame(tree, node);
    if (!whole || !frame || frame->isEmpty()) return nullptr;
    gfx::Canvas part(frame->size(), whole->scale());
    // The whole picture is shifted until the node's corner lies on the part's origin: for a frame
    // at (40, 100) it is drawn from (-40, -100), and the canvas edges cut off the rest.
    part.drawImage(*whole, {-frame->x, -frame->y, whole->size().width, whole->size().height});
    return part.makeImage();
}

bool DisplayClient::isPlain(const gfx::Image& image) {
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0)) return false;
        }
    }
    return true;
}

std::optional<gfx::Rect> DisplayClient::windowFrame(const nlohmann::json& tree,
                                                    const nlohmann::json& node) {
    if (!tree.is_object() || !tree.contains("root")) return std::nullopt;
    const auto& root = tree["root"];
    // Starting from the negated root position puts the root at (0, 0) of the window: with a root
    // at (10, 20) the walk begins at (-10, -20).
    return frameBelow(root, node,
                      {-root["frame"][0].get<double>(), -root["frame"][1].get<double>()});
}

std::optional<gfx::Rect> DisplayClient::frameBelow(const nlohmann::json& at,
                                                   const nlohmann::json& wanted,
                                                   gfx::Point offset) {
    const auto& f = at["frame"];
    const gfx::Rect here{offset.x + f[0].get<double>(), offset.y + f[1].get<double>(),
                         f[2].get<double>(), f[3].get<double>()};
    if (at["id"] == wanted["id"]) return here;
    if (!at.contains("children")) return std::nullopt;
    gfx::Point inner{here.x, here.y};
    // A node's origin is the content point shown at its corner, so it is taken off for the
    // children: with the node at y 100, an origin of 30 and a child at y 50, the child lies at 100
    // - 30 + 50 = 120.
    if (at.contains("origin")) {
        inner.x -= at["origin"][0].get<double>();
        inner.y -= at["origin"][1].get<double>();
    }
    for (const auto& child : at["children"]) {
        if (auto r = frameBelow(child, wanted, inner)) return r;
    }
    return std::nullopt;
}
