#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Classes/calc/KVFatScreen.h"
#include "Classes/calc/SFControls.h"
#include "Classes/ui/KVKeyboardWatch.h"
#include "Platform/graphics/Rect.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"

namespace ui {
class TableView;
class TableViewCell;
class View;
}  // namespace ui

// Body fat from skinfolds measured with a caliper (methods 101 to 104), on a table of the
// method's sites under the form's header (layout "FatSFHdr") and above Calculate and the result
// (layout "FatSFFtr"). A site left at 0 stops the calculation and turns its caption red; the
// edited row is kept above the keyboard.
class FatSFController : public KVFatScreen,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate {
  public:
    static constexpr double kRowHeight = 45;

    FatSFController(const KVScreenContext& context, int method, fnd::AbsTime dt, int units,
                    int gender, bool editing);
    ~FatSFController() override;

    int kvMsr() const { return logic().method(); }
    // The sites' controls in row order.
    const std::vector<std::shared_ptr<SFControls>>& sfControls() const { return sfControls_; }
    int kbdHeight() const { return kbdHeight_; }

    void loadView() override;
    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool shouldStartLoad(ui::WebView& webView, const std::string& url,
                         ui::NavigationType type) override;

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    bool canEditRow(ui::TableView&, const ui::IndexPath&) override { return false; }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override {
        return kRowHeight;
    }
    std::optional<double> heightForHeader(ui::TableView&, int) override { return 0; }
    std::optional<ui::IndexPath> willSelectRow(ui::TableView&, const ui::IndexPath&) override {
        return std::nullopt;
    }

    // The keyboard goes; with `move` the table returns to where it was laid out.
    void hideKeyboardAndMoveView(bool move);

  protected:
    std::vector<ui::Outlet> methodOutlets() override { return {}; }
    std::vector<ui::TextField*> methodFields() const override;
    FieldRule ruleOf(const ui::TextField& field) const override;
    FieldRule methodRuleOf(const ui::TextField& field) const override;
    // A value past its range is said as its editing ends (the keyboard's OK), not only once
    // every site is filled and Calculate pressed.
    void textFieldDidEndEditing(ui::TextField& field) override;
    std::optional<PlausibleRange::Ends> boundsOf(const ui::TextField& field, bool imperial,
                                                 std::optional<std::int64_t> age) const override;
    void titleMethodRows() override {}
    void showMethodData() override;
    void readInputs(FatDayLogic::Entry& entry) const override;
    std::string pageName() const override;
    double scrollOffsetOf(const ui::TextField&) const override { return 0; }
    void styleMethod() override;
    void editDidChange(ui::TextField& field) override;
    void calculate() override;
    ui::View* formView() const override;
    void hideKeyboard() override { hideKeyboardAndMoveView(true); }
    void resetChangedFlags() override;

  private:
    // The calculation; false (nothing computed or saved) while a site is missing.
    bool calcSites();
    // The form's typed values as a calculation reads them.
    FatDayLogic::Entry typedEntry() const;
    void buildRows();
    std::shared_ptr<ui::TableViewCell> makeRow(SFControls& site);
    void dropRows();
    void clearField(ui::TextField& field);
    void showChangedStatus(const SFControls& controls);
    SFControls* controlsOfRowOf(const ui::View& button);
    void keyboardDidShow(double height);
    void scrollTblAboveKbd();
    void scrollPointAboveKbd(gfx::Point point, int h);
    void restoreOrigContentPos();
    int origY() const;
    int origH() const;

    std::shared_ptr<ui::TableView> tbl;
    std::shared_ptr<ui::View> vExNameBgnd, viewHdr, viewFtr, vInputsBgnd;
    std::vector<std::shared_ptr<ui::TableViewCell>> cells_;
    std::map<int, std::shared_ptr<SFControls>> msrControls_;
    std::vector<std::shared_ptr<SFControls>> sfControls_;
    KVKeyboardWatch keyboard_;
    int kbdHeight_ = 0;
    gfx::Rect rctBtnOK_;
    bool keyboardWasUp_ = false;
};
