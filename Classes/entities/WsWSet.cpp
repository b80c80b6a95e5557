/*
 * Turns one set into a JSON object with short keys and back, alone as text or as an element of a
 * move's set list. Writing goes from propsToDic to toString, reading from fromString through
 * withProps to propsFromDic. Both directions must use the same keys.
 */
#include "Classes/entities/WsWSet.h"

#include "Classes/entities/WsDic.h"

std::shared_ptr<WsWSet> WsWSet::withProps(const nlohmann::json& dic) {
    auto f = std::make_shared<WsWSet>();
    f->propsFromDic(dic);
    return f;
}

std::shared_ptr<WsWSet> WsWSet::fromString(const std::string& text) {
    auto dic = WsDic::parseObject(text);
    return dic ? withProps(*dic) : nullptr;
}

nlohmann::json WsWSet::propsToDic() const {
    using D = WsDic;
    // The two flags are written as the numbers 1 and 0, not as JSON booleans.
    return {{"st", settype},
            {"co", color},
            {"rp", D::rounded(reps, 1)},
            {"w", D::rounded(weight, 6)},
            {"rs", rest},
            {"tg", tag},
            {"d", D::rounded(dst, 6)},
            {"tm", D::rounded(tm, 3)},
            {"ca", D::rounded(cal, 6)},
            {"ct", caltype},
            {"ah", hrauto ? 1 : 0},
            {"ad", dstauto ? 1 : 0},
            {"ha", hrAvg},
            {"hm", hrMax},
            {"a", D::rounded(angle, 6)},
            {"n", note}};
}

// Each field below is assigned whether or not its key is present, so values from an earlier
// reading do not survive.
void WsWSet::propsFromDic(const nlohmann::json& dic) {
    using D = WsDic;
    settype = D::intOf(dic, "st");
    color = D::intOf(dic, "co");
    reps = D::doubleOf(dic, "rp");
    weight = D::doubleOf(dic, "w");
    rest = D::intOf(dic, "rs");
    tag = D::intOf(dic, "tg");
    dst = D::doubleOf(dic, "d");
    tm = D::doubleOf(dic, "tm");
    cal = D::doubleOf(dic, "ca");
    caltype = D::intOf(dic, "ct");
    hrauto = D::boolOf(dic, "ah");
    dstauto = D::boolOf(dic, "ad");
    hrAvg = D::intOf(dic, "ha");
    hrMax = D::intOf(dic, "hm");
    angle = D::doubleOf(dic, "a");
    note = D::textOf(dic, "n").value_or("");
}

std::string WsWSet::toString() const {
    return WsDic::dump(propsToDic());
}
