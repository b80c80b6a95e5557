#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/WeakLink.h"
#include "Platform/ui/View.h"
#include "Platform/ui/WebViewDelegate.h"

namespace ui {

class ScrollView;

// Holds a page (an HTML text with its base URL, or a URL to fetch) without rendering it. Every
// top-level load asks the delegate first, then reports didFinishLoad at the main run loop's
// next turn. The page's scroll offset lives in scrollView() and survives loads.
class WebView : public View {
  public:
    WebView();
    explicit WebView(const gfx::Rect& frame);

    WebViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WebViewDelegate* d);

    void loadHTMLString(const std::string& html, const std::string& baseURL);
    void loadRequest(const std::string& url);
    void reload();
    void stopLoading();
    bool isLoading() const { return loading_; }

    const std::string& html() const { return html_; }
    const std::string& baseURL() const { return baseURL_; }
    // The URL of the page shown: the request's, or the base URL of an HTML text.
    const std::string& url() const { return url_; }
    // The text of the page's <title>, or its URL.
    std::string title() const;
    ScrollView& scrollView() { return *scroll_; }

    // Replaces what the page's element of this id holds, as the page's own script would (the
    // only change a shown page takes); kept with the page until the next load.
    void setInnerHTMLById(const std::string& elementId, const std::string& html);
    // The changes since the page loaded, by element id.
    const std::map<std::string, std::string>& innerHTMLById() const { return inner_; }
    // The page's text with those changes.
    std::string currentHTML() const;

    // The user follows a link of the page; false when the delegate kept the page.
    bool userClickLink(const std::string& url);

    // While one lives on this thread, web views draw only their background: the browser display
    // lays each page over its view.
    class PagesShownOver {
      public:
        PagesShownOver();
        ~PagesShownOver();
        PagesShownOver(const PagesShownOver&) = delete;
        PagesShownOver& operator=(const PagesShownOver&) = delete;
    };

    // What the window's own picture shows of the page, which is not rendered here: the words of
    // a page given as text, the address of a page fetched (as the browser display shows it).
    // Worked out once a page (a page of a 10,000-move session is megabytes).
    const std::string& shownText() const;
    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    std::string describe() const override { return "\"" + title() + "\""; }

  private:
    bool start(const std::string& url, NavigationType type);
    std::string textOfPage() const;

    fnd::WeakLink<WebViewDelegate> delegate_;
    std::shared_ptr<ScrollView> scroll_;
    std::string html_;
    std::string baseURL_;
    std::string url_;
    std::map<std::string, std::string> inner_;
    // shownText() of the page as it stands; empty while unknown.
    mutable std::optional<std::string> shown_;
    bool loading_ = false;
    int loadSerial_ = 0;
    fnd::Lifetime lifetime_;
};

}  // namespace ui
