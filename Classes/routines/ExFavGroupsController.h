#pragma once

#include "Classes/context/KVExListSource.h"
#include "Classes/routines/ExFavSide.h"
#include "Classes/routines/FavGroupsController.h"

// The groups of favourite exercises, with the exercise search bar (or the picker's).
class ExFavGroupsController : public FavGroupsController<ExFavSide>, public KVExListSource {
  public:
    using FavGroupsController<ExFavSide>::FavGroupsController;

  protected:
    void openGroup(std::int32_t groupIdn) override;
    void openPickedGroup() override;
    void closeAfterSave() override;
};
