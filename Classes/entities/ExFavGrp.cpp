/*
 * Extends the base copy of a favourites group with `exCount`.
 */
#include "Classes/entities/ExFavGrp.h"

std::shared_ptr<IdNameTag> ExFavGrp::copy() const {
    auto c = IdNameTag::copy();
    static_cast<ExFavGrp&>(*c).exCount = exCount;
    return c;
}
