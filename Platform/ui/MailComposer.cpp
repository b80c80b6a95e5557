#include "Platform/ui/MailComposer.h"

namespace ui {

namespace {
bool mailAccount = false;
}

bool MailComposer::canSendMail() {
    return mailAccount;
}

void MailComposer::setCanSendMail(bool can) {
    mailAccount = can;
}

}  // namespace ui
