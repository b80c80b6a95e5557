#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"

class Exercise;
class ExMs;
class Muscle;

// The exercise editor's rules, without views: the pending type, difficulty, isolation kind and
// equipment beside the current exercise, the muscle lists kept per type, which controls each
// type shows, the picker rows, changing the type, saving, leaving, and the favourites picture.
// It always works on the application's current exercise.
class ExEditLogic {
  public:
    using MsList = std::vector<std::shared_ptr<ExMs>>;
    enum class Field { None, Dif, Iso, Equip, Muscle };
    // Exercise types.
    static constexpr int kWeights = 2, kStretching = 3, kCardio = 4, kPlyo = 5;
    // Equipment in picker order.
    static constexpr std::int32_t kEquipValues[] = {1, 2, 4, 6};

    // Whether each control is hidden.
    struct Visibility {
        bool sgmExType, btnMuscle, lblMuscleTag, lblMuscle;
        bool dif;       // label and field
        bool isoEquip;  // labels and fields of isolation and equipment
        bool sgmInfo, lblInstrFrame, txtInstr, webPics, tbl1;
        bool tblEditing;  // the table edits rows (MET activities)
    };

    ExEditLogic(const KVScreenContext& context, bool combined, bool popedUp);

    Exercise& ex() const;
    bool isNew() const;
    bool combined() const { return combined_; }
    bool popedUp() const { return popedUp_; }

    // ---- Pending values, written into the exercise only by a save.
    std::int32_t tmpExType = 0, tmpDif = 0, tmpIsoType = 0, tmpEquipType = 1;
    MsList wgtExMss, strExMss, plyoExMss;
    // The exercise the current one is a copy of; 0 when none.
    std::int32_t srcExId = 0;
    // The user's values that correct MET values.
    double bodyWeightKg = 0, heightCm = 0;
    std::int64_t age = 0;
    std::int32_t gender = 2;

    // The pending values from the exercise; the list of its type from its muscles.
    void resetTmpData();
    // The muscles editor rewrote the exercise's links: the weights list follows them.
    void musclesEdited();
    // The muscle links of the pending type (cardio: the exercise's own).
    const MsList& pendingMuscles() const;
    // The targets, then the other primary muscles, by nickname, joined by ", ".
    std::string musclesTitle() const;

    // ---- Visibility of the three groups (top: type and muscles; middle: fields and segments;
    // instructions: the area below the segments).
    bool topViewsHidden = false, middleViewsHidden = false, instrHidden = false;
    static Visibility visibility(int type, bool topHidden, bool middleHidden, bool instrHidden,
                                 int segment);
    Visibility visibility(int segment) const {
        return visibility(tmpExType, topViewsHidden, middleViewsHidden, instrHidden, segment);
    }
    // The info segments include the MET activities: not weights, and calories logged.
    bool showsCaloriesSegment() const;

    // ---- The shared picker for the three fields and the stretching and plyometrics muscle.
    std::vector<std::string> pickerRows(Field field) const;
    int pickerRow(Field field) const;
    void pickerSelect(Field field, int row);
    // The field's text for the pending value.
    std::string fieldText(Field field) const;

    // ---- Type
    // The chooser's segments: weights, cardio, stretching, plyometrics.
    static int typeOfSegment(int segment);
    static int segmentOfType(int type);
    static std::string typePicture(int type);
    // The exercise has an id and a logged move.
    bool isLogged() const;
    // Takes the chosen type; true when the user must confirm first (a logged exercise), else
    // the type has changed and the exercise is saved.
    bool chooseType(int segment, const std::string& name, const std::string& descr);
    // The answer to the question: Yes changes and saves, No puts the pending values back.
    void confirmTypeChange(bool yes, const std::string& name, const std::string& descr);
    void doChangeExType(const std::string& name, const std::string& descr);

    // ---- Saving: the typed name (blank gives "exNewName") and instructions, the pending values
    // by type; a new exercise gets its id. True when the pictures of the source were copied.
    bool save(const std::string& name, const std::string& descr);
    // Whether `typed` is a name the exercise does not hold yet, blanks aside.
    bool nameTyped(const std::string& typed) const;
    static std::string trimmed(const std::string& text);

    // ---- Leaving
    // Back and a popped-up OK: the routines reread their days when logged values changed.
    void enforceLogVals();
    // Done while picking: saves; an exercise that already had an id goes to the picking screen.
    void done(const std::string& name, const std::string& descr);

    // ---- Favourites: 1 in a group, + 2 in a custom routine.
    int favPictureNumber() const;
    std::string favPicture() const;
    // An exercise in neither joins group 0 first; then the groups chooser opens.
    void changeFav();

  private:
    MsList& listOfType(int type);
    void loadUserValues();

    KVScreenContext ctx_;
    bool combined_, popedUp_;
};
