#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/MailComposeDelegate.h"
#include "Platform/ui/MailMessage.h"
#include "Platform/ui/ViewController.h"

namespace ui {

class Label;
class StandInBar;
class TextField;
class TextView;
class WebView;

// The system's mail composer: the person sees the recipients, subject, body and attachments
// the program filled in, may change the recipients, the subject and a plain-text body, and
// sends or cancels. Sending writes the message as an ".eml" file into the outbox
// (MailComposer::outboxFolder()). The result goes to the delegate, which dismisses the
// composer; with no delegate it dismisses itself.
class MailComposeViewController : public ViewController {
  public:
    MailComposeViewController();
    ~MailComposeViewController() override;

    MailComposeDelegate* mailComposeDelegate() const { return delegate_; }
    void setMailComposeDelegate(MailComposeDelegate* d) { delegate_ = d; }

    void setToRecipients(std::vector<std::string> to);
    void setCcRecipients(std::vector<std::string> cc);
    void setBccRecipients(std::vector<std::string> bcc);
    void setSubject(std::string subject);
    void setMessageBody(std::string body, bool isHTML);
    void addAttachmentData(std::string data, std::string mimeType, std::string fileName);

    // The message as the person would send it now.
    MailMessage message() const;

    // The person's buttons. userSend answers whether the message was written.
    bool userSend();
    void userCancel();
    // The file the last send wrote, empty before.
    const std::filesystem::path& sentFile() const { return sentFile_; }

    void loadView() override;
    void viewDidLayoutSubviews() override;

  private:
    void finish(MailComposeResult result, const std::string& error);
    void showMessage();

    MailComposeDelegate* delegate_ = nullptr;
    MailMessage message_;
    std::filesystem::path sentFile_;
    bool finished_ = false;

    std::shared_ptr<StandInBar> bar_;
    std::shared_ptr<Label> toLabel_;
    std::shared_ptr<TextField> to_;
    std::shared_ptr<Label> subjectLabel_;
    std::shared_ptr<TextField> subject_;
    std::shared_ptr<Label> attachments_;
    std::shared_ptr<TextView> body_;
    std::shared_ptr<WebView> htmlBody_;
};

}  // namespace ui
