#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "Platform/ui/display/DisplayFiles.h"

namespace ui {

class DisplayGate;
class DisplayPublication;

// The display's HTTP side on 127.0.0.1: the page, the published view tree (long-polled) with
// its pictures, and the person's input. Every path starts with the token; other requests are
// refused. Its threads read only the publication and hand input to `onInput`. A page's poll
// for the tree waits at the gate (DisplayGate) without holding a worker.
//
//   GET  /<token>/                 the page (index.html, display.js, display.css beside it)
//   GET  /<token>/tree?since=N     the tree once its version is past N (waits up to 20 s)
//   GET  /<token>/img/<key>.png    a picture of the tree
//   GET  /<token>/files/<root>/<path>  a file of a web view's page (DisplayFiles); 404 else
//   POST /<token>/input            one input event (JSON); 204, or 400 when malformed or
//                                  refused (the answer says why)
class DisplayServer {
  public:
    // Called on a server thread with a well-formed event; answers why it is refused, if it is.
    using InputHandler = std::function<std::optional<std::string>(const nlohmann::json& event)>;

    DisplayServer(const DisplayPublication& publication, std::filesystem::path pageFolder,
                  std::string token, InputHandler onInput, DisplayFiles files = {});
    ~DisplayServer();
    DisplayServer(const DisplayServer&) = delete;
    DisplayServer& operator=(const DisplayServer&) = delete;

    // Listens on the port (0: any free one); false when it cannot be bound.
    bool start(int port);
    // The bound port, 0 before start().
    int port() const { return port_; }
    // Any thread: a newer tree was published; the polls waiting for one are answered.
    void published();
    // Stops listening, closes the polls still waiting and waits for the server's threads.
    void stop();

  private:
    void route();
    void routeFiles();
    bool waitsForTree(const std::string& target) const;

    const DisplayPublication& publication_;
    std::filesystem::path pageFolder_;
    std::string token_;
    InputHandler onInput_;
    DisplayFiles files_;
    std::unique_ptr<DisplayGate> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace ui
