#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/ui/TextFieldDelegate.h"

class ExLogPage;
class ExLogSession;
class ExLogSharedPicker;
class ExLogTableHeader;
class KVMessageController;
class QZAlertManageDelegate;
namespace ui {
class ViewController;
}

// Typing and picking the values of the log screen's table header: the cardio header of a move
// logged in the header, the workout's title and its start and end times (also in the workout
// time editor), and the question before the weight unit is switched. The header's number fields
// are typed with the shared bar above the keyboard; its times and the distance unit are picked
// in the shared pickers.
class ExLogHeaderTyping : public ui::TextFieldDelegate {
  public:
    // What the typing asks of the log screen.
    struct Screen {
        // The log screen: its view ends editing; the day's page is presented over it or its
        // navigation stack.
        ui::ViewController* owner = nullptr;
        // Answers the weight unit's question.
        QZAlertManageDelegate* answers = nullptr;
        // The screen's views and its other parts.
        ExLogPage* page = nullptr;
    };
    // The question before the move's weights are read in the other unit.
    static constexpr std::int64_t kTagUnits = 10;

    // `updating` is the screen's flag of filling its own controls.
    ExLogHeaderTyping(const KVScreenContext& context, ExLogSession& session,
                      ExLogTableHeader& header, ExLogSharedPicker& picker, Screen screen,
                      bool& updating);
    ~ExLogHeaderTyping() override;
    ExLogHeaderTyping(const ExLogHeaderTyping&) = delete;
    ExLogHeaderTyping& operator=(const ExLogHeaderTyping&) = delete;

    // ui::TextFieldDelegate of the header's fields.
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // A cardio number, or the workout's title or subtitle, was typed.
    void cardioTyped(ui::TextField& field);
    void titleTyped(ui::TextField& field);

    // Asks before the move's weights are read in the unit the header's segment shows.
    void askUnitsSwitch();

    // The workout time editor on the workout's start and end.
    void editWkTime();
    // The day's page asked for the editor ("reload:wktm:"): 0.2 s later the page goes first,
    // then the editor opens.
    void editWkTimeLater();
    // The editor's times, taken while the workout clock is stopped; false for another dialog.
    bool wkTimeDidClose(KVMessageController& dialog);

  private:
    // Lends the shared date picker or picker view to a time or unit field of the header.
    void pickField(const std::shared_ptr<ui::TextField>& field);
    void pickerChanged();
    void pickerNow();
    void pickerThird();
    void pickerOK();
    void pickerCancel();
    void dimHeaderFields();
    void editWkTimeAfterPage();
    void endViewEditing();

    KVScreenContext ctx_;
    ExLogSession& session_;
    ExLogTableHeader& header_;
    ExLogSharedPicker& picker_;
    Screen screen_;
    bool& updating_;
    fnd::Lifetime life_;
};
