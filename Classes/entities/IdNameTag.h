#pragma once

#include <cstdint>
#include <memory>
#include <string>

// An id with a name and a free tag, passed between the data layer and the lists.
class IdNameTag {
  public:
    int32_t idn = 0;
    std::string name;
    int32_t tag = 0;

    IdNameTag() = default;
    IdNameTag(int32_t idn, const std::string& name) : idn(idn), name(name) {}
    virtual ~IdNameTag() = default;

    // A record of the receiver's own class with the id, name and tag.
    virtual std::shared_ptr<IdNameTag> copy() const;

  protected:
    virtual std::shared_ptr<IdNameTag> blank() const { return std::make_shared<IdNameTag>(); }
};
