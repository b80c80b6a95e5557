/*
 * Turns the server's replies into a verdict and the alert that goes with it. check judges status,
 * body and code without touching the screen; accept runs it on a finished request, passes the
 * outcome to the application's shared check and hands the reply on only when both agree. Requests
 * that ended without a reply go to showFailure instead. integer and list read single members of a
 * reply.
 */
#include "Classes/server/KVServerReply.h"

#include <charconv>
#include <cmath>

#include "Classes/context/KVUiServices.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/TextFormat.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Log.h"
#include "Platform/net/HttpRequest.h"

namespace {

// "rc" as an integer: missing counts as 0; anything that is not a whole number is no answer.
std::optional<long long> replyCode(const nlohmann::json& object) {
    if (object.find("rc") == object.end()) return 0;
    return KVServerReply::integer(object, "rc");
}

std::string messageOf(const nlohmann::json& object) {
    if (!object.is_object()) return {};
    const auto em = object.find("em");
    return em != object.end() && em->is_string() ? em->get<std::string>() : std::string();
}

}  // namespace

std::optional<long long> KVServerReply::integer(const nlohmann::json& object, const char* member) {
    if (!object.is_object()) return std::nullopt;
    const auto value = object.find(member);
    if (value == object.end()) return std::nullopt;
    if (value->is_number_integer()) return value->get<long long>();
    if (value->is_number_float()) {
        const double number = value->get<double>();
        // 3.0 reads as 3, while 3.5 is none. Below 1e15 a double holds whole numbers exactly and
        // the cast cannot overflow.
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 1e15)
            return static_cast<long long>(number);
        return std::nullopt;
    }
    if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        long long number = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, number);
        // The whole text must be the number: "12" reads as 12, while "12a", " 12" and "+12" are
        // none, as is a number too large for the type.
        if (error == std::errc() && stop == end && !text.empty()) return number;
    }
    return std::nullopt;
}

KVServerReply::Verdict KVServerReply::check(const net::HttpResponse& response) {
    Verdict verdict;
    // A body that does not parse leaves the object null, which gives no code below and so fails.
    if (auto parsed = KVUtils::jsonResultDic(response.text())) verdict.object = std::move(*parsed);
    const bool success = response.status >= 200 && response.status < 300;
    const auto code = verdict.object.is_object() ? replyCode(verdict.object) : std::nullopt;
    // A missing code is not equal to 0, so {"rc":"0"} passes under status 200 and {"rc":"abc"}
    // fails.
    verdict.ok = success && code == 0;
    if (!verdict.ok) verdict.message = messageOf(verdict.object);
    if (verdict.ok || !verdict.message.empty()) return verdict;
    // No words of the server's own: what happened, in ours.
    if (!success)
        verdict.message =
            formatText(fnd::localized("srvErStatus"), {std::to_string(response.status)});
    else if (!verdict.object.is_object())
        verdict.message = fnd::localized("srvErUnreadable");
    return verdict;
}

void KVServerReply::showFailure(KVUiServices& ui, const net::HttpRequest* failed) {
    // Null both when there is no request and when it recorded no failure; either way the
    // connection alert is shown.
    const auto* failure = failed && failed->failure() ? &*failed->failure() : nullptr;
    if (failure && failure->code == net::HttpFailure::kTimedOut) {
        showError(ui, fnd::localized("srvErTimedOut"));
        return;
    }
    if (!failure || failure->code != net::HttpFailure::kReplyTooLong) {
        ui.showKVConnectionError();
        return;
    }
    // Only the too-long reply gets this far, so failed is not null here.
    fnd::logMessage("A reply of the server was longer than allowed: " + failed->logged());
    showError(ui, fnd::localized("srvErTooLarge"));
}

void KVServerReply::showError(KVUiServices& ui, const std::string& message) {
    // The replace handler keeps dump from throwing when the message holds invalid UTF-8.
    ui.jsonRequestFinished(nlohmann::json{{"rc", 1}, {"em", message}}.dump(
                               -1, ' ', false, nlohmann::json::error_handler_t::replace),
                           std::nullopt);
}

std::optional<nlohmann::json> KVServerReply::accept(KVUiServices& ui,
                                                    const net::HttpRequest& finished,
                                                    const std::optional<std::string>& okMessage) {
    const net::HttpResponse empty;
    Verdict verdict = check(finished.response() ? *finished.response() : empty);
    // The application's own check shows the alerts, on the verdict put in the form it reads.
    nlohmann::json shown = {{"rc", verdict.ok ? 0 : 1}};
    // Set on every failure, even when the message is empty.
    if (!verdict.ok) shown["em"] = verdict.message;
    const bool confirmed =
        ui.jsonRequestFinished(shown.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                               verdict.ok ? okMessage : std::nullopt);
    // A good reply is also withheld when the shared check does not confirm it.
    if (!verdict.ok || !confirmed) return std::nullopt;
    return std::move(verdict.object);
}

std::vector<std::string> KVServerReply::list(const nlohmann::json& reply, const char* member) {
    std::vector<std::string> out;
    const auto found = reply.find(member);
    if (found == reply.end() || !found->is_string()) return out;
    const auto& text = found->get_ref<const std::string&>();
    if (text.empty()) return out;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        // "a,b" gives two names and "a," gives "a" and an empty one. For the last name comma is
        // npos, and substr cuts the oversized count at the end of the text.
        out.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}
