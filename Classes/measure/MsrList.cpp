#include "Classes/measure/MsrList.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVAppState.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/MsrInfo.h"
#include "Classes/entities/WsTexts.h"

namespace {

const std::string kListProperty = "msrinfo";
constexpr int kListFields = 7;
constexpr int kWeightLogIdn = 0;
constexpr int kBMIIdn = 19;
constexpr int kBMRIdn = 20;

std::string listedDefName(int idn) {
    const std::string name = WsTexts::getMsrDefName(idn);
    // Abbreviations in some languages: the string table's case stands.
    if (idn == kBMIIdn || idn == kBMRIdn) return name;
    return AppShared::capitalizedString(name);
}

}  // namespace

std::string MsrList::encode(const Entries& entries) {
    std::string text;
    for (const auto& entry : entries) {
        if (!text.empty()) text += '~';
        text += entry->encode();
    }
    return text;
}

MsrList::Entries MsrList::decode(const std::string& text) {
    Entries entries;
    for (std::string_view piece : KVUtils::split(text, '~')) {
        if (KVUtils::split(piece, '^').size() < kListFields) continue;
        auto entry = std::make_shared<MsrInfo>();
        entry->decode(std::string(piece));
        if (Msr::sideOfMsr(entry->kvmsr()) == 2) continue;
        entry->defName = listedDefName(entry->kvmsr());
        if (entry->name.empty()) entry->name = entry->defName;
        entries.push_back(std::move(entry));
    }
    return entries;
}

void MsrList::loadMsrInfos() {
    auto& list = data_.state().msrInfos;
    list.clear();
    KVModel* kv = data_.kv();
    if (kv == nullptr) return;
    if (auto text = kv->dbPropRead(kListProperty)) list = decode(*text);
}

bool MsrList::saveMsrInfos() {
    KVModel* kv = data_.kv();
    return kv != nullptr && kv->dbProp(kListProperty, encode(data_.state().msrInfos));
}

MsrList::Entries& MsrList::msrInfos() {
    return data_.state().msrInfos;
}

std::shared_ptr<MsrInfo> MsrList::msrInfoByIdn(int idn) {
    for (const auto& entry : data_.state().msrInfos)
        if (entry->kvmsr() == idn) return entry;
    auto entry = std::make_shared<MsrInfo>(idn, false, false, false, false, false);
    entry->defName = WsTexts::getMsrDefName(idn);
    entry->name = entry->defName;
    return entry;
}

void MsrList::loadBdyWgtsIfNeeded() {
    if (KVModel* kv = data_.kv()) kv->measurements().bodyWeights();
}

double MsrList::cachedBdyWgtForDt(double date) {
    KVModel* kv = data_.kv();
    return kv ? MsrProfile::cachedBdyWgtForDt(kv->measurements().bodyWeights(), date) : 0;
}
