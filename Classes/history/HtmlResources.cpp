/*
 * Builds page text from bundle resources by substituting tags in a string. A resource is appended
 * to a buffer first, then each tag is replaced over the result, so the "InResource" functions are
 * loading and replacement chained together. The scheme, colours and window width are fixed at
 * construction and only read afterwards.
 */
#include "Classes/history/HtmlResources.h"

#include <cstdio>

#include "Classes/entities/KVUtils.h"
#include "Platform/foundation/Bundle.h"

namespace {

std::string hexColour(const gfx::Color& colour) {
    char text[16];
    std::snprintf(text, sizeof text, "#%x", KVUtils::clrToRgbHex(colour));
    return text;
}

}  // namespace

void HtmlResources::replaceAll(std::string& text, const std::string& tag, const std::string& with) {
    // An empty tag would be found at every position, so the loop would never end.
    if (tag.empty()) return;
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) {
        text.replace(at, tag.size(), with);
        // Searching resumes after the inserted text, so a replacement that contains the tag itself
        // is not expanded again.
        at += with.size();
    }
}

void HtmlResources::addTextRes(const std::string& name, const std::string& type, std::string& to) {
    if (auto text = fnd::Bundle::main().text(name, type)) to += *text;
}

void HtmlResources::htmlReplaceColors(std::string& html) const {
    const bool dark = scheme_ == 3;
    replaceAll(html, "%CLR_TEXT", dark ? "white" : "black");
    replaceAll(html, "%CLR_BLUETEXT", dark ? hexColour(blue_) : "blue");
    replaceAll(html, "%CLR_REDTEXT", dark ? hexColour(red_) : "red");
}

void HtmlResources::htmlReplaceDevWidth(std::string& html, int width) const {
    // A window 320 wide turns the tag into "290"; a fraction in the window's width is dropped
    // first.
    const int w = width != 0 ? width : static_cast<int>(windowWidth_);
    replaceAll(html, "%DEVWD_290", std::to_string(w - 30));
}

std::string HtmlResources::htmlReplaceColorsInResource(const std::string& name,
                                                       const std::string& type) const {
    std::string html;
    html.reserve(256);
    addTextRes(name, type, html);
    htmlReplaceColors(html);
    return html;
}

std::string HtmlResources::htmlReplaceKVTagsInResource(const std::string& name,
                                                       const std::string& type, int width) const {
    std::string html = htmlReplaceColorsInResource(name, type);
    htmlReplaceDevWidth(html, width);
    return html;
}

std::string HtmlResources::hmtlInsertIFrameStyle(const std::string& name) const {
    std::string html;
    html.reserve(256);
    addTextRes(name, "html", html);
    // The style sheet has its colours replaced before it goes in.
    replaceAll(html, "%STYLE_IFRAME", htmlReplaceColorsInResource("iframe", "css"));
    return html;
}
