#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ui {

// A movie's address and its length. Nothing is decoded: the length of a QuickTime file comes
// from its movie header (time scale and duration), any other movie counts the default length.
// loadDuration reports on the main run loop, after the call has returned. Main thread only.
class MovieAsset {
  public:
    static constexpr double kDefaultDuration = 3;

    explicit MovieAsset(std::string url) : url_(std::move(url)) {}
    const std::string& url() const { return url_; }

    void loadDuration(std::function<void(double seconds)> done) const;
    // The length in the movie header of a QuickTime file; none when the file has no readable one.
    static std::optional<double> quickTimeDuration(const std::filesystem::path& file);
    // The file of a "file://" address; none for other addresses.
    static std::optional<std::filesystem::path> filePath(const std::string& url);

  private:
    std::string url_;
};

}  // namespace ui
