/*
 * Holds a message while a person edits it, shows it in a form and writes it to the outbox as a
 * file. message_ is what the program filled in: the setters change it, showMessage copies it into
 * the fields, and message() goes the other way and lays the edited fields over a copy of it. The
 * setters work before the view exists, because loadView ends by showing whatever has been set so
 * far. Sending and cancelling both end in finish, which tells the delegate or dismisses the
 * composer, and finished_ keeps a second tap from acting again after either has gone through.
 */
#include "Platform/ui/MailComposeViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/MailComposer.h"
#include "Platform/ui/StandInBar.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/WebView.h"

namespace ui {
namespace {

constexpr double kRowHeight = 44;
constexpr double kAttachmentRowHeight = 22;
// Added to an AbsTime to get Unix time in seconds, which gmtime_r expects.
constexpr double kReferenceToUnix = 978307200;

// Splits at commas and semicolons, trims spaces and drops empty pieces: " a ; b,," gives "a" and
// "b".
std::vector<std::string> splitAddresses(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    auto flush = [&] {
        const auto first = current.find_first_not_of(' ');
        if (first != std::string::npos)
            out.push_back(current.substr(first, current.find_last_not_of(' ') - first + 1));
        current.clear();
    };
    for (char c : text) {
        if (c == ',' || c == ';') {
            flush();
        } else {
            current += c;
        }
    }
    // The last address has no separator after it, so it is still waiting in `current` when the
    // loop ends.
    flush();
    return out;
}

std::string joinAddresses(const std::vector<std::string>& addresses) {
    std::string out;
    for (const auto& a : addresses) out += (out.empty() ? "" : ", ") + a;
    return out;
}

std::string sizeText(size_t bytes) {
    char buf[32];
    if (bytes < 1024) {
        std::snprintf(buf, sizeof buf, "%zu bytes", bytes);
    } else {
        std::snprintf(buf, sizeof buf, "%.1f KB", static_cast<double>(bytes) / 1024);
    }
    return buf;
}

std::shared_ptr<Label> rowLabel(const std::string& text) {
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setFont(gfx::Font::system(15));
    label->setTextColor(gfx::Color::grey(0.45));
    return label;
}

// "20261214-110608" in UTC.
std::string stamp(fnd::AbsTime now) {
    // The cast drops the fraction of a second, so two messages sent within one second get the same
    // stamp; userSend tells them apart with a number.
    const std::time_t t = static_cast<std::time_t>(now + kReferenceToUnix);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

MailComposeViewController::MailComposeViewController() {
    // Read once, here. A later change of the account does not reach a composer that already
    // exists.
    message_.from = MailComposer::senderAddress();
}

MailComposeViewController::~MailComposeViewController() = default;

void MailComposeViewController::setToRecipients(std::vector<std::string> to) {
    message_.to = std::move(to);
    showMessage();
}

// The form has no row for Cc or Bcc, so there is nothing to refresh. message() passes both lists
// on as they were set.
void MailComposeViewController::setCcRecipients(std::vector<std::string> cc) {
    message_.cc = std::move(cc);
}

void MailComposeViewController::setBccRecipients(std::vector<std::string> bcc) {
    message_.bcc = std::move(bcc);
}

void MailComposeViewController::setSubject(std::string subject) {
    message_.subject = std::move(subject);
    showMessage();
}

void MailComposeViewController::setMessageBody(std::string body, bool isHTML) {
    message_.body = std::move(body);
    message_.bodyIsHTML = isHTML;
    showMessage();
}

void MailComposeViewController::addAttachmentData(std::string data, std::string mimeType,
                                                  std::string fileName) {
    message_.attachments.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
    showMessage();
}

// Starts from a copy, so the sender, Cc, Bcc and attachments, which the form cannot change, are
// kept. Until the view is loaded the fields do not exist and the copy is the whole answer. An HTML
// body is not read back either, as it is only displayed.
MailMessage MailComposeViewController::message() const {
    MailMessage m = message_;
    if (!isViewLoaded()) return m;
    m.to = splitAddresses(to_->text());
    m.subject = subject_->text();
    if (!m.bodyIsHTML) m.body = body_->text();
    return m;
}

void MailComposeViewController::loadView() {
    auto root = std::make_shared<View>();
    root->setBackgroundColor(gfx::Color::white());
    bar_ = std::make_shared<StandInBar>("Cancel", "mailCancel", "Send", "mailSend");
    bar_->leftButton().addTarget(this, TouchUpInside, [this](Control&) { userCancel(); });
    bar_->rightButton().addTarget(this, TouchUpInside, [this](Control&) { userSend(); });
    bar_->titleLabel().setIdentifier("mailTitle");
    root->addSubview(bar_);
    to_ = std::make_shared<TextField>();
    to_->setIdentifier("mailTo");
    to_->setKeyboardType(KeyboardType::EmailAddress);
    subject_ = std::make_shared<TextField>();
    subject_->setIdentifier("mailSubject");
    attachments_ = rowLabel("");
    attachments_->setIdentifier("mailAttachments");
    attachments_->setNumberOfLines(0);
    // Both body views are created, as setMessageBody may switch between plain text and HTML while
    // the composer is open. showMessage hides the one not in use.
    body_ = std::make_shared<TextView>();
    body_->setIdentifier("mailBody");
    body_->setFont(gfx::Font::system(15));
    htmlBody_ = std::make_shared<WebView>();
    htmlBody_->setIdentifier("mailHtmlBody");
    toLabel_ = rowLabel("To:");
    subjectLabel_ = rowLabel("Subject:");
    for (const auto& v : std::vector<std::shared_ptr<View>>{toLabel_, to_, subjectLabel_, subject_,
                                                            attachments_, body_, htmlBody_}) {
        root->addSubview(v);
    }
    // Must come before showMessage, which returns at once while no view is loaded.
    setView(root);
    showMessage();
}

void MailComposeViewController::showMessage() {
    if (!isViewLoaded()) return;
    bar_->titleLabel().setText(message_.subject.empty() ? "New Message" : message_.subject);
    to_->setText(joinAddresses(message_.to));
    subject_->setText(message_.subject);
    std::string list;
    for (const auto& a : message_.attachments) {
        if (!list.empty()) list += "\n";
        list += "Attachment: " + a.fileName + " (" + sizeText(a.data.size()) + ")";
    }
    attachments_->setText(list);
    body_->setHidden(message_.bodyIsHTML);
    htmlBody_->setHidden(!message_.bodyIsHTML);
    if (message_.bodyIsHTML) {
        htmlBody_->loadHTMLString(message_.body, "");
    } else {
        body_->setText(message_.body);
    }
    // The attachment list may have grown, which moves the body down.
    view().setNeedsLayout();
}

// Stacks the parts from the top, with `y` as the upper edge of the next one. At a width of 320 a
// field starts at 78 and is 234 wide, which leaves 8 on the right; its height of 30 sits centred
// in the 44 high row.
void MailComposeViewController::viewDidLayoutSubviews() {
    const gfx::Rect b = view().bounds();
    bar_->setFrame({0, 0, b.width, StandInBar::height()});
    double y = StandInBar::height();
    const double labelWidth = 70;
    for (auto [label, field] :
         {std::pair{toLabel_.get(), to_.get()}, std::pair{subjectLabel_.get(), subject_.get()}}) {
        label->setFrame({8, y, labelWidth, kRowHeight});
        field->setFrame({8 + labelWidth, y + 7, b.width - labelWidth - 16, kRowHeight - 14});
        y += kRowHeight;
    }
    // A long file name takes a second line rather than being cut.
    const double listWidth = b.width - 16;
    // Each attachment gets at least 22, so three take 66 or more when names wrap. Without
    // attachments the list takes no room.
    const double listHeight =
        message_.attachments.empty()
            ? 0
            : std::max(kAttachmentRowHeight * message_.attachments.size(),
                       std::ceil(attachments_->sizeThatFits({listWidth, 0}).height));
    attachments_->setFrame({8, y, listWidth, listHeight});
    y += listHeight;
    // In a very low view the rows above can use up all the height; the lower bound keeps it from
    // going negative.
    const gfx::Rect body{0, y, b.width, std::max(0.0, b.height - y)};
    body_->setFrame(body.insetBy(4, 4));
    htmlBody_->setFrame(body);
}

bool MailComposeViewController::userSend() {
    if (finished_) return false;
    const auto outbox = MailComposer::outboxFolder();
    if (outbox.empty() || !fnd::FileSystem::createFolders(outbox)) {
        // A failure leaves finished_ false, so the person can try to send again.
        finish(MailComposeResult::Failed, "The outbox folder cannot be made");
        return false;
    }
    const fnd::AbsTime now = fnd::clock().now();
    std::filesystem::path file;
    std::string name;
    // The empty path forces the first round, and the loop goes on until the name is free:
    // "20261214-110608.eml", then "20261214-110608-2.eml".
    for (int n = 1; file.empty() || fnd::FileSystem::exists(file); ++n) {
        name = stamp(now) + (n > 1 ? "-" + std::to_string(n) : "");
        file = outbox / (name + ".eml");
    }
    // The file name is unique only within this outbox. The 16 random hex digits make the message's
    // id differ from those made elsewhere in the same second.
    std::random_device random;
    char unique[24];
    std::snprintf(unique, sizeof unique, "%08x%08x", random(), random());
    // Uses message() and not message_, so the person's edits are what gets written. The same `now`
    // goes into the file name and the date header.
    if (!fnd::FileSystem::writeFileAtomically(file, message().toEml(now, name + "." + unique))) {
        finish(MailComposeResult::Failed, "The message cannot be written to the outbox");
        return false;
    }
    // Set before finish, so the delegate can already ask for the file during its callback.
    sentFile_ = file;
    finish(MailComposeResult::Sent, "");
    return true;
}

void MailComposeViewController::userCancel() {
    if (!finished_) finish(MailComposeResult::Cancelled, "");
}

void MailComposeViewController::finish(MailComposeResult result, const std::string& error) {
    // Set before the delegate is called: a send or cancel made from inside the callback then does
    // nothing, unless the result was a failure.
    finished_ = result != MailComposeResult::Failed;
    if (delegate_) {
        delegate_->mailComposeController(*this, result, error);
    } else if (presentingViewController()) {
        dismissViewController(true);
    }
}

}  // namespace ui
