#pragma once

#include <memory>

#include "Classes/context/KVScreenContext.h"
#include "Platform/graphics/Color.h"

class ExLogDatesLogic;
namespace ui {
class TableView;
class TableViewCell;
class WebViewDelegate;
}  // namespace ui

// The rows of an exercise's history table, reused by kind: a month ("m"), a logged move ("d")
// and the text log's month page ("h"). Made once per kind, filled from the table's rules.
class ExLogDatesCells {
  public:
    static constexpr double kRowHeight = 45;
    static constexpr int kTagPage = 50;

    // `pageDelegate` hears the links of the month page.
    ExLogDatesCells(const KVScreenContext& context, ui::WebViewDelegate* pageDelegate);

    // `pageHeight`: the text log row's height.
    std::shared_ptr<ui::TableViewCell> cell(ui::TableView& table, ExLogDatesLogic& logic,
                                            int row, double pageHeight) const;
    // The background of a row that is not selected.
    gfx::Color background(const ExLogDatesLogic& logic, int row) const;

  private:
    std::shared_ptr<ui::TableViewCell> makeMonth() const;
    std::shared_ptr<ui::TableViewCell> makeDay() const;
    std::shared_ptr<ui::TableViewCell> makePage(double height) const;
    void fillMonth(ui::TableViewCell& cell, const ExLogDatesLogic& logic, int row) const;
    void fillDay(ui::TableViewCell& cell, const ExLogDatesLogic& logic, int row) const;

    KVScreenContext ctx_;
    ui::WebViewDelegate* pageDelegate_;
};
