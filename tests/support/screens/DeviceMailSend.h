#pragma once

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace ui {
class ViewController;
}

namespace kvtest {

class TestScreenContext;

// A person with a mail account on the device, sending the export a screen asked the e-mail
// screen for: the real e-mail screen is presented over that screen with the set-up and export
// delegate the screen handed over, "My mail" is taken, the address typed, Send tapped and the
// composer's Send answered. While it lives the device has a mail account and the outbox lies
// in a temporary documents folder.
class DeviceMailSend {
  public:
    struct Sent {
        // "My mail" was offered beside the server and chosen first.
        bool offered = false;
        bool chosen = false;
        // The message written into the outbox ("" when none) and its one attachment.
        std::string message;
        std::string attachmentName;
        std::string attachment;
    };

    DeviceMailSend();
    ~DeviceMailSend();
    DeviceMailSend(const DeviceMailSend&) = delete;
    DeviceMailSend& operator=(const DeviceMailSend&) = delete;

    Sent send(TestScreenContext& ctx, ui::ViewController& from, const std::string& address);
    // The entry names of a zip archive's bytes, empty when they are no archive.
    std::vector<std::string> zipEntries(const std::string& bytes) const;

  private:
    TempDir documents_;
};

}  // namespace kvtest
