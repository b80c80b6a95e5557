#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ui {
class TableView;
class TableViewCell;
class View;
}  // namespace ui

// Small frame operations that screens share around the status bar and their tables.
class KVScreenUtils {
  public:
    KVScreenUtils() = delete;

    // Adds a black strip behind the status bar (44 points on a notched phone, else 18) and
    // moves the content view and the header views below it (a null one is passed over, one
    // inside another of them moves with it). Once per view: a view that has its strip keeps it
    // and nothing moves again. Returns the strip.
    static std::shared_ptr<ui::View> addStatusBarBgndToView(ui::View& view, ui::View* contentView,
                                                            const std::vector<ui::View*>& headers,
                                                            bool notched);
    // How far an edited row's content moves left: 0 unless editing.
    static std::int32_t cellLeftOffset(const ui::TableViewCell& cell, bool editing);
    static void tableViewSetZeroInsets(ui::TableView& table);

    static constexpr const char* kStatusBarStripName = "statusBarStrip";
};
