/*
 * Writes a mail message as the text of an .eml file: the headers, then a multipart body with the
 * message text as its first part and one more part for each attachment. toEml puts the pieces
 * together in file order. The other functions turn single values into a form a header can hold,
 * above all on one line, since a line break inside a subject or an address would start a new
 * header. Contents are written as base64, so any bytes can go into a part.
 */
#include "Platform/ui/MailMessage.h"

#include <openssl/evp.h>

#include <cctype>
#include <cstdio>
#include <ctime>

namespace ui {
namespace {

// Seconds from the Unix epoch to the reference date.
constexpr double kMailReferenceToUnix = 978307200;
// The longest base64 line MIME allows, not counting the line break.
constexpr size_t kLineLength = 76;

std::string base64(const std::string& bytes) {
    // Four characters for every three bytes begun: 4 bytes need 8. EVP_EncodeBlock also writes a
    // closing zero byte, which falls on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// Ends every line with CRLF, the last one too, so a boundary can follow directly. 100 bytes encode
// to 136 characters, giving lines of 76 and 60; empty input gives no line.
std::string base64Lines(const std::string& bytes) {
    const std::string encoded = base64(bytes);
    std::string out;
    for (size_t i = 0; i < encoded.size(); i += kLineLength) {
        out += encoded.substr(i, kLineLength);
        out += "\r\n";
    }
    return out;
}

// A header value on one line: control characters (line breaks above all) become spaces.
std::string oneLine(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    return out;
}

bool isPlainAscii(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

// RFC 2047 encoded words of at most 45 bytes of text each, split between UTF-8 characters.
std::string encodedWords(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // 45 bytes become 60 base64 characters and, with the 12 around them, a word of 72, within
        // the limit of 75. As 45 is a multiple of three, a full word needs no padding.
        size_t end = std::min(text.size(), i + 45);
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        // A line break followed by a space continues the header. Readers drop that space between
        // two encoded words, so the text joins up again.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + base64(text.substr(i, end - i)) + "?=";
        i = end;
    }
    return out;
}

std::string headerText(const std::string& text) {
    // Line breaks and tabs go first; otherwise a tab alone would make an ASCII text count as not
    // plain and get it encoded.
    const std::string line = oneLine(text);
    return isPlainAscii(line) ? line : encodedWords(line);
}

std::string addressList(const std::vector<std::string>& addresses) {
    std::string out;
    for (const auto& a : addresses) {
        const std::string address = oneLine(a);
        // Blank entries are skipped. If nothing remains, the list is empty and toEml leaves the
        // header out.
        if (address.find_first_not_of(' ') == std::string::npos) continue;
        if (!out.empty()) out += ", ";
        out += headerText(address);
    }
    return out;
}

std::string rfc5322Date(fnd::AbsTime date) {
    // Fixed English names, as the mail format requires; strftime would take them from the current
    // locale.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = static_cast<std::time_t>(date + kMailReferenceToUnix);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[tm.tm_wday],
                  tm.tm_mday, kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min,
                  tm.tm_sec);
    return buf;
}

// "type/subtype" made of token characters, else the generic type.
std::string mediaType(const std::string& type) {
    const auto slash = type.find('/');
    // Exactly one slash with something on both sides: "image/png" passes, "image/", "/png" and
    // "a/b/c" do not.
    bool ok = slash != std::string::npos && slash > 0 && slash + 1 < type.size() &&
              type.find('/', slash + 1) == std::string::npos;
    // Spaces and semicolons are not in the set, so a type with parameters, such as "text/plain;
    // charset=x", also falls back to the generic one.
    for (unsigned char c : type) {
        if (!(std::isalnum(c) || c == '/' || c == '.' || c == '+' || c == '-' || c == '_')) {
            ok = false;
        }
    }
    return ok ? type : "application/octet-stream";
}

// The file name's parameter: quoted when it is plain ASCII, else RFC 2231 percent-encoded.
std::string fileNameParameter(const char* name, const std::string& fileName) {
    std::string base = oneLine(fileName);
    // Keeps what follows the last slash or backslash: "docs/a.pdf" becomes "a.pdf". A name ending
    // in a slash leaves nothing and becomes "attachment".
    if (const auto slash = base.find_last_of("/\\"); slash != std::string::npos)
        base = base.substr(slash + 1);
    if (base.empty()) base = "attachment";
    if (isPlainAscii(base) && base.find_first_of("\"\\") == std::string::npos)
        return std::string(name) + "=\"" + base + "\"";
    // Works byte by byte on the UTF-8 text: "é.txt" becomes "%C3%A9.txt". An ASCII name containing
    // a quote comes here too, as it would end the quoted form early.
    std::string encoded;
    for (unsigned char c : base) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
            encoded += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            encoded += buf;
        }
    }
    return std::string(name) + "*=UTF-8''" + encoded;
}

}  // namespace

// `id` goes into both the boundary and the Message-ID, so the caller must pass a different one for
// each message.
std::string MailMessage::toEml(fnd::AbsTime date, const std::string& id) const {
    // Every part is base64, whose alphabet has no "_": the boundary cannot occur inside one.
    const std::string boundary = "=_kvtrainer_" + id;
    std::string out;
    out +=
        "From: " + (from.empty() ? std::string("kvtrainer@localhost") : headerText(from)) + "\r\n";
    if (auto list = addressList(to); !list.empty()) out += "To: " + list + "\r\n";
    if (auto list = addressList(cc); !list.empty()) out += "Cc: " + list + "\r\n";
    if (auto list = addressList(bcc); !list.empty()) out += "Bcc: " + list + "\r\n";
    out += "Subject: " + headerText(subject) + "\r\n";
    out += "Date: " + rfc5322Date(date) + "\r\n";
    out += "Message-ID: <" + id + "@kvtrainer.localhost>\r\n";
    out += "MIME-Version: 1.0\r\n";
    // The second line break makes the empty line that ends the headers; the parts below end theirs
    // in the same way.
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += std::string("Content-Type: ") + (bodyIsHTML ? "text/html" : "text/plain") +
           "; charset=utf-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += base64Lines(body);
    for (const auto& a : attachments) {
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + mediaType(a.mimeType) + "; " +
               fileNameParameter("name", a.fileName) + "\r\n";
        out += "Content-Disposition: attachment; " + fileNameParameter("filename", a.fileName) +
               "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += base64Lines(a.data);
    }
    // The two dashes at the end mark the last boundary. Without them a reader would expect another
    // part.
    out += "--" + boundary + "--\r\n";
    return out;
}

}  // namespace ui
