#pragma once

#include <filesystem>
#include <string>

#include "Platform/graphics/Color.h"

class WebDriverSession;

// Reads a web page's texts for contrast in the browser as the screens' texts are read: the
// page laid out and drawn by headless Chromium over the ground its view shows through, then
// drawn again with its letters made clear, and each text's colour laid over the pixels then
// under it, the middle of their ratios against the floors (4.5:1, 3:1 for large text).
class PageContrast {
  public:
    // A page as a web view shows it.
    struct Page {
        std::string html;
        // Where its links and pictures resolve.
        std::filesystem::path base;
        // What shows through where the page draws nothing.
        gfx::Color ground;
        // The view's width (points), at most the browser window's.
        int width = 0;
    };

    // The pages are written into `folder`.
    PageContrast(WebDriverSession& browser, std::filesystem::path folder);

    // The page's texts that stand out too little, one line each ("\"Set\" stands out by
    // 2.8:1 (4.5:1 wanted), #ffffff on #b3b3b3"). Empty when every text stands out; a line
    // saying so when the page cannot be read. A page with faint texts leaves the browser's
    // picture of its top as `picture` for a person to look at.
    std::string faintTexts(const Page& page, const std::filesystem::path& picture);

  private:
    WebDriverSession& browser_;
    std::filesystem::path folder_;
    int pages_ = 0;
};
