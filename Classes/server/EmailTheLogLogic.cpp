/*
 * Carries one e-mail send from the address check to the closing result, and reaches the screen
 * only through callbacks. send() checks and schedules doEmail(), which runs the export and then
 * branches on setup_.fromMe. The device branch hands a filled DeviceMail to onCompose, and
 * composerFinished() takes the outcome; the server branch uploads through call_ and ends in
 * requestFinished() or failed(). The steps share setup_, so the export's results are copied into
 * it before either branch reads them. packedCopy_ names the temporary file that both server
 * endings remove.
 */
#include "Classes/server/EmailTheLogLogic.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <utility>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVServiceSettings.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/Utf16Text.h"
#include "Classes/server/EmailTheLogUpload.h"
#include "Classes/server/KVServerInput.h"
#include "Classes/server/KVServerReply.h"
#include "Classes/server/ServerPrefs.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/HttpRequest.h"
#include "Platform/ui/MailComposer.h"

namespace {

// storedAddress() reads this property and doEmail() writes it, so both must keep using the same
// key.
constexpr const char* kAddressProperty = "logmailemail";
// Longer info texts keep the layout's look.
constexpr int kLongInfo = 99;
// The busy state shows before the export starts.
constexpr double kExportDelay = 0.1;
constexpr double kCloseAfterComposer = 0.1;
constexpr double kReviewDelay = 0.2;

void emailErrorAlert(const std::string& message) {
    QZAlertManage::alert(fnd::localized("Error"), message, nullptr, fnd::localized("OK"), {})
        ->show();
}

}  // namespace

// Clearing both flags together makes from() answer with the fixed server line, whatever sender the
// caller's setup asked for.
EmailTheLogLogic::EmailTheLogLogic(const KVScreenContext& context, KVEmailSetup setup,
                                   KVExportDelegate* exporter)
    : ctx_(context), setup_(std::move(setup)), exporter_(exporter), call_(context.web.http()) {
    // A device without a mail account never offers the device's own mail.
    if (!ui::MailComposer::canSendMail()) setup_.canChangeFrom = setup_.fromMe = false;
}

EmailTheLogLogic::From EmailTheLogLogic::from() const {
    From from;
    from.choice = setup_.canChangeFrom;
    from.selected = setup_.fromMe ? 1 : 0;
    // fixedText is filled only without a choice; with one it stays empty and selected carries the
    // answer.
    if (!from.choice)
        from.fixedText = setup_.fromMe
                             ? fnd::localized("emlFromMe")
                             : KVServiceSettings::value(KVServiceSettings::Key::VendorMailSender);
    return from;
}

// Empty when no user file is open or nothing has been stored in it yet.
std::string EmailTheLogLogic::storedAddress() const {
    auto* kv = ctx_.data.kv();
    if (kv == nullptr) return {};
    return kv->dbPropRead(kAddressProperty).value_or("");
}

EmailTheLogLogic::Rows EmailTheLogLogic::rows(const Anchor& anchor) const {
    Rows rows;
    const double rowStep = anchor.optionTop - anchor.fileTop;
    // A single file type leaves nothing to choose. With tops of 100 and 140 the row step is 40, so
    // the option row and the info text both move up 40.
    if (setup_.fileTypes.size() < 2) {
        rows.fileShown = false;
        rows.optionUp = rows.infoUp = rowStep;
    }
    // Must follow the file check, because it reads the optionUp set there. With tops of 100 and
    // 140 and the file row shown it adds (140 - 0) - 100 = 40; with the file row hidden it adds
    // (140 - 40) - 100 = 0, so infoUp stays at 40.
    if (setup_.options.size() < 2) {
        rows.optionShown = false;
        // Into the option row's place as it stands now: one row up at most.
        rows.infoUp += (anchor.optionTop - rows.optionUp) - anchor.fileTop;
    }
    rows.optionUnderFrom = !setup_.optionsName.empty();
    return rows;
}

// The caller's own text wins outright; otherwise the second paragraph follows the sender, so the
// text has to be asked for again after setFromMe().
std::string EmailTheLogLogic::infoText() const {
    if (!setup_.info.empty()) return setup_.info;
    return fnd::localized("srvEmailInfo") + "\n\n" +
           fnd::localized(setup_.fromMe ? "srvEmailFromMeInfo" : "srvEmailFromKVInfo");
}

EmailTheLogLogic::InfoLook EmailTheLogLogic::infoLook(std::string_view text,
                                                      const gfx::Rect& layoutFrame,
                                                      double centredHeight) {
    // Both limits still count as short: 99 UTF-16 units at a height of exactly 100 are centred,
    // while 100 units or a greater height keep the layout's frame.
    if (utf16Length(text) > kLongInfo || centredHeight > kCenteredInfoHeight)
        return {false, layoutFrame};
    return {true, {layoutFrame.x, layoutFrame.y, layoutFrame.width, kCenteredInfoHeight}};
}

std::string EmailTheLogLogic::attachmentType(std::string_view fileName) {
    static const std::pair<std::string_view, std::string_view> kTypes[] = {
        {"html", "text/html"},      {"htm", "text/html"},       {"txt", "text/plain"},
        {"csv", "text/csv"},        {"zip", "application/zip"}, {"gz", "application/gzip"},
        {"pdf", "application/pdf"}, {"png", "image/png"},       {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"}};
    // The last dot decides, so "log.csv.GZ" gives "GZ", then "gz" and application/gzip. A name
    // without a dot, or one ending in a dot, falls through to the general type.
    const auto dot = fileName.find_last_of('.');
    if (dot != std::string_view::npos) {
        std::string ending(fileName.substr(dot + 1));
        // tolower() is undefined for negative values, hence the unsigned char parameter for names
        // with non-ASCII bytes.
        std::transform(ending.begin(), ending.end(), ending.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const auto& [known, type] : kTypes)
            if (ending == known) return std::string(type);
    }
    return "application/octet-stream";
}

// Works in two passes: the first drops tags and decodes entities, the second tidies blanks.
// "Log<br>A &amp;  B" becomes "Log A &  B" and then "Log A & B".
std::string EmailTheLogLogic::subjectLine(std::string_view descr) {
    static const std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'},  {"&lt;", '<'},   {"&gt;", '>'},
        {"&quot;", '"'}, {"&#39;", '\''}, {"&apos;", '\''}};
    std::string line;
    bool inTag = false;
    for (std::size_t i = 0; i < descr.size(); ++i) {
        const char c = descr[i];
        if (inTag) {
            inTag = c != '>';
            continue;
        }
        if (c == '<') {
            inTag = true;
            // The blank keeps words apart that only a tag separated; surplus ones go in the second
            // pass.
            line += ' ';
            continue;
        }
        if (c == '&') {
            // substr() clips at the end of the text, so an ampersand near the end needs no length
            // check of its own.
            const auto entity = std::find_if(
                std::begin(kEntities), std::end(kEntities),
                [&](const auto& e) { return descr.substr(i, e.first.size()) == e.first; });
            if (entity != std::end(kEntities)) {
                line += entity->second;
                // Skips all but the entity's last character, which the loop's own step passes: for
                // "&amp;" that is 4 + 1. The decoded character is not looked at again, so
                // "&amp;lt;" ends as "&lt;" and not as a tag's start.
                i += entity->first.size() - 1;
                continue;
            }
        }
        line += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    }
    // One blank between words, none at the ends.
    std::string collapsed;
    for (const char c : line) {
        if (c == ' ' && (collapsed.empty() || collapsed.back() == ' ')) continue;
        collapsed += c;
    }
    while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    return collapsed;
}

// Anything but Sending means that nothing was scheduled and the user has already been told why.
// The server's settings matter only when the server is the sender.
EmailTheLogLogic::Start EmailTheLogLogic::send(const std::string& address) {
    if (!KVServerInput::checkEmailFormat(address)) {
        KVServerInput::showEmailFormatMessage();
        return Start::BadAddress;
    }
    if (!setup_.fromMe) {
        const KVServiceSettings server(KVServiceSettings::Feature::VendorServer);
        if (!server.isConfigured()) {
            emailErrorAlert(server.notConfiguredMessage());
            return Start::NotConfigured;
        }
    }
    // The address is captured by value, because the caller's string may be gone when the delayed
    // call runs.
    fnd::mainLoop().performAfter(
        kExportDelay, [this, address] { doEmail(address); }, lifetime_.token());
    return Start::Sending;
}

// The exporter works on a copy of the setup's fields, so a failed export leaves setup_ as it was.
// A null exporter counts as a failed export.
void EmailTheLogLogic::doEmail(const std::string& address) {
    KVExportRequest request;
    request.tag = setup_.tag;
    request.fileType = setup_.fileType;
    request.option = setup_.option;
    request.fromMe = setup_.fromMe;
    request.filePath = setup_.filePath;
    request.fileName = setup_.fileName;
    request.fileDescr = setup_.fileDescr;
    request.fromMeMsgBody = setup_.fromMeMsgBody;
    request.fromMeMsgBodyHtml = setup_.fromMeMsgBodyHtml;
    if (exporter_ == nullptr || !exporter_->kvExportFile(request)) {
        idle();
        emailErrorAlert(fnd::localized("Error"));
        return;
    }
    // The exporter may have changed these five fields; both send paths read them from setup_, so
    // they must be copied back before the branch.
    setup_.filePath = request.filePath;
    setup_.fileName = request.fileName;
    setup_.fileDescr = request.fileDescr;
    setup_.fromMeMsgBody = request.fromMeMsgBody;
    setup_.fromMeMsgBodyHtml = request.fromMeMsgBodyHtml;
    // Stored once the export has succeeded, without waiting for the mail itself to go out.
    if (auto* kv = ctx_.data.kv()) kv->dbProp(kAddressProperty, address);
    if (setup_.fromMe)
        emailFromDevice(address);
    else
        emailFromServer(address);
}

void EmailTheLogLogic::emailFromDevice(const std::string& address) {
    idle();
    // A mail without the file it was written for would look sent and carry nothing.
    auto bytes = fnd::FileSystem::readFile(setup_.filePath);
    if (!bytes) {
        emailErrorAlert(fnd::localized("Error"));
        return;
    }
    DeviceMail mail;
    mail.to = address;
    mail.subject = subjectLine(setup_.fileDescr);
    // HTML wins over plain text when both are given. The flag is true only with a non-empty body,
    // so the fallback text below goes out as plain text.
    mail.html = !setup_.fromMeMsgBodyHtml.empty();
    mail.body = mail.html ? setup_.fromMeMsgBodyHtml : setup_.fromMeMsgBody;
    if (mail.body.empty()) {
        // An empty mail with a file tells its reader nothing: it says what is attached.
        mail.body = formatText(fnd::localized("srvMailAttached"), {setup_.fileName});
        if (!mail.subject.empty()) mail.body += "\n\n" + mail.subject;
    }
    mail.attachment = std::move(*bytes);
    mail.fileName = setup_.fileName;
    mail.mimeType = attachmentType(setup_.fileName);
    if (onCompose) onCompose(mail);
}

void EmailTheLogLogic::emailFromServer(const std::string& address) {
    auto* kv = ctx_.data.kv();
    const std::filesystem::path folder = kv != nullptr ? kv->fileInfo()->pathTmp() : std::string();
    const auto file = EmailTheLogUpload::sentFile(setup_.filePath, setup_.fileName, folder);
    // A different path is the sign that a gzipped copy was made. Remembering only that one keeps
    // dropPackedCopy() away from the exported file itself.
    if (file.path != setup_.filePath) packedCopy_ = file.path;
    // A part that cannot be read would fail half-way through the upload.
    if (!std::ifstream(file.path, std::ios::binary)) {
        failed();
        return;
    }
    // The server makes the description the mail's subject, which is plain text.
    const std::string data = EmailTheLogUpload::data(address, ctx_.data.prefsRef().deviceUid,
                                                     file.name, subjectLine(setup_.fileDescr));
    auto request = EmailTheLogUpload::request(data, file);
    if (request && onProgress) {
        // The upload may report after this object has gone, so the token is checked before any
        // member is touched.
        request->onUploadProgress = [this, alive = lifetime_.token()](double fraction) {
            if (!alive.expired() && onProgress) onProgress(fraction);
        };
    }
    if (!call_.start(
            std::move(request), [this](const net::HttpRequest& done) { requestFinished(done); },
            [this](const net::HttpRequest& request) { failed(&request); }))
        failed();
}

void EmailTheLogLogic::requestFinished(const net::HttpRequest& request) {
    dropPackedCopy();
    // Only a 2xx answer means the server took the mail; an error page is a failed send, and
    // says its status.
    const auto& response = request.response();
    if (!response || response->status < 200 || response->status > 299) {
        idle();
        emailErrorAlert(KVServerReply::check(response ? *response : net::HttpResponse{}).message);
        return;
    }
    idle();
    ++serverPrefs(ctx_.data).emailDoneCount;
    ctx_.data.prefsSave();
    KVUiServices& ui = ctx_.ui;
    // Captures the UI services instead of this, and is scheduled before close(0), because closing
    // may destroy this object while the prompt is still due.
    fnd::mainLoop().performAfter(kReviewDelay, [&ui] { ui.showMsgReview(); });
    close(0);
}

void EmailTheLogLogic::failed(const net::HttpRequest* request) {
    dropPackedCopy();
    idle();
    KVServerReply::showFailure(ctx_.ui, request);
}

// Clearing the path makes a second call do nothing, so each ending can call this without knowing
// whether a copy was made.
void EmailTheLogLogic::dropPackedCopy() {
    if (packedCopy_.empty()) return;
    fnd::FileSystem::remove(packedCopy_);
    packedCopy_.clear();
}

void EmailTheLogLogic::composerFinished(ui::MailComposeResult result, const std::string& error) {
    // A failure leaves the screen open, so the user can try again.
    if (result == ui::MailComposeResult::Failed) {
        emailErrorAlert(error.empty() ? fnd::localized("Error") : error);
        return;
    }
    fnd::mainLoop().performAfter(
        kCloseAfterComposer, [this] { close(0); }, lifetime_.token());
}

void EmailTheLogLogic::idle() {
    if (onIdle) onIdle();
}

void EmailTheLogLogic::close(int result) {
    // The owner may let the screen, and this object with it, go while it hears the result.
    const auto closing = onClose;
    // Calls the local copy, since destroying this object would destroy onClose while it runs.
    // Nothing may touch a member after this call, here or in the callers.
    if (closing) closing(result);
}
