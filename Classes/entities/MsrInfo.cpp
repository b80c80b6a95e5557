#include "Classes/entities/MsrInfo.h"

#include <vector>

#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WsUtils.h"

MsrInfo::MsrInfo(int32_t kvmsr, bool canList, bool canRename, bool canHide, bool canMove,
                 bool visible)
    : visible(visible),
      kvmsr_(kvmsr),
      canList_(canList),
      canRename_(canRename),
      canHide_(canHide),
      canMove_(canMove) {}

std::string MsrInfo::encode() const {
    std::string namePart;
    if (name != defName) {
        namePart = name;
        // "~" joins entries and "^" fields of the stored list.
        for (char& c : namePart) {
            if (c == '~' || c == '^') c = ' ';
        }
    }
    const auto flag = [](bool b) { return b ? "1^" : "0^"; };
    return std::to_string(kvmsr_) + "^" + flag(canList_) + flag(canRename_) + flag(canHide_) +
           flag(canMove_) + flag(visible) + namePart;
}

void MsrInfo::decode(const std::string& text) {
    const std::vector<std::string_view> f = KVUtils::split(text, '^');
    const auto flagAt = [&](size_t i, bool& out) {
        if (i < f.size()) out = WsUtils::strToInt(f[i], 0) != 0;
    };
    kvmsr_ = WsUtils::strToInt(f[0], 0);
    flagAt(1, canList_);
    flagAt(2, canRename_);
    flagAt(3, canHide_);
    flagAt(4, canMove_);
    flagAt(5, visible);
    if (f.size() > 6) name = f[6];
}
