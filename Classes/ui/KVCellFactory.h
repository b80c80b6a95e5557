#pragma once

#include <cstdint>
#include <memory>

#include "Classes/ui/KVTheme.h"

class KVControlFactory;
namespace ui {
class Label;
class TableViewCell;
class View;
}  // namespace ui

// Fills the content view of a cell the caller has just made, so that rows of the same kind
// look alike on every screen. The screen finds the parts later by their tags.
class KVCellFactory {
  public:
    // Tags of the parts.
    enum Tag {
        TagSimpleLabel = 1,
        TagExName = 1,
        TagExBacking = 2,
        TagExPicture = 3,
        TagExButton = 4,
        TagExArrow = 5,
        TagExSupset = 6,
        TagWkHdrTitle = 2,
        TagWkHdrSubtitle = 3,
        TagSupsetMoveLR = 7,
        TagSupsetMoveUD = 8,
        TagSupsetGear = 9,
        TagAddExercise = 12,
        TagSupsetsLabel = 13,
        TagAddSupsets = 14,
        TagDayTitle = 2,
        TagDayFirstPicture = 100,
    };

    // `lang` is the interface language's index (4 French); `pad` a tablet.
    KVCellFactory(const KVTheme& theme, const KVControlFactory& controls,
                  KVTheme::ImageLoader pictures, int lang, bool pad);

    void initSimpleCell(ui::TableViewCell& cell) const;
    // Style 0 a picture beside the name, 1 the picture is a button, 2 a button with an arrow.
    void initExCell(ui::TableViewCell& cell, std::int32_t btnStyle) const;
    void initWkHdrView(ui::View& view) const;
    void initSupsetHdrCell(ui::TableViewCell& cell) const;
    void initWMoveAddCell(ui::TableViewCell& cell) const;
    void initCDaySelectCell(ui::TableViewCell& cell) const;
    void setDisclosureMarkForCell(ui::TableViewCell& cell) const;
    // A check mark when set, else a minus.
    void setCheckMark(bool on, ui::TableViewCell& cell) const;

  private:
    // The label of a simple cell, added to its content view.
    std::shared_ptr<ui::Label> addSimpleLabel(ui::TableViewCell& cell) const;
    bool dark() const { return theme_.isDark(); }

    const KVTheme& theme_;
    const KVControlFactory& controls_;
    KVTheme::ImageLoader pictures_;
    int lang_;
    bool pad_;
};
