/*
 * Downloads a movie into a ".part" file beside its target and renames it once the reply is
 * complete, so an unfinished transfer does not appear under the final name. start sets up the
 * request, its handlers end in finish, and finish reports through done_. One request is held at a
 * time: a new start cancels the earlier one.
 */
#include "Classes/exlib/ExMovieDownload.h"

#include <system_error>

#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpRequest.h"

ExMovieDownload::ExMovieDownload(std::string url, std::filesystem::path file, double timeout,
                                 Done done)
    : url_(std::move(url)), file_(std::move(file)), timeout_(timeout), done_(std::move(done)) {}

ExMovieDownload::~ExMovieDownload() {
    // The request's handlers hold a raw pointer to this object, so the request is cancelled before
    // the object goes.
    cancel();
}

std::filesystem::path ExMovieDownload::partFile() const {
    return file_.string() + ".part";
}

bool ExMovieDownload::start(net::HttpClient& client) {
    cancel();
    std::error_code ec;
    std::filesystem::remove(partFile(), ec);
    request_ = std::make_shared<net::HttpRequest>(net::HttpMethod::Get, url_);
    request_->timeout = timeout_;
    request_->replyFile = partFile();
    request_->onFinished = [this](net::HttpRequest& request) {
        const bool ok = request.response() && request.response()->status == 200;
        std::error_code error;
        // Only status 200 is accepted; an error page saved as the reply is not renamed, and a
        // failed rename counts as a failed download.
        if (ok) std::filesystem::rename(partFile(), file_, error);
        finish(ok && !error);
    };
    request_->onFailed = [this](net::HttpRequest&) { finish(false); };
    if (client.start(request_)) return true;
    request_.reset();
    return false;
}

void ExMovieDownload::finish(bool ok) {
    std::error_code ec;
    std::filesystem::remove(partFile(), ec);
    // A failure also removes a file that already stood at the target path.
    if (!ok) std::filesystem::remove(file_, ec);
    // The handler may release this download; nothing of it is touched afterwards.
    auto done = done_;
    // Released before the handler runs, so running() already answers false inside it.
    request_.reset();
    if (done) done(ok);
}

void ExMovieDownload::cancel() {
    if (!request_) return;
    request_->cancel();
    request_.reset();
    std::error_code ec;
    std::filesystem::remove(partFile(), ec);
}

bool ExMovieDownload::running() const {
    return request_ && request_->isRunning();
}
