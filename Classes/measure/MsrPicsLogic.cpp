/*
 * Holds the year on show, its pictures and the ids ticked in edit mode. Changing the year or
 * deleting pictures reloads the list through a MsrPicStore made for that one call. Ticks are kept
 * by picture id and not by position, so they do not depend on the order of the list. Without an
 * open user file the list is empty and adding gives nothing.
 */
#include "Classes/measure/MsrPicsLogic.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/MsrInfo.h"
#include "Classes/entities/MsrPic.h"
#include "Classes/measure/MsrList.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"

MsrPicsLogic::MsrPicsLogic(const KVScreenContext& context, int msrIdn)
    : ctx_(context), msrIdn_(msrIdn) {
    if (auto info = MsrList(ctx_.data).msrInfoByIdn(msrIdn)) title_ = info->name;
    KVModel* kv = ctx_.data.kv();
    // The first year shown is that of the file's current day; without a file, the year of time 0
    // in the current calendar.
    year_ = fnd::Calendar::current().components(kv ? kv->tdDate() : 0).year;
    loadYear();
}

bool MsrPicsLogic::canAdd() const {
    return ctx_.data.prefsRef().fileId != kFriendFile;
}

void MsrPicsLogic::loadYear() {
    // Cleared before the file is looked up, so no pictures of a closed file stay in the list.
    pics_.clear();
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    pics_ = MsrPicStore(*kv, msrIdn_).year(year_, ctx_.data.prefsRef().scrRecentFirst);
}

void MsrPicsLogic::switchYear(int segment) {
    if (segment == 0) --year_;
    if (segment == 2) ++year_;
    loadYear();
}

void MsrPicsLogic::setEditing(bool on) {
    editing_ = on;
    checked_.clear();
}

bool MsrPicsLogic::isChecked(std::size_t index) const {
    return editing_ && index < pics_.size() && checked_.count(pics_[index]->idn) != 0;
}

// Follows the list's order, not the order of ticking, and leaves out ids that are not in the year
// shown.
const std::vector<std::shared_ptr<MsrPic>> MsrPicsLogic::checked() const {
    std::vector<std::shared_ptr<MsrPic>> out;
    for (const auto& pic : pics_)
        if (checked_.count(pic->idn)) out.push_back(pic);
    return out;
}

std::optional<std::size_t> MsrPicsLogic::tap(std::size_t index) {
    if (index >= pics_.size()) return std::nullopt;
    if (!editing_) return index;
    const std::int32_t idn = pics_[index]->idn;
    // erase returns how many ids it removed, so 0 means the picture was not ticked and is ticked
    // now.
    if (!checked_.erase(idn)) checked_.insert(idn);
    return std::nullopt;
}

std::shared_ptr<MsrPic> MsrPicsLogic::addPicture(const gfx::Image& picture, double scale) {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return nullptr;
    // The shown pictures serve to number the new one within its day. The list itself is unchanged
    // until the next loadYear.
    return MsrPicStore(*kv, msrIdn_).add(picture, scale, kv->tdDate(), pics_);
}

void MsrPicsLogic::deleteChecked() {
    // The ticked pictures must be gathered before setEditing, which clears the ticks.
    if (KVModel* kv = ctx_.data.kv()) MsrPicStore(*kv, msrIdn_).remove(checked());
    setEditing(false);
    loadYear();
}

std::vector<std::string> MsrPicsLogic::mailRecipients() const {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return {};
    // The first address that exists and is not empty wins, so the server's is used only when the
    // backup one is missing or blank.
    for (const char* prop : {"bckmailemail", "srvemail"}) {
        const auto address = kv->dbPropRead(prop);
        if (address && !address->empty()) return {*address};
    }
    return {};
}

std::string MsrPicsLogic::mailSubject() const {
    return "Kalvora Pro > " + title_ + " > " + fnd::localized("Pic");
}
