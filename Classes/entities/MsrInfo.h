#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One entry of the user's measurement list, with its "^"-separated text form and that of the
// whole list.
class MsrInfo {
  public:
    using List = std::vector<std::shared_ptr<MsrInfo>>;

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

    // The stored text of the list: "~" between entries.
    static std::string encodeList(const List& entries);
    // Entries of fewer than seven fields are skipped and right-side ids dropped; every entry
    // gets the capitalised default name, BMI and BMR as the string table spells them.
    static List decodeList(const std::string& text);

  private:
    int32_t kvmsr_ = 0;
    bool canList_ = false;
    bool canRename_ = false;
    bool canHide_ = false;
    bool canMove_ = false;
};
