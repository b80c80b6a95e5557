#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/TextFieldDelegate.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class TextField;
class View;
class WebView;
}  // namespace ui

// The video link dialog (layout "MviLink"): a field for a clip's link or id, a test that shows
// the clip in an embedded player, and a help page. It stores nothing: with OK its owner, the
// delegate, reads `link`, the field's text as typed.
class MviLinkController : public KVMessageController, public ui::TextFieldDelegate {
  public:
    explicit MviLinkController(const KVScreenContext& context);

    // Before showing: the text to start with (none for a new link). After OK: the field's text.
    const std::optional<std::string>& link() const { return link_; }
    void setLink(std::optional<std::string> link) { link_ = std::move(link); }

    // The preview page: one embedded player of the clip, as large as the preview.
    static std::string previewHtml(const std::string& link, int width, int height);

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(gfx::Size size) override;
    void closeWithResult(std::int32_t result) override;

    void saveAction() { closeWithResult(0); }
    void cancelAction() { closeWithResult(1); }
    void testAction();
    void hideKeyboard();
    void setTestingHidden(bool hidden);
    void schemeDidChange();

    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // ---- What tests read
    ui::TextField* linkField() const { return edtLink.get(); }
    ui::WebView* preview() const { return webTest.get(); }
    ui::Button* testButton() const { return btnTest.get(); }
    ui::WebView* helpPage() const { return webHelp.get(); }

  private:
    std::string text(const std::string& key) const;

    std::optional<std::string> link_;

    std::shared_ptr<ui::View> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName, lblTestInfo, lblLine1;
    std::shared_ptr<ui::Button> btnCancel, btnSave, btnTest;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::TextField> edtLink;
    std::shared_ptr<ui::ImageView> imvWebTestBgnd;
    std::shared_ptr<ui::WebView> webTest, webHelp;
};
