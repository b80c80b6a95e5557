#pragma once

#include "Classes/routines/FavGroupsController.h"
#include "Classes/routines/WkFavSide.h"

// The groups of favourite routines, with the routine search bar (or the picker's).
class WkFavGroupsController : public FavGroupsController<WkFavSide> {
  public:
    using FavGroupsController<WkFavSide>::FavGroupsController;

  protected:
    void openGroup(std::int32_t groupIdn) override;
    void openPickedGroup() override;
    void closeAfterSave() override;
};
