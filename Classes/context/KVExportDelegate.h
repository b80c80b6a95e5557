#pragma once

#include <string>
#include <vector>

// What a screen offers the one e-mail screen before it is shown: the info text (empty: the
// standard one), the tag the caller reads back, whether the sender may be changed, the file
// types and the options with the chosen indexes. An export is offered from the device's own
// mail, chosen first, beside the server's forwarding; a caller that wants the server first
// turns fromMe off. On a device that cannot send mail the screen turns both off.
struct KVEmailSetup {
    std::string info;
    int tag = 0;
    bool canChangeFrom = true;
    bool fromMe = true;
    std::vector<std::string> fileTypes;
    int fileType = 0;
    std::string optionsName;
    std::vector<std::string> options;
    int option = 0;
    std::string fileName;
    std::string fileDescr;
    std::string filePath;
    // The body of the device's mail: the HTML one when not empty, else the plain one.
    std::string fromMeMsgBody;
    std::string fromMeMsgBodyHtml;
};

// The e-mail screen's request to its export delegate when the user sends: the choices made
// (file type and option by index, sent from the device or through the server), the file the
// delegate wrote, and the body of the device's mail when the delegate gives one.
struct KVExportRequest {
    int tag = 0;
    int fileType = 0;
    int option = 0;
    bool fromMe = false;
    std::string filePath;
    std::string fileName;
    std::string fileDescr;
    std::string fromMeMsgBody;
    std::string fromMeMsgBodyHtml;
};

// The screen that writes the file the e-mail screen sends.
class KVExportDelegate {
  public:
    virtual ~KVExportDelegate() = default;
    // Writes the file and fills its path, name and description; NO sends nothing and the e-mail
    // screen shows "Error".
    virtual bool kvExportFile(KVExportRequest& request) = 0;
};
