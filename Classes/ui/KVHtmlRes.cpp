/*
 * Loads page texts from the application bundle and fills their tags by plain text replacement. The
 * functions that return a page start from an empty string, append the resource through addTextRes
 * and run the replacements over the result, so a missing resource ends as an empty page and not as
 * an error. Colours come from the theme passed in or, on pale panels, from fixed colour words.
 * Nothing is kept between calls.
 */
#include "Classes/ui/KVHtmlRes.h"

#include <cmath>
#include <cstdio>

#include "Classes/entities/KVUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Window.h"

namespace {

std::string hexColor(const gfx::Color& color) {
    char text[16];
    std::snprintf(text, sizeof text, "#%x", static_cast<unsigned>(KVUtils::clrToRgbHex(color)));
    return text;
}

}  // namespace

void KVHtmlRes::addTextRes(const std::string& name, const std::string& type, std::string& target) {
    if (auto text = fnd::Bundle::main().text(name, type)) target += *text;
}

void KVHtmlRes::htmlReplaceColors(std::string& html, const KVTheme& theme) {
    if (!theme.isDark()) return htmlReplaceColorsOnPale(html);
    replaceAll(html, "%CLR_TEXT", "white");
    replaceAll(html, "%CLR_BLUETEXT", hexColor(theme.clrBlueText));
    replaceAll(html, "%CLR_REDTEXT", hexColor(theme.clrRedText));
}

void KVHtmlRes::htmlReplaceColorsOnPale(std::string& html) {
    replaceAll(html, "%CLR_TEXT", "black");
    replaceAll(html, "%CLR_BLUETEXT", "blue");
    replaceAll(html, "%CLR_REDTEXT", "red");
}

// A width of 320 gives "290". A window width with a fraction is cut to whole points before the 30
// comes off, so 375.5 gives "345".
void KVHtmlRes::htmlReplaceDevWidth(std::string& html, int width) {
    const double w = width != 0 ? width : windowWidth();
    replaceAll(html, "%DEVWD_290", std::to_string(static_cast<int>(std::trunc(w)) - 30));
}

std::string KVHtmlRes::htmlReplaceColorsInResource(const std::string& name, const std::string& type,
                                                   const KVTheme& theme) {
    std::string html;
    html.reserve(256);
    addTextRes(name, type, html);
    htmlReplaceColors(html, theme);
    return html;
}

std::string KVHtmlRes::htmlReplaceKVTagsInResource(const std::string& name, const std::string& type,
                                                   int width, const KVTheme& theme) {
    std::string html = htmlReplaceColorsInResource(name, type, theme);
    htmlReplaceDevWidth(html, width);
    return html;
}

std::string KVHtmlRes::hmtlInsertIFrameStyle(const std::string& name, const KVTheme& theme) {
    std::string html;
    html.reserve(256);
    addTextRes(name, "html", html);
    // The style sheet gets its colours before it goes into the page, which is why the page's own
    // colour tags are still there for the caller.
    replaceAll(html, "%STYLE_IFRAME", htmlReplaceColorsInResource("iframe", "css", theme));
    return html;
}

std::string KVHtmlRes::hmtlInsertIFrameStyleOnPale(const std::string& name) {
    std::string html, css;
    addTextRes(name, "html", html);
    addTextRes("iframe", "css", css);
    htmlReplaceColorsOnPale(css);
    replaceAll(html, "%STYLE_IFRAME", css);
    htmlReplaceColorsOnPale(html);
    return html;
}

void KVHtmlRes::replaceAll(std::string& text, std::string_view tag, std::string_view by) {
    // An empty tag is found at each position, so the loop below would not end.
    if (tag.empty()) return;
    // The search goes on behind the inserted text, so a replacement that contains the tag is not
    // replaced again: "a" by "aa" turns "aba" into "aabaa".
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + by.size()))
        text.replace(at, tag.size(), by);
}

// The result names the page file itself, since relative links resolve against the folder of the
// base address. It is empty when the bundle has no such page.
std::string KVHtmlRes::localizedBaseURL() {
    const auto page = fnd::Bundle::main().path("dummyLocalized", "html");
    return page ? "file://" + page->string() : std::string();
}

double KVHtmlRes::windowWidth() {
    if (auto* window = ui::Application::shared().keyWindow()) return window->frame().width;
    return ui::Device::screenBounds().width;
}
