#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/entities/IdNameTag.h"

// A routine day that uses an exercise: `idn` and `name` are the routine's.
class ExWk : public IdNameTag {
  public:
    int32_t dayNum = 0;
    std::string dayLetter;
    std::string dayDescr;
    int32_t split = 0;
    int32_t equip = 0;
    int32_t dif = 0;
    int32_t oldTag = 0;

    using IdNameTag::IdNameTag;

  protected:
    std::shared_ptr<IdNameTag> blank() const override { return std::make_shared<ExWk>(); }
};
