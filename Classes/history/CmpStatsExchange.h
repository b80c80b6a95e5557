#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/history/CmpStatsTimer.h"
#include "Platform/foundation/Lifetime.h"

struct KVScreenContext;
class KVOpenerHost;
class CmpDownload;
namespace fnd {
class Timer;
}

// Other users' statistics as the application exchanges them: the download of their files into
// the cache (the comparison screen on top is told when it ends) and the 10 s comparison timer's
// stamps. Main thread only.
class CmpStatsExchange {
  public:
    // The context is the application's, kept by reference.
    CmpStatsExchange(const KVScreenContext& context, KVOpenerHost& host);
    ~CmpStatsExchange();
    CmpStatsExchange(const CmpStatsExchange&) = delete;
    CmpStatsExchange& operator=(const CmpStatsExchange&) = delete;

    // The timer runs from the first activation on; its work is enabled and disabled with the
    // application's activity and the user file's load.
    void startTimer();
    void setEnabled(bool on) { timer_.setEnabled(on); }
    bool enabled() const { return timer_.enabled(); }
    bool sending() const { return timer_.sending(); }
    // The timer stops and a running download goes without a word: the application is going.
    void stop();

    bool needDownload(const std::string& id);
    void download(const std::string& id);
    // A running download stops without a word and the indicator goes.
    void stopDownload();
    // The running comparison download, if any.
    const CmpDownload* running() const { return download_.get(); }

  private:
    void timerAction();
    CmpDownload& downloader();

    const KVScreenContext& ctx_;
    KVOpenerHost& host_;
    CmpStatsTimer timer_;
    std::shared_ptr<fnd::Timer> timerSend_;
    std::unique_ptr<CmpDownload> download_;
    fnd::Lifetime lifetime_;
};
