#pragma once

#include <functional>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/sensors/KVWatchLinkHost.h"

class ELDay;
class KVWatchLogScreen;
namespace ui {
class ViewController;
}

// The application as the watch link sees it, through the screen context: the context's texts
// from the log screen on top, the schedule and the timers, and the watch's commands carried out
// on that screen. The few things the context does not reach come as hooks.
class KVWatchAppHost final : public KVWatchLinkHost {
  public:
    struct Hooks {
        // The top screen of the navigation stack, or null.
        std::function<ui::ViewController*()> topScreen;
        // The top bar, what the top screen presents and the popover go.
        std::function<void()> clearAbove;
        // The log of that key opened from a schedule day as the stack's second screen, silent.
        std::function<void(double logKey, int sdUid)> openSilentLog;
        // The watch's heart rate, its end and the store's samples of it.
        std::function<void(const std::string& text)> getHr;
        std::function<void()> hrStop;
        std::function<void()> fetchHr;
        // A file to a reachable watch.
        std::function<bool()> reachable;
        std::function<void(const std::string& path)> transferFile;
    };

    KVWatchAppHost(const KVScreenContext& context, Hooks hooks);

    KVWatchContext::Texts watchContextTexts() override;
    KVWatchMessages::Top watchTop() override;
    void watchApply(const KVWatchMessages::Decision& decision,
                    const nlohmann::json& message) override;

  private:
    // The log screen on top when it shows a logged day, with that day.
    KVWatchLogScreen* logScreen(ELDay** day = nullptr) const;
    void startSession(int sessionNumber, int scheduleDayUid);
    void selectMove(int index);
    void selectSet(int index);
    void performMove(int index);
    void screenCall(const std::string& call, const nlohmann::json& message);
    void sendThumbs(const std::string& list);

    KVScreenContext ctx_;
    Hooks hooks_;
};
