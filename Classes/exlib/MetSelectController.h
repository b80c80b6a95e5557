#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/exlib/MetChooserLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"

class TblGrpHdrView;
namespace ui {
class Button;
class Label;
class ScrollView;
class SegmentedControl;
class TableView;
class TextField;
class View;
class WebView;
}  // namespace ui

// The MET activity chooser (layout "MetSelect"): an information page, a word search over the
// activities and browsing by group, with the MET values corrected for the person. It only adds
// to the selection; its owner, the delegate, reads `selectedMets` when it closes with result 0.
// The rules are MetChooserLogic's; this screen holds the views.
class MetSelectController : public KVMessageController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::TextFieldDelegate {
  public:
    // `selectedMets`: the activities already linked (each brings its sub-activities). The
    // person's values correct the MET values shown; `speed` is kept for the caller.
    MetSelectController(const KVScreenContext& context, const MetChooserLogic::Items& selectedMets,
                        double bdyWgtKg, double heightCm, std::int64_t age, std::int32_t gender,
                        double speed);

    // The chosen activities, each top-level activity followed by its sub-activities.
    const MetChooserLogic::Items& selectedMets() const { return logic_.selectedMets(); }
    const MetChooserLogic& logic() const { return logic_; }
    double speed() const { return speed_; }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(gfx::Size size) override;

    // ---- Actions
    void okAction() { closeWithResult(0); }
    void cancelAction() { closeWithResult(1); }
    void moreAction();
    void fitAllAction();
    void onBack();
    void searchClearAction();
    void schemeDidChange();

    // ---- Table and search field
    int numberOfSections(ui::TableView& table) override { return 1; }
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override { return 40; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    bool canEditRow(ui::TableView& table, const ui::IndexPath& path) override { return false; }
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                         const ui::IndexPath& path) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // ---- What tests read
    ui::TableView* table() const { return tbl.get(); }
    ui::TextField* searchField() const { return edtSearch_.get(); }
    ui::SegmentedControl* viewSwitch() const { return sgmMore.get(); }
    ui::SegmentedControl* fitSwitch() const { return sgmFitAll.get(); }
    ui::WebView* infoPage() const { return webInfo.get(); }
    ui::Button* backButton() const { return btnBack_.get(); }
    ui::Label* groupTitle() const { return lblGrpName_.get(); }

  private:
    void reloadFilteredMets();
    void reloadLater(bool filter);
    void showControls();
    void showGroupHeader();
    void makeHeaders();
    std::shared_ptr<ui::TableViewCell> makeCell(ui::TableView& table, const std::string& reuse,
                                                bool child);
    std::shared_ptr<ui::View> headerStrip(std::shared_ptr<ui::View> content);
    std::string text(const std::string& key) const;

    MetChooserLogic logic_;
    double speed_;
    bool updatingGUI_ = false;

    std::shared_ptr<ui::View> vHdrGrp_, vHdrSearch_;
    std::shared_ptr<TblGrpHdrView> grpStrip_, searchStrip_;
    std::shared_ptr<ui::TextField> edtSearch_;
    std::shared_ptr<ui::Button> btnBack_;
    std::shared_ptr<ui::Label> lblGrpName_;

    std::shared_ptr<ui::View> vTtlBgnd, vDataBgnd;
    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::Button> btnOK, btnCancel;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::SegmentedControl> sgmMore, sgmFitAll;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::WebView> webInfo;
};
