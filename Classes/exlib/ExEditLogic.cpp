/*
 * Keeps the pending state of the exercise being edited beside the application's current exercise
 * and moves values between the two. Construction reads the exercise's type, fields and muscle
 * links into the pending members, the picker methods change those members, and save() writes them
 * back and stores the exercise. Stretching, plyometrics and weights each have their own muscle
 * list, so a change of type can bring back the links used before; cardio has none and works on the
 * exercise's own links. A logged exercise changes type in two steps, chooseType() and then
 * confirmTypeChange(), with the pending type ahead of the exercise's in between.
 */
#include "Classes/exlib/ExEditLogic.h"

#include <algorithm>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/data/UpgradeStore.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlib/ExCustomPictures.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Device.h"

namespace {

// Muscle ids whose children are the stretching, cardio and plyometrics muscles, and the muscle an
// empty list of each starts with.
constexpr std::int32_t kStretchingGroup = 100, kCardioGroup = 200, kPlyoGroup = 300;
constexpr std::int32_t kStretchingDefault = 101, kPlyoDefault = 304;

// Copies the links themselves, not just the pointers, so that a change to a link in one list does
// not show up in the other. Null links are dropped, so the result can be shorter than the input.
ExEditLogic::MsList copyOf(const ExEditLogic::MsList& list) {
    ExEditLogic::MsList out;
    out.reserve(list.size());
    for (const auto& link : list)
        if (link) out.push_back(std::make_shared<ExMs>(*link));
    return out;
}

// Both bounds are exclusive: ids 201 to 299 pass, the group ids 200 and 300 do not. A null link or
// one without a muscle counts as not cardio.
bool isCardioGroup(const std::shared_ptr<ExMs>& link) {
    return link && link->ms && link->ms->idn > kCardioGroup && link->ms->idn < kPlyoGroup;
}

bool hasOwnList(int type) {
    return type == ExEditLogic::kWeights || type == ExEditLogic::kStretching ||
           type == ExEditLogic::kPlyo;
}

}  // namespace

ExEditLogic::ExEditLogic(const KVScreenContext& context, bool combined, bool popedUp)
    : ctx_(context), combined_(combined), popedUp_(popedUp) {
    resetTmpData();
    loadUserValues();
    const Exercise& e = ex();
    wgtExMss = e.exType == kWeights ? copyOf(e.muscles) : MsList{};
    strExMss = e.exType == kStretching ? copyOf(e.muscles) : MsList{};
    plyoExMss = e.exType == kPlyo ? copyOf(e.muscles) : MsList{};
    if (KVModel* kv = ctx_.data.kv()) {
        // save() writes these lists into the exercise, so a first switch to stretching or
        // plyometrics needs a muscle to start with. If the muscle is not found, the list stays
        // empty. The weights list gets no default.
        if (strExMss.empty())
            if (Muscle* ms = kv->muscles().muscleByIdn(kStretchingDefault))
                strExMss.push_back(std::make_shared<ExMs>(ms, 0, 1));
        if (plyoExMss.empty())
            if (Muscle* ms = kv->muscles().muscleByIdn(kPlyoDefault))
                plyoExMss.push_back(std::make_shared<ExMs>(ms, 0, 1));
    }
}

// Looks the exercise up anew on each call, so a replaced current exercise is followed at once. The
// state must hold an exercise, because the pointer is dereferenced unchecked.
Exercise& ExEditLogic::ex() const {
    return *ctx_.open.exlib.state().exercise;
}

bool ExEditLogic::isNew() const {
    return ex().idn == 0;
}

// Without a model the members keep their defaults: zeros, and 2 for the gender. The model's
// measurements come first for the age, while for the gender the user's slot comes first.
void ExEditLogic::loadUserValues() {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    const fnd::AbsTime today = kv->tdDate();
    auto lastValue = [&](int idn) {
        const auto log = kv->measurements().msrForExs(idn, today, today);
        return log.empty() ? 0.0 : log.front().getVals()[1];
    };
    bodyWeightKg = lastValue(0);
    heightCm = lastValue(15);
    // The clamp keeps the index within the slots whatever the stored file id is: -1 reads slot 0.
    const auto slot = ctx_.data.userInfosRef()[static_cast<size_t>(
        std::clamp(ctx_.data.prefsRef().fileId, 0, KVPrefs::kUserSlots - 1))];
    const auto birthday = MsrProfile::defMsr(kv->measurements(), 1000, ctx_.ui.lang());
    if (birthday->val != 0)
        age = WsUtils::ageFromBirthday(birthday->val, today);
    else if (slot)
        age = slot->age;
    gender = slot ? slot->gender : 2;
    // A gender of 2 means the slot gave no answer, either because it is missing or because it
    // holds 2 itself, so the measurement decides.
    if (gender == 2)
        gender = static_cast<std::int32_t>(
            MsrProfile::defMsr(kv->measurements(), 1001, ctx_.ui.lang())->val);
}

void ExEditLogic::resetTmpData() {
    const Exercise& e = ex();
    tmpExType = e.exType;
    tmpDif = e.dif;
    tmpIsoType = e.isoType;
    tmpEquipType = e.equipType;
    // Only the list of the exercise's saved type is reloaded; the lists of the other types keep
    // what was picked in them.
    if (hasOwnList(e.exType)) listOfType(e.exType) = copyOf(e.muscles);
}

// musclesTitle() and doChangeExType() read the weights list, not the exercise, so without this
// copy the title would show the old muscles and choosing weights again would put them back.
void ExEditLogic::musclesEdited() {
    wgtExMss = copyOf(ex().muscles);
}

// Returns a reference that callers assign through. For cardio, and for a type that is not known
// here, that is the exercise's live list, so writing to it changes the exercise at once.
ExEditLogic::MsList& ExEditLogic::listOfType(int type) {
    if (type == kStretching) return strExMss;
    if (type == kPlyo) return plyoExMss;
    if (type == kWeights) return wgtExMss;
    return ex().muscles;
}

const ExEditLogic::MsList& ExEditLogic::pendingMuscles() const {
    return const_cast<ExEditLogic*>(this)->listOfType(tmpExType);
}

// Puts the pending links into a temporary exercise, so that splitMusclesTarget() can sort them
// without the current exercise being changed.
std::string ExEditLogic::musclesTitle() const {
    Exercise links;
    links.muscles = pendingMuscles();
    std::vector<Muscle*> target, lvl0;
    links.splitMusclesTarget(&target, &lvl0, nullptr);
    std::string title;
    for (const auto* list : {&target, &lvl0})
        for (Muscle* ms : *list) {
            if (!title.empty()) title += ", ";
            title += ms->nicOrName();
        }
    return title;
}

// True means hidden, so each "or" adds a reason to hide. With no group hidden, cardio on segment 0
// hides the muscle button, the muscle tag, difficulty, isolation and equipment, and shows the
// muscle label and the instructions. Segment 1 shows the pictures page instead, and segments 2 and
// 3 share the table.
ExEditLogic::Visibility ExEditLogic::visibility(int type, bool top, bool middle, bool instr,
                                                int segment) {
    Visibility v{};
    v.sgmExType = top;
    v.btnMuscle = top || type == kCardio;
    v.lblMuscleTag = top || type != kWeights;
    v.lblMuscle = top || type == kWeights;
    v.dif = middle || type == kCardio;
    v.isoEquip = middle || type != kWeights;
    v.sgmInfo = middle;
    v.lblInstrFrame = instr || segment == 2 || segment == 3;
    v.txtInstr = instr || segment != 0;
    v.webPics = instr || segment != 1;
    v.tbl1 = instr || segment == 0 || segment == 1;
    v.tblEditing = segment == 3;
    return v;
}

bool ExEditLogic::showsCaloriesSegment() const {
    return tmpExType != kWeights && (ex().logvals & LogVal::Calories) != 0;
}

// ---------------------------------------------------------------- pickers

namespace {

// Gives the stretching group for every type but plyometrics, weights and cardio included, so a
// caller that writes must check the type itself.
const Muscle* groupOf(KVModel* kv, int type) {
    if (!kv) return nullptr;
    return kv->muscles().muscleByIdn(type == ExEditLogic::kPlyo ? kPlyoGroup : kStretchingGroup);
}

}  // namespace

// The row order is a contract with pickerRow() and pickerSelect(): for difficulty and isolation
// the row is the value, for equipment it indexes kEquipValues, and for muscles it indexes the
// group's children.
std::vector<std::string> ExEditLogic::pickerRows(Field field) const {
    std::vector<std::string> rows;
    switch (field) {
        case Field::Dif:
            for (int r = 0; r <= 3; ++r) rows.push_back(WsTexts::getKVExDifTypeName(r, false));
            break;
        case Field::Iso:
            for (int r = 0; r <= 1; ++r) rows.push_back(WsTexts::getKVExIsoTypeName(r, false));
            break;
        case Field::Equip:
            for (std::int32_t v : kEquipValues)
                rows.push_back(WsTexts::getKVExEquipTypeName(v, false));
            break;
        case Field::Muscle:
            if (const Muscle* group = groupOf(ctx_.data.kv(), tmpExType))
                for (const auto& child : group->children()) rows.push_back(child->name);
            break;
        case Field::None:
            break;
    }
    return rows;
}

int ExEditLogic::pickerRow(Field field) const {
    switch (field) {
        case Field::Dif:
            return tmpDif;
        case Field::Iso:
            return tmpIsoType;
        case Field::Equip:
            // Equipment values have gaps, so 4 is row 2, not row 4. A negative index becomes row
            // 0.
            return std::max(0, KVUtils::getIndOfInt(tmpEquipType, kEquipValues));
        case Field::Muscle: {
            const Muscle* group = groupOf(ctx_.data.kv(), tmpExType);
            const auto& saved = ex().muscles;
            if (!group || saved.empty() || !saved.front() || !saved.front()->ms) return 0;
            const auto& children = group->children();
            for (size_t i = 0; i < children.size(); ++i)
                if (children[i]->idn == saved.front()->ms->idn) return static_cast<int>(i);
            return 0;
        }
        case Field::None:
            break;
    }
    return 0;
}

void ExEditLogic::pickerSelect(Field field, int row) {
    if (row < 0) return;
    switch (field) {
        case Field::Dif:
            if (row <= 3) tmpDif = row;
            break;
        case Field::Iso:
            if (row <= 1) tmpIsoType = row;
            break;
        case Field::Equip:
            if (row < static_cast<int>(std::size(kEquipValues))) tmpEquipType = kEquipValues[row];
            break;
        case Field::Muscle: {
            const Muscle* group = groupOf(ctx_.data.kv(), tmpExType);
            if (!group || row >= static_cast<int>(group->children().size())) break;
            // For cardio, listOfType() is the exercise's own list, and the assignment below would
            // overwrite it with a stretching muscle.
            if (tmpExType != kStretching && tmpExType != kPlyo) break;
            listOfType(tmpExType) = {
                std::make_shared<ExMs>(group->children()[static_cast<size_t>(row)].get(), 0, 1)};
            break;
        }
        case Field::None:
            break;
    }
}

std::string ExEditLogic::fieldText(Field field) const {
    switch (field) {
        case Field::Dif:
            return WsTexts::getKVExDifTypeName(tmpDif, false);
        case Field::Iso:
            return WsTexts::getKVExIsoTypeName(tmpIsoType, false);
        case Field::Equip:
            return WsTexts::getKVExEquipTypeName(tmpEquipType, false);
        case Field::Muscle:
        case Field::None:
            break;
    }
    return musclesTitle();
}

// ---------------------------------------------------------------- type

int ExEditLogic::typeOfSegment(int segment) {
    static constexpr int kTypes[] = {kWeights, kCardio, kStretching, kPlyo};
    return segment >= 0 && segment < 4 ? kTypes[segment] : kWeights;
}

int ExEditLogic::segmentOfType(int type) {
    switch (type) {
        case kCardio:
            return 1;
        case kStretching:
            return 2;
        case kPlyo:
            return 3;
        default:
            return 0;
    }
}

std::string ExEditLogic::typePicture(int type) {
    switch (type) {
        case kCardio:
            return "SPicCardio.png";
        case kStretching:
            return "SPicFlex.png";
        case kPlyo:
            return "SPicPlyo.png";
        default:
            return "SPicWeights.png";
    }
}

bool ExEditLogic::isLogged() const {
    KVModel* kv = ctx_.data.kv();
    if (!kv || ex().idn == 0) return false;
    const auto moves = kv->log().exlogELMovesForExLastN(ctx_.open.exlib.state().exercise, 1, 0);
    return moves && !moves->empty();
}

// The pending type is set even when the answer is still open, because confirmTypeChange() takes
// the new type from there. The exercise itself keeps its old type until then.
bool ExEditLogic::chooseType(int segment, const std::string& name, const std::string& descr) {
    const bool logged = isLogged();
    tmpExType = typeOfSegment(segment);
    if (logged) return true;
    doChangeExType(name, descr);
    return false;
}

void ExEditLogic::confirmTypeChange(bool yes, const std::string& name, const std::string& descr) {
    if (yes)
        doChangeExType(name, descr);
    else
        resetTmpData();
}

void ExEditLogic::doChangeExType(const std::string& name, const std::string& descr) {
    Exercise& e = ex();
    // Stores the old type's links before the new type's replace them. When the type is unchanged
    // this is skipped, as it would overwrite a muscle just picked in the pending list. Going to
    // cardio leaves the weights links in the exercise.
    if (hasOwnList(e.exType) && e.exType != tmpExType) listOfType(e.exType) = copyOf(e.muscles);
    if (hasOwnList(tmpExType)) e.muscles = copyOf(listOfType(tmpExType));
    e.exType = tmpExType;
    // Existing MET items survive the change. The new type is already set here, so defMET() and
    // resetLogType() both run on it.
    if (!e.metItems || e.metItems->empty()) {
        KVModel* kv = ctx_.data.kv();
        if (auto items = kv ? kv->exercises().exMetItemsForCodes(e.defMET(), true) : std::nullopt)
            e.metItems = std::move(*items);
    }
    e.resetLogType();
    save(name, descr);
}

// ---------------------------------------------------------------- saving

std::string ExEditLogic::trimmed(const std::string& text) {
    constexpr const char* kSpace = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) return {};
    // For "  Press \n" the first kept index is 2 and the last is 6, so 5 characters remain:
    // "Press".
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool ExEditLogic::save(const std::string& name, const std::string& descr) {
    KVModel* kv = ctx_.data.kv();
    Exercise& e = ex();
    e.exType = tmpExType;
    e.name = trimmed(name);
    if (e.name.empty()) e.name = fnd::Bundle::main().localizedString("exNewName");
    e.descr = trimmed(descr);
    MsList kept;
    // Types other than weights store fixed values, but the pending ones stay untouched: difficulty
    // 3 is saved as 0 under cardio and comes back as 3 on a switch to weights.
    switch (e.exType) {
        case kWeights:
            e.dif = tmpDif, e.isoType = tmpIsoType, e.equipType = tmpEquipType;
            break;
        case kStretching:
            e.dif = 0, e.isoType = 0, e.equipType = 1;
            e.muscles = copyOf(strExMss);
            break;
        case kPlyo:
            e.dif = 0, e.isoType = 1, e.equipType = 1;
            e.muscles = copyOf(plyoExMss);
            break;
        default:
            e.dif = 0, e.isoType = 0, e.equipType = 1;
            // A cardio exercise is stored with its cardio group only, so that one made inside a
            // group is listed there; the weights muscles stay in memory for a switch back.
            kept = e.muscles;
            std::erase_if(e.muscles, [](const auto& link) { return !isCardioGroup(link); });
            break;
    }
    if (kv) kv->exercises().exSave(e);
    // Puts back the full list that was filtered for storing. The other types must be left out,
    // since their `kept` is empty and the swap would wipe their muscles.
    if (e.exType != kWeights && e.exType != kStretching && e.exType != kPlyo) e.muscles.swap(kept);
    bool copied = false;
    // Runs after exSave(), since a new exercise has no id to copy to before that. Clearing the
    // source id makes this happen once, not on every later save.
    if (srcExId != 0 && e.idn != 0) {
        if (kv)
            ExCustomPictures(*kv, ui::Device::screenScale(), false)
                .copyFromExercise(srcExId, e.idn, fnd::Bundle::main().resourcePath().string());
        srcExId = 0;
        copied = true;
    }
    return copied;
}

bool ExEditLogic::nameTyped(const std::string& typed) const {
    const std::string name = trimmed(typed);
    return !name.empty() && name != ex().name;
}

// ---------------------------------------------------------------- leaving

void ExEditLogic::enforceLogVals() {
    KVModel* kv = ctx_.data.kv();
    if (kv && kv->upgrade().enforceExLogValsIfNeeded()) ctx_.open.routines.wkClearDays();
}

void ExEditLogic::done(const std::string& name, const std::string& descr) {
    // Read before save(), which gives a new exercise its id; afterwards the two cases could not be
    // told apart.
    const std::int32_t idn = ex().idn;
    save(name, descr);
    if (idn != 0 && ctx_.open.exlib.addingExToController())
        ctx_.open.exlib.addExToController(ex().idn, true);
}

// ---------------------------------------------------------------- favourites

int ExEditLogic::favPictureNumber() const {
    // Gives 0 to 3: an exercise in a group and in a custom routine has 1 + 2 = 3, which selects
    // "NPicExFavs3.png".
    const Exercise& e = ex();
    return (e.favs.empty() ? 0 : 1) + (e.inCustWk ? 2 : 0);
}

std::string ExEditLogic::favPicture() const {
    return ctx_.ui.theme().themedImName("NPicExFavs" + std::to_string(favPictureNumber()) + ".png");
}

void ExEditLogic::changeFav() {
    if (favPictureNumber() == 0) ctx_.open.routines.addExerciseToFavGrp(0);
    ctx_.open.routines.showExerciseFavs();
}
