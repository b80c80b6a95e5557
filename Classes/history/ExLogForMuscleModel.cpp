/*
 * Sorts the exercise headers logged in a period into two lists, and turns a section and row back
 * into an exercise to open. Whether a muscle was found at construction decides the title, the
 * section count and the sorting. load has to run first: until then both lists are empty, row
 * answers null and open does nothing.
 */
#include "Classes/history/ExLogForMuscleModel.h"

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/Muscles.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsTexts.h"
#include "Platform/foundation/Bundle.h"

ExLogForMuscleModel::ExLogForMuscleModel(const KVScreenContext& context, fnd::AbsTime from,
                                         fnd::AbsTime to, int msIdn, bool more)
    : ctx_(context), tmFrom_(from), tmTo_(to), moreForMs_(more) {
    if (KVModel* kv = ctx_.data.kv(); kv && msIdn != -1) ms_ = kv->muscles().muscleByIdn(msIdn);
}

std::string ExLogForMuscleModel::title() const {
    if (!ms_) return fnd::localized("exCardioExs");
    return formatText(fnd::localized("exMsExs"), {ms_->nicOrName()});
}

void ExLogForMuscleModel::load() {
    exsComp_.clear();
    exsIso_.clear();
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    for (auto& hdr : kv->log().exlogExHdrsForMs(ms_ ? ms_->idn : 0, tmFrom_, tmTo_, moreForMs_)) {
        // With no muscle there is one section and it reads exsComp_, so cardio headers go there
        // whatever their isoType.
        if (ms_ && hdr->isoType == 0)
            exsIso_.push_back(std::move(hdr));
        else
            exsComp_.push_back(std::move(hdr));
    }
}

const ExerciseHdr* ExLogForMuscleModel::row(int section, int row) const {
    if (section < 0 || section >= sectionCount()) return nullptr;
    const Rows& list = rows(section);
    // The plain pointer is owned by the lists, so don't keep it across a load, which clears them.
    return row >= 0 && static_cast<size_t>(row) < list.size() ? list[static_cast<size_t>(row)].get()
                                                              : nullptr;
}

std::string ExLogForMuscleModel::sectionTitle(int section) const {
    if (!ms_) return fnd::localized("exCar");
    // Section 0 asks for type 1 and section 1 for type 0, matching load, which puts isoType 0 in
    // the second list.
    return WsTexts::getKVExIsoTypeName(section == 0 ? 1 : 0, true);
}

bool ExLogForMuscleModel::makeCurrent(int section, int row) {
    const ExerciseHdr* hdr = this->row(section, row);
    if (!hdr) return false;
    ctx_.open.exlib.exLoadIdn(hdr->idn, 0);
    return true;
}

void ExLogForMuscleModel::open(int section, int row) {
    if (makeCurrent(section, row)) ctx_.open.history.showExLogDates(0);
}
