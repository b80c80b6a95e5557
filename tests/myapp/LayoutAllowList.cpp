#include "tests/myapp/LayoutAllowList.h"

#include <algorithm>
#include <string>

namespace {

using Rule = ui::testing::LayoutFinding::Rule;

struct Allowance {
    Rule rule;
    const char* screen;
    const char* detail;  // a part of the finding's detail
    const char* reason;
};

// Each entry names a fault left, where, why, and who mends it; the list stays short.
const Allowance kAllowed[] = {
    // Whole-window layers.
    {Rule::Unreadable, "", "of SegmentedControl",
     "the platform draws unselected segments with no fill, so their tint-coloured titles sink "
     "into the blue background picture (training type, performance options, session, set "
     "details, routine update tabs)"},
    // Exercise library and shell screens (their own branches).
    {Rule::Cut, "ExercisesController", "is cut by Window",
     "the exercise list opened from a muscle of the body map or favourites starts with its "
     "group title and filter header above the window, without its bar"},
    {Rule::Cut, "BodyTableController", "does not fit its box",
     "German muscle names are longer than the 170-point name label; \"Plyometrics\" is cut in "
     "the type segments on the 320-point phone"},
    {Rule::Cut, "FavoritesController", "does not fit its box",
     "the favourites screens' bar: the name button, the \"Mine\" segment and the 45-point "
     "Edit button are too narrow for German and the 320-point phone"},
    {Rule::Cut, "UserController", "Bearb",
     "the user file's 50-point Edit button is too narrow for \"Bearbeiten\""},
    {Rule::Cut, "RootMenuController", "does not fit its box",
     "home buttons too narrow for \"Trainingspläne\" and \"Training plans\" on the 320-point "
     "phone and in German on the 375-point phone"},
    {Rule::Cut, "RootMenuController", "is cut by its own box",
     "the home button \"Measurements\" is cut by its own box on the 320-point phone"},
    {Rule::Unreadable, "UserController", "Cap'",
     "in the black colour scheme the user file's captions turn light over the light panel"},
    {Rule::Unreadable, "UserBasicStatsController", "Cap'",
     "the basic-data dialog's captions are drawn in the colour of the panel behind them"},
    {Rule::NoClose, "UserBasicStatsController", "presented",
     "the basic-data dialog shows no button a finger reaches at its centre (not yet examined)"},
    {Rule::Cut, "SettingsController", "is cut by Window",
     "settings rows scrolled above the window while a field is edited"},
    // Exercise log (its own branch).
    {Rule::Cut, "AlertController", "\"more…\"",
     "the workout-calorie sheet lists more choices than the 667-point phone holds and the "
     "platform's sheet does not scroll to its last row (platform alerts)"},
    {Rule::Unreadable, "ExLogMoveController", "btnNoteText",
     "the note button's text is drawn in the colour of its picture"},
    {Rule::Cut, "ExLogMoveController", "lblNoteCannot",
     "the reminder note's explanation needs two lines in a one-line label"},
    {Rule::Cut, "ExLogOptionsController", "lblStatus",
     "the log options' status needs two lines in a one-line label"},
    {Rule::Cut, "TextEditController", "Label tag 2",
     "the note editor's suggestion rows cut their texts"},
    {Rule::Unreadable, "TextEditController", "note0",
     "the note editor's row buttons are drawn in the colour of their picture"},
    {Rule::Cut, "ExLogOptionsController", "btnSchDate",
     "a date with weekday and year does not fit the 145-point half button of the log options"},
    {Rule::Cut, "ExLogOptionsController", "btnToday",
     "a date with weekday and year does not fit the 145-point half button of the log options"},
    // History.
    {Rule::Cut, "WkLogDatesController", "btnEditSave",
     "the workout log list's 50-point Edit button is too narrow for \"Bearbeiten\""},
    // Stand-ins and hints.
    {Rule::Cut, "", "btnTopMenu",
     "the stand-in top menu's third-of-a-window buttons cut \"Heart rate monitor\" "
     "(the top bar's own menu replaces it)"},
    {Rule::Overlap, "", "of HintView",
     "a hint bubble lies over the row it points at while it is shown"},
    // Routines (their own branch).
    {Rule::Cut, "WkWgtTrainTypeController", "sgmWgtTrainTypeDtl",
     "\"Muscular endurance\" does not fit its segment"},
    {Rule::Cut, "WkDetailsController", "is cut by its own box",
     "a long muscle line (\"Erector spinae (Spinal erectors)\") does not fit the move cell's "
     "one-line muscle label"},
};

bool allowed(const ui::testing::LayoutFinding& f) {
    return std::any_of(std::begin(kAllowed), std::end(kAllowed), [&](const Allowance& a) {
        return a.rule == f.rule && f.screen.find(a.screen) != std::string::npos &&
               f.detail.find(a.detail) != std::string::npos;
    });
}

}  // namespace

std::vector<ui::testing::LayoutFinding> unallowed(
    const std::vector<ui::testing::LayoutFinding>& findings) {
    std::vector<ui::testing::LayoutFinding> out;
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(out),
                 [](const auto& f) { return !allowed(f); });
    return out;
}
