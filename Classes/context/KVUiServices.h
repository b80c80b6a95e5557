#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Platform/graphics/Color.h"
#include "Platform/graphics/Rect.h"

class KVCellFactory;
class KVControlFactory;
class KVHeaderFactory;
class KVMessageDelegate;
class KVPickers;
class KVTheme;
struct TextEditRequest;
namespace ui {
class View;
class ViewController;
}  // namespace ui

// What every screen draws with: the theme of the open user file and its factories, the shared
// pickers and activity indicator, hints, the window background, alerts and the closing of
// presented screens.
class KVUiServices {
  public:
    virtual ~KVUiServices() = default;

    virtual const KVTheme& theme() const = 0;
    virtual const KVControlFactory& controlFactory() const = 0;
    virtual const KVCellFactory& cellFactory() const = 0;
    // The one date picker, picker view and button bar, lent to the screen that edits.
    virtual KVPickers& pickers() = 0;
    virtual void showActIndWithOptions(int options) = 0;
    virtual void hideActIndMsg() = 0;

    virtual void showHintText(const std::string& text, const gfx::Rect& frame, int arrow,
                              int seconds, int color, bool red, int wrap) = 0;
    virtual void hideOneliners() = 0;

    // Whether the window's background picture was made for portrait.
    virtual bool isBgndPortrait() const = 0;
    // Rebuilds the open file's background for orientation 1 (portrait) or 4 (landscape).
    virtual void initClrBgndForFile(int orientation) = 0;
    virtual gfx::Color clrBgnd() const = 0;
    // The theme and background of that user file, so that a screen showing it is drawn in its
    // looks; the open file stays open. reloadTheme brings the open file's looks back.
    virtual void loadThemeForFile(int fileId) = 0;
    // The open file's theme again, and every screen of the stack recoloured.
    virtual void reloadTheme() = 0;
    // Builds that user file's background and sets it behind the window.
    virtual void showBgndForFile(int fileId) = 0;
    // That user file's next built-in background, shown and saved.
    virtual void nextBgndForFile(int fileId) = 0;

    // Closes a presented screen from its presenter, or at once when it has none (a tablet
    // popover), then runs `completion`.
    virtual void dismissPresentedViewController(ui::ViewController& controller, bool animated,
                                                std::function<void()> completion) = 0;

    // The orientations of ordinary screens and of chart screens.
    virtual unsigned supportedInterfaceOrientations() const = 0;
    virtual unsigned supportedInterfaceOrientationsForGraph() const = 0;
    // The interface language: 0 en, 1 ru, 2 es, 3 ja, 4 fr, 5 de.
    virtual int lang() const = 0;
    virtual bool devPad() const = 0;

    // ---- Header views of the list, history and comparison screens (the tags are listed in
    // KVHeaderFactory); a screen fills them from its own selections.
    virtual const KVHeaderFactory& headerFactory() const = 0;
    // The headers that take the window's width.
    virtual void initMsrDatesHdrView(ui::View& view, bool showSides, bool showUnits,
                                     bool showGoal) = 0;
    virtual void initMsrCmpHdrView(ui::View& view, bool showSides, bool showUnits) = 0;
    virtual void initWkTimeDatesHdrView(ui::View& view) = 0;

    // ---- The application's messages
    // The alerts of a missing network and of a failed request to the vendor's server.
    virtual void showConnectionError() = 0;
    virtual void showKVConnectionError() = 0;
    // True when the reply text reads as JSON whose "rc" is 0, and then, with a message, a
    // "Finished" alert showing it; otherwise an "Error" alert with the reply's "em" as it came.
    virtual bool jsonRequestFinished(const std::string& replyText,
                                     const std::optional<std::string>& okMessage) = 0;
    // Pushes a page of the text.
    virtual void showMessage(const std::string& text, const std::string& title) = 0;
    // The text resource as a modal page (in the popover on a tablet), with a switch that turns
    // the hint of that number (0: none) off; nothing when the user already turned it off.
    // `onePage` drops the bottom border.
    virtual void popupTxtRes(const std::string& name, const std::string& title, int messageIdn,
                             bool onePage) = 0;
    // The HTML resource "<name>.html" as a modal page over the owner (on a tablet in a popover
    // from the owner's view).
    virtual void popupHtmlInfo(const std::string& name, ui::ViewController& owner) = 0;
    // The note editor (TextEditController) presented over the owner; the delegate hears
    // kvMessageDidClose with the editor, whose text, picture and tag it reads there.
    virtual void showTextEditor(ui::ViewController& owner, KVMessageDelegate* delegate,
                                const TextEditRequest& request) = 0;
    // Asks the store for a review once the application has been used enough, or first for the
    // user's missing age and gender; true when the latter is coming.
    virtual bool showMsgReview() = 0;
    virtual void showMsgSrvDidBackup() = 0;
    virtual void showMsgSrvWrongBackup() = 0;
    // True when mail can be sent; otherwise the user is told so.
    virtual bool canSendMail_showError() = 0;
};
