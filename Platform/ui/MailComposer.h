#pragma once

namespace ui {

// The system's mail composer. This machine has no mail account unless the program or a test
// says so.
class MailComposer {
  public:
    MailComposer() = delete;

    static bool canSendMail();
    static void setCanSendMail(bool can);
};

}  // namespace ui
