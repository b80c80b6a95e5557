/*
 * Shows the header that fits the log's current page: titles and times on the start and end pages,
 * the sets bar, or the cardio fields. After attach has given the table, show() is the way in: it
 * refreshes calculated cardio values, picks a layout tag, reloads the views when the tag changes,
 * places, hides and fills them, and sets the height last. Views are looked up by name and may be
 * missing from a layout, so they are checked before use. The workout and cardio fills raise the
 * shared `updating_` flag while they write.
 */
#include "Classes/exlog/ExLogTableHeader.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/HrValue.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogCardioValues.h"
#include "Classes/exlog/ExLogHeaderRules.h"
#include "Classes/exlog/ExLogHeaderTyping.h"
#include "Classes/exlog/ExLogLivePanel.h"
#include "Classes/exlog/ExLogMoveDialogs.h"
#include "Classes/exlog/ExLogNavBar.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogSharedPicker.h"
#include "Classes/exlog/ExLogTimerBar.h"
#include "Classes/exlog/SetsHdrView.h"
#include "Classes/sensors/WkMapLogic.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVImages.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"

namespace {

// The end page's heart-rate and GPS rows: 40 points and the gap to the next.
constexpr double kEndPageRowPitch = 45;

// The sets bar under the 74-point name bar: the rows start 131 points below the page's top.
constexpr double kSetsHdrHeight = 57;

// The number fields of the cardio header, typed on the decimal pad.
const char* const kExLogCardioNumbers[] = {"edtDist",  "edtAngle", "edtCal", "edtHRAvg",
                                           "edtHRMax", "edtWgt",   "edtReps"};

// The groups of the cardio grid: the value bits, the views moved together (the label first).
struct ExLogCardioGroup {
    // One bit in common with the move's mask is enough to show the whole group: the heart-rate
    // views appear for the average alone as well as for both.
    int32_t bits;
    std::vector<const char*> views;
};

// The order of the list is the order in which layoutCardioGrid fills its places. Time is not
// listed, since it has the first row to itself. Placing and hiding both go by this list, so a view
// added to a group moves and hides with it.
const std::vector<ExLogCardioGroup>& exLogCardioGroups() {
    static const std::vector<ExLogCardioGroup> groups = {
        {LogVal::Distance, {"lblDistHeader", "edtDist", "edtDistUnit"}},
        {LogVal::Angle, {"lblAngleHeader", "edtAngle"}},
        {LogVal::Calories, {"lblCalHeader", "edtCal"}},
        {LogVal::HrAvg | LogVal::HrMax,
         {"lblHRHeader", "edtHRAvg", "edtHRMax", "lblHRAvgCap", "lblHRMaxCap", "btnHRInfo"}},
        {LogVal::AnyWeight, {"lblWgtHeader", "edtWgt", "sgmWgtUnits", "vWgtUnitsUnder"}},
        {LogVal::Reps, {"lblRepsHeader", "edtReps"}},
    };
    return groups;
}

}  // namespace

ExLogTableHeader::ExLogTableHeader(const KVScreenContext& context, ExLogSession& session,
                                   ExLogPage& page, bool& updating)
    : ctx_(context), session_(session), page_(page), updating_(updating) {}

void ExLogTableHeader::attach(std::shared_ptr<ui::TableView> table, bool hasHeaderBar) {
    table_ = std::move(table);
    hasHeaderBar_ = hasHeaderBar;
}

// Compares addresses, and the picker's field can be null, so a null argument could count as
// picked; callers check first that the field exists.
bool ExLogTableHeader::isPicked(const ui::TextField* field) const {
    return field == page_.picker().field.get();
}

// Takes the present header out of the table and forgets its views. The picker is cancelled first,
// while the fields its editor may write to are still there.
void ExLogTableHeader::drop() {
    page_.picker().cancelIfActive();
    for (auto& [name, v] : views_)
        if (auto* field = dynamic_cast<ui::TextField*>(v.get())) field->setDelegate(nullptr);
    views_.clear();
    if (table_ && view_ && table_->tableHeaderView() == view_) table_->setTableHeaderView(nullptr);
    view_.reset();
    tag_ = 0;
    // With the remembered codes at 0 the time captions are written again on the next header; an
    // equal code would leave the new label's caption as it was loaded.
    lastExTtlTimeLen_ = lastWkTtlTimeLen_ = 0;
}

void ExLogTableHeader::load(const std::string& layoutName, int tag) {
    drop();
    // The old header is already gone here, so a layout that fails to load leaves none, and show()
    // then stops before it fills anything.
    auto layout = ui::LayoutLoader::load(layoutName, {});
    if (!layout || !layout->root) return;
    view_ = layout->root;
    views_ = layout->named;
    view_->setTag(tag);
    tag_ = tag;
    // What a fresh header measures; later builds move its views and change its frame.
    layoutHeight_ = std::trunc(view_->frame().height);
    // The tops of the four cardio rows are read from the untouched layout, before layoutCardioGrid
    // moves the labels. A missing label is put 70 points below the row before it, or at 0 if it is
    // the first: after tops of 10 and 80 it gets 150.
    cardioRowsY_.clear();
    if (tag == 3 || tag == 4)
        for (const char* name :
             {"lblTimeHeader", "lblDistHeader", "lblCalHeader", "lblWgtHeader"}) {
            auto* v = hdr<ui::View>(name);
            cardioRowsY_.push_back(v ? std::trunc(v->frame().y)
                                     : (cardioRowsY_.empty() ? 0 : cardioRowsY_.back() + 70));
        }
    for (auto& [name, v] : views_) {
        auto* field = dynamic_cast<ui::TextField*>(v.get());
        if (!field) continue;
        field->setDelegate(&page_.headerTyping());
        if (name == "edtTitle" || name == "edtSubtitle") {
            field->addTarget(this, ui::EditingChanged, [this](ui::Control& c) {
                page_.headerTyping().titleTyped(static_cast<ui::TextField&>(c));
            });
            continue;
        }
        for (const char* number : kExLogCardioNumbers)
            if (name == number) {
                if (!ctx_.ui.devPad()) field->setKeyboardType(ui::KeyboardType::DecimalPad);
                field->setNumberEntry(fnd::NumberEntry{});
                field->addTarget(this, ui::EditingChanged, [this](ui::Control& c) {
                    page_.headerTyping().cardioTyped(static_cast<ui::TextField&>(c));
                });
            }
    }
    if (auto* sets = hdr<ui::SegmentedControl>("sgmSets")) {
        sets->setTintColor(ctx_.ui.theme().clrSegmentTintForGrp);
        sets->addTarget(this, ui::ValueChanged, [this](ui::Control&) { page_.switchSetsAction(); });
    }
    if (auto* units = hdr<ui::SegmentedControl>("sgmWgtUnits")) {
        ctx_.ui.headerFactory().initSgmUnits(*units, 0);
        units->addTarget(this, ui::ValueChanged,
                         [this](ui::Control&) { page_.headerTyping().askUnitsSwitch(); });
    }
    if (auto* units = hdr<ui::Button>("btnWgtUnits")) {
        ctx_.ui.controlFactory().initBtnPgSml(*units);
        units->addTarget(this, ui::TouchUpInside,
                         [this](ui::Control&) { page_.moveDialogs().openSupsetUnits(); });
    }
    if (auto* start = hdr<ui::Button>("btnWkTimeTtl"))
        start->addTarget(this, ui::TouchUpInside,
                         [this](ui::Control&) { page_.navBar().wkTimeStartStopAction(); });
    if (auto* start = hdr<ui::Button>("btnTimeTtl"))
        start->addTarget(this, ui::TouchUpInside,
                         [this](ui::Control&) { page_.timerBar().timeStartStopAction(); });
    if (auto* open = hdr<ui::Button>("btnTimeOpen")) {
        ctx_.ui.controlFactory().initBtnTbl(*open);
        open->addTarget(this, ui::TouchUpInside,
                        [this](ui::Control&) { page_.timerBar().timeOpenAction(); });
    }
    caption(tag);
}

void ExLogTableHeader::caption(int tag) {
    const auto& factory = ctx_.ui.controlFactory();
    auto text = [this](const char* name, const std::string& value) {
        if (auto* label = hdr<ui::Label>(name)) label->setText(value);
    };
    // The captions and the signs between the times ("–", "=") read as the headers do.
    const auto headerText = [](const std::string& name) {
        for (const char* part : {"Header", "Cap", "Dot", "Equals", "HdrNum"})
            if (name.find(part) != std::string::npos) return true;
        return false;
    };
    // The calories' lines, and the workout's times shown as labels while its clock runs, read
    // as the page's other texts, on its light or dark background.
    const auto pageText = [](const std::string& name) {
        return name.starts_with("lblCal") || name == "lblWkTimeFrom" || name == "lblWkTimeTo" ||
               name == "lblWkTimeTtl";
    };
    for (auto& [name, v] : views_) {
        auto* label = dynamic_cast<ui::Label*>(v.get());
        // The header test goes first, because lblCalHeader also begins with lblCal and would
        // otherwise be given the look of the page's texts.
        if (label && headerText(name))
            factory.initHdrLbl(*label);
        else if (label && pageText(name))
            factory.initTxtLbl(*label);
    }
    const std::string hm = fnd::localized("hrShrt") + ":" + fnd::localized("minShrt");
    if (tag == ExLogHeaderRules::kStartPageTag || tag == ExLogHeaderRules::kEndPageTag) {
        text("lblWkTimeHeader", fnd::localized("wkDur"));
        text("lblWkTimeFromCap", fnd::localized("tmFrom"));
        text("lblWkTimeToCap", fnd::localized("tmTo"));
        text("lblWkTimeTtlCap", hm);
        if (auto* title = hdr<ui::TextField>("edtTitle"))
            title->setPlaceholder(fnd::localized("Title"));
        if (auto* sub = hdr<ui::TextField>("edtSubtitle"))
            sub->setPlaceholder(fnd::localized("Subtitle"));
        text("lblCalName1", fnd::localized("exCalWkTotal"));
        text("lblCalName2", fnd::localized("WkDurCar_"));
        text("lblCalName3", fnd::localized("WkDurOther_"));
        text("lblWkHRMinCap", fnd::localized("msrMin_"));
        text("lblWkHRAvgCap", fnd::localized("msrAvg_"));
        text("lblWkHRMaxCap", fnd::localized("msrMax_"));
        if (auto* heart = hdr<ui::ImageView>("imvWkHR"))
            heart->setImage(KVImages::named("HrRed.png"));
    } else if (tag == 1005 || tag == 5) {
        text("lblSetsCaption", fnd::localized("exInpSets"));
        // A longer word ("Подходы") takes its room from the count's buttons beside it.
        auto* cap = hdr<ui::Label>("lblSetsCaption");
        auto* sets = hdr<ui::SegmentedControl>("sgmSets");
        if (cap && sets) {
            constexpr double kNarrowestSets = 96;
            // A caption 60 wide whose text measures 86 needs 88, so 28 more. Beside buttons 130
            // wide it gets all 28 and they keep 102; beside 110 it gets 14, as they stop at 96.
            // What the caption gains the buttons lose, so their right edge stays in place. Text
            // that already fits changes nothing.
            const double need = gfx::textMeasurer().width(cap->text(), cap->font()) + 2;
            const double grow =
                std::min(need - cap->frame().width, sets->frame().width - kNarrowestSets);
            if (grow > 0) {
                gfx::Rect f = cap->frame();
                f.width += grow;
                cap->setFrame(f);
                f = sets->frame();
                f.x += grow;
                f.width -= grow;
                sets->setFrame(f);
            }
        }
        text("lblSetsHdrNum", fnd::localized("exInpSet"));
        if (auto* units = hdr<ui::Button>("btnWgtUnits"))
            units->setTitle(fnd::localized("lb") + "/" + fnd::localized("kg"), ui::StateNormal);
    } else {
        text("lblTimeHeader", AppShared::exStatName(16, false));
        text("lblDistHeader", AppShared::exStatName(20, false));
        text("lblTimeFromCap", fnd::localized("tmFrom"));
        text("lblTimeToCap", fnd::localized("tmTo"));
        text("lblAngleHeader", fnd::localized("exAngle"));
        text("lblCalHeader", fnd::localized("exCalBurnt"));
        text("lblHRHeader", fnd::localized("H_R"));
        text("lblHRAvgCap", fnd::localized("Average_hr"));
        text("lblHRMaxCap", fnd::localized("Maximum_hr"));
        text("lblWgtHeader", fnd::localized("exInpWeight"));
        text("lblRepsHeader", fnd::localized("exInpRepetitions"));
    }
}

// The steps build on each other: calculated values are refreshed before they are shown, views are
// loaded before they are placed and filled, and the height comes last because the cardio grid sets
// `defHeight_` on the way.
void ExLogTableHeader::show() {
    if (!table_) return;
    const int64_t n = session_.moveCount();
    const int64_t i = session_.moveInd();
    const auto& m = session_.wmove();
    const bool onMove = i >= 0 && i < n;
    if (onMove && !session_.isSets()) {
        session_.moveCardio().initTmpMoveData();
        // Heart rate and distance are calculated only where the header rules call them automatic;
        // otherwise what the session holds is shown as it is.
        if (ExLogHeaderRules::hrAuto(session_.cday(), session_.cardio.hrauto, m.get(), false,
                                     ctx_.data.prefsRef().deviceUid))
            session_.moveCardio().calcExHr();
        if (ExLogHeaderRules::dstAuto(session_.cday(), session_.cardio.dstauto, m.get(),
                                      ctx_.data.prefsRef().deviceUid, ctx_.sensors.gpsActive()))
            session_.moveCardio().calcDst();
    }
    int tag = ExLogHeaderRules::tblHdrTagForMove(m.get());
    // The pages around the moves override the move's tag. With five moves, -1 is the start page, 0
    // to 4 are moves and 5 is the end page. A day without moves has no end page, hence the test
    // for n above 0.
    if (i == -1) tag = ExLogHeaderRules::kStartPageTag;
    if (i == n && n > 0) tag = ExLogHeaderRules::kEndPageTag;
    if (!view_ || tag_ != tag) {
        std::string layout;
        if (hasHeaderBar_)
            layout = (tag == 3 || tag == 4) ? "MoveHdr" : "MoveHdrSets";
        else if (tag == ExLogHeaderRules::kStartPageTag)
            layout = "MovesHdrStart";
        else if (tag == ExLogHeaderRules::kEndPageTag)
            layout = "MovesHdrEnd";
        else if (tag == 3 || tag == 4)
            layout = "MovesHdr";
        else if (tag != 0)
            layout = "MovesHdrSets";
        // Tag 0 without the header bar has no layout, and the table is left without this header.
        // With the bar each tag gets one.
        if (layout.empty()) {
            drop();
        } else {
            load(layout, tag);
        }
    }
    if (!view_) return;
    // Reset on each call, because a cardio move shown earlier may have left its grid height here.
    defHeight_ = layoutHeight_;
    const int32_t u = m ? m->actLogVals : 0;
    // The sets bar is recognised by the type of its view, not by the tag. Its captions are made
    // from the move's value layout, with null passed when there is no move.
    if (auto* sets = dynamic_cast<SetsHdrView*>(view_.get())) {
        sets->createControls(m ? page_.layoutForMove(*m) : nullptr);
        const std::pair<int32_t, const char*> captions[] = {
            {1, "exInpWeight"},  {2, "exInpReps"},    {4, "exInpRest"},
            {16, "exInpDist"},   {32, "exInpTime"},   {128, "exInpCal"},
            {256, "exInpHrAvg"}, {512, "exInpHrMax"}, {1024, "exInpAngle"}};
        for (const auto& [idn, key] : captions)
            if (auto* label = sets->caption(idn)) {
                label->setText(fnd::localized(key));
                ctx_.ui.controlFactory().initHdrLbl(*label);
            }
    } else if (tag == 3 || tag == 4) {
        // The grid returns the top of its last used row, and 70 makes room for that row: a top of
        // 80 gives 150.
        defHeight_ = layoutCardioGrid(u) + 70;
    }
    // Outside a workout a move counts as performed as it stands; inside one it does so once its
    // `num` is not 0.
    const bool performed = !session_.inWorkout() || (m && m->num != 0);
    setBelowDateHidden(onMove && !performed);
    if (!onMove) showWorkout();
    if (onMove && m) {
        if (auto* units = hdr<ui::SegmentedControl>("sgmWgtUnits"))
            units->setSelectedSegmentIndex(m->wgtunit == 0 ? 0 : 1);
        if (session_.isSets()) {
            if (auto* sets = hdr<ui::SegmentedControl>("sgmSets"))
                sets->setTitle(std::to_string(m->setCount()), 1);
        } else {
            showCardio();
        }
    }
    setHeight(height());
}

// Places the groups of the mask in two columns, at 10 and 165, filling a row before starting the
// next and beginning under the time row when time is logged. With rows at 10, 80, 150 and 220, a
// mask of time, distance and calories puts distance at the left and calories at the right of the
// row at 80, and 80 is returned. Adding reps opens the row at 150 and returns 150.
double ExLogTableHeader::layoutCardioGrid(int32_t mask) {
    const auto& rowsY = cardioRowsY_;
    if (rowsY.empty()) return 0;
    const double columns[] = {10, 165};
    size_t r = (mask & LogVal::Time) ? 1 : 0, c = 0;
    for (const auto& group : exLogCardioGroups()) {
        if (!(mask & group.bits) || r >= rowsY.size()) continue;
        auto* label = hdr<ui::View>(group.views.front());
        if (!label) continue;
        // The shift is measured from where the label stands now and applied to the whole group,
        // which keeps the distances between its views. A second call with the same mask finds
        // shifts of 0 and moves nothing.
        const double dx = std::trunc(columns[c] - label->frame().x);
        const double dy = std::trunc(rowsY[r] - label->frame().y);
        if (dx != 0 || dy != 0)
            for (const char* name : group.views)
                if (auto* v = hdr<ui::View>(name)) {
                    auto f = v->frame();
                    v->setFrame({f.x + dx, f.y + dy, f.width, f.height});
                }
        if (++c == 2) {
            c = 0;
            ++r;
        }
    }
    // With c at 0, row r has not been started, so the last used one is r - 1. An empty mask gives
    // -1, which is raised to 0, and the upper bound keeps the index within the four rows.
    int64_t last = c != 0 ? static_cast<int64_t>(r) : static_cast<int64_t>(r) - 1;
    if (last < 0) last = 0;
    return rowsY[static_cast<size_t>(std::min<int64_t>(last, 3))];
}

// With the header bar the layout's own height is used except for cardio, whose grid depends on the
// mask. Without the bar the end page can shrink, and cardio again takes the grid's height.
double ExLogTableHeader::height() {
    if (!view_) return 0;
    const double h = layoutHeight_;
    const int64_t i = session_.moveInd();
    const int64_t n = session_.moveCount();
    const bool onMove = i >= 0 && i < n;
    if (hasHeaderBar_) return !onMove || session_.isSets() ? h : defHeight_;
    if (!onMove) return i == n && n > 0 ? endPageHeight() : h;
    // The name bar above the table is the page's first 74 points: an unperformed move shows
    // nothing more, a move with sets its sets bar down to 131.
    if (page_.showsPlanned()) return 0;
    return session_.isSets() ? kSetsHdrHeight : defHeight_;
}

// The height is counted anew from the layout each time, while the views are moved once per loaded
// header. A 400-point layout without heart rate and track gives 310, and the buttons below go up
// by 90; with heart rate alone it gives 355.
double ExLogTableHeader::endPageHeight() {
    double h = layoutHeight_;
    const auto* el = session_.elDay();
    // A row without its data goes, and what lies below it moves up into its place.
    struct Row {
        const char* button;
        std::vector<const char*> views;
        bool hasData;
    };
    const Row rows[] = {
        {"btnWkHR",
         {"btnWkHR", "imvWkHR", "lblWkHRMin", "lblWkHRMinCap", "lblWkHRAvg", "lblWkHRAvgCap",
          "lblWkHRMax", "lblWkHRMaxCap"},
         el && !el->hrVals.empty()},
        {"btnWkGps",
         {"btnWkGps", "imvWkGps", "lblWkGps1", "lblWkGps2"},
         el && el->gpsData && !el->gpsData->data().empty()},
    };
    const char* const below[] = {"btnWkGps", "imvWkGps",  "lblWkGps1",   "lblWkGps2",
                                 "btnCal",   "btnInsert", "btnWkUpdate", "btnBackup"};
    for (const Row& row : rows) {
        auto* button = hdr<ui::View>(row.button);
        if (row.hasData || !button) continue;
        h -= kEndPageRowPitch;
        // A hidden button means an earlier call took this row out: the height still loses its 45
        // points, but moving the views again would push them up too far.
        if (button->isHidden()) continue;
        // Read inside the loop, because taking out the heart-rate row has already moved the
        // track's row up.
        const double top = button->frame().y;
        for (const char* name : row.views)
            if (auto* v = hdr<ui::View>(name)) v->setHidden(true);
        for (const char* name : below)
            if (auto* v = hdr<ui::View>(name); v && v->frame().y > top) {
                auto f = v->frame();
                v->setFrame({f.x, f.y - kEndPageRowPitch, f.width, f.height});
            }
    }
    return h;
}

void ExLogTableHeader::setHeight(double h) {
    if (!view_ || !table_) return;
    auto f = view_->frame();
    view_->setFrame({0, 0, table_->bounds().width, std::trunc(h)});
    // A change of height takes the view off and puts it back, so that the table takes it in anew.
    // When the view is already the header at the same whole-point height, this is skipped.
    if (table_->tableHeaderView() != view_ || f.height != std::trunc(h)) {
        table_->setTableHeaderView(nullptr);
        table_->setTableHeaderView(view_);
    }
}

// show() passes true for a workout's move that is not performed yet. The circuit button gets the
// flag before the checks, so it is updated even when there is no move or header.
void ExLogTableHeader::setBelowDateHidden(bool hidden) {
    page_.navBar().showCircuitButton(hidden);
    const auto& m = session_.wmove();
    if (!m || !view_) return;
    auto hide = [this](const char* name, bool h) {
        if (auto* v = hdr<ui::View>(name)) v->setHidden(h);
    };
    if (session_.isSets()) {
        for (const char* name : {"lblSetsCaption", "sgmSets", "lblSetsHdrNum", "lblHRSets"})
            hide(name, hidden);
        if (auto* sets = dynamic_cast<SetsHdrView*>(view_.get())) sets->setControlsHidden(hidden);
        // Units are chosen with the segments for a single move and with the button for a superset,
        // so one of the two stays hidden even while the bar shows.
        hide("sgmWgtUnits", hidden || session_.isSupset());
        hide("vWgtUnitsUnder", hidden || session_.isSupset());
        hide("btnWgtUnits", hidden || !session_.isSupset());
        return;
    }
    if (hidden) {
        // A planned cardio move hides the named views but not the root itself. The code further
        // down sets visibility view by view and so brings back what the move logs once it is
        // performed.
        for (auto& [name, v] : views_)
            if (v != view_) v->setHidden(true);
        return;
    }
    const int32_t v = m->actLogVals;
    const bool logsTime = (v & 32) != 0;
    ExLogHeaderRules::TimesInput in;
    in.hasPerformedBar = hasHeaderBar_;
    in.day = session_.cday();
    in.move = m.get();
    in.logCardioTimes = ctx_.data.prefsRef().logCardioTimes;
    in.hrAuto = ExLogHeaderRules::hrAuto(session_.cday(), session_.cardio.hrauto, m.get(), false,
                                         ctx_.data.prefsRef().deviceUid);
    in.dstAuto = ExLogHeaderRules::dstAuto(session_.cday(), session_.cardio.dstauto, m.get(),
                                           ctx_.data.prefsRef().deviceUid, false);
    in.tmWkStart = session_.wkHeader().tmStart;
    in.now = fnd::mainLoop().now();
    // moveStates() is indexed with the move's index just below, so the states have to be built
    // that far first.
    session_.position().makeStatesUpToInd(session_.moveInd());
    in.timerUsed =
        session_.position().moveStates()[static_cast<size_t>(session_.moveInd())].isChangedField(
            64, {0, 0});
    const bool startEnd = logsTime && ExLogHeaderRules::showStartEndTimes(in);
    const auto& timer = ctx_.data.prefsRef().timerInfo[0];
    const bool running =
        logsTime && timer &&
        ExLogHeaderRules::timerCountsMove(
            *timer,
            session_.dtPerformed() != 0 ? WsUtils::hoursSince2000(session_.dtPerformed()) : 123,
            session_.moveInd());
    // The flags in `row` mean hidden, unlike `startEnd` and `running`, which mean shown, so they
    // go to hide() without being turned round.
    const auto row = ExLogHeaderRules::timeRowHidden(logsTime, startEnd, running);
    for (const char* name : {"lblTimeHeader", "edtTimeTtl", "lblTimeTtlCap"})
        hide(name, row.header);
    hide("lblTimeTtl", row.ttlLabel);
    for (const char* name : {"edtTimeFrom", "edtTimeTo", "lblTimeFromCap", "lblTimeToCap"})
        hide(name, row.fromTo);
    for (const char* name : {"lblTimeFrom", "lblTimeTo"}) hide(name, row.fromToLbl);
    hide("btnTimeOpen", row.open);
    for (const char* name : {"lblTimeDot", "lblTimeEquals"}) hide(name, row.dots);
    if (auto* from = hdr<ui::View>("edtTimeFrom")) {
        // The captions hang from the bottom of the time field, not from their own position, so
        // repeating this does not make them creep. A field at 30 with a height of 31 gives 59, or
        // 54 with the timer running.
        const double y = std::trunc(from->frame().y + from->frame().height - (running ? 7 : 2));
        for (const char* name : {"lblTimeFromCap", "lblTimeToCap", "lblTimeTtlCap"})
            if (auto* cap = hdr<ui::View>(name)) {
                const auto f = cap->frame();
                cap->setFrame({f.x, y, f.width, f.height});
            }
    }
    page_.timerBar().showTimeButtons(running, logsTime);
    for (const auto& group : exLogCardioGroups())
        for (const char* name : group.views) hide(name, !(v & group.bits));
}

// Keeps the small picture at the left of a field in step with its state. An empty name removes the
// picture but does not touch a left view of another kind; the same name again leaves the view as
// it is, so a refresh does not rebuild it.
void ExLogTableHeader::showAutoMark(ui::TextField* field, const std::string& picture) {
    if (!field) return;
    auto* shown = dynamic_cast<ui::ImageView*>(field->leftView().get());
    if (picture.empty()) {
        if (shown) field->setLeftView(nullptr);
        return;
    }
    if (shown && shown->identifier() == picture) return;
    auto mark = std::make_shared<ui::ImageView>(KVImages::named(picture));
    mark->setFrame({0, 0, 24, 20});
    mark->setContentMode(ui::ContentMode::Center);
    mark->setIdentifier(picture);
    field->setLeftView(mark);
    field->setLeftViewMode(ui::TextField::ViewMode::UnlessEditing);
}

std::string ExLogTableHeader::timeText(double t) {
    // 0 stands for a time that is not set; formatting it would show a real time of day.
    if (t == 0) return "";
    return fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::None,
                                          fnd::DateFormatter::Style::Short)
        .format(t);
}

void ExLogTableHeader::showWorkout() {
    if (!view_) return;
    // The earlier value is put back at the end, not false, so that a fill made inside another
    // update does not end that update's flag early.
    const bool was = updating_;
    updating_ = true;
    const auto& wk = session_.wkHeader();
    if (auto* title = hdr<ui::TextField>("edtTitle"); title && !isPicked(title))
        title->setText(wk.title);
    if (auto* sub = hdr<ui::TextField>("edtSubtitle")) sub->setText(wk.subtitle);
    // While the clock runs the times cannot be edited: labels take the places of the fields, and
    // the end time's label is left blank.
    const bool running = wk.clockRuns();
    for (const char* name : {"edtWkTimeFrom", "edtWkTimeTo", "edtWkTimeTtl"})
        if (auto* v = hdr<ui::View>(name)) v->setHidden(running);
    for (const char* name : {"lblWkTimeFrom", "lblWkTimeTo", "lblWkTimeTtl"})
        if (auto* v = hdr<ui::View>(name)) v->setHidden(!running);
    if (auto* b = hdr<ui::Button>("btnWkTimeTtl")) {
        const auto& factory = ctx_.ui.controlFactory();
        if (running)
            factory.initBtnPgRed(*b);
        else
            factory.initBtnPgDef(*b);
        b->setTitle(fnd::localized(running ? "kbdBtnSTOP" : "kbdBtnSTART"), ui::StateNormal);
        const double now = fnd::mainLoop().now();
        // STOP is shown whenever the clock runs. START is offered only within a day of `tmStart`,
        // before or after: 3600 seconds away shows it, 90000 hides it.
        b->setHidden(!running && std::fabs(now - wk.tmStart) >= 86400);
    }
    const std::string from = timeText(wk.tmStart), to = timeText(wk.tmEnd);
    for (const char* name : {"edtWkTimeFrom", "lblWkTimeFrom"}) {
        if (auto* f = hdr<ui::TextField>(name)) f->setText(from);
        if (auto* l = hdr<ui::Label>(name)) l->setText(from);
    }
    for (const char* name : {"edtWkTimeTo", "lblWkTimeTo"}) {
        if (auto* f = hdr<ui::TextField>(name)) f->setText(to);
        if (auto* l = hdr<ui::Label>(name)) l->setText(running ? "" : to);
    }
    // Has to follow the switch between fields and labels above, because showWkTime looks at
    // whether the label is hidden.
    showWkTime();
    // The bar's clock reads as it does while it runs.
    page_.navBar().showWorkoutTime(WsUtils::strClockOfSeconds(running ? wk.elapsed() : wk.ttlTm),
                                   running);
    showWkCalories();
    showWkGps();
    updating_ = was;
}

// The session's track in two lines (totals and moving), the map a tap away.
void ExLogTableHeader::showWkGps() {
    const auto* el = session_.elDay();
    if (!el || !el->gpsData || el->gpsData->data().empty()) return;
    const auto lines = WkMapLogic::descriptionForAgr(el->gpsData->agr(),
                                                     page_.livePanel().mapUnits(), false, 1, false);
    if (auto* l = hdr<ui::Label>("lblWkGps1")) l->setAttributedText(lines[0]);
    if (auto* l = hdr<ui::Label>("lblWkGps2")) l->setAttributedText(lines[1]);
    if (auto* picture = hdr<ui::ImageView>("imvWkGps"))
        picture->setImage(KVImages::named("BPicGPS3s.png"));
}

void ExLogTableHeader::showWkTime() {
    const auto& wk = session_.wkHeader();
    const double ttl = wk.clockRuns() ? wk.elapsed() : wk.ttlTm;
    const int32_t c = WsUtils::timeLenForWkTime(ttl);
    if (auto* f = hdr<ui::TextField>("edtWkTimeTtl"))
        f->setText(WsUtils::timeToStr(ttl, c, false).value_or(""));
    auto* label = hdr<ui::Label>("lblWkTimeTtl");
    int32_t capCode = c;
    if (label) {
        // The label uses another form than the field for two codes: 9 becomes 8 and 7 becomes 6.
        // The caption has to match the one on show, so with code 9 it is written for 8 while the
        // label is visible and for 9 while it is hidden.
        const int32_t lc = c == 9 ? 8 : c == 7 ? 6 : c;
        label->setText(WsUtils::timeToStr(ttl, lc, false).value_or(""));
        if (!label->isHidden()) capCode = lc;
    }
    if (capCode != lastWkTtlTimeLen_) {
        lastWkTtlTimeLen_ = capCode;
        if (auto* cap = hdr<ui::Label>("lblWkTimeTtlCap"))
            cap->setText(ExLogCardioValues::strLblForTimeLen(capCode));
    }
}

void ExLogTableHeader::showWkCalories() {
    auto* el = session_.elDay();
    // The calories belong to the end page of a logged workout; on the start page and on the moves
    // the labels are left alone.
    if (!session_.inWorkout() || !el || session_.moveInd() != session_.moveCount()) return;
    session_.wkHeader().store();
    const double other = session_.wkHeader().calOther;
    auto minutes = [](double seconds) {
        return seconds < 1 ? std::string("-") : ExLogCardioValues::strWholeHMWithUnit(seconds);
    };
    auto set = [this](const char* name, const std::string& value) {
        if (auto* l = hdr<ui::Label>(name)) l->setText(value);
    };
    set("lblCalTime2", minutes(el->cartm));
    set("lblCalTime3", minutes(session_.wkHeader().ttlTm - el->cartm));
    // The total is rounded after adding: 120.6 other and 200 cardio calories read as 321, 200 and
    // 121.
    const std::string cal = " " + fnd::localized("Cal");
    set("lblCalVal1", std::to_string(std::lround(other + el->carcal)) + cal);
    set("lblCalVal2", std::to_string(el->carcal) + cal);
    set("lblCalVal3", std::to_string(std::lround(other)) + cal);
    if (!el->hrVals.empty()) {
        const auto st = HrValue::statsOfVals(el->hrVals, el->tmStart, el->tmEnd);
        set("lblWkHRMin", std::to_string(std::lround(st.min)));
        set("lblWkHRMax", std::to_string(std::lround(st.max)));
        set("lblWkHRAvg", std::to_string(std::lround(st.avg)));
    }
}

std::shared_ptr<ui::TextField> ExLogTableHeader::field(const std::string& name) const {
    auto it = views_.find(name);
    return it == views_.end() ? nullptr : std::dynamic_pointer_cast<ui::TextField>(it->second);
}

void ExLogTableHeader::showCardio() {
    if (!view_ || !session_.wmove() || session_.isSets()) return;
    const bool was = updating_;
    updating_ = true;
    const auto& c = session_.cardio;
    auto number = [this](const char* name, double value) {
        auto* f = hdr<ui::TextField>(name);
        if (!f) return;
        // The value goes into the placeholder as well, so it still shows when the text is cleared;
        // the field held by the picker keeps its text.
        const std::string text = WsUtils::doubleNot0ToLocalizedStr(value, 3, false);
        if (!isPicked(f)) f->setText(text);
        f->setPlaceholder(text);
    };
    number("edtAngle", c.ttlAngle);
    number("edtWgt", c.ttlWgt);
    number("edtReps", c.ttlReps);
    showCalories();
    showExHr();
    showDst();
    showExTime();
    if (auto* unit = hdr<ui::TextField>("edtDistUnit"))
        unit->setText(WsTexts::getLengthShortName(c.ttlDstUnits));
    if (auto* units = hdr<ui::SegmentedControl>("sgmWgtUnits"))
        units->setSelectedSegmentIndex(c.ttlWgtUnits == 0 ? 0 : 1);
    updating_ = was;
}

void ExLogTableHeader::showCalories() {
    auto* f = hdr<ui::TextField>("edtCal");
    if (!f) return;
    const auto& c = session_.cardio;
    const std::string value = WsUtils::doubleNot0ToLocalizedStr(c.ttlCal, 3, false);
    // A negative calType puts the number in as text. From 0 up the text is empty and the number
    // shows through as the placeholder, which keeps it apart from an entry: 0 has no mark, 1 the
    // automatic one, 2 and more the red one.
    if (!isPicked(f)) f->setText(c.calType < 0 ? value : "");
    f->setPlaceholder(value);
    showAutoMark(f, c.calType == 1 ? "EPicAuto.png" : c.calType >= 2 ? "EPicAutoRed.png" : "");
}

void ExLogTableHeader::showExHr() {
    const auto& m = session_.wmove();
    if (!m || m->num == 0) return;
    const auto& c = session_.cardio;
    for (auto [name, value] :
         {std::pair{"edtHRAvg", c.ttlHrAvg}, std::pair{"edtHRMax", c.ttlHrMax}}) {
        auto* f = hdr<ui::TextField>(name);
        if (!f) continue;
        const std::string text = value != 0 ? std::to_string(value) : "";
        // An automatic value is shown through the placeholder alone, with the mark beside it;
        // cardioTexts then reads an empty text for it.
        if (!isPicked(f)) f->setText(c.hrauto ? "" : text);
        f->setPlaceholder(text);
        showAutoMark(f, c.hrauto ? "EPicAuto.png" : "");
    }
}

void ExLogTableHeader::showDst() {
    const auto& m = session_.wmove();
    auto* f = hdr<ui::TextField>("edtDist");
    if (!m || m->num == 0 || !f) return;
    const auto& c = session_.cardio;
    const std::string value = WsUtils::doubleNot0ToLocalizedStr(c.ttlDst, 3, false);
    if (!isPicked(f)) f->setText(c.dstauto ? "" : value);
    f->setPlaceholder(value);
    showAutoMark(f, c.dstauto ? "EPicAuto.png" : "");
}

void ExLogTableHeader::showExTime() {
    auto& c = session_.cardio;
    const std::string from = timeText(c.ttlTmStart), to = timeText(c.ttlTmEnd);
    for (auto [field, label, text] : {std::tuple{"edtTimeFrom", "lblTimeFrom", from},
                                      std::tuple{"edtTimeTo", "lblTimeTo", to}}) {
        if (auto* f = hdr<ui::TextField>(field)) f->setText(text);
        if (auto* l = hdr<ui::Label>(label)) l->setText(text);
    }
    const auto& m = session_.wmove();
    const int32_t tmType = m && m->ex ? m->ex->getTmType() : 0;
    // Showing the time also changes the session: for type 0 the total itself is rounded, so 61.4
    // seconds become 61 here and for later readers.
    if (tmType == 0) c.ttlTm = std::round(c.ttlTm);
    int32_t code = WsUtils::timeLenForExTime(c.ttlTm);
    if (tmType == 1) code = WsUtils::timeLenAddMsTo(code);
    const std::string total = WsUtils::timeToStr(c.ttlTm, code, false).value_or("");
    if (auto* f = hdr<ui::TextField>("edtTimeTtl")) f->setText(total);
    if (auto* l = hdr<ui::Label>("lblTimeTtl")) l->setText(total);
    if (code != lastExTtlTimeLen_) {
        lastExTtlTimeLen_ = code;
        if (auto* cap = hdr<ui::Label>("lblTimeTtlCap"))
            cap->setText(ExLogCardioValues::strLblForTimeLen(code));
    }
}

// Reads the fields as they stand and leaves the placeholders out, so an automatic value comes back
// as an empty string, as does a field the layout lacks. The order has to match the members of
// Texts.
ExLogCardioCopy::Texts ExLogTableHeader::cardioTexts() const {
    auto text = [this](const char* name) {
        auto* f = hdr<ui::TextField>(name);
        return f ? f->text() : std::string();
    };
    return {text("edtCal"),   text("edtHRAvg"), text("edtHRMax"), text("edtDist"),
            text("edtAngle"), text("edtWgt"),   text("edtReps")};
}
