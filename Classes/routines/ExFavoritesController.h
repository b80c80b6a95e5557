#pragma once

#include "Classes/routines/ExFavSide.h"
#include "Classes/routines/FavItemsController.h"

class ExerciseHdr;
namespace ui {
class Control;
}

// The exercises of one favourites group: a tap opens the exercise's details page, the round
// button at the left starts logging it now. When it comes back into view it puts back the
// exercise filters of its making and shows a custom picture changed on the details page.
class ExFavoritesController : public FavItemsController<ExFavSide> {
  public:
    explicit ExFavoritesController(const KVScreenContext& context);

    void viewWillAppear(bool animated) override;

    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override {
        return 60;
    }
    void didSelectRow(ui::TableView& table, const ui::IndexPath& path) override;

    // The row's details page, and logging the row's exercise now.
    void exInfoAction(int row);
    void exRunAction(int row);

  private:
    void showPicForEx(const ExerciseHdr& ex, ui::TableViewCell& cell);
    int rowOfButton(ui::Control& button) const;
};
