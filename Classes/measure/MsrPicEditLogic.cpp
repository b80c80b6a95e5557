/*
 * Keeps the date under edit in tmpDate_, apart from the picture, until save copies it over
 * together with the note. The open user file supplies the picture's path and takes the changed
 * row. Without an open file the path is empty and no row is written.
 */
#include "Classes/measure/MsrPicEditLogic.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/MsrInfo.h"
#include "Classes/entities/MsrPic.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/measure/MsrList.h"
#include "Platform/foundation/DateFormatter.h"

// pic_ is declared before tmpDate_, so it already holds the moved pointer when the date is read.
// The title stays empty when the measurement is unknown.
MsrPicEditLogic::MsrPicEditLogic(const KVScreenContext& context, std::shared_ptr<MsrPic> pic)
    : ctx_(context), pic_(std::move(pic)), tmpDate_(pic_->dt) {
    if (auto info = MsrList(ctx_.data).msrInfoByIdn(pic_->msrIdn)) title_ = info->name;
}

void MsrPicEditLogic::pickDate(fnd::AbsTime picked) {
    tmpDate_ = WsUtils::dateRemoveTime(picked);
}

std::string MsrPicEditLogic::dateText() const {
    return fnd::DateFormatter::withPattern(ctx_.data.dateFormats().fmtDtShort).format(tmpDate_);
}

std::string MsrPicEditLogic::picturePath() const {
    KVModel* kv = ctx_.data.kv();
    return kv ? kv->measurements().msrPicFile(pic_->idn) : std::string();
}

void MsrPicEditLogic::save(const std::string& note) {
    // The object is changed first because the row is written from it.
    pic_->dt = tmpDate_;
    pic_->note = note;
    if (KVModel* kv = ctx_.data.kv()) kv->measurements().msrPicUpdate(*pic_);
}
