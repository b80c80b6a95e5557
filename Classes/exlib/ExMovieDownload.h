#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace net {
class HttpClient;
class HttpRequest;
}  // namespace net

// Fetches a movie into a file: the reply goes to "<file>.part" and is renamed into place only
// when the whole body came with status 200, so a failed, cut or error-page download leaves no
// file that could be played or kept as the movie. Cancelled (and its part file removed) when
// it goes. Main thread only.
class ExMovieDownload {
  public:
    using Done = std::function<void(bool ok)>;

    ExMovieDownload(std::string url, std::filesystem::path file, double timeout, Done done);
    ~ExMovieDownload();
    ExMovieDownload(const ExMovieDownload&) = delete;
    ExMovieDownload& operator=(const ExMovieDownload&) = delete;

    // False when the client refused the request.
    bool start(net::HttpClient& client);
    void cancel();
    bool running() const;
    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path partFile() const;

  private:
    void finish(bool ok);

    std::string url_;
    std::filesystem::path file_;
    double timeout_;
    Done done_;
    std::shared_ptr<net::HttpRequest> request_;
};
