#pragma once

#include <string>
#include <string_view>

class KVTheme;

// The text resources of the pages shown in web views and e-mailed, with the shared tags that
// follow the colour scheme and the device width:
//   "%CLR_TEXT", "%CLR_BLUETEXT", "%CLR_REDTEXT"  the text colours of the scheme
//   "%DEVWD_290"                                   the width in points less 30
//   "%STYLE_IFRAME"                                the style sheet "iframe.css", coloured
// Tags are literal and case-sensitive. Each call reads the theme and the width anew, so a page
// built after a scheme change takes the new colours. Main thread only.
class KVHtmlRes {
  public:
    KVHtmlRes() = delete;

    // Appends the whole text of the bundle resource "<name>.<type>" (the interface language's
    // copy first); a missing resource appends nothing.
    static void addTextRes(const std::string& name, const std::string& type, std::string& target);
    // The three colour tags, in place: words in the light schemes, "#rrggbb" of the theme's blue
    // and red text colours in the dark scheme 3.
    static void htmlReplaceColors(std::string& html, const KVTheme& theme);
    // The colour tags as the light schemes fill them: for a page on a pale panel in any scheme.
    static void htmlReplaceColorsOnPale(std::string& html);
    // "%DEVWD_290" in place; a width of 0 means the key window's width.
    static void htmlReplaceDevWidth(std::string& html, int width);
    static std::string htmlReplaceColorsInResource(const std::string& name, const std::string& type,
                                                   const KVTheme& theme);
    // The resource with its colour tags, then its width tag, replaced.
    static std::string htmlReplaceKVTagsInResource(const std::string& name, const std::string& type,
                                                   int width, const KVTheme& theme);
    // The html resource with every "%STYLE_IFRAME" replaced by the coloured "iframe.css"; the
    // page's own tags are left for the caller.
    static std::string hmtlInsertIFrameStyle(const std::string& name, const KVTheme& theme);
    // The same for a page on the tips panel, which every scheme draws light: the page's colour
    // tags and its style sheet's take the light schemes' colours.
    static std::string hmtlInsertIFrameStyleOnPale(const std::string& name);

    // Every occurrence of `tag`, left to right, replaced by `by`.
    static void replaceAll(std::string& text, std::string_view tag, std::string_view by);
    // The address against which the pages of the bundle resolve their relative links and
    // pictures: the interface language's folder when it has pages of its own, else the bundle.
    static std::string localizedBaseURL();
    // The width pages are laid out for: the key window's, else the screen's.
    static double windowWidth();
};
