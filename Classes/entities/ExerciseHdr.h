#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/ExFav.h"
#include "Classes/entities/ExMs.h"
#include "Classes/entities/KVEx.h"

// An exercise's identity and header fields: the light row of lists, and the part the full record
// (`Exercise`) and the watch form (`WsEx`) share.
class ExerciseHdr : public KVEx {
  public:
    int32_t idn = 0;
    int32_t uid = 0;
    std::string name;
    int32_t exType = 0;
    int32_t isoType = 0;
    int32_t logvals = 0;
    int32_t bdyPcnt = 0;
    bool wgtx2 = false;
    int32_t price = 0;
    int32_t trg = 0;  // link option to the muscle the list is filtered by; 1 when unfiltered
    int32_t tag = 0;
    std::vector<std::shared_ptr<ExFav>> favs;
    std::vector<std::shared_ptr<ExMs>> muscles;
    double tmStart = 0;  // the time range of the row, in lists that show one
    double tmEnd = 0;
    int32_t tmType = 0;  // 0 hours, minutes, seconds; 1 minutes, seconds and tenths

    ExerciseHdr() = default;
    ExerciseHdr(int32_t idn, int32_t uid, const std::string& name, int32_t type, int32_t iso,
                int32_t price, int32_t trg)
        : idn(idn), uid(uid), name(name), exType(type), isoType(iso), price(price), trg(trg) {}

    int32_t getIdn() const override { return idn; }
    void setIdn(int32_t v) override { idn = v; }
    const std::string& getName() const override { return name; }
    void setName(const std::string& v) override { name = v; }
    int32_t getExType() const override { return exType; }
    void setExType(int32_t v) override { exType = v; }
    int32_t getLogvals() const override { return logvals; }
    void setLogvals(int32_t v) override { logvals = v; }
    bool getWgtx2() const override { return wgtx2; }
    void setWgtx2(bool v) override { wgtx2 = v; }
    int32_t getBdyPcnt() const override { return bdyPcnt; }
    void setBdyPcnt(int32_t v) override { bdyPcnt = v; }
    int32_t getTmType() const override { return tmType; }
    void setTmType(int32_t v) override { tmType = v; }
};
