#pragma once

#include <cstdint>
#include <memory>

#include "Classes/entities/IdNameTag.h"

// A favourites group with the number of routines in the group.
class WkFavGrp : public IdNameTag {
  public:
    int32_t wkCount = 0;

    using IdNameTag::IdNameTag;
    std::shared_ptr<IdNameTag> copy() const override;

  protected:
    std::shared_ptr<IdNameTag> blank() const override { return std::make_shared<WkFavGrp>(); }
};
