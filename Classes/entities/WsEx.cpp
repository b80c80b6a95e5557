/*
 * Fills the watch form of an exercise from a KVEx record or from JSON, and writes it back as JSON.
 * Both JSON directions use the same short keys, so a key changed in propsToDic() must change in
 * propsFromDic() too.
 */
#include "Classes/entities/WsEx.h"

#include "Classes/entities/WsDic.h"

std::shared_ptr<WsEx> WsEx::withProps(const nlohmann::json& dic) {
    auto f = std::make_shared<WsEx>();
    f->propsFromDic(dic);
    return f;
}

std::shared_ptr<WsEx> WsEx::fromString(const std::string& text) {
    auto dic = WsDic::parseObject(text);
    return dic ? withProps(*dic) : nullptr;
}

// Copies single values, so the form does not hold on to the record.
std::shared_ptr<WsEx> WsEx::formOf(const KVEx& ex) {
    auto f = std::make_shared<WsEx>();
    f->idn = ex.getIdn();
    f->name = ex.getName();
    f->exType = ex.getExType();
    f->logvals = ex.getLogvals();
    f->bdyPcnt = ex.getBdyPcnt();
    f->wgtx2 = ex.getWgtx2();
    return f;
}

nlohmann::json WsEx::propsToDic() const {
    // The pair flag is written as 1 or 0; boolOf() takes any non-zero integer as true when
    // reading.
    return {{"i", idn},      {"n", name},   {"t", exType}, {"v", logvals}, {"w2", wgtx2 ? 1 : 0},
            {"bp", bdyPcnt}, {"tt", tmType}};
}

void WsEx::propsFromDic(const nlohmann::json& dic) {
    idn = WsDic::intOf(dic, "i");
    name = WsDic::textOf(dic, "n").value_or("");
    exType = WsDic::intOf(dic, "t");
    logvals = WsDic::intOf(dic, "v");
    wgtx2 = WsDic::boolOf(dic, "w2");
    bdyPcnt = WsDic::intOf(dic, "bp");
    tmType = WsDic::intOf(dic, "tt");
}

std::string WsEx::toString() const {
    return WsDic::dump(propsToDic());
}
