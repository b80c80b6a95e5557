#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes/context/KVScreenContext.h"

class WkDetailsLogic;
namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
class TextField;
class TextFieldDelegate;
class View;
}  // namespace ui

// The routine screen's header above its days: the layout of the mode (viewed, edited, or the
// modal form's bar), its name, properties, date and planned-performance texts, the schedule and
// log buttons, the one-day note while editing, and the name, split, equipment and difficulty
// fields of the user's own routine. The layout is loaded again only when the mode changes.
class WkRoutineHeader {
  public:
    struct Actions {
        std::function<void()> schedule, log, setsSettings, note, closeModal, modalMore;
    };

    // `updatingGUI`: the screen's flag, set while the header fills the fields the screen hears.
    WkRoutineHeader(const KVScreenContext& context, const WkDetailsLogic& logic, bool& updatingGUI,
                    ui::TextFieldDelegate& fieldsDelegate, Actions actions)
        : ctx_(context),
          logic_(logic),
          updatingGUI_(updatingGUI),
          fieldsDelegate_(fieldsDelegate),
          actions_(std::move(actions)) {}

    // The layout of the mode as the table's header (none for the modal form), then `show`.
    void load(ui::TableView& table);
    // The routine's texts; while editing with one day, its note, the header's height following.
    void show(ui::TableView& table);
    void showNote(const std::string& note);
    void showPerfKey();
    void applyScheme();

    const std::shared_ptr<ui::View>& view() const { return viewHdr; }
    const std::shared_ptr<ui::View>& modalView() const { return viewModalHdr; }
    ui::TextField* nameField() const { return edtName.get(); }
    ui::TextField* splitField() const { return edtSplit.get(); }
    ui::TextField* equipField() const { return edtEquip.get(); }
    ui::TextField* difField() const { return edtDif.get(); }
    ui::Button* setsButton() const { return btnSets.get(); }

  private:
    void forgetOutlets();
    void wireModal();
    void wireView(ui::TableView& table);

    KVScreenContext ctx_;
    const WkDetailsLogic& logic_;
    bool& updatingGUI_;
    ui::TextFieldDelegate& fieldsDelegate_;
    Actions actions_;
    int modeTag_ = -1;
    std::shared_ptr<ui::View> viewHdr, viewModalHdr;
    std::shared_ptr<ui::Label> lblName, lblProps, lblDate, lblSets1, lblSets2, lblNoteHint;
    std::shared_ptr<ui::Label> lblModalName, lblModalProps;
    std::shared_ptr<ui::Button> btnSchedule, btnLog, btnSets, btnNote;
    std::shared_ptr<ui::Button> btnModalClose, btnModalMore;
    std::shared_ptr<ui::ImageView> imvRun;
    std::shared_ptr<ui::TextField> edtName, edtSplit, edtEquip, edtDif;
};
