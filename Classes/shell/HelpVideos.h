#pragma once

#include <optional>
#include <string>

// The help videos on the video service: their titles, addresses and the small page each row
// of the video list shows. The page links to the video, which opens in the system's browser.
class HelpVideos {
  public:
    HelpVideos() = delete;

    static constexpr int kCount = 4;

    // The localised "vhlp%dHdr".
    static std::string title(int n);
    // The video service's address (the setting "helpVideoUrl", an https address) and the
    // video's id, the localised "vhlp%dId"; none without a valid setting.
    static std::optional<std::string> address(int n);
    // A page of zero margin with a play mark, a link to the video when it has an address.
    static std::string page(int n);
};
