#pragma once

#include <string>
#include <vector>

#include "Platform/foundation/Time.h"

namespace ui {

struct MailAttachment {
    std::string data;
    std::string mimeType;
    std::string fileName;
};

// A message as the mail composer sends it, written as a standard Internet message (".eml",
// MIME) that any mail program opens: a base64 body in UTF-8 (plain text or HTML) and base64
// attachments. Texts typed by the person never break out of their header: line breaks become
// spaces, non-ASCII subjects and file names are encoded.
class MailMessage {
  public:
    std::string from;
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::vector<std::string> bcc;
    std::string subject;
    std::string body;
    bool bodyIsHTML = false;
    std::vector<MailAttachment> attachments;

    // The message dated at `date`; `id` makes its message id and part boundary unique.
    std::string toEml(fnd::AbsTime date, const std::string& id) const;
};

}  // namespace ui
