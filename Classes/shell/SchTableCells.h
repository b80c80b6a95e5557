#pragma once

#include <memory>

#include "Classes/context/KVScreenContext.h"
#include "Platform/ui/Control.h"

class SchPanel;
namespace ui {
class TableView;
class TableViewCell;
}  // namespace ui

// Makes and fills the cells of the home screen's schedule list: the mark (tag 1), week (2) and
// day (3) labels, the info button (4), the name (5) and done (6) labels and the picture strip
// (100), reused by the kinds of SchPanel::cellKind.
class SchTableCells {
  public:
    enum Tag { TagMark = 1, TagWeek = 2, TagDay = 3, TagInfo = 4, TagName = 5, TagDone = 6 };
    static constexpr int kTagPictures = 100;

    // `infoAction` runs when a row's info button is tapped; `owner` is its target.
    SchTableCells(const KVScreenContext& context, SchPanel& panel, const void* owner,
                  ui::Control::Action infoAction);

    std::shared_ptr<ui::TableViewCell> cell(ui::TableView& table, int tableRow);

  private:
    std::shared_ptr<ui::TableViewCell> makeCell(const std::string& kind, double height, bool resume,
                                                bool pictures);
    void fillResume(ui::TableViewCell& cell, double tableWidth);
    void fillRow(ui::TableViewCell& cell, int r, double height, double tableWidth);

    KVScreenContext ctx_;
    SchPanel& panel_;
    const void* owner_;
    ui::Control::Action infoAction_;
};
