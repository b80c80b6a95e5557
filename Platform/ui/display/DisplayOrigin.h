#pragma once

#include <string_view>

namespace ui {

// Whether a request that changes the program's state comes from the display's own page. A
// browser names the posting page's origin (and, in Chromium and Firefox, how it stands to the
// display in Sec-Fetch-Site), so that a page of another site, given the token through a
// screenshot or a history, cannot play input. A request naming neither comes from no page (a
// script of the owner's, a test) and is taken, as it has the token.
class DisplayOrigin {
  public:
    DisplayOrigin() = delete;

    // `origin` and `fetchSite` are the request's headers, empty when absent; `port` is the one the
    // display listens on.
    static bool isOwn(std::string_view origin, std::string_view fetchSite, int port);
};

}  // namespace ui
