/*
 * Fetches other users' statistics and turns a set of them into the comparison page. Requests for
 * an exercise or for the measurements become a string id and go through cmpDownloadId, which
 * checks the server address, asks the downloader for the batch belonging to that id and starts it.
 * One CmpDownload is made on demand and kept, and its callbacks deal with the activity indicator
 * when a batch ends. The comparison timer runs apart from these downloads.
 */
#include <filesystem>
#include <vector>

#include "Classes/data/ComparisonStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/history/CmpDownload.h"
#include "Classes/history/CmpPage.h"
#include "Classes/shell/KVServiceSettings.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/QZAlertManage.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"
#include "Platform/net/NetworkStatus.h"

// Other users' statistics: their download into the cache, the comparison page, and the
// comparison timer's stamps.

void MyApp::cmpCancel() {
    // Switches off the timer's work only; a running download goes on until cmpStopDownload.
    cmpTimer_.setEnabled(false);
}

void MyApp::timerCmpAction() {
    // A tick that arrives without a valid send timer does nothing.
    if (!timerCmpSend_ || !timerCmpSend_->isValid()) return;
    cmpTimer_.fire(kv_.get(), prefs_.prefs.srvStatsOn, fnd::mainLoop().now(),
                   net::NetworkStatus::isReachable());
}

// Builds the downloader at the first call and returns the same one afterwards. pathDbRoot_ is read
// only then, so it must be set before anything asks for a download. The callbacks hold `this`, so
// the downloader must not outlive the application object.
CmpDownload& MyApp::cmpDownloader() {
    if (!cmpDownload_) {
        CmpDownload::Env env;
        env.documents = pathDbRoot_;
        env.now = [] { return fnd::mainLoop().now(); };
        env.createdAt = [](const std::filesystem::path& folder) {
            return fnd::FileSystem::creationTime(folder);
        };
        env.loggedExercises = [this](fnd::AbsTime from, fnd::AbsTime to) {
            std::vector<int> ids;
            // The model is looked up at each call, not when the downloader is made; while there is
            // none the list is empty.
            if (kv_)
                for (const auto& hdr : kv_->log().exlogExHdrsFromDate(from, to))
                    ids.push_back(hdr->idn);
            return ids;
        };
        env.readable = [](const std::filesystem::path& file) {
            return ComparisonStore::cmpFileReadable(file);
        };
        cmpDownload_ = std::make_unique<CmpDownload>(std::move(env));
        cmpDownload_->onFinished = [this] {
            auto* top = navController_ ? navController_->topViewController() : nullptr;
            // The screen hides the indicator once its page shows.
            if (!CmpDownload::tellComparisonScreen(top)) hideActIndMsg();
        };
        cmpDownload_->onFailed = [this] {
            hideActIndMsg();
            QZAlertManage::alert(fnd::localized("Error"), fnd::localized("srvErGetFiles"), nullptr,
                                 fnd::localized("OK"), {})
                ->show();
        };
    }
    return *cmpDownload_;
}

bool MyApp::cmpNeedDownloadId(const std::string& id) {
    return cmpDownloader().needDownload(id);
}

bool MyApp::cmpNeedDownloadEx(int exId) {
    return cmpNeedDownloadId(CmpDownload::exId(exId));
}

bool MyApp::cmpNeedDownloadMsr() {
    return cmpNeedDownloadId("msr");
}

void MyApp::cmpDownloadId(const std::string& id) {
    const KVServiceSettings server(KVServiceSettings::Feature::VendorServer);
    const std::string base = server.value("vendorServerUrl");
    // Checked before the downloader is touched. An address that fails ends the request here, with
    // the indicator hidden and the user told.
    if (!KVServiceSettings::isValidAddress(base)) {
        hideActIndMsg();
        QZAlertManage::alert("", server.notConfiguredMessage(), nullptr, fnd::localized("OK"), {})
            ->show();
        return;
    }
    CmpDownload& download = cmpDownloader();
    const std::vector<std::string> names = download.batchFor(id);
    if (names.empty()) return;
    download.start(names, http(), base);
}

void MyApp::cmpDownloadEx(int exId) {
    cmpDownloadId(CmpDownload::exId(exId));
}

void MyApp::cmpDownloadMsr() {
    cmpDownloadId("msr");
}

void MyApp::cmpStopDownload() {
    // Tests the member instead of calling cmpDownloader(), which would create one just to stop it.
    // Returning early also leaves the indicator alone when no download is running.
    if (!cmpDownload_ || !cmpDownload_->running()) return;
    cmpDownload_->cancel();
    hideActIndMsg();
}

std::string MyApp::cmpHtmlForVals(const std::optional<CmpValueSet>& vals, const std::string& descr,
                                  int msrType, int /*units*/, int /*gender*/, int /*age*/,
                                  const CmpOwnValues& mine, int defAgr) {
    // Folder, width, detail level and time are read afresh for each page, so a changed setting
    // shows the next time a page is made.
    CmpPage::Env env;
    env.chartFolder = std::filesystem::path(pathDbRoot_) / "kvteam" / "graph";
    env.windowWidth = KVHtmlRes::windowWidth();
    env.dtlLvl = prefs_.prefs.srvStatsMore;
    env.now = fnd::mainLoop().now();
    env.globePicture = std::filesystem::path(pathRes_) / "WPicGlobeBWS.png";
    return CmpPage::htmlForVals(vals, descr, msrType, mine, defAgr, env);
}
