/*
 * Holds what a request sends and keeps its body in one form, each setter clearing the forms it
 * cannot go with. The state moves away from Idle once and never back, so sending again takes a
 * copy.
 */
#include "Platform/net/HttpRequest.h"

#include <strings.h>

#include "Platform/net/HttpTransfer.h"

namespace net {

const char* methodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Delete:
            return "DELETE";
    }
    return "GET";
}

HttpRequest::HttpRequest(HttpMethod method, std::string url)
    : method_(method), url_(std::move(url)) {}

// Gives "?" for the target when the address is not https or cannot be parsed, so that the raw
// address stays out of the log.
std::string HttpRequest::logged() const {
    return std::string(methodName(method_)) + " " + HttpTransfer::httpsTarget(url_).value_or("?");
}

// Keeps the first spelling and place: setting "accept" after "Accept" changes the value under
// "Accept".
void HttpRequest::setHeader(const std::string& name, const std::string& value) {
    for (auto& [key, old] : headers_) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            old = value;
            return;
        }
    }
    headers_.emplace_back(name, value);
}

void HttpRequest::setBody(std::string bytes, std::string contentType) {
    formFields_.clear();
    fileParts_.clear();
    body_ = std::move(bytes);
    contentType_ = std::move(contentType);
}

// File parts stay, since text fields and files can share a multipart body.
void HttpRequest::addFormField(std::string name, std::string value) {
    body_.clear();
    contentType_.clear();
    formFields_.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::addFilePart(HttpFilePart part) {
    body_.clear();
    contentType_.clear();
    fileParts_.push_back(std::move(part));
}

// State, answer, abort_ and queued_ are left at their defaults, so the copy can be started and
// belongs to no queue.
std::shared_ptr<HttpRequest> HttpRequest::copyForRepeat() const {
    auto copy = std::make_shared<HttpRequest>(method_, url_);
    copy->headers_ = headers_;
    copy->body_ = body_;
    copy->contentType_ = contentType_;
    copy->formFields_ = formFields_;
    copy->fileParts_ = fileParts_;
    copy->timeout = timeout;
    copy->tag = tag + 1;
    copy->userInfo = userInfo;
    copy->replyFile = replyFile;
    copy->maxReplyBytes = maxReplyBytes;
    copy->onFinished = onFinished;
    copy->onFailed = onFailed;
    copy->onUploadProgress = onUploadProgress;
    copy->onDownloadProgress = onDownloadProgress;
    return copy;
}

void HttpRequest::cancel() {
    // An idle request is marked too, which makes a later start refused; a finished or failed one
    // keeps its state.
    if (state_ == State::Running || state_ == State::Idle) state_ = State::Cancelled;
    // Emptied before the call, so that a second cancel() cannot abort twice.
    if (abort_) std::exchange(abort_, nullptr)();
}

}  // namespace net
