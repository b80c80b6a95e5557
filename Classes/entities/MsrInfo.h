#pragma once

#include <cstdint>
#include <string>

// One entry of the user's measurement list, with its "^"-separated text form.
class MsrInfo {
  public:
    bool visible = false;
    std::string name;
    std::string defName;
    double lastVal = 0;

    MsrInfo() = default;
    MsrInfo(int32_t kvmsr, bool canList, bool canRename, bool canHide, bool canMove, bool visible);

    int32_t kvmsr() const { return kvmsr_; }
    bool canList() const { return canList_; }
    bool canRename() const { return canRename_; }
    bool canHide() const { return canHide_; }
    bool canMove() const { return canMove_; }

    // The name part is empty while the name is the default one.
    std::string encode() const;
    // Fields missing from a short text keep their values.
    void decode(const std::string& text);

  private:
    int32_t kvmsr_ = 0;
    bool canList_ = false;
    bool canRename_ = false;
    bool canHide_ = false;
    bool canMove_ = false;
};
