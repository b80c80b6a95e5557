#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/WebViewDelegate.h"

class TblGrpHdrView;
namespace ui {
class Button;
class ImageView;
class Label;
class Switch;
class WebView;
}  // namespace ui

// One page in a web view: a plain text, an HTML text, a text resource or an address. Modal
// (layout "Message") it has an optional title bar, up to three buttons (Yes 0, No 1, Close 2),
// a switch that turns the message off for good, an error line and a bottom border; pushed
// (layout "Html") it has a navigation bar with a back button. Links of the page:
//   "out:<address>"  opens the address outside the application ("http://" added when needed)
//   "reload:..."     keeps the page and asks the owner for fresh HTML 0.1 s later
//   "end:..."        closes with 2
//   "frwd:<name>"    shows the HTML resource of that name
// The content is loaded once, at the first layout. Set what is shown between making the
// screen and showing it.
class MessageController : public KVMessageController,
                          public KVViewControllerProtocol,
                          public ui::WebViewDelegate {
  public:
    MessageController(std::string layoutName, const KVScreenContext& context);

    // Modal, with the message id whose switch turns it off (0: none; the bottom border shows
    // for any other).
    static std::shared_ptr<MessageController> initWithTitleText(const KVScreenContext& context,
                                                                const std::string& title,
                                                                const std::string& text,
                                                                std::int32_t messageIdn);
    static std::shared_ptr<MessageController> initWithTitleHtmlText(const KVScreenContext& context,
                                                                    const std::string& title,
                                                                    const std::string& html,
                                                                    std::int32_t messageIdn);
    // The text of the resource "<name>.txt".
    static std::shared_ptr<MessageController> initWithTitleTxtResource(
        const KVScreenContext& context, const std::string& title, const std::string& name,
        std::int32_t messageIdn);
    // Pushed on the navigation stack.
    static std::shared_ptr<MessageController> initInNavWithTitleUrl(const KVScreenContext& context,
                                                                    const std::string& title,
                                                                    const std::string& url);
    static std::shared_ptr<MessageController> initInNavWithTitleText(const KVScreenContext& context,
                                                                     const std::string& title,
                                                                     const std::string& text);
    static std::shared_ptr<MessageController> initInNavWithTitleHtmlText(
        const KVScreenContext& context, const std::string& title, const std::string& html);

    // The navigation bar with the title and a back button; the page is pushed.
    void navBarWithTitle(const std::string& title);

    // ---- What the caller sets before showing
    std::optional<std::string> msgText;
    std::optional<std::string> msgHtml;
    std::optional<std::string> url;
    bool titleHidden = true;
    bool btmMsgBorderHidden = true;
    bool btnYesHidden = true;
    bool btnNoHidden = true;
    bool btnDismissHidden = true;
    bool switchHidden = true;
    bool lblErrorHidden = true;
    bool transparentHtml = false;
    std::string subtitle;
    std::string btnYesTitle;
    std::string btnNoTitle;
    std::string btnDismissTitle;
    std::string lblErrorTitle;
    // The width put into the page template; 0 means the web view's width.
    std::int32_t viewPortWidth = 0;
    // Where relative links and pictures of the page are found.
    std::string baseURL;

    // ---- What the caller reads
    bool inNav() const { return inNav_; }
    bool loaded() const { return loaded_; }
    // The whole address of the "end" or "reload" link followed last.
    const std::optional<std::string>& endLink() const { return endLink_; }
    ui::WebView* webView() const { return webView_.get(); }
    ui::Switch* swcSupress() const { return swcSupress_.get(); }
    ui::Label* lblTitle() const { return lblTitle_.get(); }
    ui::Label* lblError() const { return lblError_.get(); }
    ui::Button* btnYes() const { return btnYes_.get(); }
    ui::Button* btnNo() const { return btnNo_.get(); }
    ui::Button* btnDismiss() const { return btnDismiss_.get(); }
    ui::Button* btnClose() const { return btnClose_.get(); }
    ui::ImageView* imvBtmMsgBorder() const { return imvBtmMsgBorder_.get(); }

    void closeWithResult(std::int32_t result) override;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(gfx::Size size) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool shouldStartLoad(ui::WebView& webView, const std::string& address,
                         ui::NavigationType type) override;
    void didFinishLoad(ui::WebView& webView) override { loaded_ = true; }

    // The page of a plain text: the four page templates around the text, its "<", ">" and "&"
    // escaped and its line feeds turned into "<br>", with the viewport width put in.
    static std::string pageForText(const std::string& text, int viewPortWidth);

  private:
    void styleButtons();
    void fitToShownParts();
    void loadContent();
    void forward(const std::string& name);

    bool inNav_ = false;
    bool loaded_ = false;
    std::optional<std::string> endLink_;
    std::int32_t origY_ = 0;
    std::int32_t origH_ = 0;

    std::shared_ptr<TblGrpHdrView> vTtlBgnd_;
    std::shared_ptr<ui::Label> lblTitle_, lblSubtitle_, lblError_, lblSupress_;
    std::shared_ptr<ui::Button> btnClose_, btnNo_, btnDismiss_, btnYes_;
    std::shared_ptr<ui::WebView> webView_;
    std::shared_ptr<ui::Switch> swcSupress_;
    std::shared_ptr<ui::ImageView> imvBtmMsgBorder_;
};
