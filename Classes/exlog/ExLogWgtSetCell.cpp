/*
 * Builds and runs the table row in which one set of a move is shown and edited. createControls
 * lays out the fields once from an ExValLayout; setRow then attaches a draft, which the cell
 * points to but does not own, and fills the views from it. Typed text goes into the draft first,
 * and the field accepts the keystroke only if the draft did; time and distance unit are picked
 * through callbacks instead. While a timer runs, a button lying over the rest or time field takes
 * that field's place.
 */
#include "Classes/exlog/ExLogWgtSetCell.h"

#include <cmath>

#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/exlog/ExValLayout.h"
#include "Classes/exlog/TimerTextField.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVNumberFields.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/AttributedString.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextDrawing.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextRange.h"

#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"

namespace {
const gfx::Color kSelectedRow = gfx::Color::rgb255(9, 115, 238);
// The fields are white or pale yellow in every scheme: the marks in them (the rest field's
// start, the weight's sign or "×2") keep a light scheme's green and red.
const gfx::Color kOnFieldGreen = gfx::Color::rgb255(0, 90, 0);
const gfx::Color kOnFieldRed = gfx::Color::rgb255(160, 0, 0);
}  // namespace

ExLogWgtSetCell::ExLogWgtSetCell(std::string reuseIdentifier)
    : ui::TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    // The row paints its own selection, and at rest only its resting colour: a veil over the
    // table's background, not over a cell's white.
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(gfx::Color::clear());
}

// While the row is selected the colour is just remembered; setSelected paints it when the
// selection ends.
void ExLogWgtSetCell::setRestingBackground(const gfx::Color& colour) {
    resting_ = colour;
    if (!isSelected()) contentView().setBackgroundColor(colour);
}

void ExLogWgtSetCell::setSelected(bool selected, bool animated) {
    ui::TableViewCell::setSelected(selected, animated);
    contentView().setBackgroundColor(selected ? kSelectedRow : resting_);
    if (btnPaste_) btnPaste_->setSelected(selected);
    // This reaches direct children of the content view, so the weight's mark, which sits inside
    // its field, keeps its own colour.
    for (const auto& sub : contentView().subviews())
        if (auto* label = dynamic_cast<ui::Label*>(sub.get())) label->setHighlighted(selected);
    // Highlighting whitens plain text only: the coloured runs give way while selected.
    if (lblInfo_) {
        // infoText_ keeps the coloured runs, so deselecting brings them back without building the
        // line again.
        if (selected)
            lblInfo_->setText(infoText_.plainText());
        else
            lblInfo_->setAttributedText(infoText_);
    }
    if (lblNote_) {
        if (selected)
            lblNote_->setText(noteText_.plainText());
        else
            lblNote_->setAttributedText(noteText_);
    }
}

// The three kinds of weight share one identifier; a number not listed gives "edt" followed by that
// number.
std::string ExLogWgtSetCell::fieldName(int32_t idn) {
    switch (idn) {
        case LogVal::Weight:
        case LogVal::BodyLess:
        case LogVal::BodyPlus:
            return "edtWeight";
        case LogVal::Reps:
            return "edtReps";
        case LogVal::Rest:
            return "edtRest";
        case LogVal::Distance:
            return "edtDist";
        case LogVal::Time:
            return "edtTime";
        case LogVal::Calories:
            return "edtCal";
        case LogVal::HrAvg:
            return "edtHrAvg";
        case LogVal::HrMax:
            return "edtHrMax";
        case LogVal::Angle:
            return "edtAngle";
        default:
            return "edt" + std::to_string(idn);
    }
}

// The white highlight colour is what setSelected relies on. The label joins the content view at
// once, so later views are drawn above it.
std::shared_ptr<ui::Label> ExLogWgtSetCell::makeLabel(const gfx::Rect& frame,
                                                      const gfx::Font& font) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(font);
    label->setBackgroundColor(gfx::Color::clear());
    label->setHighlightedTextColor(gfx::Color::white());
    contentView().addSubview(label);
    return label;
}

std::shared_ptr<ui::Label> ExLogWgtSetCell::caption(const gfx::Rect& frame,
                                                    const std::string& key) {
    auto label = makeLabel(frame, gfx::Font::system(14));
    label->setTextColor(looks_.grey);
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setText(fnd::localized(key));
    return label;
}

void ExLogWgtSetCell::createControls(const ExValLayout& layout, int infoType, const Looks& looks) {
    // btnPaste_ doubles as the mark that the controls exist: a reused cell keeps the layout and
    // looks of its first call, and later arguments are ignored.
    if (btnPaste_) return;
    looks_ = looks;
    exVals_ = layout.exVals;
    // The text lines take 310 of every 320 points: a width of 375 gives 363.
    const double width = std::round(layout.width / 320.0 * 310);
    // Where the fields start depends on the lines above them: at 6 with no info, at 21 below the
    // info line, and at 40 when a name stands above the info.
    double y = 6;
    if (infoType != kNoInfo) {
        y = 2;
        if (infoType == kNameAndInfo) {
            lblName_ = makeLabel({5, 2, width, 17}, gfx::Font::boldSystem(14));
            lblName_->setIdentifier("lblName");
            lblName_->setTextColor(looks_.grey);
            y = 21;
        }
        lblInfo_ = makeLabel({5, y, width, 17}, gfx::Font::boldSystem(14));
        lblInfo_->setIdentifier("lblInfo");
        lblInfo_->setAdjustsFontSizeToFitWidth(true);
        // The note starts hidden on the same frame as the info; showInfo divides the line between
        // them when a note appears.
        lblNote_ = makeLabel({5, y, width, 17}, gfx::Font::boldSystem(14));
        lblNote_->setIdentifier("lblNote");
        lblNote_->setTextColor(looks_.grey);
        lblNote_->setHidden(true);
        y += 19;
    }
    btnPaste_ = std::make_shared<ui::Button>(gfx::Rect{4, y, 45, 33});
    btnPaste_->setIdentifier("btnPaste");
    btnPaste_->titleLabel().setFont(gfx::Font::system(20));
    btnPaste_->setTitleColor(looks_.grey, ui::StateNormal);
    btnPaste_->setTitleColor(gfx::Color::white(), ui::StateSelected);
    // The callback is looked up when the tap comes, so it may be assigned after the controls were
    // made.
    btnPaste_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) {
        if (onSetNumTapped) onSetNumTapped(*this);
    });
    contentView().addSubview(btnPaste_);
    imvColor_ = std::make_shared<ui::ImageView>(gfx::Rect{9, y + 27, 35, 4});
    imvColor_->setIdentifier("imvColor");
    contentView().addSubview(imvColor_);
    // Where the layout had to squeeze its gaps below the default, text may shrink to 10 points
    // instead of 13.
    const double minFont = layout.gapWidth < layout.defGapWidth ? 10 : 13;
    bool firstLine = true;
    for (const auto& line : layout.rows) {
        for (const auto& item : line) {
            const double x = item.x;
            if (item.leftCapWidth > 0) {
                auto cap = makeLabel({x, y, double(item.leftCapWidth), 33},
                                     gfx::Font::system(item.idn == LogVal::Reps ? 18 : 14));
                cap->setTextAlignment(gfx::TextAlignment::Center);
                cap->setAdjustsFontSizeToFitWidth(true);
                cap->setTextColor(looks_.grey);
                cap->setText(item.idn == LogVal::Reps ? "×" : "∠");
            }
            // The sign before the value takes its room from the left: with x at 100 and a sign 16
            // wide, the field begins at 116.
            const gfx::Rect frame{x + item.leftCapWidth, y, double(item.valWidth), 33};
            // The rest field carries the rest timer's start button at its right end.
            std::shared_ptr<ui::TextField> field = item.idn == LogVal::Rest
                                                       ? std::make_shared<TimerTextField>(frame)
                                                       : std::make_shared<ui::TextField>(frame);
            field->setIdentifier(fieldName(item.idn));
            field->setFont(gfx::Font::system(18));
            field->setMinimumFontSize(minFont);
            field->setAdjustsFontSizeToFitWidth(true);
            // The time is picked, never typed.
            field->setKeyboardType(item.idn == LogVal::Time ? ui::KeyboardType::Default
                                   : ExLogSetRow::entryOf(item.idn).whole
                                       ? ui::KeyboardType::NumberPad
                                       : ui::KeyboardType::DecimalPad);
            field->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
            field->setBackgroundColor(looks_.notChanged);
            field->setTextAlignment(gfx::TextAlignment::Center);
            field->setDelegate(this);
            contentView().addSubview(field);
            // Most of the other methods find a field through this map, by the number of its value.
            fields_[item.idn] = field;
            if (item.isWeight() && item.unitWidth >= 1) {
                lblWeightUnit_ = makeLabel({x + item.valWidth, y, double(item.unitWidth), 33},
                                           gfx::Font::system(16));
                lblWeightUnit_->setIdentifier("lblWeightUnit");
                lblWeightUnit_->setTextColor(looks_.grey);
                lblWeightUnit_->setAdjustsFontSizeToFitWidth(true);
            }
            // The start button needs a field wider than 64 points and the rest timer switched on
            // in the layout; otherwise the field keeps its full width for the number.
            if (item.idn == LogVal::Rest && item.valWidth > 64 &&
                (layout.exVals & LogVal::RestTimer)) {
                btnEdtRest_ = std::make_shared<ui::Button>(gfx::Rect{0, 0, 25, 25});
                btnEdtRest_->setIdentifier("btnEdtRest");
                btnEdtRest_->setTitle("▶", ui::StateNormal);
                btnEdtRest_->setTitleColor(kOnFieldGreen, ui::StateNormal);
                btnEdtRest_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) {
                    if (onRestStart) onRestStart(*this);
                });
                field->setRightView(btnEdtRest_);
                field->setRightViewMode(ui::TextField::ViewMode::Always);
            }
            // Made after the field was added, so the button lies above it. The conditions match
            // those of the start button, as a timer started there needs this button to show it.
            if (item.idn == LogVal::Rest && item.valWidth > 64 &&
                (layout.exVals & LogVal::RestTimer))
                btnRestTimer_ = runningButton(frame, "btnRestTimer", onRestTimerTapped);
            if (item.idn == LogVal::Time)
                btnExTimer_ = runningButton(frame, "btnExTimer", onExTimerTapped);
            // The unit looks like a field but is kept out of fields_, so idnOfField gives 0 for it
            // and the typing methods pass it by. A tap on it opens the picker.
            if (item.idn == LogVal::Distance && item.unitWidth > 0) {
                edtDistUnit_ = std::make_shared<ui::TextField>(
                    gfx::Rect{frame.x + frame.width + item.gapWitdh, frame.y,
                              double(item.unitWidth), frame.height});
                edtDistUnit_->setIdentifier("edtDistUnit");
                edtDistUnit_->setFont(gfx::Font::system(16));
                edtDistUnit_->setAdjustsFontSizeToFitWidth(true);
                edtDistUnit_->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
                edtDistUnit_->setBackgroundColor(looks_.notChanged);
                edtDistUnit_->setTextAlignment(gfx::TextAlignment::Center);
                edtDistUnit_->setDelegate(this);
                contentView().addSubview(edtDistUnit_);
            }
            // The first line's columns are captioned in the header above the table.
            if (!firstLine) {
                const char* key = nullptr;
                double w = item.valWidth;
                // Values not listed, the weight among them, get no caption.
                switch (item.idn) {
                    case 2:
                        key = "exInpReps";
                        break;
                    case 4:
                        key = "exInpRest";
                        break;
                    case 16:
                        key = "exInpDist";
                        // The caption spans the distance and its unit: 60 wide, a gap of 5 and a
                        // unit of 40 make 105.
                        w += item.gapWitdh + item.unitWidth;
                        break;
                    case 32:
                        key = "exInpTime";
                        break;
                    case 128:
                        key = "exInpCal";
                        break;
                    case 256:
                        key = "exInpHrAvg";
                        break;
                    case 512:
                        key = "exInpHrMax";
                        break;
                    default:
                        break;
                }
                if (key) caption({frame.x, y + 32, w, 18}, key);
            }
        }
        // Each further line sits 45 points lower, which leaves room for captions under fields 33
        // high: a first line at 40 puts the second at 85.
        y += 45;
        firstLine = false;
    }
}

gfx::Color ExLogWgtSetCell::labelColour(int32_t color) {
    static const uint32_t colours[] = {0xffffff, 0xff6666, 0xffcc66, 0xffff66,
                                       0xccff66, 0x66ccff, 0xcc66ff, 0xcccccc};
    // A number outside 0 to 7 falls back to the first colour, white. Each byte becomes a share of
    // 255, so 0xff6666 gives 1.0, 0.4 and 0.4.
    const uint32_t c = colours[color >= 0 && color < 8 ? color : 0];
    return gfx::Color::rgb(((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0,
                           (c & 0xff) / 255.0);
}

// Keeps just the address of the draft, which therefore has to outlive its use by this cell. The
// index counts from 0 and is shown from 1. The last change marks are drawn again at the end.
void ExLogWgtSetCell::setRow(ExLogSetRow& draft, int64_t setInd) {
    row_ = &draft;
    showSetNum(setInd + 1);
    showValues();
    showChangedFields(changed_);
}

void ExLogWgtSetCell::showInfo() {
    const auto& move = draft().move();
    if (lblName_) lblName_->setText(move && move->ex ? move->ex->getName() : "");
    if (!lblInfo_) return;
    const auto& set = draft().set();
    const bool note = lblNote_ && set && !set->note.empty();
    // Frames are touched only when a note appears or goes away, so repeated calls do not narrow
    // the line further.
    if (lblNote_ && note != !lblNote_->isHidden()) {
        // A note shares the line: the results take two thirds, the note the rest.
        const auto info = lblInfo_->frame();
        const auto noteFrame = lblNote_->frame();
        // The full width runs from the info's left edge to the note's right edge, which stays put
        // in both states. With 300 the info gets 200 and the note 95 after a gap of 5; once the
        // note is gone, the same sum gives 300 back.
        const double t = noteFrame.x + noteFrame.width - info.x;
        if (note) {
            const double i = std::round(2 * t / 3);
            lblInfo_->setFrame({info.x, info.y, i, info.height});
            lblNote_->setFrame({info.x + i + 5, noteFrame.y, t - i - 5, noteFrame.height});
        } else {
            lblInfo_->setFrame({info.x, info.y, t, info.height});
        }
        lblNote_->setHidden(!note);
    }
    auto line = draft().infoLine(history_, exVals_);
    // The earlier results the line holds whole at a readable size, the latest first.
    const gfx::Font least = lblInfo_->font().withSize(ui::wholeWordsLeastSize(lblInfo_->font()));
    const auto& m = gfx::textMeasurer();
    // Drops the oldest result until the line fits: "A ◁ B ◁ C" becomes "A ◁ B". With no separator
    // left the loop ends, and a single result that is still too wide is left for the label to
    // shrink.
    for (size_t last; m.width(line.step + line.earlier, least) > lblInfo_->frame().width &&
                      (last = line.earlier.rfind(" ◁ ")) != std::string::npos;)
        line.earlier.erase(last);
    ui::AttributedString text;
    if (!line.step.empty())
        text.runs.push_back({line.step, std::nullopt, line.stepUp ? looks_.green : looks_.red});
    if (!line.earlier.empty()) text.runs.push_back({line.earlier, std::nullopt, looks_.lightGrey});
    infoText_ = text;
    // A selected row takes the plain text, or the colours would break the white highlighting.
    if (isSelected())
        lblInfo_->setText(text.plainText());
    else
        lblInfo_->setAttributedText(text);
    if (!lblNote_) return;
    noteText_ = {};
    if (!note) return;
    const std::string full = draft().noteText();
    // The mark runs up to and including the first space. Without a space, find gives npos, adding
    // 1 wraps to 0, and the mark is empty, so the whole text goes into the second run.
    const std::string mark = full.substr(0, full.find(' ') + 1);
    ui::AttributedString noteText;
    const int32_t color = set->color;
    // Colour 0 would be white and vanish on a light background, so there the mark is grey.
    noteText.runs.push_back(
        {mark, std::nullopt,
         color == 0 && !looks_.dark ? gfx::Color::grey(0.5) : labelColour(color)});
    noteText.runs.push_back({full.substr(mark.size()),
                             color != 0 ? gfx::Font::system(14) : gfx::Font::boldSystem(14),
                             looks_.grey});
    noteText_ = noteText;
    if (isSelected())
        lblNote_->setText(noteText.plainText());
    else
        lblNote_->setAttributedText(noteText);
}

void ExLogWgtSetCell::showWeightMark() {
    ui::TextField* weight = nullptr;
    // The first of the three weight fields that the layout holds is used; a row without a weight
    // has no mark.
    for (int32_t idn : {LogVal::Weight, LogVal::BodyLess, LogVal::BodyPlus})
        if ((weight = field(idn))) break;
    if (!weight) return;
    using Mark = ExLogSetRow::WeightMark;
    const Mark mark = draft().weightMark(exVals_);
    std::shared_ptr<ui::Label> view;
    if (mark != Mark::None) {
        view = std::make_shared<ui::Label>(gfx::Rect{0, 0, mark == Mark::Both ? 24.0 : 14.0, 20});
        view->setFont(gfx::Font::boldSystem(mark == Mark::Both ? 12 : 16));
        view->setBackgroundColor(gfx::Color::clear());
        view->setTextColor(mark == Mark::Plus ? kOnFieldGreen : kOnFieldRed);
        view->setText(mark == Mark::Minus ? "−" : mark == Mark::Plus ? "+" : "×2");
        view->setIdentifier(mark == Mark::Minus  ? "imvEdtWeightMinus"
                            : mark == Mark::Plus ? "imvEdtWeightPlus"
                                                 : "imvEdtWeightX2");
    }
    // Both sides are set on every call, so a mark left from the set shown before is cleared.
    weight->setLeftView(mark == Mark::Minus || mark == Mark::Plus ? view : nullptr);
    weight->setRightView(mark == Mark::Both ? view : nullptr);
    weight->setLeftViewMode(ui::TextField::ViewMode::Always);
    weight->setRightViewMode(ui::TextField::ViewMode::Always);
}

// The argument is a set of bits, one for each value, and is kept so that setRow can apply it
// again. A value of 16 marks the distance together with its unit.
void ExLogWgtSetCell::showChangedFields(int32_t fields) {
    changed_ = fields;
    auto look = [&](ui::TextField* f, int32_t bit) {
        if (!f) return;
        const bool changed = (fields & bit) != 0;
        f->setBorderStyle(changed ? ui::TextField::BorderStyle::Bezel
                                  : ui::TextField::BorderStyle::RoundedRect);
        f->setBackgroundColor(changed ? looks_.changed : looks_.notChanged);
    };
    // The three kinds of weight answer to the one Weight bit, whichever of them is shown.
    for (auto& [idn, f] : fields_) look(f.get(), LogVal::isWeight(idn) ? LogVal::Weight : idn);
    look(edtDistUnit_.get(), 16);
    // Bit 8 takes the start button out of the rest field, and clearing it brings the button back.
    if (auto* rest = field(4); rest && btnEdtRest_)
        rest->setRightViewMode((fields & 8) ? ui::TextField::ViewMode::Never
                                            : ui::TextField::ViewMode::Always);
}

// The first field of the validated list that this row shows decides alone. If the row shows none
// of them the result is false, and the set number turns red.
bool ExLogWgtSetCell::validate() {
    bool valid = false;
    for (int32_t idn : ExLogSetRow::kValidatedFields) {
        int32_t shown = idn;
        // A body weight exercise has no plain weight field, so the field standing in for it is
        // checked.
        if (idn == LogVal::Weight && !field(idn))
            shown = field(LogVal::BodyLess) ? LogVal::BodyLess : LogVal::BodyPlus;
        ui::TextField* f = field(shown);
        if (!f) continue;
        // What the row holds, typed or stored (shown or not): the field takes a keystroke only
        // after this.
        const auto text = shown == LogVal::Time ? std::optional(draft().timeText(false))
                                                : draft().textForField(shown);
        // A missing text counts as valid; one that is present but empty does not.
        valid = !text || !text->empty();
        break;
    }
    if (btnPaste_) btnPaste_->setTitleColor(valid ? looks_.grey : looks_.red, ui::StateNormal);
    return valid;
}

std::shared_ptr<ui::Button> ExLogWgtSetCell::runningButton(
    const gfx::Rect& frame, const char* name, std::function<void(ExLogWgtSetCell&)>& tapped) {
    // The button reaches a little past the field to cover its border: a field from 40 to 73 gets a
    // button from 38 to 74.
    auto b = std::make_shared<ui::Button>(
        gfx::Rect{frame.x, frame.y - 2, frame.width, frame.height + 3});
    b->setIdentifier(name);
    if (looks_.runningButton) looks_.runningButton(*b);
    b->titleLabel().setAdjustsFontSizeToFitWidth(true);
    b->setHidden(true);
    // The callback is held by reference and read at the tap, so one assigned later still works.
    // For the same reason the argument has to be a member of this cell: a local one would be gone
    // by then.
    b->addTarget(this, ui::TouchUpInside, [this, &tapped](ui::Control&) {
        if (tapped) tapped(*this);
    });
    contentView().addSubview(b);
    return b;
}

// The buttons borrow the text of the fields they cover, so they have something to show before the
// first showTimerLeft.
void ExLogWgtSetCell::showTimerButtonTitles() {
    if (auto* rest = field(4); rest && btnRestTimer_)
        btnRestTimer_->setTitle(rest->text(), ui::StateNormal);
    if (auto* time = field(32); time && btnExTimer_)
        btnExTimer_->setTitle(time->text(), ui::StateNormal);
}

void ExLogWgtSetCell::setBtnRestTimerHidden(bool hidden, bool allowed) {
    auto* rest = field(4);
    if (!hidden) showTimerButtonTitles();
    if (btnRestTimer_) btnRestTimer_->setHidden(hidden || !rest);
    // The field shows only when the button is hidden and rest is allowed. With rest not allowed
    // and the button hidden, neither is seen; while the button shows, the field stays hidden
    // either way.
    if (rest) rest->setHidden(!(hidden && allowed));
    restAllowed_ = allowed;
}

void ExLogWgtSetCell::setBtnExTimerHidden(bool hidden) {
    auto* time = field(32);
    if (!hidden) showTimerButtonTitles();
    if (btnExTimer_) btnExTimer_->setHidden(hidden || !time);
    // Field and button swap places here, with no further condition such as the rest field has.
    if (time) time->setHidden(!hidden);
}

void ExLogWgtSetCell::showTimerLeft(bool rest, const std::string& left) {
    // Changes the title alone: whether the button is visible is up to the two methods above.
    if (auto& b = rest ? btnRestTimer_ : btnExTimer_) b->setTitle(left, ui::StateNormal);
}

void ExLogWgtSetCell::setRestAllowed(bool allowed) {
    restAllowed_ = allowed;
    if (auto* rest = field(4)) rest->setHidden(!allowed);
}

void ExLogWgtSetCell::showSetNum(int64_t n) {
    if (!btnPaste_) return;
    const auto& move = draft().move();
    const auto& set = draft().set();
    std::string title = std::to_string(n);
    if (move && move->supset != 0 && n >= 1) {
        // The circled digits from U+2460 on, written as UTF-8.
        const auto cp = static_cast<uint32_t>(0x245F + n);
        // Three UTF-8 bytes hold the character: set 1 gives U+2460, written as E2 91 A0.
        title = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (cp & 0x3F))};
    }
    btnPaste_->setTitle(title, ui::StateNormal);
    const int32_t type = set ? set->settype : 0;
    // A null image removes the picture that a reused cell may still carry.
    btnPaste_->setImage(
        type != 0 ? KVImages::named("SPicWSet" + std::to_string(type) + ".png") : nullptr,
        ui::StateNormal);
    const int32_t color = set ? set->color : 0;
    if (imvColor_)
        imvColor_->setImage(
            color != 0 ? KVImages::named("PicFileLbl" + std::to_string(color) + ".png") : nullptr);
}

const ExLogSetRow& ExLogWgtSetCell::draft() const {
    // Before setRow there is no draft, so readers get an empty one shared by all cells. Its move
    // and set are null, which is why the methods here test them.
    static const ExLogSetRow none(nullptr, nullptr);
    return row_ ? *row_ : none;
}

int32_t ExLogWgtSetCell::idnOfField(const ui::TextField& field) const {
    for (const auto& [idn, f] : fields_)
        if (f.get() == &field) return idn;
    // Zero stands for a field outside the map, such as the distance unit.
    return 0;
}

void ExLogWgtSetCell::markOutOfRange(int32_t idn) {
    auto* f = field(idn);
    if (!f) return;
    // The plain colour is saved at the first mark only; at a second one the field might already be
    // red, and red would be saved as plain. The numbers add up as bits, so marking 2 and then 4
    // leaves 6.
    if (outOfRange_ == 0) plainFieldText_ = f->textColor();
    outOfRange_ |= idn;
    f->setTextColor(kOnFieldRed);
}

void ExLogWgtSetCell::unmarkOutOfRange() {
    for (auto& [idn, f] : fields_)
        if (outOfRange_ & idn) f->setTextColor(plainFieldText_);
    outOfRange_ = 0;
}

void ExLogWgtSetCell::showValues() {
    // Red marks belong to the values shown before, so they go first.
    unmarkOutOfRange();
    for (auto& [idn, field] : fields_) {
        KVNumberFields::showStored(draft().textForField(idn), *field, true);
        // The time is picked, never typed.
        if (idn != LogVal::Time) field->setNumberEntry(draft().boundedEntry(idn));
    }
    // Writes the time once more, this time in the form that suits the field's width, and so has to
    // follow the loop.
    showTime();
    showDistUnit();
    if (lblWeightUnit_) lblWeightUnit_->setText(draft().weightUnitText());
    showWeightMark();
    showInfo();
    showTimerButtonTitles();
    validate();
}

void ExLogWgtSetCell::showTime() {
    // The draft is asked for its other form of the time when the field is narrower than 70 points.
    // The button title is copied afterwards, so it shows the same text.
    if (auto* f = field(32)) f->setText(draft().timeText(f->frame().width < 70));
    showTimerButtonTitles();
}

void ExLogWgtSetCell::showDistUnit() {
    if (edtDistUnit_) edtDistUnit_->setText(WsTexts::getLengthShortName(draft().distUnit()));
}

bool ExLogWgtSetCell::textFieldShouldBeginEditing(ui::TextField& field) {
    if (&field == edtDistUnit_.get()) {
        if (onPickDistUnit) onPickDistUnit(*this);
        // Refusing to edit keeps the keyboard away, as the value comes from the picker.
        return false;
    }
    const int32_t idn = idnOfField(field);
    if (idn == LogVal::Time) {
        if (onPickTime) onPickTime(*this);
        return false;
    }
    if (idn != 0) unmarkOutOfRange();
    // This is called even if onBeginEditing then refuses the field. A field without a number, or a
    // missing callback, lets editing begin.
    if (idn != 0 && onBeginTyping) onBeginTyping(*this);
    return idn == 0 || !onBeginEditing || onBeginEditing(*this, idn);
}

// Null when the layout has no such value, so callers test the result before using it.
ui::TextField* ExLogWgtSetCell::field(int32_t idn) const {
    auto it = fields_.find(idn);
    return it == fields_.end() ? nullptr : it->second.get();
}

bool ExLogWgtSetCell::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                             const std::string& replacement) {
    for (auto& [idn, f] : fields_) {
        if (f.get() != &field) continue;
        auto text = ui::replaceUtf16Range(field.text(), range, replacement);
        // The draft has the last word: if the edit gives no text, no draft is attached, or the
        // draft refuses the text, false leaves the field as it was.
        if (!text || !row_ || !row_->setText(idn, *text)) return false;
        f->setPlaceholder("");
        validate();
        // Called once the draft holds the new text, so a listener that reads the draft sees what
        // was typed.
        if (onTyped) onTyped(*this, idn);
        return true;
    }
    return false;
}

void ExLogWgtSetCell::textFieldDidEndEditing(ui::TextField& field) {
    if (!onEndEditing) return;
    for (auto& [idn, f] : fields_)
        if (f.get() == &field) {
            // The loop is left right after the callback, which may rebuild what the cell shows.
            onEndEditing(*this, idn);
            return;
        }
}
