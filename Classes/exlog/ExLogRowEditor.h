#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogWeightRun.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/ui/IndexPath.h"

class ExLogPage;
class ExLogPickerSource;
class ExLogSetDialogs;
class ExLogSetRow;
class ExLogSetsTable;
class ExLogSharedPicker;
class ExLogWgtSetCell;
class KVPickerSession;
namespace ui {
class ViewController;
}

// Editing the fields of the log's set rows: typing a value with the shared bar above the
// keyboard (OK stores it, Cancel shows the stored set again, the bar's other buttons open the
// percent calculator, the MET activity or a timer), picking a set's time in the shared picker
// and its distance unit in a picker of its own. A typed value is marked changed on the shown
// move's state, and a typed weight is offered to the following sets of its run.
class ExLogRowEditor {
  public:
    // What the row editor asks of the log screen.
    struct Screen {
        // The log screen, whose view ends editing when a picker opens.
        ui::ViewController* owner = nullptr;
        // The screen's views and its other parts.
        ExLogPage* page = nullptr;
    };

    // `updating` is the screen's flag of filling its own controls.
    ExLogRowEditor(const KVScreenContext& context, ExLogSession& session, ExLogSetsTable& sets,
                   ExLogSetDialogs& dialogs, ExLogSharedPicker& picker, Screen screen,
                   bool& updating);
    ~ExLogRowEditor();
    ExLogRowEditor(const ExLogRowEditor&) = delete;
    ExLogRowEditor& operator=(const ExLogRowEditor&) = delete;

    // A new row's fields report to the editor.
    void wire(ExLogWgtSetCell& cell);
    // The row whose field holds the shared pickers or the keyboard, or null.
    ExLogWgtSetCell* pickedCell() const;
    // The distance unit's picker ends, keeping what it shows.
    void endDistUnitIfPicking();
    // A changed field of the row (a field id, or the rest timer's bit) is marked on the shown
    // move's state and shown by the row.
    void noteChangedField(ExLogWgtSetCell& row, int32_t bit);

  private:
    bool beginEditing(ExLogWgtSetCell& cell, int32_t idn);
    // The bar goes with the picked field. False when the edit was cancelled: the row shows
    // its stored set and nothing is written.
    bool didEndEditing(ExLogWgtSetCell& cell, int32_t idn);
    void endEditing(ExLogWgtSetCell& cell, int32_t idn);
    void barOK();
    void barCancel();
    void barThird();
    void barType(int segment);
    void dimRowTimes();
    void endViewEditing();

    // Lends the row's time field the time picker with the row bar: each turn changes the row's
    // time at once, OK stores it, Cancel shows the stored time again.
    void pickTime(ExLogWgtSetCell& cell);
    void timeChosen(int32_t tmType, int component, int row);
    // Before OK stores the row: a changed time is marked on the move's state.
    void timeOK(ExLogWgtSetCell& cell);
    // The picked time or the typed rest (or "0") on the bar's timer button.
    void showBarTimerText();

    // Lends the row's unit field the unit picker; OK stores the unit into the move.
    void pickDistUnit(ExLogWgtSetCell& cell);
    void endDistUnit(bool ok);
    // The other visible rows of the draft's move show the move's new unit 0.01 s later.
    void distUnitStored(const ExLogSetRow& draft);
    ExLogWgtSetCell* unitCell() const;

    KVScreenContext ctx_;
    ExLogSession& session_;
    ExLogSetsTable& sets_;
    ExLogSetDialogs& dialogs_;
    ExLogSharedPicker& picker_;
    Screen screen_;
    bool& updating_;
    bool cancelling_ = false;
    std::unique_ptr<KVPickerSession> unitPicker_;
    std::unique_ptr<ExLogPickerSource> unitSource_;
    std::optional<ui::IndexPath> unitPath_;
    fnd::Lifetime life_;
};
