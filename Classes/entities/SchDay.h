#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

// One day of a schedule with up to four sessions, each naming a routine day by its uid together
// with the last time it was trained.
class SchDay {
  public:
    int32_t uid = 0;  // a multiple of 10
    double lastDt = 0;

    static std::shared_ptr<SchDay> withProps(const nlohmann::json& dic);

    int32_t* wdUids() { return wdUids_.data(); }
    const int32_t* wdUids() const { return wdUids_.data(); }
    double* lastDts() { return lastDts_.data(); }
    const double* lastDts() const { return lastDts_.data(); }

    std::shared_ptr<SchDay> copy() const { return std::make_shared<SchDay>(*this); }
    bool isEmpty() const;
    // Moves the filled slots to the front in their order, each with its date.
    void removeEmptySessions();
    bool hasWdUid(int32_t wdUid) const;
    int32_t countActiveSessions() const;
    void deleteSessionInd(int32_t slot);

    nlohmann::json propsToDic() const;
    void propsFromDic(const nlohmann::json& dic);
    std::string toString() const;

  private:
    std::array<int32_t, 4> wdUids_{};
    std::array<double, 4> lastDts_{};
};
