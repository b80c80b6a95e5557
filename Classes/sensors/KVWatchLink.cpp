/*
 * Connects the watch session to the application host. Incoming messages are posted to the main
 * loop, decided against the host's current screen, and then applied by the host, answered with the
 * full context, or both. Outgoing contexts are built from the host's texts and the session's last
 * two contexts. activeWhenSynching_ ties sending to activation: it records whether the link was up
 * at the last attempt.
 */
#include "Classes/sensors/KVWatchLink.h"

#include "Classes/sensors/KVWatchLinkHost.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"

using nlohmann::json;

KVWatchLink::KVWatchLink(watch::SimulatedWatch& watch, KVWatchLinkHost& host)
    : host_(host), session_(watch) {
    session_.setDelegate(this);
    session_.activate();
}

bool KVWatchLink::active() {
    if (!watch::WatchSession::isSupported()) return false;
    if (session_.activationState() != watch::ActivationState::Activated) {
        session_.setDelegate(this);
        session_.activate();
    }
    return session_.activationState() == watch::ActivationState::Activated && session_.isPaired() &&
           session_.isWatchAppInstalled();
}

bool KVWatchLink::sendAppContext(const json& extras) {
    // Recorded before any early return, so that activationDidComplete can tell whether an attempt
    // found the link down and has to be made up for.
    activeWhenSynching_ = active();
    if (extras.is_object() && extras.contains("auto") && extras["auto"].is_number() &&
        extras["auto"].get<double>() != 0)
        return false;
    if (!activeWhenSynching_) return false;
    const auto context =
        KVWatchContext::build(session_.applicationContext(), session_.receivedApplicationContext(),
                              extras, host_.watchContextTexts());
    return context && session_.updateApplicationContext(*context);
}

void KVWatchLink::sendMsg(const json& message) {
    if (!active()) return;
    if (session_.isReachable()) session_.sendMessage(message);
    // The default null is unequal to the string, so a message without "msg" is simply not a start.
    if (message.is_object() && message.value("msg", json()) == "hrstart")
        hrLastStart_ = fnd::mainLoop().now();
}

void KVWatchLink::activationDidComplete(watch::WatchSession& session, watch::ActivationState state,
                                        const std::string& error) {
    if (state != watch::ActivationState::Activated || !error.empty()) return;
    // The weak pointer is taken now and tested when the work runs, so that a link destroyed in
    // between is not touched.
    fnd::mainLoop().post([this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.lock()) return;
        // A context built while the link was down is sent now that it is up.
        if (activeWhenSynching_ || !session_.isPaired() || !session_.isWatchAppInstalled()) return;
        fnd::logMessage("Resending aw session on activation");
        fnd::mainLoop().performAfter(
            0.1, [this] { sendAppContext(); }, lifetime_.token());
    });
}

void KVWatchLink::didDeactivate(watch::WatchSession&) {
    // A newly paired watch gets a session of its own.
    session_.activate();
}

void KVWatchLink::didReceiveMessage(watch::WatchSession&, const json& message) {
    fnd::mainLoop().post([this, message, alive = std::weak_ptr<int>(alive_)] {
        if (alive.lock()) apply(message);
    });
}

void KVWatchLink::didReceiveMessage(watch::WatchSession& session, const json& message,
                                    ReplyHandler reply) {
    // The reply says nothing about the outcome; a message that cannot be applied shows up as a
    // resent context.
    reply(json::object());
    didReceiveMessage(session, message);
}

void KVWatchLink::apply(const json& message) {
    // The screen is read when the message's turn comes, not when it arrived, so each message is
    // decided on what the ones before it left.
    const auto decision = KVWatchMessages::decide(message, host_.watchTop());
    switch (decision.action) {
        case KVWatchMessages::Action::Nothing:
            return;
        case KVWatchMessages::Action::Resend:
            resend();
            return;
        case KVWatchMessages::Action::SyncAndResend:
            // The synchronisation is requested before the context is rebuilt and sent.
            host_.watchApply(decision, message);
            resend();
            return;
        default:
            host_.watchApply(decision, message);
    }
}

void KVWatchLink::resend() {
    fnd::logMessage(kResendLog);
    // The extra makes build return a context even when nothing changed.
    sendAppContext({{"resend", 1}});
}
