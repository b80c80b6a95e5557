#pragma once

#include <string>

namespace ui {

class MailComposeViewController;

enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

class MailComposeDelegate {
  public:
    virtual ~MailComposeDelegate() = default;
    // The person sent or cancelled the message; `error` says why sending failed. The delegate
    // dismisses the composer.
    virtual void mailComposeController(MailComposeViewController& controller,
                                       MailComposeResult result, const std::string& error) = 0;
};

}  // namespace ui
