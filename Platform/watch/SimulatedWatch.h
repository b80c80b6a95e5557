#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/foundation/Lifetime.h"
#include "Platform/watch/WatchScript.h"

namespace watch {

class WatchSession;

// The companion watch of this computer's stand-in phone: whether one is paired, has the
// application and is in reach, what the phone sent it (contexts, messages, files), and the
// messages it sends the phone, by hand or from a script played on the main loop's clock from
// the session's activation on. Any thread, except playing, which is main-thread work.
class SimulatedWatch {
  public:
    struct File {
        std::string path;
        std::uintmax_t bytes = 0;
    };

    bool paired() const;
    bool appInstalled() const;
    bool reachable() const;
    // Pairing a watch installs the application; unpairing takes both away.
    void setPaired(bool on);
    void setReachable(bool on);
    // While held, a phone's session that activates waits on its own queue before it is
    // activated, so that a test sees the phone before the activation completes.
    void holdActivation(bool held);

    std::vector<nlohmann::json> contexts() const;
    std::vector<nlohmann::json> messages() const;
    std::vector<File> files() const;
    std::vector<nlohmann::json> replies() const;

    // Sends the phone a message (the reply, when `wantsReply`, is kept in replies()); false
    // when no activated session hears it or the watch is out of reach.
    bool send(const nlohmann::json& message, bool wantsReply = false);
    // The watch's own application context.
    bool sendContext(const nlohmann::json& context);

    // Main thread: pairs a watch with the application and plays the script, from now when the
    // phone's session is activated, else from its activation. A script played again replaces
    // the one playing.
    void play(WatchScript script);

    // ---- The phone's session
    void attach(WatchSession* session);
    void detach(WatchSession* session);
    // The session's queue, as it activates: waits while the activation is held.
    void activationMayComplete();
    void sessionActivated();
    void receiveContext(const nlohmann::json& context);
    void receiveMessage(const nlohmann::json& message);
    void receiveFile(const File& file);
    void receiveReply(const nlohmann::json& reply);

  private:
    void startPlaying();

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool activationHeld_ = false;
    bool paired_ = false, reachable_ = false, activated_ = false;
    WatchSession* session_ = nullptr;
    std::vector<nlohmann::json> contexts_, messages_, replies_;
    std::vector<File> files_;
    std::unique_ptr<WatchScript> pending_;
    std::unique_ptr<fnd::Lifetime> playing_;
    // Work posted from the session's queue runs only while this watch lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The watch of this computer.
SimulatedWatch& simulatedWatch();

}  // namespace watch
