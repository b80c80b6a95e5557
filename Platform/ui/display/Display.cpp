#include "Platform/ui/display/Display.h"

#include <algorithm>

#include "Platform/foundation/DeviceFeeds.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/DisplayInput.h"
#include "Platform/ui/display/DisplayServer.h"
#include "Platform/ui/display/DisplayToken.h"

namespace ui {

Display::Display() = default;

Display::~Display() {
    stop();
}

bool Display::start(int port, const std::filesystem::path& pageFolder) {
    // A stopped display stays stopped.
    if (server_ || stopped_) return false;
    // Made only for a display that starts: a program run without one draws on no randomness.
    if (token_.empty()) token_ = DisplayToken::generate();
    if (token_.empty()) return false;
    loop_ = &fnd::mainLoop();
    // Runs on a server thread: only the thread-safe post touches the loop. A device feed checks
    // its request here, so that the page hears why it was refused.
    auto onInput = [this, loop = loop_, alive = lifetime_.token()](
                       const nlohmann::json& event) -> std::optional<std::string> {
        if (event["type"] == "device") {
            auto answer = fnd::DeviceFeeds::shared().prepare(event);
            if (!answer.accepted()) return answer.error;
            if (answer.apply) loop->post(std::move(answer.apply));
            return std::nullopt;
        }
        loop->post([this, alive, event] {
            if (!alive.expired()) play(event);
        });
        return std::nullopt;
    };
    files_ = DisplayFiles::ofApplication();
    writer_.setFiles(&files_);
    auto server =
        std::make_unique<DisplayServer>(publication_, pageFolder, token_, onInput, files_);
    if (!server->start(port)) return false;
    server_ = std::move(server);
    publish();
    loop_->observeIdle(
        [this] {
            if (server_) publish();
        },
        lifetime_.token());
    return true;
}

void Display::stop() {
    if (!server_) return;
    stopped_ = true;
    server_->stop();
    server_.reset();
}

int Display::port() const {
    return server_ ? server_->port() : 0;
}

std::string Display::address() const {
    return "http://127.0.0.1:" + std::to_string(port()) + "/" + token_ + "/";
}

void Display::publish() {
    Window* window = Application::shared().keyWindow();
    if (!window) return;
    auto tree = writer_.write(*window);
    const auto& picture = picture_.draw(*window);
    ++writes_;
    tree["picture"] = {{"src", picture.key}, {"scale", picture_.scale()}};
    if (!picture.base.empty()) {
        // In the picture's pixels: the rectangle at x, y comes from sx, sy of the patches' one
        // picture.
        auto patches = nlohmann::json::array();
        for (const auto& p : picture.patches)
            patches.push_back({{"src", p.key},
                               {"x", p.x},
                               {"y", p.y},
                               {"w", p.width},
                               {"h", p.height},
                               {"sx", p.imageX},
                               {"sy", p.imageY}});
        tree["picture"]["base"] = picture.base;
        tree["picture"]["patches"] = std::move(patches);
    }
    // The page keeps its own edits of a field until a tree says it has played them.
    tree["input"] = playedSeq_;
    // A text read from a file may hold bytes that are no UTF-8; the page shows a mark for them.
    if (publication_.publish(tree.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                             picture) &&
        server_)
        server_->published();
}

void Display::play(const nlohmann::json& event) {
    Window* window = Application::shared().keyWindow();
    if (!window) return;
    DisplayInput::apply(event, *window, writer_);
    if (event.contains("seq") && event["seq"].is_number_integer())
        playedSeq_ = std::max(playedSeq_, event["seq"].get<long long>());
    // The loop publishes the outcome when it goes idle.
}

}  // namespace ui
