#include "Classes/entities/WSet.h"

#include "Classes/entities/WsWSet.h"

std::shared_ptr<WsWSet> WSet::ws() const {
    auto form = std::make_shared<WsWSet>();
    form->assign(this);
    return form;
}
