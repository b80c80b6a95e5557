/*
 * Declares the table screen for favourite routines, which adds its own cells, row height and tap
 * action to the shared favourites list and refreshes that list when it appears.
 */
#pragma once

#include "Classes/routines/FavItemsController.h"
#include "Classes/routines/WkFavSide.h"

// The routines of one favourites group: a tap opens the routine's screen.
class WkFavoritesController : public FavItemsController<WkFavSide> {
  public:
    explicit WkFavoritesController(const KVScreenContext& context);

    void viewWillAppear(bool animated) override;

    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    // The height is the same for every row, so neither argument is consulted.
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override {
        return 50;
    }
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;
};
