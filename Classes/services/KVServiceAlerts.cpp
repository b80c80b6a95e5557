/*
 * Builds the title and message of each alert from translated texts and an optional error. The
 * public functions choose the text keys by how the transfer ended; the helpers above them join the
 * texts and decide whether the alert offers to connect again.
 */
#include "Classes/services/KVServiceAlerts.h"

#include "Platform/foundation/Bundle.h"

namespace {

// The error's description line, then its reason.
std::string serviceErrorLines(const KVServiceError& error) {
    std::string text;
    // Without a description no line break is added, so the reason does not start below an empty
    // line.
    if (const auto description = error.localizedDescription(); !description.empty())
        text += description + "\n";
    text += error.localizedFailureReason();
    return text;
}

bool serviceWantsSignIn(const std::optional<KVServiceError>& error) {
    // A transport error carries the transport's own code, where 401 would not be an HTTP status,
    // so the domain is tested as well.
    return error && error->domain != KVServiceError::kTransportDomain && error->code == 401;
}

KVServiceAlerts::Texts savedAlert(const char* title, const char* message,
                                  const std::optional<KVServiceError>& error) {
    std::string text = fnd::localized(message) + "\n\n";
    if (error) text += serviceErrorLines(*error);
    return {fnd::localized(title), text, serviceWantsSignIn(error)};
}

}  // namespace

KVServiceAlerts::Texts KVServiceAlerts::rkSaved(bool savedSome,
                                                const std::optional<KVServiceError>& error) {
    // When nothing was saved the title is "Error" even without an error to show; the message is
    // then the rkNotSaved text alone.
    if (!savedSome) return savedAlert("Error", "rkNotSaved", error);
    return error ? savedAlert("Finished", "rkSavedSome", error)
                 : savedAlert("Success", "rkSavedAll", error);
}

KVServiceAlerts::Texts KVServiceAlerts::rkNotImported(const KVServiceError& error) {
    return savedAlert("Error", "rkNotImported", error);
}

KVServiceAlerts::Texts KVServiceAlerts::uaSaved(const std::optional<KVServiceError>& error) {
    if (!error) return savedAlert("Success", "uaSavedAll", error);
    // Here the error itself tells a partial export from a failed one, where rkSaved has a flag for
    // it.
    return error->success.empty() ? savedAlert("Error", "uaNotSaved", error)
                                  : savedAlert("Finished", "uaSavedSome", error);
}

KVServiceAlerts::Texts KVServiceAlerts::uaFailed(const KVServiceError& error) {
    return {fnd::localized("Error"), serviceErrorLines(error), serviceWantsSignIn(error)};
}
