#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Platform/foundation/Lifetime.h"
#include "Platform/ui/display/DisplayFiles.h"
#include "Platform/ui/display/DisplayPublication.h"
#include "Platform/ui/display/ViewTreeWriter.h"
#include "Platform/ui/display/WindowPicture.h"

namespace fnd {
class RunLoop;
}  // namespace fnd

namespace ui {

class DisplayServer;

// Shows the application's key window in a web browser on this computer, as the program's own
// picture of it, and plays back what the person does there. Views change only in work of the main run loop (input, timers, posted
// work), so the main thread draws the window and writes its view tree when the loop has run work
// and goes idle, and publishes them when they differ; an idle program draws nothing. The server's threads only read
// what was published and post input to the main run loop. Screens know nothing of it. Made,
// started and destroyed on the main thread.
class Display {
  public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Serves the page from `pageFolder` on 127.0.0.1 at the port (0: any free one); false when
    // the port cannot be bound, no token could be made, or the display ran and was stopped.
    bool start(int port, const std::filesystem::path& pageFolder);
    void stop();
    int port() const;
    // The address's random part, made when the display starts.
    const std::string& token() const { return token_; }
    // http://127.0.0.1:<port>/<token>/
    std::string address() const;

    // Publishes the key window's tree now when it changed (for changes made outside the loop).
    void publish();
    // Pixels per point of the published pictures (see WindowPicture::setScale); set before
    // start.
    void setPictureScale(double scale) { picture_.setScale(scale); }
    double pictureScale() const { return picture_.scale(); }
    // How many times the tree was written, for measuring.
    long long writes() const { return writes_; }
    // The version of the latest tree a page can get, for measuring.
    std::uint64_t publishedVersion() const { return publication_.version(); }

  private:
    void play(const nlohmann::json& event);

    std::string token_;
    DisplayFiles files_;
    DisplayPublication publication_;
    ViewTreeWriter writer_;
    WindowPicture picture_;
    std::unique_ptr<DisplayServer> server_;
    fnd::RunLoop* loop_ = nullptr;
    bool stopped_ = false;
    // The highest sequence number of the input played so far (the page numbers its typing).
    long long playedSeq_ = 0;
    long long writes_ = 0;
    fnd::Lifetime lifetime_;
};

}  // namespace ui
