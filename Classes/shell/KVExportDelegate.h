#pragma once

#include <string>
#include <vector>

// What a screen offers the one e-mail screen before it is shown: the info text, the tag the
// caller reads back, whether the sender may be changed, the file types and the options.
struct KVEmailSetup {
    std::string info;
    int tag = 0;
    bool canChangeFrom = false;
    std::vector<std::string> fileTypes;
    std::string optionsName;
    std::vector<std::string> options;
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
};

// The screen that writes the file the e-mail screen sends.
class KVExportDelegate {
  public:
    virtual ~KVExportDelegate() = default;
    // Writes the file and fills its path, name and description; NO sends nothing and the e-mail
    // screen shows "Error".
    virtual bool kvExportFile(KVExportRequest& request) = 0;
};
