#pragma once

#include <memory>

#include "Classes/routines/ExFavRoutineDays.h"
#include "Classes/routines/ExFavSide.h"
#include "Classes/routines/FavSelectGrpController.h"

namespace ui {
class ImageView;
class Label;
class SegmentedControl;
}  // namespace ui

// The chooser of the current exercise's favourites groups. Its header shows the exercise's
// state picture and a second page that lists the routine days using the exercise.
class ExFavSelectGrpController : public FavSelectGrpController<ExFavSide> {
  public:
    explicit ExFavSelectGrpController(const KVScreenContext& context);

    // 0 the groups, 1 the routines that use the exercise.
    int dataType() const { return dataType_; }
    void setDataType(int dataType);
    ui::SegmentedControl* sgmType() const { return sgmType_.get(); }
    ui::ImageView* imvState() const { return imvState_.get(); }
    const ExFavRoutineDays& routineDays() const { return routineDays_; }

    void viewDidLayoutSubviews() override;

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& path) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;

  protected:
    std::shared_ptr<ui::View> makeHeader() override;
    void leaveAfterSave() override;
    void choicesChanged() override;
    std::string sectionTitle() const override;

  private:
    void showFavWkSwitch();
    void showImgFav();

    ExFavRoutineDays routineDays_;
    int dataType_ = 0;
    std::shared_ptr<ui::SegmentedControl> sgmType_;
    std::shared_ptr<ui::ImageView> imvState_;
    std::shared_ptr<ui::Label> lblRoutines_;
};
