#pragma once

#include <string>

#include "Platform/foundation/LinkTarget.h"

namespace ui {

class WebView;

enum class NavigationType {
    LinkClicked = 0,
    FormSubmitted = 1,
    BackForward = 2,
    Reload = 3,
    FormResubmitted = 4,
    Other = 5,
};

// Every operation is optional.
class WebViewDelegate : public fnd::LinkTarget {
  public:
    virtual ~WebViewDelegate() = default;
    // Asked before every top-level load; false stops it (link schemes of generated pages).
    virtual bool shouldStartLoad(WebView& webView, const std::string& url, NavigationType type) {
        return true;
    }
    virtual void didStartLoad(WebView& webView) {}
    virtual void didFinishLoad(WebView& webView) {}
    virtual void didFailLoad(WebView& webView, const std::string& error) {}
};

}  // namespace ui
