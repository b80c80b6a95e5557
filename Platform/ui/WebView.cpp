#include "Platform/ui/WebView.h"

#include <algorithm>
#include <cctype>

#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextDrawing.h"

namespace ui {

WebView::WebView() : WebView(gfx::Rect{0, 0, 320, 480}) {}

WebView::WebView(const gfx::Rect& frame)
    : View(frame), scroll_(std::make_shared<ScrollView>(gfx::Rect{{0, 0}, frame.size()})) {
    scroll_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(scroll_);
    setBackgroundColor(gfx::Color::white());
}

bool WebView::start(const std::string& url, NavigationType type) {
    if (delegate_ && !delegate_->shouldStartLoad(*this, url, type)) return false;
    loading_ = true;
    int serial = ++loadSerial_;
    if (delegate_) delegate_->didStartLoad(*this);
    auto alive = lifetime_.token();
    fnd::mainLoop().post([this, alive, serial] {
        // A later load or a stop replaces this one.
        if (alive.expired() || serial != loadSerial_ || !loading_) return;
        loading_ = false;
        if (delegate_) delegate_->didFinishLoad(*this);
    });
    return true;
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    std::string url = baseURL.empty() ? "about:blank" : baseURL;
    if (!start(url, NavigationType::Other)) return;
    html_ = html;
    baseURL_ = baseURL;
    url_ = url;
    setNeedsDisplay();
}

void WebView::loadRequest(const std::string& url) {
    if (!start(url, NavigationType::Other)) return;
    html_.clear();
    baseURL_.clear();
    url_ = url;
    setNeedsDisplay();
}

void WebView::reload() {
    start(url_, NavigationType::Reload);
}

void WebView::stopLoading() {
    loading_ = false;
}

bool WebView::userClickLink(const std::string& url) {
    if (!start(url, NavigationType::LinkClicked)) return false;
    html_.clear();
    baseURL_.clear();
    url_ = url;
    return true;
}

std::string WebView::title() const {
    std::string lower = html_;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    size_t open = lower.find("<title");
    size_t start = open == std::string::npos ? open : lower.find('>', open);
    size_t end = start == std::string::npos ? start : lower.find("</title>", start);
    if (end == std::string::npos) return url_;
    return html_.substr(start + 1, end - start - 1);
}

void WebView::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    canvas.setStrokeColor(gfx::Color::grey(0.6));
    canvas.setLineWidth(1);
    canvas.strokeRect(rect.insetBy(0.5, 0.5));
    TextStyle style;
    style.font = gfx::Font::boldSystem(14);
    style.color = gfx::Color::grey(0.3);
    style.alignment = gfx::TextAlignment::Center;
    style.vertical = VerticalAlignment::Top;
    drawText(canvas, title(), rect.insetBy(8, 8), style);
}

}  // namespace ui
