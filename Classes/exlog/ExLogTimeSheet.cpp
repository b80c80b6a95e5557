/*
 * Builds the button texts of the start sheet and turns the tapped button's index back into a
 * start. buttons and choose share one order: 0 and 1 start now, 2 and 3 go back to the move's
 * start or leg, and the even ones are stopwatches. legOf decides beforehand whether there is a
 * leg, on which both depend.
 */
#include "Classes/exlog/ExLogTimeSheet.h"

#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"

namespace {

std::string legText(double seconds) {
    return WsUtils::timeToStr(seconds, WsUtils::timeLenForExTime(seconds), false).value_or("");
}

}  // namespace

std::vector<std::string> ExLogTimeSheet::buttons(const Input& in) {
    const bool past = in.sinceStart > 0;
    std::vector<std::string> out;
    // The first two start now whatever the move holds, and read so on every move.
    out.push_back(formatText("▶︎ %@", {fnd::localized("StopwatchFromNow")}));
    if (in.ttlTm <= 0) return out;
    const std::string length =
        WsUtils::timeToStr(in.ttlTm, WsUtils::timeLenForExTime(in.ttlTm), true).value_or("");
    out.push_back(formatText("▶︎ %@ %@", {length, fnd::localized("TimerFromNow")}));
    if (!past) return out;
    // A leg offers resuming as button 2 and nothing after it, so this sheet has no button 3.
    if (in.leg > 0) {
        out.push_back(
            formatText("▷︎ %@ %@", {fnd::localized("StopwatchResume"), legText(in.leg)}));
        return out;
    }
    out.push_back(formatText("▷︎ %@ %@)", {fnd::localized("StopwatchFrom"), in.fromText}));
    // A total time already over gets no count-down: 300 s begun 400 s ago would have nothing left.
    if (in.sinceStart < in.ttlTm)
        out.push_back(formatText("▷︎ %@ %@)", {fnd::localized("TimerFrom"), in.fromText}));
    return out;
}

std::optional<std::string> ExLogTimeSheet::cancelButton(bool pad) {
    if (pad) return std::nullopt;
    return fnd::localized("Cancel");
}

ExLogTimeSheet::Choice ExLogTimeSheet::choose(std::int64_t b, double now, double ttlTmStart,
                                              double ttlTm, double leg) {
    Choice c;
    c.fromNow = b <= 1;
    c.start = c.fromNow ? now : ttlTmStart;
    c.stopwatch = b == 0 || b == 2;
    c.ttlTm = c.stopwatch ? 0 : ttlTm;
    c.dropsLeg = leg > 0 && c.fromNow;
    // Moving the start back by the leg makes the time go on from it: at 10000 with a leg of 600
    // the start is 9400.
    if (leg > 0 && b == 2) {
        c.resume = true;
        c.start = now - leg;
    }
    return c;
}

double ExLogTimeSheet::legOf(double ttlTmStart, double ttlTmEnd, double ttlTm, double now,
                             bool timed) {
    const bool leg =
        timed && ttlTmStart != 0 && ttlTm > 0 && ttlTmEnd > ttlTmStart && ttlTmEnd <= now;
    return leg ? ttlTm : 0;
}

std::pair<std::string, std::string> ExLogTimeSheet::dropQuestion(const Input& in) {
    return {fnd::localized("exTimeDropTtl"),
            formatText(fnd::localized("exTimeDropMsg"), {legText(in.leg), in.fromText})};
}
