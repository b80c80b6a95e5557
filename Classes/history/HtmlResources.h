#pragma once

#include <string>

#include "Platform/graphics/Color.h"

// The text resources of pages (html, css, txt) with the shared tags replaced: "%CLR_TEXT",
// "%CLR_BLUETEXT" and "%CLR_REDTEXT" by the colour scheme, "%DEVWD_290" by the window width
// less 30, and "%STYLE_IFRAME" by the "iframe" style sheet. A missing resource adds nothing.
class HtmlResources {
  public:
    // The open file's colour scheme (3 is the dark one), the theme's blue and red text colours
    // and the window's width.
    HtmlResources(int scheme, gfx::Color blueText, gfx::Color redText, double windowWidth)
        : scheme_(scheme), blue_(blueText), red_(redText), windowWidth_(windowWidth) {}

    static void addTextRes(const std::string& name, const std::string& type, std::string& to);
    void htmlReplaceColors(std::string& html) const;
    // Width 0: the window's width.
    void htmlReplaceDevWidth(std::string& html, int width) const;
    std::string htmlReplaceColorsInResource(const std::string& name, const std::string& type) const;
    std::string htmlReplaceKVTagsInResource(const std::string& name, const std::string& type,
                                            int width) const;
    // The "html" resource with its frame style inserted; its own tags are left to the caller.
    std::string hmtlInsertIFrameStyle(const std::string& name) const;

    // Every occurrence, left to right, over the text the previous replacement left.
    static void replaceAll(std::string& text, const std::string& tag, const std::string& with);

  private:
    int scheme_;
    gfx::Color blue_, red_;
    double windowWidth_;
};
