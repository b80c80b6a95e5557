/*
 * Tells whether mail can be sent, from which address and into which folder, based on the settings
 * and the documents folder unless an answer has been forced.
 */
#include "Platform/ui/MailComposer.h"

#include "Platform/foundation/DocumentsFolder.h"
#include "Platform/foundation/Settings.h"

namespace ui {

namespace {
constexpr const char* kAccountSetting = "mailAccount";

std::optional<bool>& override() {
    static std::optional<bool> can;
    return can;
}
}  // namespace

bool MailComposer::canSendMail() {
    // Tests whether a value is set, not what it is, so a forced false counts too.
    if (override()) return *override();
    return !senderAddress().empty();
}

void MailComposer::setCanSendMail(std::optional<bool> can) {
    override() = can;
}

std::string MailComposer::senderAddress() {
    auto& settings = fnd::Settings::shared();
    if (!settings.contains(kAccountSetting)) return {};
    return settings.get(kAccountSetting).value_or("");
}

std::filesystem::path MailComposer::outboxFolder() {
    const auto& documents = fnd::DocumentsFolder::path();
    // Appending to an empty path would give a relative "Outbox" in the working directory.
    return documents.empty() ? documents : documents / "Outbox";
}

}  // namespace ui
