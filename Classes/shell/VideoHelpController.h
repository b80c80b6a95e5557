/*
 * Declares the modal screen that lists the help videos and serves as delegate for both its table
 * and the web views inside the rows. The outlets are filled from a layout shared by name, and the
 * table then pulls rows through the data source methods. Link taps in a row return through the web
 * view delegate method. The kept frame ties layout passes to the scheme update.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/ui/KVKeptFrame.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/WebViewDelegate.h"

namespace ui {
class Button;
class Label;
class TableView;
}  // namespace ui

// The list of help videos, presented over the help page: four rows, each with its title and a
// small page whose link opens the video in the system's browser.
class VideoHelpController : public KVScreen,
                            public KVViewControllerProtocol,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::WebViewDelegate {
  public:
    // Finds the web view again in a reused cell. It must differ from
    // KVCellFactory::TagSimpleLabel, as both are looked up in the same content view.
    static constexpr int kVideoPageTag = 101;

    explicit VideoHelpController(const KVScreenContext& context);
    ~VideoHelpController() override;

    int viewId() const override { return 0; }
    std::string navData() const override { return {}; }
    void schemeDidChange() override;

    // Null until the layout has connected the table; ownership stays here.
    ui::TableView* table() const { return tbl_.get(); }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(gfx::Size size) override;
    bool shouldAutorotate() const override { return true; }

    // "Close".
    void saveAction();

    // The section is ignored: the same count is given for whichever one is asked.
    int numberOfRows(ui::TableView& table, int section) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;

    // Returning false cancels the load in the row's page.
    bool shouldStartLoad(ui::WebView& webView, const std::string& url,
                         ui::NavigationType type) override;

  private:
    // Typed as a plain view; schemeDidChange casts it to TblGrpHdrView to set the bar type.
    std::shared_ptr<ui::View> vTtlBgnd_;
    std::shared_ptr<ui::Label> lblName_;
    // btnCancel_ is hidden on load, and btnSave_ carries the "Close" title and action.
    std::shared_ptr<ui::Button> btnCancel_, btnSave_;
    std::shared_ptr<ui::TableView> tbl_;
    KVKeptFrame keptFrame_;
};
