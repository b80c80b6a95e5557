#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/server/KVServerCall.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/graphics/Rect.h"
#include "Platform/ui/MailComposeDelegate.h"

namespace net {
class HttpRequest;
}

// The rules of the e-mail screen: which sender rows, file-type and option rows show and where
// the info text goes, the info text itself, and sending: the address check, the export
// delegate's file, then the device's mail composer or the vendor server's mail forwarding,
// counted and closed. No views: the screen shows what this answers and hears back through the
// callbacks.
class EmailTheLogLogic {
  public:
    // The sender row: a choice between the server (0) and the device (1), or a fixed line.
    struct From {
        bool choice = false;
        int selected = 0;
        std::string fixedText;
    };
    // The tops of the file and option segments in the layout.
    struct Anchor {
        double fileTop = 0;
        double optionTop = 0;
    };
    // Which rows show, how far the option row and the info text move up (the info text grows
    // by as much), and whether the option segment starts under the sender choice rather than
    // at its label.
    struct Rows {
        bool fileShown = true;
        bool optionShown = true;
        double optionUp = 0;
        double infoUp = 0;
        bool optionUnderFrom = false;
    };
    // A long info text keeps the layout's frame and font; a short one is centred in a frame
    // 100 points high, in the system font of 17 points, where it takes no more than that height
    // (a few Japanese characters take many lines).
    struct InfoLook {
        bool centred = false;
        gfx::Rect frame;
    };
    // What the device's mail composer is filled with.
    struct DeviceMail {
        std::string to;
        std::string subject;
        std::string body;
        bool html = false;
        std::string attachment;
        std::string fileName;
        std::string mimeType;
    };
    enum class Start { BadAddress, NotConfigured, Sending };

    static constexpr double kCenteredInfoHeight = 100;
    static constexpr double kCenteredInfoFontSize = 17;

    EmailTheLogLogic(const KVScreenContext& context, KVEmailSetup setup,
                     KVExportDelegate* exporter);

    const KVEmailSetup& setup() const { return setup_; }
    From from() const;
    // The address sent to last from this user file.
    std::string storedAddress() const;
    Rows rows(const Anchor& anchor) const;
    std::string infoText() const;
    // `centredHeight`: the height the text takes in 17 points at the frame's width.
    static InfoLook infoLook(std::string_view text, const gfx::Rect& layoutFrame,
                             double centredHeight);
    // The description as a mail's subject: one line of plain text (some export screens describe
    // their file in HTML for the server's mail).
    static std::string subjectLine(std::string_view descr);
    // The attachment's media type by its name's ending, so that the mail program opens a page as
    // a page; "application/octet-stream" for the others.
    static std::string attachmentType(std::string_view fileName);

    bool fromMe() const { return setup_.fromMe; }
    void setFromMe(bool fromMe) { setup_.fromMe = fromMe; }
    void setFileType(int index) { setup_.fileType = index; }
    void setOption(int index) { setup_.option = index; }

    // Sending starts 0.1 s later, so that the busy state shows first: the file is exported,
    // then mailed from the device (onCompose) or through the server.
    Start send(const std::string& address);
    // The device's composer ended; it is gone already.
    void composerFinished(ui::MailComposeResult result, const std::string& error);
    bool busy() const { return call_.busy(); }
    // Cancels the request in flight; no callback comes afterwards.
    void releaseRequest() { call_.release(); }

    // The busy state ends (alerts shown already).
    std::function<void()> onIdle;
    // The device's composer is to be shown with this mail.
    std::function<void(const DeviceMail&)> onCompose;
    // The upload's progress, 0 to 1.
    std::function<void(double)> onProgress;
    // The screen closes: 0 sent, 1 cancelled.
    std::function<void(int result)> onClose;

  private:
    void doEmail(const std::string& address);
    void emailFromDevice(const std::string& address);
    void emailFromServer(const std::string& address);
    void requestFinished(const net::HttpRequest& request);
    // `request`: the send that ended without a reply; none when it never started.
    void failed(const net::HttpRequest* request = nullptr);
    void dropPackedCopy();
    void idle();
    void close(int result);

    KVScreenContext ctx_;
    KVEmailSetup setup_;
    KVExportDelegate* exporter_;
    KVServerCall call_;
    // The gzipped copy one server send uploads; removed when that send ends.
    std::filesystem::path packedCopy_;
    fnd::Lifetime lifetime_;
};
