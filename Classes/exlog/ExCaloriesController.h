#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/exlog/ExCaloriesLogic.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/TextFieldDelegate.h"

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

// The MET activity of a cardio move or of a workout's other part (layout "ExCalories"): an
// information page, the exercise's activities, a search and the categories of the dictionary.
// OK closes with 0 and `selectedMet()` (null when none is chosen); Cancel with 1.
class ExCaloriesController : public KVMessageController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public ui::TextFieldDelegate {
  public:
    ExCaloriesController(const KVScreenContext& context, std::shared_ptr<Exercise> exercise,
                         int32_t metCode, double bdyWgtKg, double heightCm, int64_t age,
                         int32_t gender, double speed);

    ExCaloriesLogic& logic() { return logic_; }
    const MetItem* selectedMet() const { return logic_.selectedMet(); }

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void okAction() { closeWithResult(0); }
    void cancelAction() { closeWithResult(1); }
    void moreAction();
    void fitAllAction();
    void onBack();

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override {
        return logic_.rowIsGroup() ? 40 : 70;
    }
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    // The search field's clear button: empties the text and lists everything again 0.1 s later.
    void clearSearchAction();

  private:
    void showControls();
    void reloadList();
    void showSelectedMET();

    ExCaloriesLogic logic_;
    bool updatingGUI_ = false;
    bool canAnimate_ = false;
    std::shared_ptr<ui::View> vTtlBgnd, vDataBgnd, vHdrGrp, vHdrSearch;
    std::shared_ptr<ui::Label> lblName, lblData1, lblData2, lblGrpName;
    std::shared_ptr<ui::Button> btnOK, btnCancel, btnBack, btnSearchClear;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::SegmentedControl> sgmMore, sgmFitAll;
    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::WebView> webInfo;
    std::shared_ptr<ui::TextField> edtSearch;
};
