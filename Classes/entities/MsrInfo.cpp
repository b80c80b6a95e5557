/*
 * Converts entries of the measurement list to and from their stored text. A default name is stored
 * as an empty field and filled in again from the string table on reading, so only names that
 * differ from the default are kept in the text. decodeList drops unusable pieces, decodes the rest
 * one by one and then completes their names.
 */
#include "Classes/entities/MsrInfo.h"

#include <vector>

#include "Classes/entities/AppShared.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"

namespace {

// The id, five flags and the name, in the order encode writes them.
constexpr size_t kMsrInfoFields = 7;
constexpr int kMsrInfoBMI = 19;
constexpr int kMsrInfoBMR = 20;

std::string listedDefName(int idn) {
    const std::string name = WsTexts::getMsrDefName(idn);
    // Abbreviations in some languages: the string table's case stands.
    if (idn == kMsrInfoBMI || idn == kMsrInfoBMR) return name;
    return AppShared::capitalizedString(name);
}

}  // namespace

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
    // The comparison needs defName to be set beforehand; while it is empty, any non-empty name is
    // written out as a custom one.
    if (name != defName) {
        namePart = name;
        // "~" joins entries and "^" fields of the stored list.
        for (char& c : namePart) {
            // A separator left in a name would break the entry apart on reading, so "Left^arm" is
            // stored as "Left arm".
            if (c == '~' || c == '^') c = ' ';
        }
    }
    const auto flag = [](bool b) { return b ? "1^" : "0^"; };
    // Id 3 with every flag but visible set and its default name gives "3^1^1^1^1^0^".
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

std::string MsrInfo::encodeList(const List& entries) {
    std::string text;
    for (const auto& entry : entries) {
        if (!text.empty()) text += '~';
        text += entry->encode();
    }
    return text;
}

MsrInfo::List MsrInfo::decodeList(const std::string& text) {
    List entries;
    for (std::string_view piece : KVUtils::split(text, '~')) {
        // Checked before decoding, because decode itself accepts a short text and would leave the
        // absent fields at their defaults.
        if (KVUtils::split(piece, '^').size() < kMsrInfoFields) continue;
        auto entry = std::make_shared<MsrInfo>();
        entry->decode(std::string(piece));
        // The id is known only after decoding. Of a pair such as 3 and 4, the left id 3 stays and
        // the right id 4 goes.
        if (Msr::sideOfMsr(entry->kvmsr()) == 2) continue;
        entry->defName = listedDefName(entry->kvmsr());
        // With both names equal, a later encode writes the name field empty again.
        if (entry->name.empty()) entry->name = entry->defName;
        entries.push_back(std::move(entry));
    }
    return entries;
}
