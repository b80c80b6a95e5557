#pragma once

#include <memory>

#include "Classes/context/KVScreenContext.h"

class HomeNotes;
namespace ui {
class TableView;
class TableViewCell;
}  // namespace ui

// The cells of the home screen's introduction and notes panels, reused by height and kind.
class HomeNoteCells {
  public:
    explicit HomeNoteCells(const KVScreenContext& context) : ctx_(context) {}

    std::shared_ptr<ui::TableViewCell> introCell(ui::TableView& table, int row, double height);
    std::shared_ptr<ui::TableViewCell> notesCell(ui::TableView& table, const HomeNotes& notes,
                                                 int row, double height);

  private:
    std::shared_ptr<ui::TableViewCell> makeNewNoteCell(double height);
    std::shared_ptr<ui::TableViewCell> makeNoteCell(const char* kind, double height, bool picture);

    KVScreenContext ctx_;
};
