#pragma once

#include <cstdint>
#include <string>

// An exercise as a move sees it: the full library record, its list row or its watch form.
class KVEx {
  public:
    virtual ~KVEx() = default;

    virtual int32_t getIdn() const = 0;
    virtual void setIdn(int32_t v) = 0;
    virtual const std::string& getName() const = 0;
    virtual void setName(const std::string& v) = 0;
    virtual int32_t getExType() const = 0;
    virtual void setExType(int32_t v) = 0;
    virtual int32_t getLogvals() const = 0;
    virtual void setLogvals(int32_t v) = 0;
    virtual bool getWgtx2() const = 0;
    virtual void setWgtx2(bool v) = 0;
    virtual int32_t getBdyPcnt() const = 0;
    virtual void setBdyPcnt(int32_t v) = 0;
    virtual int32_t getTmType() const = 0;
    virtual void setTmType(int32_t v) = 0;
};
