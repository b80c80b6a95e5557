/*
 * Connects the statistics download and the comparison timer to the application's data, screens and
 * alerts. A download request checks the server address, asks the downloader which files are due
 * and starts a batch; the batch's callbacks then inform the comparison screen or show an error.
 * Separately, a repeating timer passes the current data and settings to timer_ every 10 s. The
 * downloader is made on first use and lives until stop().
 */
#include "Classes/history/CmpStatsExchange.h"

#include <vector>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVServiceSettings.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/data/ComparisonStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/history/CmpDownload.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/NavigationController.h"

CmpStatsExchange::CmpStatsExchange(const KVScreenContext& context, KVOpenerHost& host)
    : ctx_(context), host_(host) {}

CmpStatsExchange::~CmpStatsExchange() {
    stop();
}

void CmpStatsExchange::startTimer() {
    // Repeated calls keep the existing timer and just enable its work again. stop() leaves the
    // invalidated timer in place, so no new one is scheduled after it.
    if (!timerSend_)
        timerSend_ = fnd::mainLoop().scheduleTimer(
            10, true, [this](fnd::Timer&) { timerAction(); }, lifetime_.token());
    // Its turns read and write stored flags only.
    timerSend_->setQuiet(true);
    timer_.setEnabled(true);
}

void CmpStatsExchange::stop() {
    if (timerSend_) timerSend_->invalidate();
    // Destroying the downloader cancels its batch without running the callbacks, so no alert
    // appears during shutdown.
    download_.reset();
}

void CmpStatsExchange::timerAction() {
    if (!timerSend_ || !timerSend_->isValid()) return;
    // Reachability is passed as a function, so the network is queried only if fire calls it.
    timer_.fire(ctx_.data.kv(), ctx_.data.prefsRef().srvStatsOn, fnd::mainLoop().now(),
                [] { return net::NetworkStatus::isReachable(); });
}

CmpDownload& CmpStatsExchange::downloader() {
    if (!download_) {
        CmpDownload::Env env;
        env.documents = ctx_.data.pathDbRoot();
        env.now = [] { return fnd::mainLoop().now(); };
        env.createdAt = [](const std::filesystem::path& folder) {
            return fnd::FileSystem::creationTime(folder);
        };
        // The model is looked up at each call because it can be null; the list is then empty and
        // no logged exercises are prefetched.
        env.loggedExercises = [this](fnd::AbsTime from, fnd::AbsTime to) {
            std::vector<int> ids;
            if (KVModel* kv = ctx_.data.kv())
                for (const auto& hdr : kv->log().exlogExHdrsFromDate(from, to))
                    ids.push_back(hdr->idn);
            return ids;
        };
        env.readable = [](const std::filesystem::path& file) {
            return ComparisonStore::cmpFileReadable(file);
        };
        download_ = std::make_unique<CmpDownload>(std::move(env));
        download_->onFinished = [this] {
            auto* stack = host_.mainStack();
            auto* top = stack != nullptr ? stack->topViewController() : nullptr;
            // The screen hides the indicator once its page shows.
            if (!CmpDownload::tellComparisonScreen(top)) ctx_.ui.hideActIndMsg();
        };
        download_->onFailed = [this] {
            ctx_.ui.hideActIndMsg();
            QZAlertManage::alert(fnd::localized("Error"), fnd::localized("srvErGetFiles"), nullptr,
                                 fnd::localized("OK"), {})
                ->show();
        };
    }
    return *download_;
}

bool CmpStatsExchange::needDownload(const std::string& id) {
    return downloader().needDownload(id);
}

void CmpStatsExchange::download(const std::string& id) {
    const KVServiceSettings server(KVServiceSettings::Feature::VendorServer);
    const std::string base = KVServiceSettings::value(KVServiceSettings::Key::VendorServerUrl);
    // Checked before batchFor, so a missing or invalid address leaves the cache as it is.
    if (!KVServiceSettings::isValidAddress(base)) {
        ctx_.ui.hideActIndMsg();
        QZAlertManage::alert("", server.notConfiguredMessage(), nullptr, fnd::localized("OK"), {})
            ->show();
        return;
    }
    CmpDownload& batch = downloader();
    const std::vector<std::string> names = batch.batchFor(id);
    // The file is already present, so nothing is started and the indicator isn't touched.
    if (names.empty()) return;
    batch.start(names, ctx_.web.http(), base);
}

void CmpStatsExchange::stopDownload() {
    // Without a running batch the indicator is left alone. Cancelling runs neither callback, so
    // the indicator has to be hidden here.
    if (!download_ || !download_->running()) return;
    download_->cancel();
    ctx_.ui.hideActIndMsg();
}
