/*
 * Turns a move into a JSON object with short keys and back. formOf makes a watch form of a plain
 * move, propsToDic writes it and toString dumps the result as text; the other way, fromString
 * parses the text and withProps has propsFromDic fill a new move. The exercise and the sets are
 * nested objects handled by their own forms. A key changed in propsToDic must change in
 * propsFromDic too.
 */
#include "Classes/entities/WsWMove.h"

#include "Classes/entities/WsDic.h"
#include "Classes/entities/WsEx.h"
#include "Classes/entities/WsWSet.h"

std::shared_ptr<WsWMove> WsWMove::formOf(const WMove& move) {
    auto f = std::make_shared<WsWMove>(move);
    if (move.ex) f->ex = WsEx::formOf(*move.ex);
    f->caltype = 0;
    f->hrauto = f->dstauto = false;
    // The base copy brought the plain sets along. This replaces them with an empty list, so that
    // the forms added below do not land behind the originals.
    f->sets.emplace();
    if (move.sets) {
        for (const auto& s : *move.sets) f->sets->push_back(s->ws());
    }
    return f;
}

std::shared_ptr<WsWMove> WsWMove::withProps(const nlohmann::json& dic) {
    auto f = std::make_shared<WsWMove>();
    f->propsFromDic(dic);
    return f;
}

std::shared_ptr<WsWMove> WsWMove::fromString(const std::string& text) {
    auto dic = WsDic::parseObject(text);
    return dic ? withProps(*dic) : nullptr;
}

nlohmann::json WsWMove::propsToDic() const {
    using D = WsDic;
    nlohmann::json exDic = nlohmann::json::object();
    // An exercise already in watch form is written directly, a plain one through a temporary form;
    // with none the object stays empty.
    if (auto* form = dynamic_cast<const WsEx*>(ex.get())) {
        exDic = form->propsToDic();
    } else if (ex) {
        exDic = WsEx::formOf(*ex)->propsToDic();
    }
    nlohmann::json setDics = nlohmann::json::array();
    if (sets) {
        for (const auto& s : *sets) setDics.push_back(WsWSet(*s).propsToDic());
    }
    return {{"n", num},
            {"e", std::move(exDic)},
            {"ss", supset},
            {"so", supsetOpt},
            {"du", dstunit},
            {"wu", wgtunit},
            {"ds", descr},
            {"tw", D::rounded(ttlwgt, 6)},
            {"tr", ttlrep},
            {"td", D::rounded(ttldst, 6)},
            {"tt", D::rounded(ttltm, 3)},
            {"tc", D::rounded(ttlcal, 6)},
            {"ct", caltype},
            {"ah", hrauto ? 1 : 0},
            {"ad", dstauto ? 1 : 0},
            {"ts", D::rounded(tmStart, 0)},
            {"te", D::rounded(tmEnd, 0)},
            {"ha", hrAvg},
            {"hm", hrMax},
            {"a", D::rounded(angle, 6)},
            {"av", actLogVals},
            {"mw", D::rounded(metWgt, 6)},
            {"hw", hkWkType},
            {"hl", hkLocType},
            {"s", std::move(setDics)}};
}

void WsWMove::propsFromDic(const nlohmann::json& dic) {
    using D = WsDic;
    num = D::intOf(dic, "n");
    // propsToDic writes an empty object for no exercise, so one is passed over like a missing key,
    // and ex keeps the value it had.
    if (const auto* e = D::find(dic, "e"); e && e->is_object() && !e->empty()) {
        ex = WsEx::withProps(*e);
    }
    supset = D::intOf(dic, "ss");
    supsetOpt = D::intOf(dic, "so");
    dstunit = D::intOf(dic, "du");
    wgtunit = D::intOf(dic, "wu");
    descr = D::textOf(dic, "ds").value_or("");
    ttlwgt = D::doubleOf(dic, "tw");
    ttlrep = D::intOf(dic, "tr");
    ttldst = D::doubleOf(dic, "td");
    ttltm = D::doubleOf(dic, "tt");
    ttlcal = D::doubleOf(dic, "tc");
    caltype = D::intOf(dic, "ct");
    hrauto = D::boolOf(dic, "ah");
    dstauto = D::boolOf(dic, "ad");
    tmStart = D::doubleOf(dic, "ts");
    tmEnd = D::doubleOf(dic, "te");
    hrAvg = D::intOf(dic, "ha");
    hrMax = D::intOf(dic, "hm");
    angle = D::doubleOf(dic, "a");
    actLogVals = D::intOf(dic, "av");
    metWgt = D::doubleOf(dic, "mw");
    hkWkType = D::intOf(dic, "hw");
    hkLocType = D::intOf(dic, "hl");
    // The old sets are dropped first: without an array the list is absent, with an empty array it
    // is present but empty.
    sets.reset();
    if (const auto* s = D::find(dic, "s"); s && s->is_array()) {
        sets.emplace();
        for (const auto& el : *s) sets->push_back(WsWSet::withProps(el));
    }
}

std::string WsWMove::toString() const {
    return WsDic::dump(propsToDic());
}
