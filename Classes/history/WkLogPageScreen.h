#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/WebViewDelegate.h"

namespace ui {
class WebView;
}  // namespace ui

// The frame the history's page screens share ("Html" layout): a see-through page over a veil of
// the scheme, its frame kept from the first layout that gives it a height, the scroll position
// the page's rules remember, and the standard life-cycle. A page screen fills the page from its
// rules and answers the page's links.
class WkLogPageScreen : public KVScreen,
                        public KVViewControllerProtocol,
                        public ui::WebViewDelegate {
  public:
    ui::WebView* webView() const { return webView_.get(); }

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void didFinishLoad(ui::WebView& webView) override;

  protected:
    explicit WkLogPageScreen(const KVScreenContext& context);
    // Readies the page when the view loads: false when the layout has none.
    bool preparePage();
    void loadPage(const std::string& html);
    // Where the page was scrolled to when it was left (0: its top).
    virtual double pageScrollY() const = 0;

  private:
    KVKeptFrame webFrame_;
    std::shared_ptr<ui::WebView> webView_;
};
