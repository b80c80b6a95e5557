/*
 * Maps a watch message to a decision without touching the application. decide reads the "msg"
 * name, checks the values that command needs against the screen snapshot, and returns an action
 * with its arguments. Most refusals become Resend, which brings the watch back in step; requests
 * that would have no effect become Nothing. The log screen's own operations come from a table, the
 * other commands from separate branches.
 */
#include "Classes/sensors/KVWatchMessages.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

namespace {

using nlohmann::json;
using Action = KVWatchMessages::Action;
using Decision = KVWatchMessages::Decision;

// A whole number under the key; false when missing or of another kind.
bool watchWhole(const json& m, const char* key, int& out) {
    // A number stored as 3.0 passes and 3.5 does not. On failure `out` keeps its value.
    if (!m.contains(key) || !m[key].is_number()) return false;
    const double v = m[key].get<double>();
    // Uids use the whole 32-bit range.
    if (v != std::floor(v) || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<int>(v);
    return true;
}

bool watchText(const json& m, const char* key, std::string& out) {
    if (!m.contains(key) || !m[key].is_string()) return false;
    out = m[key].get<std::string>();
    return true;
}

// The log screen's operations the watch drives, by message, and whether they need moves.
const std::map<std::string, std::pair<const char*, bool>>& watchScreenCalls() {
    // The flag is true only for "wssave", which therefore needs at least one move in the day.
    static const std::map<std::string, std::pair<const char*, bool>> calls{
        {"wssave", {"awSaveSet", true}},      {"setstartsecs", {"awStartExSecs", false}},
        {"setstop", {"awStopEx", false}},     {"reststartsecs", {"awStartRestSecs", false}},
        {"reststop", {"awStopRest", false}},  {"setpause", {"awPauseEx", false}},
        {"setresume", {"awResumeEx", false}}, {"setadd", {"awAddSet", false}},
        {"wkfinish", {"awFinishWk", false}},
    };
    return calls;
}

Decision watchAct(Action action, int index = 0, std::string text = {}) {
    Decision d;
    d.action = action;
    d.index = index;
    d.text = std::move(text);
    return d;
}

}  // namespace

KVWatchMessages::Decision KVWatchMessages::decide(const json& message, const Top& top) {
    const Decision resend = watchAct(Action::Resend);
    std::string msg;
    if (!message.is_object() || !watchText(message, "msg", msg)) return resend;
    // A time the log screen reads must be a number.
    if (message.contains("tm") && !message["tm"].is_number()) return resend;
    int i = 0;
    std::string text;
    if (msg == "wkstart") {
        Decision d = watchAct(Action::StartSession);
        // sessionNumber may already be filled when the second value fails, but that decision is
        // then discarded.
        if (top.exLogScreen || !watchWhole(message, "sesnum", d.sessionNumber) ||
            !watchWhole(message, "sduid", d.scheduleDayUid))
            return resend;
        return d;
    }
    if (msg == "mvselect") {
        if (!top.logScreen() || !watchWhole(message, "i", i)) return resend;
        // Choosing the move already shown needs no work. The range is not checked here: selectMove
        // drops an index outside the day.
        return i == top.moveInd ? watchAct(Action::Nothing) : watchAct(Action::SelectMove, i);
    }
    if (msg == "mvperform") {
        // The range test must come before the lookup in `performed`, which is not bounds-checked.
        if (!top.logScreen() || !watchWhole(message, "i", i) || i < 0 || i >= top.moves() ||
            top.performed[static_cast<size_t>(i)])
            return resend;
        return watchAct(Action::PerformMove, i);
    }
    if (msg == "setselect") {
        if (!top.logScreen() || top.moveInd < 0 || top.moveInd >= top.moves() ||
            !watchWhole(message, "i", i))
            return resend;
        // An unknown set is ignored, whereas a missing current move above asks for a resend. With
        // three sets, 0 to 2 are selected and 3 does nothing.
        if (i < 0 || i >= top.sets[static_cast<size_t>(top.moveInd)])
            return watchAct(Action::Nothing);
        return watchAct(Action::SelectSet, i);
    }
    if (auto call = watchScreenCalls().find(msg); call != watchScreenCalls().end()) {
        const auto& [name, needsMoves] = call->second;
        if (top.logScreen() && (!needsMoves || top.moves() > 0)) {
            Decision d = watchAct(Action::ScreenCall);
            d.call = name;
            return d;
        }
        // Without a logged day on top there is no workout to finish here, so "wkfinish"
        // synchronises the workouts before the context goes out; the other calls only resend.
        return msg == "wkfinish" ? watchAct(Action::SyncAndResend) : resend;
    }
    if (msg == "hr")
        return watchText(message, "d", text) ? watchAct(Action::GetHr, 0, text) : resend;
    if (msg == "hrstart") return watchAct(Action::FetchHr);
    if (msg == "hrstop") return watchAct(Action::StopHr);
    if (msg == "exthumbs")
        return watchText(message, "e", text) ? watchAct(Action::ExThumbs, 0, text) : resend;
    // "resend" has no branch of its own and ends here together with unknown names.
    return resend;
}
