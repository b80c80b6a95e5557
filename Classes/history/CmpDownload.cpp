/*
 * Keeps a folder of downloaded statistics files that expires as a whole. The caller asks batchFor
 * which files to fetch, which also prepares the folder, and hands the names to start. Each reply
 * goes to a part file and gets its final name only once accepted. The end of the batch is told
 * through onFinished, and the first failure ends it through onFailed.
 */
#include "Classes/history/CmpDownload.h"

#include <algorithm>
#include <system_error>

#include "Classes/context/KVCmpScreen.h"
#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpQueue.h"
#include "Platform/net/HttpRequest.h"
#include "Platform/ui/ViewController.h"

namespace fs = std::filesystem;

CmpDownload::CmpDownload(Env env) : env_(std::move(env)) {}

CmpDownload::~CmpDownload() {
    // The queue's callbacks hold a plain pointer to this object, so pending requests are cancelled
    // before it goes.
    cancel();
}

std::string CmpDownload::fileName(const std::string& id) {
    return "kvteam_" + id + ".txt.gz";
}

fs::path CmpDownload::folder() const {
    return env_.documents / "kvteam";
}

namespace {

// A folder whose age is unknown counts as expired: fetching again is the safe side.
bool cmpExpired(const CmpDownload::Env& env, const fs::path& folder) {
    const auto created = env.createdAt(folder);
    // Age belongs to the folder, not to single files: a file fetched later expires together with
    // the first ones.
    return !created || env.now() - *created > CmpDownload::kLifetime;
}

bool cmpPresent(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    // A file below the smallest size counts as absent, so a truncated or empty one is fetched
    // again.
    return !error && size >= CmpDownload::kSmallestFile;
}

}  // namespace

// This is more than a query: an expired folder is deleted on the way, with every file in it.
bool CmpDownload::needDownload(const std::string& id) {
    std::error_code error;
    if (!fs::is_directory(folder(), error)) return true;
    if (cmpExpired(env_, folder())) {
        fs::remove_all(folder(), error);
        return true;
    }
    return !cmpPresent(folder() / fileName(id));
}

// An empty answer means the file is already there. Otherwise the requested file comes first in the
// list, ahead of the prefetched ones.
std::vector<std::string> CmpDownload::batchFor(const std::string& id) {
    const std::string name = fileName(id);
    std::error_code error;
    bool fresh = false;
    if (!fs::is_directory(folder(), error) || cmpExpired(env_, folder())) {
        fs::remove_all(folder(), error);
        fs::create_directory(folder(), error);
        fresh = true;
    } else if (cmpPresent(folder() / name)) {
        return {};
    }
    std::vector<std::string> names{name};
    auto add = [&names](const std::string& more) {
        if (std::find(names.begin(), names.end(), more) == names.end()) names.push_back(more);
    };
    // Only a newly made folder brings the prefetch of recently logged exercises. In a folder still
    // valid, a missing file is fetched alone.
    if (fresh) {
        const fnd::AbsTime now = env_.now();
        if (env_.loggedExercises)
            for (int ex : env_.loggedExercises(now - kPrefetchWindow, now))
                if (ex > 0) add(fileName(exId(ex)));
        add(fileName("msr"));
    }
    return names;
}

void CmpDownload::start(const std::vector<std::string>& names, net::HttpClient& client,
                        const std::string& baseUrl) {
    // An earlier batch must be cleared while names_ still lists its files, because removeParts
    // finds the leftovers by these names.
    cancel();
    names_ = names;
    queue_ = std::make_unique<net::HttpQueue>(client, kConcurrent);
    queue_->onEmpty = [this] {
        names_.clear();
        if (onFinished) onFinished();
    };
    for (const std::string& name : names) {
        auto request =
            std::make_shared<net::HttpRequest>(net::HttpMethod::Get, baseUrl + "/kvteam/" + name);
        request->timeout = timeout;
        const fs::path file = folder() / name;
        request->replyFile = fs::path(file.string() + ".part");
        request->onFinished = [this, file](net::HttpRequest& done) {
            // A reply without a response counts as status 0 and so takes the failure path.
            const int status = done.response() ? done.response()->status : 0;
            const fs::path part = file.string() + ".part";
            std::error_code error;
            // An error page is no statistics, nor is a 2xx body that cannot be read as such:
            // kept, it would stand for the statistics until the cache expires.
            if (status >= 200 && status < 300 && (!env_.readable || env_.readable(part)))
                fs::rename(part, file, error);
            else
                error = std::make_error_code(std::errc::io_error);
            // A failed rename ends the batch just like a bad status.
            if (error) failed();
        };
        request->onFailed = [this](net::HttpRequest&) { failed(); };
        queue_->add(std::move(request));
    }
}

// One failure stops the whole batch. Part files go, but files already renamed stay and need not be
// fetched again while the folder is valid. The queue object is kept, since this runs inside a
// callback of one of its requests.
void CmpDownload::failed() {
    if (queue_) queue_->cancelAll();
    removeParts();
    names_.clear();
    if (onFailed) onFailed();
}

void CmpDownload::removeParts() {
    std::error_code error;
    for (const std::string& name : names_) fs::remove(folder() / (name + ".part"), error);
}

// Ends the batch silently: neither onFinished nor onFailed is called from here. Requests are
// stopped before their part files are removed, and the names are cleared last because the removal
// needs them.
void CmpDownload::cancel() {
    if (!queue_) return;
    queue_->cancelAll();
    removeParts();
    names_.clear();
    queue_.reset();
}

bool CmpDownload::running() const {
    return queue_ && !queue_->isEmpty();
}

// Answers false when the top controller is null or of another kind, so the caller knows that no
// screen took the file.
bool CmpDownload::tellComparisonScreen(ui::ViewController* top) {
    auto* screen = dynamic_cast<KVCmpScreen*>(top);
    if (!screen) return false;
    screen->openFile();
    return true;
}
