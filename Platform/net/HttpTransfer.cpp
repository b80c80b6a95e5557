/*
 * Turns one HttpRequest into a configured libcurl handle, gathers the reply through static
 * callbacks and turns the result into a response or a failure. The constructor sets everything up
 * and records a problem in setupFailure_ instead of throwing. While the transfer runs, libcurl
 * calls onHeader, onBody and onProgress with the object's own address, and finish() then decides
 * the outcome. The handle points into the object's members, so the object must stay in place and
 * outlive the handle.
 */
#include "Platform/net/HttpTransfer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <strings.h>

#include "Platform/net/CurlLibrary.h"
#include "Platform/net/HttpReplyFile.h"
#include "Platform/net/HttpRequest.h"
#include "Platform/net/TrustedCas.h"

namespace net {

namespace {

// Text fields as one URL-encoded body: every byte outside A-Z a-z 0-9 "-._~" escaped.
std::string urlEncoded(CURL* easy, const HttpRequest::Fields& fields) {
    // The escaped text is libcurl's own allocation, so it is copied and then released with
    // libcurl's free, which accepts null.
    auto escape = [easy](const std::string& text) {
        char* escaped =
            CurlLibrary::get().easy_escape(easy, text.data(), static_cast<int>(text.size()));
        std::string out = escaped != nullptr ? escaped : "";
        CurlLibrary::get().free(escaped);
        return out;
    };
    // Fields a = "1 2" and b = "x&y" become a=1%202&b=x%26y; the separators are added after
    // escaping, so they stay distinct from the data.
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += escape(name) + '=' + escape(value);
    }
    return body;
}

std::string headerLine(const std::string& name, const std::string& value) {
    // libcurl sends a header with no value only in the "Name;" form.
    return value.empty() ? name + ";" : name + ": " + value;
}

}  // namespace

// Joins host and path only; user, port, query and fragment are never asked for. Without the
// library, or for an address that does not parse, there is no target.
std::optional<std::string> HttpTransfer::httpsTarget(const std::string& url) {
    const CurlLibrary* curl = CurlLibrary::shared();
    if (curl == nullptr) return std::nullopt;
    std::unique_ptr<CURLU, decltype(curl->url_cleanup)> parts(curl->url(), curl->url_cleanup);
    if (!parts || curl->url_set(parts.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    // A part the address lacks leaves text null and gives an empty string.
    auto part = [curl, &parts](CURLUPart which) {
        char* text = nullptr;
        std::string out;
        if (curl->url_get(parts.get(), which, &text, 0) == CURLUE_OK && text != nullptr) out = text;
        curl->free(text);
        return out;
    };
    if (part(CURLUPART_SCHEME) != "https") return std::nullopt;
    return part(CURLUPART_HOST) + part(CURLUPART_PATH);
}

HttpTransfer::HttpTransfer(const HttpRequest& request, std::uint64_t id, ProgressSink progress)
    : id_(id),
      description_(request.logged()),
      easy_(CurlLibrary::get().easy_init()),
      maxReplyBytes_(request.maxReplyBytes),
      progress_(std::move(progress)),
      wantsUpload_(static_cast<bool>(request.onUploadProgress)),
      wantsDownload_(static_cast<bool>(request.onDownloadProgress)) {
    // The remaining setup needs a handle, so it is skipped; the destructor copes with the null.
    if (easy_ == nullptr) {
        setupFailure_ = HttpFailure{CURLE_FAILED_INIT, "the transfer could not be set up"};
        return;
    }
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_URL, request.url().c_str());
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_PRIVATE, this);
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_);
    // Keeps libcurl from using signals, which are process-wide and do not suit a program with
    // several threads.
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_USERAGENT, "KVTrainer");

    // HTTPS only, with the peer's certificate and name always checked; a redirect is handed
    // to the caller as the response it is.
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "https");
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host.
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    TrustedCas::apply(easy_);

    // The time-out bounds every silence: connecting, and any stretch below 1 byte/s.
    const double timeout = std::max(request.timeout, 1.0);
    // With a timeout of 2.5 this is 2500 ms; 0.2 is first raised to 1, giving 1000 ms. A zero
    // would select libcurl's own default instead.
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, std::lround(timeout * 1000));
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // This option takes whole seconds, so 2.5 is rounded up to 3 and the limit is never shorter
    // than asked for.
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, std::lround(std::ceil(timeout)));

    // A body of fields or of a given type brings its own Content-Type, which wins.
    const bool typedBody = !request.contentType().empty() || !request.formFields().empty() ||
                           !request.fileParts().empty();
    for (const auto& [name, value] : request.headers()) {
        if (typedBody && strcasecmp(name.c_str(), "Content-Type") == 0) continue;
        // Appending may return a new list head, so the result is stored each time. libcurl copies
        // the line, so the temporary string may go.
        headerList_ = CurlLibrary::get().slist_append(headerList_, headerLine(name, value).c_str());
    }
    // Bodies go out at once, without waiting for a "100 Continue".
    headerList_ = CurlLibrary::get().slist_append(headerList_, "Expect:");

    switch (request.method()) {
        // A body set on a GET request is not sent.
        case HttpMethod::Get:
            CurlLibrary::get().easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
            break;
        case HttpMethod::Post:
            setBody(request);
            break;
        case HttpMethod::Delete:
            // Replaces only the verb. When setBody() follows, it selects a POST-style exchange
            // with a body, and the verb stays DELETE.
            CurlLibrary::get().easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, "DELETE");
            if (!request.body().empty() || !request.formFields().empty() ||
                !request.fileParts().empty()) {
                setBody(request);
            }
            break;
    }
    // Handed over only now, because setBody() may still have added a Content-Type line.
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);

    CurlLibrary::get().easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader);
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody);
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    // libcurl leaves progress calls off by default; they are turned on only when a handler wants
    // them.
    if (wantsUpload_ || wantsDownload_) {
        CurlLibrary::get().easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
        CurlLibrary::get().easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::onProgress);
        CurlLibrary::get().easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    }

    // Opened last, so that a request whose body could not be set up does not touch the disk.
    if (request.replyFile && !setupFailure_) {
        reply_ = HttpReplyFile::open(*request.replyFile);
        if (!reply_)
            setupFailure_ = HttpFailure{CURLE_WRITE_ERROR, "the reply file could not be made"};
    }
}

// The handle goes before the MIME parts and the header list, because it still refers to both.
// Discarding does nothing to a file already put in place.
HttpTransfer::~HttpTransfer() {
    if (reply_) reply_->discard();
    if (easy_ != nullptr) CurlLibrary::get().easy_cleanup(easy_);
    CurlLibrary::get().mime_free(mime_);
    CurlLibrary::get().slist_free_all(headerList_);
}

// The cancel mark lives in the reply file, so a transfer without one answers false.
bool HttpTransfer::isCancelled() const {
    return reply_ && reply_->isCancelled();
}

// File parts win and take the text fields along as parts; fields alone are URL-encoded; otherwise
// the raw bytes go out. In the multipart case libcurl writes the Content-Type itself, since only
// it knows the boundary.
void HttpTransfer::setBody(const HttpRequest& request) {
    if (!request.fileParts().empty()) {
        mime_ = CurlLibrary::get().mime_init(easy_);
        for (const auto& [name, value] : request.formFields()) {
            curl_mimepart* part = CurlLibrary::get().mime_addpart(mime_);
            CurlLibrary::get().mime_name(part, name.c_str());
            // The explicit size lets a value contain zero bytes.
            CurlLibrary::get().mime_data(part, value.data(), value.size());
        }
        for (const auto& file : request.fileParts()) {
            curl_mimepart* part = CurlLibrary::get().mime_addpart(mime_);
            CurlLibrary::get().mime_name(part, file.field.c_str());
            // On failure the body is never attached; setupFailure_ records why, and the destructor
            // frees the parts built so far.
            if (CurlLibrary::get().mime_filedata(part, file.file.c_str()) != CURLE_OK) {
                setupFailure_ = HttpFailure{CURLE_READ_ERROR, "a file part cannot be read"};
                return;
            }
            const std::string fileName =
                file.fileName.empty() ? file.file.filename().string() : file.fileName;
            // Set after the file data, which has already given the part the name of the file on
            // disk.
            CurlLibrary::get().mime_filename(part, fileName.c_str());
            CurlLibrary::get().mime_type(part, file.contentType.c_str());
        }
        CurlLibrary::get().easy_setopt(easy_, CURLOPT_MIMEPOST, mime_);
        return;
    }
    if (!request.formFields().empty()) {
        body_ = urlEncoded(easy_, request.formFields());
        headerList_ = CurlLibrary::get().slist_append(
            headerList_, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
    } else {
        body_ = request.body();
        if (!request.contentType().empty())
            headerList_ = CurlLibrary::get().slist_append(
                headerList_, headerLine("Content-Type", request.contentType()).c_str());
    }
    // Without a size libcurl would measure the body as a C string and stop at the first zero byte.
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE,
                                   static_cast<curl_off_t>(body_.size()));
    // libcurl keeps this pointer without copying, so body_ must not change until the transfer is
    // over. Setting it also selects POST, even for an empty body.
    CurlLibrary::get().easy_setopt(easy_, CURLOPT_POSTFIELDS, body_.data());
}

// Receives one header line at a time, not zero-terminated, hence the length. Returning any other
// count than the one received would abort the transfer.
size_t HttpTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response begins (after an interim "100 Continue"): its headers only.
        transfer.response_.headers.clear();
    } else if (const auto colon = line.find(':'); colon != std::string::npos) {
        // Split at the first colon only, so "A: b:c" gives the name "A" and the value "b:c". The
        // blank line that ends the headers has no colon and is passed over.
        std::string value = line.substr(colon + 1);
        const auto start = value.find_first_not_of(" \t");
        value = start == std::string::npos ? std::string() : value.substr(start);
        transfer.response_.headers.emplace_back(line.substr(0, colon), value);
    }
    return size * count;
}

size_t HttpTransfer::onBody(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    const size_t bytes = size * count;
    // Counted before the check: with a limit of 10, two pieces of 6 bytes make 12, and the second
    // is refused whole. Exactly 10 bytes pass.
    transfer.replyBytes_ += bytes;
    if (transfer.maxReplyBytes_ != 0 && transfer.replyBytes_ > transfer.maxReplyBytes_) {
        // Returning short makes libcurl stop the transfer with a write error.
        transfer.tooLong_ = true;
        // Frees the memory now, as the transfer may live on for a while.
        transfer.response_.body.clear();
        transfer.response_.body.shrink_to_fit();
        return 0;
    }
    // Short once a cancel dropped the file: libcurl stops the exchange.
    if (transfer.reply_) return transfer.reply_->write(data, bytes);
    transfer.response_.body.append(data, bytes);
    return bytes;
}

int HttpTransfer::onProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                             curl_off_t ulNow) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    // A total of 0 means that the size is unknown or there is nothing to send; skipping it also
    // avoids dividing by zero.
    if (transfer.wantsUpload_ && ulTotal > 0)
        transfer.report(true, static_cast<double>(ulNow) / static_cast<double>(ulTotal));
    if (transfer.wantsDownload_ && dlTotal > 0)
        transfer.report(false, static_cast<double>(dlNow) / static_cast<double>(dlTotal));
    // Anything but 0 would generally abort the transfer.
    return 0;
}

void HttpTransfer::report(bool upload, double fraction) {
    double& last = upload ? lastUpload_ : lastDownload_;
    fraction = std::min(fraction, 1.0);
    // Steps of at least 1 % keep the main loop from drowning in reports.
    if (fraction < last + 0.01 && !(fraction == 1.0 && last < 1.0)) return;
    last = fraction;
    progress_(upload, fraction);
}

// Meant to be called once, since it moves the response out.
HttpTransfer::Outcome HttpTransfer::finish(CURLcode result) {
    // The caller hears of a failure right after this; the partial file must be gone by then,
    // not when the transfer is destroyed later.
    if (reply_ && (tooLong_ || result != CURLE_OK)) reply_->discard();
    // Checked before the result, which in this case would only be a general write error caused by
    // onBody() returning 0.
    if (tooLong_) {
        return HttpFailure{HttpFailure::kReplyTooLong,
                           "the reply is longer than " + std::to_string(maxReplyBytes_) + " bytes"};
    }
    if (result != CURLE_OK) {
        // The buffer holds the detailed message for this transfer; when libcurl left it empty, the
        // general text for the code is used.
        std::string message = error_[0] != '\0' ? error_ : CurlLibrary::get().easy_strerror(result);
        return HttpFailure{static_cast<int>(result), std::move(message)};
    }
    // Comes before the status and the last progress report, so that neither a response nor a final
    // 1 is given for a file that is not in place. A cancel that dropped the file ends up here as
    // well.
    if (reply_ && !reply_->putInPlace())
        return HttpFailure{CURLE_WRITE_ERROR, "the reply file could not be written"};
    // libcurl writes a long through this pointer, so an int would not do.
    long status = 0;
    CurlLibrary::get().easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    response_.status = static_cast<int>(status);
    // Reports completion even when the total was unknown and onProgress() could report nothing.
    if (wantsUpload_) report(true, 1.0);
    if (wantsDownload_) report(false, 1.0);
    return std::move(response_);
}

}  // namespace net
