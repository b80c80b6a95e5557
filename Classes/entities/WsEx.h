#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/entities/KVEx.h"

// Watch form of the exercise of a move.
class WsEx : public KVEx {
  public:
    int32_t idn = 0;
    std::string name;
    int32_t exType = 0;
    int32_t logvals = 0;
    bool wgtx2 = false;
    int32_t bdyPcnt = 0;
    int32_t tmType = 0;

    static std::shared_ptr<WsEx> withProps(const nlohmann::json& dic);
    // Null when the text is not a JSON object.
    static std::shared_ptr<WsEx> fromString(const std::string& text);
    // The form an exercise record sends: id, name, type, logged values, body share and pair flag.
    static std::shared_ptr<WsEx> formOf(const KVEx& ex);

    nlohmann::json propsToDic() const;
    void propsFromDic(const nlohmann::json& dic);
    std::string toString() const;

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
