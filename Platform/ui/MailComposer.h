#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ui {

// The system's mail service. This machine has a mail account when the setting "mailAccount"
// names the sender's address, or when the program or a test says so. Mail "sent" is written
// as a message file into the outbox folder "Outbox" under the documents folder, where a person
// can open it with a mail program. Main thread only.
class MailComposer {
  public:
    MailComposer() = delete;

    static bool canSendMail();
    // Overrides the setting; nullopt goes back to it.
    static void setCanSendMail(std::optional<bool> can);
    // The account's address, empty when there is none.
    static std::string senderAddress();
    // Empty when no documents folder is known.
    static std::filesystem::path outboxFolder();
};

}  // namespace ui
