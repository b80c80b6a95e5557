/*
 * Hands the application's theme to the static HTML resource helpers. The methods that pass *theme_
 * need a theme to be set first, as the pointer is not checked; addTextRes and htmlReplaceDevWidth
 * do without one. The void methods pass on the caller's own string by reference, the others return
 * a new one.
 */
#include "Classes/ui/KVHtmlRes.h"
#include "MyApp/MyApp.h"

void MyApp::addTextRes(const std::string& name, const std::string& type, std::string& target) {
    KVHtmlRes::addTextRes(name, type, target);
}

void MyApp::htmlReplaceColors(std::string& html) {
    KVHtmlRes::htmlReplaceColors(html, *theme_);
}

void MyApp::htmlReplaceDevWidth(std::string& html, int width) {
    KVHtmlRes::htmlReplaceDevWidth(html, width);
}

std::string MyApp::htmlReplaceColorsInResource(const std::string& name, const std::string& type) {
    return KVHtmlRes::htmlReplaceColorsInResource(name, type, *theme_);
}

std::string MyApp::htmlReplaceKVTagsInResource(const std::string& name, const std::string& type,
                                               int width) {
    return KVHtmlRes::htmlReplaceKVTagsInResource(name, type, width, *theme_);
}

std::string MyApp::hmtlInsertIFrameStyle(const std::string& name) {
    return KVHtmlRes::hmtlInsertIFrameStyle(name, *theme_);
}
