/*
 * Lays out table rows through the cell factory and checks the frames, stacking order, pictures and
 * colours of the views it adds, which are found again by tag. Each test builds a fixture for a
 * scheme, language and device kind, takes a bare cell from it and passes that to one of the
 * factory's initialisers. Theme, controls and cells draw on one shared picture store, so a picture
 * can be checked by comparing pointers. The last test covers the number fields, which need no
 * fixture but do depend on the process-wide locale.
 */
#include <gtest/gtest.h>

#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVNumberFields.h"
#include "Classes/ui/SupsetHdrView.h"
#include "Classes/ui/TableCellLabel.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"
#include "tests/support/MeasuredInLanguage.h"

namespace {

using Tag = KVCellFactory::Tag;

// Every named picture is its own bitmap, remembered by name.
struct Pictures {
    // The first request for a name makes its bitmap and later ones return the same pointer. An
    // expectation may therefore ask for a picture by name after the row is built: if the row used
    // another name, the pointers differ. The result is not null, so these tests don't reach what
    // happens when a picture can't be loaded.
    std::shared_ptr<gfx::Image> operator()(const std::string& name) {
        auto& slot = made[name];
        if (!slot) slot = gfx::Image::blank(10, 10);
        return slot;
    }
    std::map<std::string, std::shared_ptr<gfx::Image>> made;
};

struct Fixture {
    explicit Fixture(int scheme = 0, int lang = 0, bool pad = false)
        : theme(scheme, std::ref(pictures)),
          controls(theme, std::ref(pictures), 320),
          cells(theme, controls, std::ref(pictures), lang, pad) {}
    // The content view is sized by hand along with the cell, because the initialisers are checked
    // against its width and height. The 320 matches the width given to the control factory.
    std::unique_ptr<ui::TableViewCell> cell(double height = 60) {
        auto c = std::make_unique<ui::TableViewCell>();
        c->setFrame({0, 0, 320, height});
        c->contentView().setFrame({0, 0, 320, height});
        return c;
    }
    // Members are built in this order and destroyed in reverse, so the store must stay first: the
    // others receive it through std::ref. Passing a copy instead would give each holder its own
    // map, and equal names would no longer yield equal pointers.
    Pictures pictures;
    KVTheme theme;
    KVControlFactory controls;
    KVCellFactory cells;
};

template <class T>
T* part(ui::TableViewCell& cell, int tag) {
    // Null means either that no view has the tag or that the view found is of another class, so a
    // null expectation alone doesn't tell the two apart.
    return dynamic_cast<T*>(cell.contentView().viewWithTag(tag));
}

}  // namespace

TEST(KVCellFactory, SimpleCellCentresItsLabel) {
    // The label is 22 high, so a row of 60 puts it at (60 - 22) / 2 = 19 and one of 44 at 11. A
    // row of 10 would give -6; it gets the 11 of a 44-point row instead.
    for (const auto& [height, y] :
         {std::pair{44.0, 11.0}, std::pair{10.0, 11.0}, std::pair{60.0, 19.0}}) {
        Fixture f;
        auto cell = f.cell(height);
        f.cells.initSimpleCell(*cell);
        auto* label = part<ui::Label>(*cell, Tag::TagSimpleLabel);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->frame(), (gfx::Rect{10, y, 305, 22})) << height;
        EXPECT_EQ(label->font(), gfx::Font::system(18));
        EXPECT_EQ(label->textColor(), f.theme.clrText);
    }
}

TEST(KVCellFactory, ExerciseRowsByButtonStyle) {
    struct Case {
        int style;
        std::optional<double> backingWidth;
        gfx::Rect name, picture;
        bool button, arrow;
    };
    // In every style the name ends at 315: 70 + 245, or 85 + 230 where the wider backing pushes it
    // right. Style 1 has no backing and insets the picture by 4 on each side, from 50 x 58 to 42 x
    // 50, leaving the button visible around it as a frame.
    const Case cases[] = {
        {0, 60, {70, 1, 245, 58}, {5, 1, 50, 58}, false, false},
        {1, std::nullopt, {70, 1, 245, 58}, {9, 5, 42, 50}, true, false},
        {2, 74, {85, 1, 230, 58}, {5, 1, 50, 58}, true, true},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto cell = f.cell();
        f.cells.initExCell(*cell, c.style);
        auto* backing = part<TableCellLabel>(*cell, Tag::TagExBacking);
        EXPECT_EQ(backing != nullptr, c.backingWidth.has_value()) << c.style;
        if (backing) {
            EXPECT_EQ(backing->frame().width, *c.backingWidth) << c.style;
        }
        EXPECT_EQ(part<ui::Label>(*cell, Tag::TagExName)->frame(), c.name) << c.style;
        EXPECT_EQ(part<ui::ImageView>(*cell, Tag::TagExPicture)->frame(), c.picture) << c.style;
        EXPECT_EQ(part<ui::Button>(*cell, Tag::TagExButton) != nullptr, c.button) << c.style;
        EXPECT_EQ(part<ui::ImageView>(*cell, Tag::TagExArrow) != nullptr, c.arrow) << c.style;
        auto* strip = part<SupsetHdrView>(*cell, Tag::TagExSupset);
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(strip->isHidden());
        // Starting at -1 and 62 high, the strip reaches one point past both the top and the bottom
        // of the 60-point row.
        EXPECT_EQ(strip->frame(), (gfx::Rect{60, -1, 5, 62}));
    }
    // Style 2: the button, the picture and the arrow lie above the rest, in that order.
    Fixture f;
    auto cell = f.cell();
    f.cells.initExCell(*cell, 2);
    const auto& subs = cell->contentView().subviews();
    // Guards the index arithmetic below: size() is unsigned, so subtracting 4 from a smaller count
    // would wrap to a huge index.
    ASSERT_GE(subs.size(), 4u);
    EXPECT_EQ(subs[subs.size() - 4]->tag(), Tag::TagExButton);
    EXPECT_EQ(subs[subs.size() - 3]->tag(), Tag::TagExPicture);
    EXPECT_EQ(subs[subs.size() - 2]->tag(), Tag::TagExArrow);
    EXPECT_EQ(subs.back()->tag(), Tag::TagExSupset);
    // Style 1: the picture frame is the button's.
    auto framed = f.cell();
    f.cells.initExCell(*framed, 1);
    EXPECT_EQ(part<ui::Button>(*framed, Tag::TagExButton)->backgroundImage(ui::StateDisabled),
              f.theme.imBtnExPic);
}

TEST(KVCellFactory, RowsOfACellThatAlreadyHoldsTagOneLayOutTheirOwnLabel) {
    Fixture f;
    for (bool addRow : {false, true}) {
        auto cell = f.cell();
        // The cell already holds a view with a low tag before the row is set up. If an initialiser
        // looked its label up by a number that this view shares, it would move the button; the
        // unchanged frame shows that it doesn't.
        auto earlier = std::make_shared<ui::Button>(gfx::Rect{0, 0, 10, 10});
        earlier->setTag(1);
        cell->contentView().addSubview(earlier);
        if (addRow)
            f.cells.initWMoveAddCell(*cell);
        else
            f.cells.initExCell(*cell, 0);
        EXPECT_EQ(earlier->frame(), (gfx::Rect{0, 0, 10, 10})) << addRow;
    }
}

TEST(KVCellFactory, SupersetStripTintFollowsTheScheme) {
    for (const auto& [scheme, tint] :
         {std::pair{0, 3}, std::pair{1, 2}, std::pair{2, 5}, std::pair{3, 5}}) {
        Fixture f(scheme);
        auto cell = f.cell();
        f.cells.initExCell(*cell, 0);
        EXPECT_EQ(part<SupsetHdrView>(*cell, Tag::TagExSupset)->colorTint(), tint) << scheme;
    }
}

TEST(KVCellFactory, SupersetHeaderRow) {
    Fixture dark(3);
    auto cell = dark.cell(71);
    dark.cells.initSupsetHdrCell(*cell);
    auto* moves = part<ui::SegmentedControl>(*cell, Tag::TagSupsetMoveLR);
    ASSERT_NE(moves, nullptr);
    EXPECT_EQ(moves->frame(), (gfx::Rect{10, 20, 105, 30}));
    EXPECT_TRUE(moves->isMomentary());
    // A momentary control keeps no segment selected, so each tap on a move arrow counts as a new
    // one.
    EXPECT_EQ(moves->selectedSegmentIndex(), ui::SegmentedControl::NoSegment);
    EXPECT_EQ(moves->width(1), 25);
    EXPECT_EQ(moves->image(0), dark.pictures("CArLeft15White.png"));
    EXPECT_EQ(part<ui::SegmentedControl>(*cell, Tag::TagSupsetMoveUD)->numberOfSegments(), 2);
    auto* gear = part<ui::Button>(*cell, Tag::TagSupsetGear);
    EXPECT_EQ(gear->frame(), (gfx::Rect{201, 18, 45, 35}));
    EXPECT_EQ(gear->image(ui::StateHighlighted), dark.pictures("BPicGear.png"));

    // The gear depends on the scheme: scheme 1 takes the dark picture, while scheme 3 above keeps
    // the plain one.
    Fixture light(1);
    auto lightCell = light.cell(71);
    light.cells.initSupsetHdrCell(*lightCell);
    EXPECT_EQ(part<ui::Button>(*lightCell, Tag::TagSupsetGear)->image(ui::StateNormal),
              light.pictures("BPicGearDark.png"));
}

TEST(KVCellFactory, AddMoveRowLeavesRoomForFrench) {
    // Language 4 starts the supersets button 5 points further left. Button and label both still
    // end at 310: with x at 172 the button is 138 wide, and the label runs from 219 for 91 points.
    for (const auto& [lang, x] : {std::pair{4, 172.0}, std::pair{0, 177.0}}) {
        Fixture f(0, lang);
        auto cell = f.cell(44);
        f.cells.initWMoveAddCell(*cell);
        EXPECT_FALSE(cell->shouldIndentWhileEditing());
        EXPECT_EQ(part<ui::Button>(*cell, Tag::TagAddSupsets)->frame(),
                  (gfx::Rect{x, 3, 310 - x, 37}));
        EXPECT_EQ(part<ui::Label>(*cell, Tag::TagSupsetsLabel)->frame(),
                  (gfx::Rect{x + 47, 3, 263 - x, 37}));
        auto* label = part<ui::Label>(*cell, Tag::TagSimpleLabel);
        EXPECT_EQ(label->frame().x, 47);
        EXPECT_EQ(label->textColor(), f.theme.clrGreyText);
        // The add buttons lie under the labels.
        EXPECT_EQ(cell->contentView().subviews().front()->tag(), Tag::TagAddSupsets);
    }
}

// A tap on either word of the add row does what the "+" beside it does; the pictures stay where
// a 45-point button centred them.
TEST(KVCellFactory, AddMoveRowWordsAreTappedAsTheirButtons) {
    Fixture f;
    auto cell = f.cell(44);
    f.cells.initWMoveAddCell(*cell);
    ui::View& content = cell->contentView();
    for (const auto& [label, button] : {std::pair{Tag::TagSimpleLabel, Tag::TagAddExercise},
                                        std::pair{Tag::TagSupsetsLabel, Tag::TagAddSupsets}}) {
        const gfx::Rect word = part<ui::Label>(*cell, label)->frame();
        // The labels lie above the buttons, so the hit reaches the button only if the label lets
        // touches through and the button's frame extends under the whole word.
        ui::View* hit = content.hitTest({word.x + word.width / 2, word.y + word.height / 2});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->tag(), button) << label;
        auto* plus = part<ui::Button>(*cell, button);
        // Half of 45 is 22.5. With the fixture's pictures 10 wide, the left inset must come to
        // 17.5; left alignment then holds the picture there however wide the button grows.
        EXPECT_EQ(plus->contentEdgeInsets().left + plus->currentImage()->size().width / 2, 22.5)
            << label;
        EXPECT_EQ(plus->contentHorizontalAlignment(), ui::HorizontalAlignment::Left) << label;
    }
}

// The supersets' name reads whole beside the first label in a language where it is long, on the
// phone and in the tablet's wide row, which it runs across to the right edge.
TEST(KVCellFactory, AddMoveRowGivesTheSupersetsNameTheRoomItNeeds) {
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    for (const char* language : {"ja", "en", "ru"}) {
        // Must stay alive for the whole loop body, since the layout and the later sizeThatFits
        // calls have to measure text in the same language.
        MeasuredInLanguage measured(language);
        for (double width : {320.0, 768.0}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(width));
            Fixture f;
            // Built by hand because the fixture's own cells are fixed at 320 wide.
            auto cell = std::make_unique<ui::TableViewCell>();
            cell->setFrame({0, 0, width, 44});
            cell->contentView().setFrame({0, 0, width, 44});
            f.cells.initWMoveAddCell(*cell);
            auto* supsets = part<ui::Label>(*cell, Tag::TagSupsetsLabel);
            EXPECT_EQ(supsets->frame().maxX(), width - 10);
            EXPECT_LE(supsets->sizeThatFits({}).width, supsets->frame().width);
            auto* exercise = part<ui::Label>(*cell, Tag::TagSimpleLabel);
            const double button = part<ui::Button>(*cell, Tag::TagAddSupsets)->frame().x;
            // The first label has to stop before the supersets button begins, so the room given to
            // one name is not taken from the other.
            EXPECT_LE(exercise->frame().maxX(), button);
            EXPECT_LE(exercise->sizeThatFits({}).width, exercise->frame().width);
        }
    }
}

TEST(KVCellFactory, DayRowPicturesAndAccessories) {
    for (const auto& [pad, count] : {std::pair{true, 13}, std::pair{false, 5}}) {
        Fixture f(0, 0, pad);
        auto cell = f.cell(80);
        f.cells.initCDaySelectCell(*cell);
        // Picture tags run on from the first one, so the last is at count - 1 and the next tag
        // must find nothing: 13 pictures on the pad, 5 elsewhere.
        EXPECT_NE(part<ui::ImageView>(*cell, Tag::TagDayFirstPicture + count - 1), nullptr);
        EXPECT_EQ(part<ui::ImageView>(*cell, Tag::TagDayFirstPicture + count), nullptr);
        EXPECT_EQ(part<ui::ImageView>(*cell, Tag::TagDayFirstPicture + 2)->frame(),
                  (gfx::Rect{115, 30, 50, 50}));
    }

    Fixture f(3);
    auto cell = f.cell();
    // Set beforehand so that the reset to None can be seen; the mark is shown through the
    // accessory view instead.
    cell->setAccessoryType(ui::TableViewCell::AccessoryType::Checkmark);
    f.cells.setCheckMark(true, *cell);
    EXPECT_EQ(cell->accessoryType(), ui::TableViewCell::AccessoryType::None);
    auto* check = dynamic_cast<ui::ImageView*>(cell->accessoryView().get());
    ASSERT_NE(check, nullptr);
    // Scheme 3 puts the g4_ prefix on the check mark, while the minus and disclosure pictures
    // below are used under their plain names.
    EXPECT_EQ(check->image(), f.pictures("g4_CCheck15.png"));
    f.cells.setCheckMark(false, *cell);
    EXPECT_EQ(dynamic_cast<ui::ImageView*>(cell->accessoryView().get())->image(),
              f.pictures("EPicMinus.png"));
    f.cells.setDisclosureMarkForCell(*cell);
    EXPECT_EQ(dynamic_cast<ui::ImageView*>(cell->accessoryView().get())->image(),
              f.pictures("TPicDisclosureWhite.png"));
}

TEST(KVNumberFields, ZeroLeavesTheFieldEmpty) {
    // The locale is shared by the whole process, so it is put back at the end. Non-fatal EXPECT
    // checks are used throughout so that a failed one doesn't return early and skip that. en_US
    // fixes the point as decimal separator.
    const std::string kept = fnd::Locale::current();
    fnd::Locale::setCurrent("en_US");
    ui::TextField field;
    field.setPlaceholder("old");
    KVNumberFields::showNot0Int(0, field, true);
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(field.placeholder(), "");
    // With the last argument false only the text changes; with true, as in the calls before and
    // after, the placeholder follows it.
    KVNumberFields::showNot0Int(-12, field, false);
    EXPECT_EQ(field.text(), "-12");
    EXPECT_EQ(field.placeholder(), "");
    KVNumberFields::showNot0Double(2.50, 2, field, true);
    EXPECT_EQ(field.text(), "2.5");
    EXPECT_EQ(field.placeholder(), "2.5");
    // Rounded to two decimals, 0.001 is 0.00, so it is treated as zero.
    KVNumberFields::showNot0Double(0.001, 2, field, false);
    EXPECT_EQ(field.text(), "");
    fnd::Locale::setCurrent(kept);
}
