#pragma once

#include "Classes/routines/FavSelectGrpController.h"
#include "Classes/routines/WkFavSide.h"

// The chooser of the current routine's favourites groups. After Save the routine's screen
// underneath is made again, in the mode it was in.
class WkFavSelectGrpController : public FavSelectGrpController<WkFavSide> {
  public:
    using FavSelectGrpController<WkFavSide>::FavSelectGrpController;

  protected:
    std::shared_ptr<ui::View> makeHeader() override;
    void leaveAfterSave() override;
    std::string sectionTitle() const override;
};
