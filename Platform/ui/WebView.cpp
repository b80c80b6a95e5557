/*
 * Holds one page, as text or as an address, and works out the plain words that stand for it when
 * the view is drawn. Loads go through start, which asks the delegate, forgets the element changes
 * and posts the finish to the main run loop; the caller then stores the new page. An empty html_
 * means the page is known by its address alone. The drawn words are cached in shown_, so code that
 * changes html_, url_ or inner_ has to reset it.
 */
#include "Platform/ui/WebView.h"

#include <algorithm>
#include <cctype>

#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextDrawing.h"
#include "Platform/ui/WebViewDelegate.h"

namespace ui {
namespace {
thread_local int pagesShownOver = 0;
}  // namespace

WebView::PagesShownOver::PagesShownOver() {
    // A count rather than a flag, so that guards may nest: pages are drawn here again when the
    // last one on the thread is gone.
    ++pagesShownOver;
}

WebView::PagesShownOver::~PagesShownOver() {
    --pagesShownOver;
}

WebView::WebView() : WebView(gfx::Rect{0, 0, 320, 480}) {}

WebView::WebView(const gfx::Rect& frame)
    : View(frame), scroll_(std::make_shared<ScrollView>(gfx::Rect{{0, 0}, frame.size()})) {
    scroll_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(scroll_);
    setBackgroundColor(gfx::Color::white());
}

bool WebView::start(const std::string& url, NavigationType type) {
    // A refusal returns before anything changes, so the page shown and a load still under way both
    // carry on.
    if (delegate_ && !delegate_->shouldStartLoad(*this, url, type)) return false;
    loading_ = true;
    inner_.clear();
    shown_.reset();
    // Loading A (serial 1) and then B (serial 2) within one turn of the loop posts two blocks; A's
    // finds 1 != 2 and returns, so the delegate hears of one finish.
    int serial = ++loadSerial_;
    // The callers store html_ and url_ after start returns, so a delegate reading them here still
    // gets the previous page.
    if (delegate_) delegate_->didStartLoad(*this);
    // The view may be destroyed before the loop turns. The block tests this token first, before it
    // reads a member through `this`.
    auto alive = lifetime_.token();
    fnd::mainLoop().post([this, alive, serial] {
        // A later load or a stop replaces this one.
        if (alive.expired() || serial != loadSerial_ || !loading_) return;
        // Cleared before the call, so the delegate sees isLoading() false and may begin another
        // load from there.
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
    // Needed although start did the same: a delegate that asked for shownText() in didStartLoad
    // has cached the old page's words again.
    shown_.reset();
    setNeedsDisplay();
}

void WebView::loadRequest(const std::string& url) {
    if (!start(url, NavigationType::Other)) return;
    // Emptying the text is what makes textOfPage and drawRect show the address.
    html_.clear();
    baseURL_.clear();
    url_ = url;
    shown_.reset();
    setNeedsDisplay();
}

void WebView::reload() {
    // The text and address stay as they are, but start drops the changes made by setInnerHTMLById.
    start(url_, NavigationType::Reload);
}

void WebView::stopLoading() {
    // The posted block stays queued; it finds loading_ false and returns, so didFinishLoad is not
    // called.
    loading_ = false;
}

bool WebView::userClickLink(const std::string& url) {
    if (!start(url, NavigationType::LinkClicked)) return false;
    html_.clear();
    baseURL_.clear();
    url_ = url;
    shown_.reset();
    return true;
}

void WebView::setInnerHTMLById(const std::string& elementId, const std::string& html) {
    // html_ is left alone and the change is merged in by currentHTML. A second change to the same
    // id replaces the first, and an id the page lacks is kept without effect.
    inner_[elementId] = html;
    shown_.reset();
    setNeedsDisplay();
}

namespace {

// Where the inner HTML of the element with the id starts and ends in `page`; npos when the page
// has no such element (or it is not closed).
std::pair<size_t, size_t> webViewElementContent(const std::string& page, const std::string& id) {
    constexpr auto none = std::string::npos;
    for (const char quote : {'\'', '"'}) {
        // The quotes are part of the search, so the id "row1" does not match an element called
        // "row12".
        const std::string attr = std::string("id=") + quote + id + quote;
        const size_t at = page.find(attr);
        if (at == none) continue;
        const size_t open = page.rfind('<', at);
        const size_t start = page.find('>', at);
        if (open == none || start == none) return {none, none};
        // The tag name gives the closing tag to look for. In <div id='log'>hi</div> the attribute
        // is at 5, the tag opens at 0 and ends at 13, the name is "div", and the result is {14,
        // 16}, the bounds of "hi".
        size_t nameEnd = open + 1;
        while (nameEnd < page.size() && std::isalnum(static_cast<unsigned char>(page[nameEnd])))
            ++nameEnd;
        const std::string close = "</" + page.substr(open + 1, nameEnd - open - 1);
        const size_t end = page.find(close, start);
        if (end == none) return {none, none};
        return {start + 1, end};
    }
    return {none, none};
}

}  // namespace

std::string WebView::currentHTML() const {
    std::string page = html_;
    for (const auto& [id, inner] : inner_) {
        // Searched anew for each id because every replacement shifts the positions. Changes go in
        // the order of the ids, so a later one can fill an element that an earlier one brought in.
        const auto [from, to] = webViewElementContent(page, id);
        if (from != std::string::npos) page.replace(from, to - from, inner);
    }
    return page;
}

std::string WebView::title() const {
    // Lowering byte by byte keeps the length, so positions found in the copy hold in html_ too.
    std::string lower = html_;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    size_t open = lower.find("<title");
    // A failed search is handed on as npos, which lets the one test below cover all three.
    size_t start = open == std::string::npos ? open : lower.find('>', open);
    size_t end = start == std::string::npos ? start : lower.find("</title>", start);
    if (end == std::string::npos) return url_;
    return html_.substr(start + 1, end - start - 1);
}

const std::string& WebView::shownText() const {
    // The reference returned is good until the cache is next reset.
    if (!shown_) shown_ = textOfPage();
    return *shown_;
}

std::string WebView::textOfPage() const {
    if (html_.empty()) return url_;
    const std::string page = currentHTML();
    std::string lower = page;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::string text;
    // Starting as if after a blank drops blanks at the head of the text.
    bool space = true;
    const auto put = [&](char c) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        // A run of blanks keeps its first one: "a", a line break and two spaces, then "b" come out
        // as two lines without an indent. Likewise </p><p> gives one line break, not two.
        if (blank && space) return;
        text += c == '\t' || c == '\r' ? ' ' : c;
        space = blank;
    };
    size_t at = 0;
    while (at < page.size()) {
        if (page[at] == '<') {
            // The head, scripts and styles are never seen; a block or a line break ends a line.
            for (const char* hidden : {"head", "script", "style", "title"}) {
                const std::string open = std::string("<") + hidden;
                const size_t after = at + open.size();
                // The character after the name must end it, or <header> would be taken for <head>
                // and its text lost.
                if (lower.compare(at, open.size(), open) != 0 || after >= lower.size() ||
                    (lower[after] != '>' && lower[after] != ' '))
                    continue;
                const size_t close = lower.find(std::string("</") + hidden, at);
                // Jumps to the closing tag, which the code below then skips like any other.
                // Without a closing tag just the opening one is skipped.
                if (close != std::string::npos) at = close;
                break;
            }
            const size_t end = page.find('>', at);
            if (end == std::string::npos) break;
            const std::string tag = lower.substr(at + 1, end - at - 1);
            // The whole tag, or the name and a space, has to match, so "p" does not catch <pre>.
            for (const char* block : {"br", "p", "/p", "div", "/div", "li", "tr", "h1", "h2", "h3"})
                if (tag == block || tag.rfind(std::string(block) + " ", 0) == 0) put('\n');
            at = end + 1;
            continue;
        }
        if (page[at] == '&') {
            static const std::pair<const char*, char> entities[] = {
                {"&amp;", '&'},  {"&lt;", '<'},   {"&gt;", '>'},
                {"&quot;", '"'}, {"&#39;", '\''}, {"&nbsp;", ' '}};
            bool known = false;
            for (const auto& [name, c] : entities) {
                if (lower.compare(at, std::char_traits<char>::length(name), name) != 0) continue;
                put(c);
                at += std::char_traits<char>::length(name);
                known = true;
                break;
            }
            // An unknown entity falls through and its '&' is put as it stands. A known one is
            // passed whole, so "&amp;lt;" gives "&lt;" and is not decoded twice.
            if (known) continue;
        }
        put(page[at++]);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
    return text;
}

void WebView::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    if (pagesShownOver > 0) return;
    TextStyle style;
    style.vertical = VerticalAlignment::Top;
    if (!html_.empty()) {
        style.font = gfx::Font::system(14);
        style.lines = 0;
        style.lineBreak = gfx::LineBreakMode::WordWrap;
        drawText(canvas, shownText(), rect.insetBy(8, 8), style);
        return;
    }
    canvas.setStrokeColor(gfx::Color::grey(0.6));
    canvas.setLineWidth(1);
    canvas.strokeRect(rect.insetBy(0.5, 0.5));
    style.font = gfx::Font::boldSystem(14);
    style.color = gfx::Color::grey(0.3);
    style.alignment = gfx::TextAlignment::Center;
    drawText(canvas, shownText(), rect.insetBy(8, 8), style);
}

void WebView::setDelegate(WebViewDelegate* d) {
    delegate_ = d;
}

}  // namespace ui
